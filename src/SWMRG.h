// TSWMRGuard: the single-writer/multiple-reader lock of routes, the logbook and the mariner
// data. Readers may hold it together; a writer holds it alone. It is three kernel objects:
//  - the writer mutex (created not owned): held by a writer, and by a reader only for the
//    moment it counts itself in or out;
//  - the readers event (manual reset, created signalled): signalled exactly while no reader
//    holds the guard;
//  - the reader counter (semaphore, initial 0, maximum 0x7FFFFFFF): its count is the number of
//    readers holding the guard.
// Guards of the same name share their objects, so they are one lock: every route guard is
// named "Route". Names are process-local (the kernel layer keeps named objects per process).
//
// The writer mutex is recursive per thread, so a writer may also take read access (and must
// give it back before another writer can enter); a reader asking for write access waits until
// its time-out, since its own read keeps the readers event reset. Read access is a count, not
// tied to a thread: another thread may end it.
//
// Waits return the kernel's wait result; a time-out is the caller's to report. A wait that did
// not succeed changes nothing: no count, no event, and no mutex is released that the thread
// does not own.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/kernel/KernelObjects.h" // the wait results

class TSWMRGuard {
public:
    // Longest name the composed object names can carry (a 260-byte path buffer minus the
    // 16-character prefix and its terminator).
    static constexpr int MaxNameLength = 243;

    // A null or empty name makes unnamed objects private to the guard. Throws the creation
    // texts of Create.
    explicit TSWMRGuard(const char* name = nullptr);
    ~TSWMRGuard();
    TSWMRGuard(const TSWMRGuard&) = delete;
    TSWMRGuard& operator=(const TSWMRGuard&) = delete;

    // (Re)creates the three objects under the name (or unnamed), closing the ones held before:
    // used to name the guard of a route just read from its file. Throws
    // "Cannot create SWMRG writer mutex object", "... readers event object" or
    // "... readers counter object"; a name longer than MaxNameLength is refused with the
    // writer-mutex text rather than truncated into another guard's name.
    void Create(const char* name);

    // WAIT_OBJECT_0: write access (the mutex is the caller's, no reader holds the guard).
    // WAIT_TIMEOUT: the guard stayed busy. Anything else: failure, nothing held.
    DWORD WaitToWrite(DWORD timeoutMs);
    void DoneWriting();

    // WAIT_OBJECT_0: one unit of read access. Anything else: nothing held, nothing changed.
    DWORD WaitToRead(DWORD timeoutMs);
    void DoneReading();

    // Writes the prefix of kind 0 (mutex), 1 (event) or 2 (counter) and the name into buffer
    // (at least 260 bytes); does nothing for a null name or buffer or another kind.
    static void MakeObjectName(const char* name, int kind, char* buffer);

private:
    void Close();

    HANDLE m_writerMutex = nullptr;
    HANDLE m_readersEvent = nullptr;
    HANDLE m_readerCount = nullptr;
};

// Holds one successful read or write of a guard for a scope; Locked() says whether it was
// granted. The route walks and edits use these so that every path gives the lock back.
class TSWMRReadLock {
public:
    TSWMRReadLock(TSWMRGuard& guard, DWORD timeoutMs);
    ~TSWMRReadLock();
    TSWMRReadLock(const TSWMRReadLock&) = delete;
    TSWMRReadLock& operator=(const TSWMRReadLock&) = delete;
    bool Locked() const { return m_locked; }

private:
    TSWMRGuard& m_guard;
    bool m_locked;
};

class TSWMRWriteLock {
public:
    TSWMRWriteLock(TSWMRGuard& guard, DWORD timeoutMs);
    ~TSWMRWriteLock();
    TSWMRWriteLock(const TSWMRWriteLock&) = delete;
    TSWMRWriteLock& operator=(const TSWMRWriteLock&) = delete;
    bool Locked() const { return m_locked; }

private:
    TSWMRGuard& m_guard;
    bool m_locked;
};
