// TGMList<T>: a singly linked list of pointers to items that carry no links of their own. Each
// entry's link {next, item} comes from the engine's pool of small links; the list owns its links,
// never its items: flushing or destroying it frees the links and leaves the items alive.
#pragma once

#include "engine/core/Links.h"

#include <cstdint>
#include <new>

template <class T> class TGMList {
public:
    struct TLink {
        TLink* next;
        T* item;
    };
    static_assert(sizeof(TLink) == sizeof(TMSLink), "links come from the TMSLink pool");

    TGMList() = default;
    TGMList(const TGMList&) = delete;
    TGMList& operator=(const TGMList&) = delete;
    ~TGMList() {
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
        m_head = link;
        if (!m_tail)
            m_tail = link;
        ++m_count;
        return link;
    }
    // Puts the item after `previous` (at the head when it is null); returns its link.
    TLink* InsertAfter(TLink* previous, T* item) {
        if (previous == nullptr)
            return AddHead(item);
        TLink* link = NewLink(item);
        link->next = previous->next;
        previous->next = link;
        if (m_tail == previous)
            m_tail = link;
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
    // Takes out the first link holding the item: 0 when found and removed, -1 otherwise.
    int Detach(const T* item) {
        TLink* previous = nullptr;
        for (TLink* link = m_head; link; previous = link, link = link->next) {
            if (link->item != item)
                continue;
            if (previous)
                previous->next = link->next;
            else
                m_head = link->next;
            if (m_tail == link)
                m_tail = previous;
            --m_count;
            TMSLink::destroy(reinterpret_cast<TMSLink*>(link));
            return 0;
        }
        return -1;
    }
    // Takes out the head and returns its item (null for an empty list).
    T* DetachHead() {
        TLink* link = m_head;
        if (!link)
            return nullptr;
        T* item = link->item;
        m_head = link->next;
        if (!m_head)
            m_tail = nullptr;
        --m_count;
        TMSLink::destroy(reinterpret_cast<TMSLink*>(link));
        return item;
    }
    // Frees every link; the items stay.
    void Flush() {
        while (m_head)
            DetachHead();
    }

private:
    static TLink* NewLink(T* item) {
        void* memory = newTinyObject(TMSLink::TOAllocator);
        if (!memory)
            throw std::bad_alloc();
        return new (memory) TLink{nullptr, item};
    }

    TLink* m_head = nullptr;
    TLink* m_tail = nullptr;
    std::uint32_t m_count = 0;
};
