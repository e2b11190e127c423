/*
 * Lets a navigation thread sleep until a timer or a kick wakes it. NaviTimerProc looks up the
 * thread by timer id in s_threads, which s_threadsLock guards, and calls its OnTimer;
 * TPacedNaviThread turns that into an event pulse, and Run answers with one Step.
 */
#include "src/navigation/NaviThread.h"

#include "platform/classlib/TTime.h"
#include "platform/win32/kernel/Clock.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "src/navigation/NaviWindows.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace NVS {

namespace {
std::mutex s_threadsLock;
std::vector<TNaviThread*> s_threads;
} // namespace

void AddNaviThread(TNaviThread* thread) {
    std::lock_guard guard(s_threadsLock);
    s_threads.push_back(thread);
}

void RemoveNaviThread(TNaviThread* thread) {
    std::lock_guard guard(s_threadsLock);
    std::erase(s_threads, thread);
}

DWORD CurrentTimeValue() {
    return static_cast<DWORD>(Clock::Current().UtcMicroseconds() / 1000000);
}

TNaviThread::TNaviThread(const char* name) : TNaviAid(TALKER_NAVI_THREAD, name, true), TThread(name) {
    AddNaviThread(this);
}

// By now the derived part is gone and Wake is the empty base version, so a body that waits must
// already have been stopped by the derived destructor.
TNaviThread::~TNaviThread() {
    SetPeriod(0);
    StopThread();
    RemoveNaviThread(this);
}

void TNaviThread::OnTimer(UINT, UINT_PTR, DWORD) {}

UINT TNaviThread::SetPeriod(UINT periodMs) {
    UINT old = m_periodMs;
    if (m_timerId) {
        NaviWindowSystem().StopTimer(m_timerId);
        m_timerId = 0;
    }
    m_periodMs = periodMs;
    if (periodMs)
        m_timerId = NaviWindowSystem().StartTimer(periodMs, NaviTimerProc);
    return old;
}

void TNaviThread::StopThread() {
    if (GetStatus() != Running)
        return;
    SetPriority(Highest);
    // Terminate comes before Wake: a body woken first could find ShouldTerminate false and wait
    // again with nothing left to wake it.
    Terminate();
    Wake();
    WaitForExit();
}

void NaviTimerProc(HWND, UINT message, UINT_PTR timerId, DWORD time) {
    TNaviThread* owner = nullptr;
    {
        std::lock_guard guard(s_threadsLock);
        for (TNaviThread* thread : s_threads)
            if (thread->TimerId() == timerId) {
                owner = thread;
                break;
            }
    }
    if (owner && !owner->IsDisabled())
        owner->OnTimer(message, timerId, time);
}

TPacedNaviThread::TPacedNaviThread(const char* name)
    : TNaviThread(name), m_event(CreateEvent(nullptr, FALSE, FALSE, nullptr)) {}

TPacedNaviThread::~TPacedNaviThread() {
    StopThread();
    CloseHandle(m_event);
}

void TPacedNaviThread::OnTimer(UINT, UINT_PTR, DWORD) {
    PulseEvent(m_event);
}
// Unlike the pulse, a set event lasts until the next wait, so a kick during a step brings one more
// step.
void TPacedNaviThread::Kick() {
    SetEvent(m_event);
}
void TPacedNaviThread::Wake() {
    SetEvent(m_event);
}

int TPacedNaviThread::Run() {
    for (;;) {
        WaitForSingleObject(m_event, INFINITE);
        // Tested before Paused, so that a disabled thread can still end.
        if (ShouldTerminate())
            return 0;
        if (!Paused())
            Step(GetTickCount());
    }
}

} // namespace NVS
