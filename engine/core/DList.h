// Intrusive doubly linked lists: the records carry their own next and previous links (TGDLink),
// a list holds head, tail and count (TGDList, TGSDList) and never allocates. A record may sit in
// several lists at once through links of different tags N.
#pragma once

#include <cstdint>

struct TBaseDLink {
    TBaseDLink* next = nullptr;
    TBaseDLink* prev = nullptr;
};

// The untyped list all intrusive lists share. Its operations take links that are not in any list
// (insertion) or are in this list (removal); isMember tells which.
class TBaseDListG {
public:
    TBaseDListG() = default;
    TBaseDListG(const TBaseDListG&) = delete;
    TBaseDListG& operator=(const TBaseDListG&) = delete;

    TBaseDLink* headLink() const { return m_head; }
    TBaseDLink* tailLink() const { return m_tail; }
    std::int32_t count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    void addHeadLink(TBaseDLink* link);
    void addTailLink(TBaseDLink* link);
    // Inserts link after position; a null position puts it at the head.
    void insertLinkAfter(TBaseDLink* position, TBaseDLink* link);
    // Inserts link before position; a null position puts it at the tail.
    void insertLinkBefore(TBaseDLink* position, TBaseDLink* link);
    void removeLink(TBaseDLink* link);
    // Unlinks and returns the head, or null for an empty list.
    TBaseDLink* delHead();
    TBaseDLink* delTail();
    // True when link is one of this list's links (a walk: linear in the count).
    bool isMember(const TBaseDLink* link) const;
    // Forgets every link without touching the records (their links are reset).
    void unlinkAll();

private:
    TBaseDLink* m_head = nullptr;
    TBaseDLink* m_tail = nullptr;
    std::int32_t m_count = 0;
};

template <class T, int N = 0> struct TGDLink : TBaseDLink {
    T* nextItem() const { return next ? static_cast<T*>(static_cast<TGDLink*>(next)) : nullptr; }
    T* prevItem() const { return prev ? static_cast<T*>(static_cast<TGDLink*>(prev)) : nullptr; }
};

// A typed list of records derived from TGDLink<T, N>. It does not own the records.
template <class T, int N = 0> class TGDList : public TBaseDListG {
public:
    using Link = TGDLink<T, N>;

    static Link* linkOf(T* item) { return item; }
    static const Link* linkOf(const T* item) { return item; }
    static T* itemOf(TBaseDLink* link) { return link ? static_cast<T*>(static_cast<Link*>(link)) : nullptr; }
    static T* next(const T* item) { return itemOf(linkOf(item)->next); }
    static T* prev(const T* item) { return itemOf(linkOf(item)->prev); }

    T* head() const { return itemOf(headLink()); }
    T* tail() const { return itemOf(tailLink()); }
    void addHead(T* item) { addHeadLink(linkOf(item)); }
    void addTail(T* item) { addTailLink(linkOf(item)); }
    void insertAfter(T* position, T* item) { insertLinkAfter(position ? linkOf(position) : nullptr, linkOf(item)); }
    void insertBefore(T* position, T* item) {
        insertLinkBefore(position ? linkOf(position) : nullptr, linkOf(item));
    }
    void remove(T* item) { removeLink(linkOf(item)); }
    T* delHead() { return itemOf(TBaseDListG::delHead()); }
    T* delTail() { return itemOf(TBaseDListG::delTail()); }
    bool isMember(const T* item) const { return item && TBaseDListG::isMember(linkOf(item)); }
};

// The list form the system's record lists derive from (dangers, distance records, log events):
// the same list, named apart so that a record list's base says that it holds its own records; the
// deriving list decides how its records are destroyed.
template <class T, int N = 0> class TGSDList : public TGDList<T, N> {};

// Walks a list from its head. The list must not lose the current record while the walk goes on.
template <class T, int N = 0> class TGDList_iterator {
public:
    explicit TGDList_iterator(const TGDList<T, N>& list) : m_list(&list), m_current(list.head()) {}

    T* current() const { return m_current; }
    explicit operator bool() const { return m_current != nullptr; }
    // Moves to the following record and returns it (null at the end).
    T* next() {
        if (m_current)
            m_current = TGDList<T, N>::next(m_current);
        return m_current;
    }
    T* prev() {
        if (m_current)
            m_current = TGDList<T, N>::prev(m_current);
        return m_current;
    }
    void restart() { m_current = m_list->head(); }
    void restartAtTail() { m_current = m_list->tail(); }

private:
    const TGDList<T, N>* m_list;
    T* m_current;
};
