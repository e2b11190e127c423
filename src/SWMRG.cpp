#include "src/SWMRG.h"

#include "platform/win32/windows.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

constexpr const char* kPrefixes[3] = {"SWMRGWriterMutex", "SWMRGReaderEvent", "SWMRGReaderCount"};
constexpr std::size_t kNameBuffer = 260;
constexpr LONG kMaxReaders = 0x7FFFFFFF;

bool HasName(const char* name) {
    return name && *name;
}

// Acquired means the wait made the mutex (and the other objects waited for) ours. An abandoned
// writer mutex is still ours: its previous owner died, the count it guards is intact.
bool Acquired(DWORD result, DWORD objects) {
    return result < WAIT_OBJECT_0 + objects || (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + objects);
}

} // namespace

TSWMRGuard::TSWMRGuard(const char* name) {
    Create(HasName(name) ? name : nullptr);
}

TSWMRGuard::~TSWMRGuard() {
    Close();
}

void TSWMRGuard::Close() {
    for (HANDLE* handle : {&m_readerCount, &m_readersEvent, &m_writerMutex}) {
        if (*handle)
            CloseHandle(*handle);
        *handle = nullptr;
    }
}

void TSWMRGuard::MakeObjectName(const char* name, int kind, char* buffer) {
    if (!name || !buffer || kind < 0 || kind > 2)
        return;
    std::snprintf(buffer, kNameBuffer, "%s%s", kPrefixes[kind], name);
}

void TSWMRGuard::Create(const char* name) {
    Close();
    const bool named = HasName(name);
    if (named && std::strlen(name) > std::size_t(MaxNameLength))
        throw std::runtime_error("Cannot create SWMRG writer mutex object");
    char objectName[kNameBuffer] = {};
    auto composed = [&](int kind) -> const char* {
        if (!named)
            return nullptr;
        MakeObjectName(name, kind, objectName);
        return objectName;
    };
    m_writerMutex = CreateMutex(nullptr, FALSE, composed(0));
    if (!m_writerMutex)
        throw std::runtime_error("Cannot create SWMRG writer mutex object");
    m_readersEvent = CreateEvent(nullptr, TRUE, TRUE, composed(1));
    if (!m_readersEvent)
        throw std::runtime_error("Cannot create SWMRG readers event object");
    m_readerCount = CreateSemaphore(nullptr, 0, kMaxReaders, composed(2));
    if (!m_readerCount)
        throw std::runtime_error("Cannot create SWMRG readers counter object");
}

DWORD TSWMRGuard::WaitToWrite(DWORD timeoutMs) {
    const HANDLE objects[2] = {m_writerMutex, m_readersEvent};
    const DWORD result = WaitForMultipleObjects(2, objects, TRUE, timeoutMs);
    // An abandoned mutex is owned all the same: report the access that the caller now holds
    // and must give back.
    return Acquired(result, 2) ? WAIT_OBJECT_0 : result;
}

void TSWMRGuard::DoneWriting() {
    ReleaseMutex(m_writerMutex);
}

DWORD TSWMRGuard::WaitToRead(DWORD timeoutMs) {
    const DWORD result = WaitForSingleObject(m_writerMutex, timeoutMs);
    if (!Acquired(result, 1))
        return result;
    LONG previous = 0;
    if (!ReleaseSemaphore(m_readerCount, 1, &previous)) {
        ReleaseMutex(m_writerMutex);
        return WAIT_FAILED;
    }
    if (previous == 0)
        ResetEvent(m_readersEvent);
    ReleaseMutex(m_writerMutex);
    return WAIT_OBJECT_0;
}

void TSWMRGuard::DoneReading() {
    const HANDLE objects[2] = {m_writerMutex, m_readerCount};
    const DWORD result = WaitForMultipleObjects(2, objects, TRUE, INFINITE);
    if (!Acquired(result, 2))
        return;
    // The wait took one unit of the count. A further unit means other readers remain: give it
    // back. None left means this was the last reader.
    if (WaitForSingleObject(m_readerCount, 0) == WAIT_OBJECT_0)
        ReleaseSemaphore(m_readerCount, 1, nullptr);
    else
        SetEvent(m_readersEvent);
    ReleaseMutex(m_writerMutex);
}

TSWMRReadLock::TSWMRReadLock(TSWMRGuard& guard, DWORD timeoutMs)
    : m_guard(guard), m_locked(guard.WaitToRead(timeoutMs) == WAIT_OBJECT_0) {}

TSWMRReadLock::~TSWMRReadLock() {
    if (m_locked)
        m_guard.DoneReading();
}

TSWMRWriteLock::TSWMRWriteLock(TSWMRGuard& guard, DWORD timeoutMs)
    : m_guard(guard), m_locked(guard.WaitToWrite(timeoutMs) == WAIT_OBJECT_0) {}

TSWMRWriteLock::~TSWMRWriteLock() {
    if (m_locked)
        m_guard.DoneWriting();
}
