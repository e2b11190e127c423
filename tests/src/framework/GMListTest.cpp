/*
 * Runs the singly and the doubly linked list through appending, adding at the head, detaching and
 * emptying, and checks the item order after the changes. The lists hold pointers to items the
 * tests own, so detaching, flushing or destroying a list must free links but leave items alone.
 * Each test reads the link allocator's use count before a list exists and again after its scope
 * closes, which shows leaked links.
 */
#include "engine/core/Links.h"
#include "src/framework/GMDList.h"
#include "src/framework/GMList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Leg {
    int id;
};

// Serves both list types, since it needs only Head(), next and item. It reads through the item
// pointers, so the items must still be alive.
template <class List> std::vector<int> idsOf(const List& list) {
    std::vector<int> ids;
    for (auto* link = list.Head(); link; link = link->next)
        ids.push_back(link->item->id);
    return ids;
}

TEST(GMListTest, AppendHeadDetachAndFlushLeaveItemsAlive) {
    auto legs = std::make_unique<Leg[]>(3);
    for (int i = 0; i < 3; ++i)
        legs[i].id = i;
    const std::size_t linksBefore = tinyObjectsInUse(TMSLink::TOAllocator);
    {
        TGMList<Leg> list;
        list.Append(&legs[1]);
        list.Append(&legs[2]);
        list.AddHead(&legs[0]);
        list.Append(&legs[1]);
        EXPECT_EQ(idsOf(list), (std::vector<int>{0, 1, 2, 1}));
        EXPECT_EQ(list.FindLink(&legs[2])->item, &legs[2]);
        // One call removes one link, the first that holds the item: 0, 1, 2, 1 becomes 0, 2, 1.
        // The second call takes the other, and the third finds none and returns -1.
        EXPECT_EQ(list.Detach(&legs[1]), 0);
        EXPECT_EQ(idsOf(list), (std::vector<int>{0, 2, 1}));
        EXPECT_EQ(list.Detach(&legs[1]), 0);
        EXPECT_EQ(list.Detach(&legs[1]), -1);
        EXPECT_EQ(list.Tail()->item, &legs[2]);
        EXPECT_EQ(list.Count(), 2u);
        list.Flush();
        EXPECT_EQ(list.Count(), 0u);
        EXPECT_EQ(list.Head(), nullptr);
        // Leaves a link in the list after the flush, so the destructor has something to free.
        list.Append(&legs[0]);
    }
    EXPECT_EQ(tinyObjectsInUse(TMSLink::TOAllocator), linksBefore);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(legs[i].id, i);
}

TEST(GMDListTest, DetachAnywhereAndFlushLeaveItemsAlive) {
    Leg legs[4] = {{0}, {1}, {2}, {3}};
    const std::size_t linksBefore = tinyObjectsInUse(TMDLink::TOAllocator);
    {
        TGMDList<Leg> list;
        for (Leg& leg : legs)
            list.Append(&leg);
        EXPECT_EQ(list.Detach(&legs[2]), 0);
        EXPECT_EQ(list.Detach(&legs[2]), -1);
        EXPECT_EQ(idsOf(list), (std::vector<int>{0, 1, 3}));
        // Taking out item 2 must also mend the back link of item 3, which now leads to item 1.
        EXPECT_EQ(list.Tail()->prev->item, &legs[1]);
        EXPECT_EQ(list.DetachLink(list.Tail()), &legs[3]);
        list.AddHead(&legs[3]);
        EXPECT_EQ(idsOf(list), (std::vector<int>{3, 0, 1}));
        EXPECT_EQ(list.FindLink(&legs[2]), nullptr);
    }
    EXPECT_EQ(tinyObjectsInUse(TMDLink::TOAllocator), linksBefore);
    EXPECT_EQ(legs[3].id, 3);
}

} // namespace
