/*
 * Checks order, lookup and ownership in the string, value and pointer containers. Ownership is
 * followed through a counter in each test that Counted raises when built and lowers when
 * destroyed, so an object that is never deleted leaves the count above zero.
 */
#include "platform/classlib/TArrays.h"
#include "platform/classlib/TISListImp.h"
#include "platform/classlib/TPointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Only the priority takes part in the order, so two objects can be equal to a sorted list and
// still be told apart by pointer. The counter must outlive them, which is why tests declare it
// before the container.
struct Counted {
    explicit Counted(int priority, int* alive) : priority(priority), alive(alive) { ++*alive; }
    ~Counted() { --*alive; }
    bool operator<(const Counted& other) const { return priority < other.priority; }
    int priority;
    int* alive;
};

TEST(Containers, SortedStringsKeepAscendingOrder) {
    TSortedStringArray names;
    for (const char* name : {"Route 2", "Alpha", "Route 10", "Alpha"})
        names.Add(name);
    // Names compare character by character: "Route 10" comes before "Route 2" because '1' is less
    // than '2'.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"Alpha", "Alpha", "Route 10", "Route 2"}));
    EXPECT_EQ(names.Find("Route 10"), 2);
    EXPECT_EQ(names.Find("Beta"), -1);
    // One of the two equal entries goes, leaving three of the four.
    EXPECT_TRUE(names.Detach("Alpha"));
    EXPECT_EQ(names.GetItemsInContainer(), 3u);
}

TEST(Containers, ArraysAddFindAndDetach) {
    // GCC 12 at -O2 sees the insert of AddAt into the 4 reserved elements and reports a memmove
    // past them (-Warray-bounds, a false positive: the vector grows first); a capacity the
    // optimizer cannot see keeps it from following the buffer.
    volatile std::size_t reserved = 4;
    TArrayAsVector<int> values(reserved);
    values.Add(5);
    values.Add(7);
    EXPECT_TRUE(values.AddAt(6, 1));
    // The array holds 5, 6, 7 here, so index 9 lies past the end and is refused.
    EXPECT_FALSE(values.AddAt(1, 9));
    EXPECT_EQ(values.Find(7), 2);
    // Detach takes a value, not an index: 5 goes, and 6 moves to the front.
    EXPECT_TRUE(values.Detach(5));
    EXPECT_EQ(values[0], 6);
    EXPECT_EQ(*values.FirstThat([](int v) { return v > 6; }), 7);
    EXPECT_THROW(values[5], std::out_of_range);

    int alive = 0;
    {
        TIArrayAsVector<Counted> owned(11);
        auto* kept = new Counted(1, &alive);
        owned.Add(kept);
        owned.Add(new Counted(2, &alive));
        // Detaching hands the object back undeleted, so the test must delete it, taking the count
        // from 2 to 1.
        EXPECT_TRUE(owned.Detach(kept));
        EXPECT_FALSE(owned.HasMember(kept));
        delete kept;
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0); // the owning array deleted what it held
}

TEST(Containers, SortedListPutsANewObjectBeforeItsEquals) {
    int alive = 0;
    TISListImp<Counted> list;
    auto* first = new Counted(2, &alive);
    auto* second = new Counted(2, &alive);
    list.Add(new Counted(3, &alive));
    list.Add(first);
    list.Add(new Counted(1, &alive));
    list.Add(second);
    std::vector<int> order;
    for (Counted* item : list)
        order.push_back(item->priority);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2, 3}));
    // The later of the two objects with priority 2 stands first.
    EXPECT_EQ(list[1], second);
    EXPECT_EQ(list[2], first);
    list.Flush(true);
    EXPECT_EQ(alive, 0);
}

TEST(Containers, PointerOwnsAndReplaces) {
    int alive = 0;
    TPointer<Counted> pointer;
    EXPECT_TRUE(!pointer);
    pointer = new Counted(1, &alive);
    // Assigning deletes the object held before, so one remains alive.
    pointer = new Counted(2, &alive);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(pointer->priority, 2);
    Counted* raw = pointer.Relinquish();
    EXPECT_TRUE(!pointer);
    delete raw;
    EXPECT_EQ(alive, 0);
}

} // namespace
