/*
 * Passes sentences from many readers to one consumer through a bounded deque under one mutex. Push
 * signals m_notEmpty and Pop signals m_notFull, after unlocking, so the woken thread need not wait
 * for the mutex again.
 */
#include "src/navigation/NmeaSentenceQueue.h"

namespace NVS {

bool TNmeaSentenceQueue::Push(const TNmeaSentence& sentence, TQueueFull whenFull) {
    {
        std::unique_lock lock(m_mutex);
        if (whenFull == TQueueFull::Wait)
            m_notFull.wait(lock, [&] { return m_closed || m_sentences.size() < m_capacity; });
        if (m_closed)
            return false;
        // Only DropOldest finds the queue full here: a waiting push leaves its wait with room or
        // with the queue closed.
        if (m_sentences.size() >= m_capacity) {
            m_sentences.pop_front();
            ++m_dropped;
        }
        m_sentences.push_back(sentence);
    }
    m_notEmpty.notify_one();
    return true;
}

bool TNmeaSentenceQueue::Pop(TNmeaSentence& sentence) {
    {
        std::unique_lock lock(m_mutex);
        m_notEmpty.wait(lock, [&] { return m_closed || !m_sentences.empty(); });
        // Closing wins over content: sentences still queued are not delivered.
        if (m_closed)
            return false;
        sentence = m_sentences.front();
        m_sentences.pop_front();
    }
    m_notFull.notify_one();
    return true;
}

void TNmeaSentenceQueue::Close() {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_notEmpty.notify_all();
    m_notFull.notify_all();
}

std::size_t TNmeaSentenceQueue::Size() const {
    std::lock_guard lock(m_mutex);
    return m_sentences.size();
}

std::size_t TNmeaSentenceQueue::Dropped() const {
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

} // namespace NVS
