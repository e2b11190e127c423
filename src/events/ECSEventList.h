// TECSEventList: the events of the events window in ascending level word, with the lock that
// guards them. A new event goes before the first one whose level word is equal or greater, so the
// newest comes first among equal words. The list owns its events.
#pragma once

#include "platform/classlib/TCriticalSection.h"
#include "src/events/ECSEvent.h"
#include "src/framework/GMList.h"

class TECSEventList {
public:
    using TLink = TGMList<TECSEvent>::TLink;

    TECSEventList() = default;
    TECSEventList(const TECSEventList&) = delete;
    TECSEventList& operator=(const TECSEventList&) = delete;
    ~TECSEventList();

    // Every operation below wants the caller to hold this lock.
    const TCriticalSection& GetLock() const { return m_lock; }

    void Insert(TECSEvent* event);
    // Takes the event out and deletes it; false when the list does not hold it.
    bool Delete(TECSEvent* event);
    TLink* Head() const { return m_events.Head(); }
    std::uint32_t Count() const { return m_events.Count(); }
    // The first event of the level (0 to 2) that may be shown and has a text, or null.
    TECSEvent* FirstShowable(int level) const;

private:
    TCriticalSection m_lock;
    TGMList<TECSEvent> m_events;
};
