/*
 * Each constructor creates its kernel object and hands the handle to TSyncObject, which closes it
 * on destruction. Lock waits while being constructed and gives back through the virtual Release,
 * so one guard serves all three kinds.
 */
#include "platform/classlib/TSyncObjects.h"

TSyncObject::~TSyncObject() {
    if (m_handle)
        CloseHandle(m_handle);
}

TSyncObject::Lock::Lock(const TSyncObject& object, DWORD timeoutMs)
    : m_object(object), m_result(object.Wait(timeoutMs)) {
    // An abandoned mutex counts as acquired because the wait did grant ownership, so it must be
    // released too. Result still shows the difference.
    m_acquired = m_result == WAIT_OBJECT_0 || m_result == WAIT_ABANDONED_0;
}

void TSyncObject::Lock::Release() {
    if (m_acquired)
        m_object.Release();
    // Cleared so that an early Release followed by the destructor gives back only once.
    m_acquired = false;
}

TMutex::TMutex(const char* name, bool initialOwner) : TSyncObject(CreateMutex(nullptr, initialOwner, name)) {}

void TMutex::Release() const { ReleaseMutex(GetHandle()); }

TSemaphore::TSemaphore(LONG initialCount, LONG maximumCount, const char* name)
    : TSyncObject(CreateSemaphore(nullptr, initialCount, maximumCount, name)) {}

bool TSemaphore::Release(LONG count, LONG* previousCount) const {
    return ReleaseSemaphore(GetHandle(), count, previousCount) != FALSE;
}

TEventSemaphore::TEventSemaphore(TReset reset, bool initialState, const char* name)
    : TSyncObject(CreateEvent(nullptr, reset == ManualReset, initialState, name)) {}
