// The autopilot's output thread: sentences are queued by the GUI thread and written to the
// serial port here, one write per sentence, so that a stalled port (its write time-out is 15 s)
// never holds the caller. The queue is bounded: while the port does not take data, sentences
// beyond the bound are dropped (the newest steering supersedes the old anyway). A failed or
// dropped write raises the alarm once until a write succeeds again.
#pragma once

#include "platform/classlib/TThread.h"
#include "platform/win32/WinTypes.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

// What the autopilot asks of the message server: an alarm that its sentences do not reach the
// autopilot. Called from the writer thread.
class IAutoPilotAlarm {
public:
    virtual ~IAutoPilotAlarm() = default;
    virtual void AutoPilotOutputFailed(const std::string& text) = 0;
};

class TAutoPilotWriter final : public TThread {
public:
    static constexpr std::size_t MaxQueued = 64;

    // Writes to the open port; does not own it.
    TAutoPilotWriter(HANDLE port, IAutoPilotAlarm* alarm);
    // Stops the thread (a write in progress is cancelled by the port's owner first).
    ~TAutoPilotWriter() override;

    // Queues one complete sentence; false when the queue is full and it was dropped.
    bool Send(std::string sentence);
    // Blocks until every queued sentence was written or dropped (tests and shut-down).
    void Drain();
    std::size_t Dropped() const;

private:
    int Run() override;
    void Alarm(const std::string& text);

    HANDLE m_port;
    IAutoPilotAlarm* m_alarm;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::string> m_queue;
    bool m_writing = false;
    bool m_stopping = false;
    bool m_alarmRaised = false;
    std::size_t m_dropped = 0;
};
