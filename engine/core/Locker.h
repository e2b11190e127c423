// TOS::TLocker: the engine's re-entrant lock. The holding thread may take it again; each lock()
// needs its unlock().
#pragma once

#include <mutex>

namespace TOS {

class TLocker {
public:
    TLocker() = default;
    TLocker(const TLocker&) = delete;
    TLocker& operator=(const TLocker&) = delete;

    void lock() { m_mutex.lock(); }
    bool tryLock() { return m_mutex.try_lock(); }
    void unlock() { m_mutex.unlock(); }

    // Holds a locker for a scope.
    class TGuard {
    public:
        explicit TGuard(TLocker& locker) : m_locker(locker) { m_locker.lock(); }
        ~TGuard() { m_locker.unlock(); }
        TGuard(const TGuard&) = delete;
        TGuard& operator=(const TGuard&) = delete;

    private:
        TLocker& m_locker;
    };

private:
    std::recursive_mutex m_mutex;
};

} // namespace TOS
