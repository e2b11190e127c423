// The process-wide target list that the map windows and the logbook read under its lock. Each
// (source, source's id) pair has its own target id here, so that targets of different sources
// never overwrite each other; a source's own id is kept wherever it does not collide (id 0,
// whose removal post would read as a bare flag, is never given).
#pragma once

#include "src/navigation/NaviRecords.h"

#include <cstring>
#include <mutex>

class TTarget {
public:
    NVS::TTargetParams params; // params.id is the target id the list gives

    // Byte by byte, as the sprites compare what they drew with the live data.
    friend bool operator==(const TTarget& a, const TTarget& b) {
        return std::memcmp(&a.params, &b.params, sizeof a.params) == 0;
    }

    class TList {
    public:
        // The first node with that target id, or null. The lock is taken for the search only:
        // a caller that uses the node holds the lock itself around the call.
        static TTarget* Find(DWORD id);
        // Deletes every node.
        static void Clear();
        static std::size_t Count();
        static std::recursive_mutex& Lock();

        // A target record as a source published it: stored (a new node at the tail, or the
        // pair's node), or removed when its gone flag is set. Returns the target id to post,
        // with bit 31 for a removal, or 0 when nothing changed (the removal of an unknown target).
        static DWORD Apply(const NVS::TTargetParams& record);
        // Removes the nodes from the head, calling removed(target id) for each under the lock.
        template <typename F> static void RemoveAll(F removed) {
            std::lock_guard guard(Lock());
            while (TTarget* node = PopHead()) {
                DWORD id = node->params.id;
                delete node;
                removed(id);
            }
        }

        // Holds the list's lock while it exists.
        class TIterator {
        public:
            TIterator();
            ~TIterator();
            TIterator(const TIterator&) = delete;
            TIterator& operator=(const TIterator&) = delete;
            // The next node, or null at the end.
            TTarget* Next();

        private:
            TTarget* m_next;
        };

    private:
        static TTarget* PopHead();
    };

private:
    friend class TList;
    TTarget* m_next = nullptr;
    TTarget* m_prev = nullptr;
    char m_sourceName[8] = {}; // the publishing source and its own id
    DWORD m_sourceId = 0;
};
