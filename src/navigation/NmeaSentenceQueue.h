// The queue between the channel readers and the NMEA navigation thread. It is bounded: a
// serial channel cannot wait (its bytes keep coming), so when the queue is full its oldest
// sentence is dropped and counted; a replay file's reader can wait, and does, so that a replay
// loses nothing.
#pragma once

#include "src/navigation/NmeaSentence.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace NVS {

enum class TQueueFull { DropOldest, Wait };

class TNmeaSentenceQueue {
public:
    explicit TNmeaSentenceQueue(std::size_t capacity = 512) : m_capacity(capacity) {}

    // False only when a waiting push was woken by Close.
    bool Push(const TNmeaSentence& sentence, TQueueFull whenFull);
    // Waits for a sentence; false once the queue is closed.
    bool Pop(TNmeaSentence& sentence);
    // Wakes every waiter; pushes and pops fail from then on.
    void Close();

    std::size_t Size() const;
    // Sentences dropped because the queue was full.
    std::size_t Dropped() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_notEmpty;
    std::condition_variable m_notFull;
    std::deque<TNmeaSentence> m_sentences;
    std::size_t m_capacity;
    std::size_t m_dropped = 0;
    bool m_closed = false;
};

} // namespace NVS
