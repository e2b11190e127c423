/*
 * Runs a bounded queue between the callers of Send and one thread that writes to the port. One
 * mutex guards the queue and all flags, and one condition variable serves both the thread waiting
 * for work and Drain waiting for its end, hence notify_all throughout. The write and the alarm
 * callback happen outside the lock, so neither holds up a caller that is queuing.
 */
#include "src/apilot/AutoPilotWriter.h"

#include "platform/win32/kernel/Files.h"

TAutoPilotWriter::TAutoPilotWriter(HANDLE port, IAutoPilotAlarm* alarm)
    : TThread("AutoPilot"), m_port(port), m_alarm(alarm) {
    Start();
}

TAutoPilotWriter::~TAutoPilotWriter() {
    {
        std::lock_guard guard(m_lock);
        // Set under the lock so that a thread between testing its condition and going to sleep
        // cannot miss the wake-up. The thread must have ended before the members it uses are
        // destroyed.
        m_stopping = true;
    }
    m_changed.notify_all();
    TerminateAndWait();
}

bool TAutoPilotWriter::Send(std::string sentence) {
    bool full = false;
    {
        std::lock_guard guard(m_lock);
        if (m_stopping)
            return false;
        full = m_queue.size() >= MaxQueued;
        // Counts only sentences refused here; a failed write does not add to it.
        if (full)
            ++m_dropped;
        else
            m_queue.push_back(std::move(sentence));
    }
    if (full) {
        // Raised from here too: a port stalled in one long write reports nothing itself.
        Alarm("The autopilot port does not take data: sentences are lost");
        return false;
    }
    m_changed.notify_all();
    return true;
}

void TAutoPilotWriter::Drain() {
    std::unique_lock guard(m_lock);
    m_changed.wait(guard, [&] { return (m_queue.empty() && !m_writing) || m_stopping; });
}

std::size_t TAutoPilotWriter::Dropped() const {
    std::lock_guard guard(m_lock);
    return m_dropped;
}

void TAutoPilotWriter::Alarm(const std::string& text) {
    {
        std::lock_guard guard(m_lock);
        if (m_alarmRaised)
            return;
        // The flag is set before the callback runs, so two threads failing together raise one
        // alarm.
        m_alarmRaised = true;
    }
    if (m_alarm)
        m_alarm->AutoPilotOutputFailed(text);
}

int TAutoPilotWriter::Run() {
    for (;;) {
        std::string sentence;
        {
            std::unique_lock guard(m_lock);
            m_changed.wait(guard, [&] { return !m_queue.empty() || m_stopping; });
            // Stopping wins over a filled queue: sentences still waiting are not written.
            if (m_stopping)
                return 0;
            sentence = std::move(m_queue.front());
            m_queue.pop_front();
            // Set in the same locked step as the pop; otherwise Drain could see an empty queue and
            // return while this sentence is still being written.
            m_writing = true;
        }
        DWORD written = 0;
        // One write of the whole sentence.
        const bool ok = WriteFile(m_port, sentence.data(), DWORD(sentence.size()), &written, nullptr) &&
                        written == sentence.size();
        if (ok) {
            std::lock_guard guard(m_lock);
            m_alarmRaised = false;
        } else {
            Alarm("Writing to the autopilot port failed: a sentence was lost");
        }
        {
            std::lock_guard guard(m_lock);
            m_writing = false;
        }
        m_changed.notify_all();
    }
}
