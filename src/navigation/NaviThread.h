// The base of every producer of navigation data: a worker thread that is also a registered
// navigation aid (code 0x1000001 under the thread's name), paced by a window-less timer whose
// callback runs in the GUI thread and only wakes the worker.
#pragma once

#include "platform/classlib/TThread.h"
#include "src/navigation/NaviAid.h"

namespace NVS {

// Whether a thread's constructor starts its body and timer (the program) or leaves both to
// the caller, who drives Step by hand (tests with a manual clock).
enum class TThreadStart { Running, Manual };

// The current time as the time items carry it: the class library's time value.
DWORD CurrentTimeValue();

// Milliseconds from `earlier` to `later`, signed, so that ticks compare safely across the
// 49.7-day wrap of the tick count.
inline std::int32_t TickDelta(DWORD later, DWORD earlier) {
    return static_cast<std::int32_t>(later - earlier);
}

class TNaviThread : public TNaviAid, public TThread {
public:
    explicit TNaviThread(const char* name);
    // Kills the timer, stops the thread (see StopThread) and unregisters the aid.
    ~TNaviThread() override;

    // Called by NaviTimerProc in the GUI thread unless the aid is disabled.
    virtual void OnTimer(UINT message, UINT_PTR timerId, DWORD time);

    UINT_PTR TimerId() const { return m_timerId; }
    // Replaces the timer (none for period 0); returns the old period.
    UINT SetPeriod(UINT periodMs);
    bool IsRunning() const { return GetStatus() == Running; }

protected:
    // Asks the body to end, calls Wake so that a waiting body sees it, and waits for the end.
    // Derived destructors call it first, while their members still exist.
    void StopThread();
    virtual void Wake() {}

private:
    UINT_PTR m_timerId = 0;
    UINT m_periodMs = 0;
};

// The window-less timer callback of every navigation thread.
void NaviTimerProc(HWND window, UINT message, UINT_PTR timerId, DWORD time);

// The navigation threads, in order of creation (each thread enters itself when constructed
// and leaves when destroyed).
void AddNaviThread(TNaviThread* thread);
void RemoveNaviThread(TNaviThread* thread);

// A navigation thread paced by its timer: each timer call pulses an auto-reset event (a pulse
// while the body is busy is lost), and the body does one Step per wake-up unless it is paused.
class TPacedNaviThread : public TNaviThread {
public:
    void OnTimer(UINT message, UINT_PTR timerId, DWORD time) override;
    // The work of one wake-up at tick `now` (tests call it directly with a manual clock).
    virtual void Step(DWORD now) = 0;
    // Wakes the body now, as a kick does.
    void Kick();

protected:
    explicit TPacedNaviThread(const char* name);
    ~TPacedNaviThread() override;
    int Run() override;
    void Wake() override;
    // True while the body skips its steps (the thread aid disabled, by default).
    virtual bool Paused() const { return IsDisabled(); }

private:
    HANDLE m_event;
};

} // namespace NVS
