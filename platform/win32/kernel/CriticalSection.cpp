/*
 * Builds critical sections directly on pthread mutexes, one per section, which must be initialised
 * before use and deleted when no thread holds it.
 */
#include "platform/win32/kernel/CriticalSection.h"

#include <cassert>

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // A thread may enter again while inside, and must leave as often as it entered before another
    // thread gets in.
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&section->mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) { pthread_mutex_destroy(&section->mutex); }

void EnterCriticalSection(LPCRITICAL_SECTION section) {
    [[maybe_unused]] int result = pthread_mutex_lock(&section->mutex);
    assert(result == 0);
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
    // Does not wait: a section held by another thread gives FALSE at once.
    return pthread_mutex_trylock(&section->mutex) == 0 ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
    [[maybe_unused]] int result = pthread_mutex_unlock(&section->mutex);
    assert(result == 0);
}
