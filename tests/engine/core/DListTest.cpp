/*
 * Exercises a doubly linked list whose links are base classes of the records, so the list works on
 * the caller's own objects. The tests edit lists of local items and compare the walked values with
 * the expected order, then put the same items in two lists at once.
 */
#include "engine/core/DList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One link base for each list a record can be in at the same time; the second argument tells them
// apart.
struct Item : TGDLink<Item>, TGDLink<Item, 1> {
    explicit Item(int v) : value(v) {}
    int value;
};

template <int N> std::vector<int> valuesOf(const TGDList<Item, N>& list) {
    std::vector<int> values;
    for (TGDList_iterator<Item, N> walk(list); walk; walk.next())
        values.push_back(walk.current()->value);
    return values;
}

TEST(DListTest, InsertRemoveAndWalk) {
    Item a(1), b(2), c(3), d(4);
    TGSDList<Item> list;
    list.addTail(&b);
    list.addHead(&a);
    list.addTail(&d);
    list.insertBefore(&d, &c);
    EXPECT_EQ(valuesOf(list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list.count(), 4);
    EXPECT_TRUE(list.isMember(&c));
    list.remove(&c);
    EXPECT_FALSE(list.isMember(&c));
    // The cast chooses one of the two link bases, as a bare next would be ambiguous. Removal must
    // clear the link.
    EXPECT_EQ(static_cast<TGDLink<Item>&>(c).next, nullptr);
    list.insertAfter(&a, &c);
    EXPECT_EQ(valuesOf(list), (std::vector<int>{1, 3, 2, 4}));
    EXPECT_EQ(list.delHead(), &a);
    EXPECT_EQ(list.delTail(), &d);
    EXPECT_EQ(list.head(), &c);
    EXPECT_EQ(list.tail(), &b);
    EXPECT_EQ(TGDList<Item>::prev(&b), &c);
    list.unlinkAll();
    EXPECT_EQ(list.delHead(), nullptr);
    EXPECT_TRUE(list.isEmpty());
}

TEST(DListTest, OneRecordInTwoListsThroughTwoLinks) {
    Item a(1), b(2);
    TGDList<Item, 0> first;
    TGDList<Item, 1> second;
    first.addTail(&a);
    first.addTail(&b);
    second.addTail(&b);
    second.addTail(&a);
    EXPECT_EQ(valuesOf(first), (std::vector<int>{1, 2}));
    EXPECT_EQ(valuesOf(second), (std::vector<int>{2, 1}));
    first.remove(&a);
    EXPECT_EQ(valuesOf(second), (std::vector<int>{2, 1}));
    TGDList_iterator<Item, 1> walk(second);
    walk.restartAtTail();
    EXPECT_EQ(walk.current(), &a);
    EXPECT_EQ(walk.prev(), &b);
    // Stepping back past the head gives null.
    EXPECT_EQ(walk.prev(), nullptr);
}

} // namespace
