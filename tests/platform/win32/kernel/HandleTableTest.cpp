/*
 * Checks that the table resolves a handle to a shared object only while its entry is present, and
 * that an object in use survives removal. The tests share one static table and follow the order
 * insert, look up, remove; the last one runs that cycle from eight threads at once.
 */
#include "platform/win32/kernel/HandleTable.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct Thing : HandleObject {
    Thing() : HandleObject(HandleKind::Other) {}
};

TEST(HandleTable, StaleAndForgedHandlesAreRefused) {
    void* handle = HandleTable::Insert(std::make_shared<Thing>());
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(HandleTable::Lookup(handle), nullptr);
    EXPECT_EQ(HandleTable::Lookup(handle, HandleKind::Window), nullptr);
    EXPECT_NE(HandleTable::Remove(handle), nullptr);
    EXPECT_EQ(HandleTable::Lookup(handle), nullptr);
    EXPECT_EQ(HandleTable::Remove(handle), nullptr);
    for (std::uintptr_t forged : {std::uintptr_t{0}, std::uintptr_t{1}, std::uintptr_t{0xFFFFFFFF},
                                  ~std::uintptr_t{0}, std::uintptr_t{0x1234567}})
        EXPECT_EQ(HandleTable::Lookup(reinterpret_cast<void*>(forged)), nullptr) << forged;
}

TEST(HandleTable, ObjectOutlivesRemovalWhileInUse) {
    void* handle = HandleTable::Insert(std::make_shared<Thing>());
    // Lookup returns an owning reference, so it has to be taken before Remove drops the entry.
    auto held = HandleTable::Lookup(handle);
    HandleTable::Remove(handle);
    EXPECT_EQ(held->Kind(), HandleKind::Other); // still alive through the reference
}

TEST(HandleTable, ConcurrentInsertLookupRemove) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                void* h = HandleTable::Insert(std::make_shared<Thing>());
                // A failed ASSERT leaves this thread's lambda only, so the other threads still
                // finish and the joins below return.
                ASSERT_NE(HandleTable::Lookup(h), nullptr);
                ASSERT_NE(HandleTable::Remove(h), nullptr);
            }
        });
    for (auto& t : threads)
        t.join();
}

} // namespace
