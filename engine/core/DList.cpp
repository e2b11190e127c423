/*
 * Keeps head, tail and count in step as links are spliced in and out. Insertions all end in
 * insertLinkAfter and removals in removeLink, which keep prev null at the head and next null at
 * the tail.
 */
#include "engine/core/DList.h"

#include <cassert>

void TBaseDListG::addHeadLink(TBaseDLink* link) { insertLinkAfter(nullptr, link); }

void TBaseDListG::addTailLink(TBaseDLink* link) { insertLinkBefore(nullptr, link); }

void TBaseDListG::insertLinkAfter(TBaseDLink* position, TBaseDLink* link) {
    assert(link && link != position);
    TBaseDLink* following = position ? position->next : m_head;
    link->prev = position;
    link->next = following;
    if (position)
        position->next = link;
    else
        m_head = link;
    if (following)
        following->prev = link;
    else
        m_tail = link;
    ++m_count;
}

// Before the head, position->prev is null, which insertLinkAfter takes as the head; a null
// position goes after m_tail.
void TBaseDListG::insertLinkBefore(TBaseDLink* position, TBaseDLink* link) {
    insertLinkAfter(position ? position->prev : m_tail, link);
}

// The link must be in this list: a null prev or next is taken to mean that it is this list's head
// or tail.
void TBaseDListG::removeLink(TBaseDLink* link) {
    assert(link && m_count > 0);
    if (link->prev)
        link->prev->next = link->next;
    else
        m_head = link->next;
    if (link->next)
        link->next->prev = link->prev;
    else
        m_tail = link->prev;
    link->next = link->prev = nullptr;
    --m_count;
}

TBaseDLink* TBaseDListG::delHead() {
    TBaseDLink* link = m_head;
    if (link)
        removeLink(link);
    return link;
}

TBaseDLink* TBaseDListG::delTail() {
    TBaseDLink* link = m_tail;
    if (link)
        removeLink(link);
    return link;
}

bool TBaseDListG::isMember(const TBaseDLink* link) const {
    for (const TBaseDLink* walk = m_head; walk; walk = walk->next)
        if (walk == link)
            return true;
    return false;
}

void TBaseDListG::unlinkAll() {
    while (delHead()) {
    }
}
