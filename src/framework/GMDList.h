// TGMDList<T>: a doubly linked list of pointers to items that carry no links of their own. Each
// entry's link {next, prev, item} comes from the engine's pool of small links; the list owns its
// links, never its items: flushing or destroying it frees the links and leaves the items alive.
#pragma once

#include "engine/core/Links.h"

#include <cstdint>
#include <new>

template <class T> class TGMDList {
public:
    struct TLink {
        TLink* next;
        TLink* prev;
        T* item;
    };
    static_assert(sizeof(TLink) == sizeof(TMDLink), "links come from the TMDLink pool");

    TGMDList() = default;
    TGMDList(const TGMDList&) = delete;
    TGMDList& operator=(const TGMDList&) = delete;
    ~TGMDList() {
        if (m_count)
            Flush();
    }

    TLink* Head() const { return m_head; }
    TLink* Tail() const { return m_tail; }
    std::uint32_t Count() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // Puts the item at the tail; returns its link.
    TLink* Append(T* item) {
        TLink* link = NewLink(item);
        link->prev = m_tail;
        if (m_tail)
            m_tail->next = link;
        else
            m_head = link;
        m_tail = link;
        ++m_count;
        return link;
    }
    // Puts the item at the head; returns its link.
    TLink* AddHead(T* item) {
        TLink* link = NewLink(item);
        link->next = m_head;
        if (m_head)
            m_head->prev = link;
        else
            m_tail = link;
        m_head = link;
        ++m_count;
        return link;
    }
    // The first link holding the item, or null.
    TLink* FindLink(const T* item) const {
        for (TLink* link = m_head; link; link = link->next)
            if (link->item == item)
                return link;
        return nullptr;
    }
    bool Contains(const T* item) const { return FindLink(item) != nullptr; }
    // Takes out the link (one of this list's) and frees it; returns its item.
    T* DetachLink(TLink* link) {
        if (link->prev)
            link->prev->next = link->next;
        else
            m_head = link->next;
        if (link->next)
            link->next->prev = link->prev;
        else
            m_tail = link->prev;
        --m_count;
        T* item = link->item;
        TMDLink::destroy(reinterpret_cast<TMDLink*>(link));
        return item;
    }
    // Takes out the first link holding the item: 0 when found and removed, -1 otherwise.
    int Detach(const T* item) {
        TLink* link = FindLink(item);
        if (!link)
            return -1;
        DetachLink(link);
        return 0;
    }
    // Frees every link; the items stay.
    void Flush() {
        while (m_head)
            DetachLink(m_head);
    }

private:
    static TLink* NewLink(T* item) {
        void* memory = newTinyObject(TMDLink::TOAllocator);
        if (!memory)
            throw std::bad_alloc();
        return new (memory) TLink{nullptr, nullptr, item};
    }

    TLink* m_head = nullptr;
    TLink* m_tail = nullptr;
    std::uint32_t m_count = 0;
};
