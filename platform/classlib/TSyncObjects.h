// The class library's synchronisers over kernel objects: TMutex, TSemaphore (counted) and
// TEventSemaphore (manual or auto reset). Each may be named (process-local names, see
// KernelObjects.h), gives its HANDLE for WaitForMultipleObjects, and is held for a scope with
// its Lock guard, which waits (with an optional time limit) and releases what it took:
//     TMutex::Lock lock(m_mutex, 10000);
//     if (!lock.Acquired()) ...
#pragma once

#include "platform/win32/kernel/KernelObjects.h"

class TSyncObject {
public:
    virtual ~TSyncObject();
    TSyncObject(const TSyncObject&) = delete;
    TSyncObject& operator=(const TSyncObject&) = delete;

    HANDLE GetHandle() const { return m_handle; }
    operator HANDLE() const { return m_handle; }
    // Whether the kernel object could be made.
    bool IsValid() const { return m_handle != nullptr; }
    // The wait result: WAIT_OBJECT_0, WAIT_ABANDONED_0, WAIT_TIMEOUT or WAIT_FAILED.
    DWORD Wait(DWORD timeoutMs = INFINITE) const { return WaitForSingleObject(m_handle, timeoutMs); }
    // Gives back what one successful wait took (nothing for an event).
    virtual void Release() const = 0;

    class Lock {
    public:
        explicit Lock(const TSyncObject& object, DWORD timeoutMs = INFINITE);
        ~Lock() { Release(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        bool Acquired() const { return m_acquired; }
        DWORD Result() const { return m_result; }
        // Releases early; the destructor then does nothing.
        void Release();

    private:
        const TSyncObject& m_object;
        DWORD m_result;
        bool m_acquired;
    };

protected:
    explicit TSyncObject(HANDLE handle) : m_handle(handle) {}

private:
    HANDLE m_handle;
};

class TMutex final : public TSyncObject {
public:
    explicit TMutex(const char* name = nullptr, bool initialOwner = false);
    void Release() const override;
};

class TSemaphore final : public TSyncObject {
public:
    TSemaphore(LONG initialCount, LONG maximumCount, const char* name = nullptr);
    void Release() const override { Release(1); }
    // False when the count would pass the maximum.
    bool Release(LONG count, LONG* previousCount = nullptr) const;
};

class TEventSemaphore final : public TSyncObject {
public:
    enum TReset { AutoReset, ManualReset };
    explicit TEventSemaphore(TReset reset = AutoReset, bool initialState = false, const char* name = nullptr);
    void Release() const override {}
    void Set() const { SetEvent(GetHandle()); }
    void Reset() const { ResetEvent(GetHandle()); }
    void Pulse() const { PulseEvent(GetHandle()); }
};
