// A worker thread: derive, implement Run, and Start the object once it is fully built.
//
// Run is called in the new thread; its result is the exit code. Terminate only asks: the body
// polls ShouldTerminate after each wait and returns. A derived class stops its thread in its own
// destructor (TerminateAndWait) while its members still exist; the base destructor only joins
// a thread that is still running, as a last resort.
//
// Priorities take the classic names. Without privileges Linux can only lower a thread's
// priority, so Normal and above all run at the normal priority and the lower ones map to
// larger nice values; a priority that cannot be had is remembered and otherwise ignored.
#pragma once

#include "platform/win32/WinTypes.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class TThread {
public:
    enum TStatus { Created, Running, Suspended, Finished, Invalid };
    enum TPriority {
        Idle = -15,
        Lowest = -2,
        BelowNormal = -1,
        Normal = 0,
        AboveNormal = 1,
        Highest = 2,
        TimeCritical = 15,
    };

    // The name shows in debuggers and in `top -H` (at most 15 characters are kept).
    explicit TThread(std::string name = {});
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Starts the thread; false when it was started before.
    bool Start();
    void Terminate();
    // WAIT_OBJECT_0 once the thread has ended (at once when it never started), WAIT_TIMEOUT
    // after the time limit (real time, milliseconds; INFINITE waits for ever).
    DWORD WaitForExit(DWORD timeoutMs = 0xFFFFFFFF);
    DWORD TerminateAndWait(DWORD timeoutMs = 0xFFFFFFFF);

    TStatus GetStatus() const;
    // Run's result once Finished; -1 when Run ended by an exception.
    int GetExitCode() const;
    // Returns the previous priority.
    int SetPriority(int priority);
    int GetPriority() const;
    const std::string& GetName() const { return m_name; }

protected:
    virtual int Run() = 0;
    bool ShouldTerminate() const;

private:
    void Body();
    void ApplyPriority();

    std::string m_name;
    mutable std::mutex m_lock;
    std::condition_variable m_ended;
    std::thread m_thread;
    TStatus m_status = Created;
    bool m_terminate = false;
    int m_exitCode = 0;
    int m_priority = Normal;
    int m_systemThreadId = 0; // for setpriority; 0 until the thread runs
};
