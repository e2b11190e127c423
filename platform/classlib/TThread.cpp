/*
 * Takes one std::thread through the states Created, Running and Finished. Start launches Body,
 * which names the thread, applies the wanted priority, calls the derived Run, then stores the exit
 * code and wakes the waiters. Status, exit code, priority and the terminate flag are shared under
 * m_lock. Stopping is cooperative: Terminate sets a flag that Run has to look at.
 */
#include "platform/classlib/TThread.h"

#include "platform/win32/kernel/KernelObjects.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Values between the named ones fall to the next step down: -3 is below Lowest and gives 19, as
// Idle (-15) does.
int NiceValue(int priority) {
    if (priority >= TThread::Normal)
        return 0;
    if (priority == TThread::BelowNormal)
        return 5;
    if (priority == TThread::Lowest)
        return 10;
    return 19;
}

} // namespace

TThread::TThread(std::string name) : m_name(std::move(name)) {}

TThread::~TThread() {
    if (m_thread.joinable()) {
        Terminate();
        m_thread.join();
    }
}

bool TThread::Start() {
    // Held until m_thread is assigned: Body waits at its own first lock until then, so Run begins
    // only after Start has set everything.
    std::lock_guard guard(m_lock);
    if (m_status != Created)
        return false;
    m_status = Running;
    m_thread = std::thread([this] { Body(); });
    return true;
}

void TThread::Body() {
    if (!m_name.empty())
        pthread_setname_np(pthread_self(), m_name.substr(0, 15).c_str());
    {
        std::lock_guard guard(m_lock);
        m_systemThreadId = static_cast<int>(::gettid());
        ApplyPriority();
    }
    int exitCode = -1;
    try {
        exitCode = Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "thread %s ended by an exception: %s\n", m_name.c_str(), error.what());
    } catch (...) {
        std::fprintf(stderr, "thread %s ended by an exception\n", m_name.c_str());
    }
    std::lock_guard guard(m_lock);
    m_exitCode = exitCode;
    m_status = Finished;
    m_ended.notify_all();
}

void TThread::Terminate() {
    std::lock_guard guard(m_lock);
    m_terminate = true;
}

bool TThread::ShouldTerminate() const {
    std::lock_guard guard(m_lock);
    return m_terminate;
}

DWORD TThread::WaitForExit(DWORD timeoutMs) {
    std::unique_lock guard(m_lock);
    // The predicate absorbs spurious wake-ups, and ends the wait at once if Body finished before
    // it began.
    auto ended = [this] { return m_status != Running; };
    if (timeoutMs == INFINITE)
        m_ended.wait(guard, ended);
    else if (!m_ended.wait_for(guard, std::chrono::milliseconds(timeoutMs), ended))
        return WAIT_TIMEOUT;
    return WAIT_OBJECT_0;
}

DWORD TThread::TerminateAndWait(DWORD timeoutMs) {
    Terminate();
    return WaitForExit(timeoutMs);
}

TThread::TStatus TThread::GetStatus() const {
    std::lock_guard guard(m_lock);
    return m_status;
}

int TThread::GetExitCode() const {
    std::lock_guard guard(m_lock);
    return m_exitCode;
}

int TThread::SetPriority(int priority) {
    std::lock_guard guard(m_lock);
    int previous = m_priority;
    m_priority = priority;
    ApplyPriority();
    return previous;
}

int TThread::GetPriority() const {
    std::lock_guard guard(m_lock);
    return m_priority;
}

// The caller holds m_lock, which is not recursive. The Running test matters because the system may
// give an ended thread's id to another thread.
void TThread::ApplyPriority() {
    if (m_systemThreadId != 0 && m_status == Running)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(m_systemThreadId), NiceValue(m_priority)); // may fail: see header
}
