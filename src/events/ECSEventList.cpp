/*
 * Keeps the list sorted on insertion, so the first match of a walk from the head is the most
 * urgent and, among equal words, the newest. Removal deletes the event, so pointers to it end
 * there.
 */
#include "src/events/ECSEventList.h"

TECSEventList::~TECSEventList() {
    while (TECSEvent* event = m_events.DetachHead())
        delete event;
}

void TECSEventList::Insert(TECSEvent* event) {
    // Stays null when the event belongs at the head. Inserting 5 into 1, 5, 5 stops at the first 5
    // and leaves 1 as the predecessor.
    TLink* previous = nullptr;
    for (TLink* link = m_events.Head(); link != nullptr && link->item->levelWord < event->levelWord;
         link = link->next)
        previous = link;
    m_events.InsertAfter(previous, event);
}

bool TECSEventList::Delete(TECSEvent* event) {
    if (m_events.Detach(event) != 0)
        return false;
    delete event;
    return true;
}

TECSEvent* TECSEventList::FirstShowable(int level) const {
    for (TLink* link = m_events.Head(); link != nullptr; link = link->next) {
        TECSEvent* event = link->item;
        if (event->Level() == level && (event->flags & TECSEvent::kShowable) && event->Text() != nullptr)
            return event;
    }
    return nullptr;
}
