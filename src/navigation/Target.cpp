/*
 * Stores targets from different sources in one doubly linked list under ids of its own, guarded by
 * a recursive lock. Apply looks a record up by source name and source id, then adds, overwrites or
 * unlinks its node and returns the id to post. Readers walk the nodes with TIterator, or hold the
 * lock around Find, since a node may be deleted once the lock is free.
 */
#include "src/navigation/Target.h"

#include <new>

namespace {
struct List {
    TTarget* head = nullptr;
    TTarget* tail = nullptr;
    std::size_t count = 0;
};
List s_list;

// Ids given to a pair whose own id is taken start here, far above what sources number.
constexpr DWORD kFirstRemappedId = 100000;
constexpr DWORD kRemovedBit = 0x80000000;
} // namespace

std::recursive_mutex& TTarget::TList::Lock() {
    static std::recursive_mutex lock;
    return lock;
}

TTarget* TTarget::TList::Find(DWORD id) {
    std::lock_guard guard(Lock());
    for (TTarget* node = s_list.head; node; node = node->m_next)
        if (node->params.id == id)
            return node;
    return nullptr;
}

std::size_t TTarget::TList::Count() {
    std::lock_guard guard(Lock());
    return s_list.count;
}

// Takes no lock itself: RemoveAll holds it. The unlinked node then belongs to the caller, who
// deletes it.
TTarget* TTarget::TList::PopHead() {
    TTarget* node = s_list.head;
    if (!node)
        return nullptr;
    s_list.head = node->m_next;
    (s_list.head ? s_list.head->m_prev : s_list.tail) = nullptr;
    --s_list.count;
    return node;
}

void TTarget::TList::Clear() {
    RemoveAll([](DWORD) {});
}

DWORD TTarget::TList::Apply(const NVS::TTargetParams& record) {
    std::lock_guard guard(Lock());
    TTarget* node = s_list.head;
    for (; node; node = node->m_next)
        if (node->m_sourceId == record.id &&
            std::memcmp(node->m_sourceName, record.source, sizeof record.source) == 0)
            break;
    if (record.gone) {
        if (!node)
            return 0;
        (node->m_prev ? node->m_prev->m_next : s_list.head) = node->m_next;
        (node->m_next ? node->m_next->m_prev : s_list.tail) = node->m_prev;
        --s_list.count;
        DWORD id = node->params.id;
        delete node;
        return id | kRemovedBit;
    }
    if (!node) {
        // Bit 31 carries the removal in the posts, so ids stay below it.
        DWORD id = record.id;
        auto taken = [](DWORD candidate) {
            for (TTarget* n = s_list.head; n; n = n->m_next)
                if (n->params.id == candidate)
                    return true;
            return false;
        };
        // If id 7 is taken by another source's target, the new one gets 100000, or 100001 if that
        // is in use too.
        if (id == 0 || (id & kRemovedBit) || taken(id))
            for (id = kFirstRemappedId; taken(id); ++id) {
            }
        node = new (std::nothrow) TTarget;
        if (!node)
            return 0;
        std::memcpy(node->m_sourceName, record.source, sizeof record.source);
        node->m_sourceId = record.id;
        node->params.id = id;
        node->m_prev = s_list.tail;
        (s_list.tail ? s_list.tail->m_next : s_list.head) = node;
        s_list.tail = node;
        ++s_list.count;
    }
    // The record overwrites params as a whole, its id included, so the list's id is saved first
    // and put back.
    DWORD id = node->params.id;
    node->params = record;
    node->params.id = id;
    return id;
}

TTarget::TList::TIterator::TIterator() {
    Lock().lock();
    m_next = s_list.head;
}

TTarget::TList::TIterator::~TIterator() {
    Lock().unlock();
}

// Steps on before handing the node out, so the caller may remove that node, but not the one after
// it.
TTarget* TTarget::TList::TIterator::Next() {
    TTarget* node = m_next;
    if (node)
        m_next = node->m_next;
    return node;
}
