/*
 * Exercises a pool that carves objects of one fixed size out of larger blocks, obtained and
 * released through functions the caller supplies. One test counts the blocks through such
 * functions, one passes arguments that must be refused, and one has many threads fill, check and
 * return objects at once, together with links from a second pool that outlives the test.
 */
#include "engine/core/Links.h"
#include "engine/core/TinyObjectAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

// These counters are plain integers, so the counting functions suit only a test that runs on one
// thread.
int s_blocksAllocated = 0;
int s_blocksFreed = 0;
void* countingMalloc(std::size_t size) {
    ++s_blocksAllocated;
    return std::malloc(size);
}
void countingFree(void* memory) {
    ++s_blocksFreed;
    std::free(memory);
}

TEST(TinyObjectAllocatorTest, RecyclesObjectsAndFreesItsBlocks) {
    s_blocksAllocated = s_blocksFreed = 0;
    TTinyObjectAllocator* pool = CreateTinyObjectAllocator(24, 3, countingMalloc, countingFree);
    ASSERT_NE(pool, nullptr);
    std::vector<void*> objects;
    for (int i = 0; i < 7; ++i) {
        void* object = newTinyObject(pool);
        ASSERT_NE(object, nullptr);
        // Where the strictest alignment is 16, neighbouring objects of 24 bytes have to lie at
        // least 32 bytes apart.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % alignof(std::max_align_t), 0u);
        // Overwrites the whole object, so overlapping objects or pool data kept inside one in use
        // would be damaged and could upset the later steps.
        std::memset(object, 0xA5, 24);
        objects.push_back(object);
    }
    EXPECT_EQ(std::set<void*>(objects.begin(), objects.end()).size(), 7u);
    // At three objects to a block, seven need 3 + 3 + 1, hence three blocks.
    EXPECT_EQ(s_blocksAllocated, 3);
    EXPECT_EQ(tinyObjectsInUse(pool), 7u);
    delTinyObject(pool, objects[2]);
    // The object freed last is handed out first, ahead of unused room in the third block.
    EXPECT_EQ(newTinyObject(pool), objects[2]);
    EXPECT_EQ(s_blocksAllocated, 3);
    delTinyObject(pool, nullptr);
    // Seven objects are still in use here, yet the blocks must all be released.
    DestroyTinyObjectAllocator(pool);
    EXPECT_EQ(s_blocksFreed, 3);
}

TEST(TinyObjectAllocatorTest, RefusesUnusableArguments) {
    EXPECT_EQ(CreateTinyObjectAllocator(0, 10, std::malloc, std::free), nullptr);
    EXPECT_EQ(CreateTinyObjectAllocator(8, 0, std::malloc, std::free), nullptr);
    EXPECT_EQ(CreateTinyObjectAllocator(8, 10, nullptr, std::free), nullptr);
    // The product of size and count does not fit in size_t and must be refused rather than wrap to
    // a small block.
    EXPECT_EQ(CreateTinyObjectAllocator(SIZE_MAX / 2, SIZE_MAX / 2, std::malloc, std::free), nullptr);
    EXPECT_EQ(newTinyObject(nullptr), nullptr);
    DestroyTinyObjectAllocator(nullptr);
}

// Threads allocate and free at once from one pool and from the named link pool; every object must
// stay theirs until freed (ThreadSanitizer checks the locking).
TEST(TinyObjectAllocatorTest, ManyThreadsShareOnePool) {
    TTinyObjectAllocator* pool = CreateTinyObjectAllocator(sizeof(std::uint64_t), 63, std::malloc, std::free);
    // Other code may already hold links from this shared pool, so the end is compared with this
    // count and not with zero.
    const std::size_t linksBefore = tinyObjectsInUse(TMSLink::TOAllocator);
    constexpr int kThreads = 8, kRounds = 200, kHeld = 50;
    std::vector<std::thread> threads;
    // Each thread writes only its own element and the vector never grows, so no lock is needed.
    // The results are read after the joins.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<std::uint64_t*> held;
            std::vector<TMSLink*> links;
            for (int round = 0; round < kRounds; ++round) {
                for (int i = 0; i < kHeld; ++i) {
                    // The value holds the thread in the upper 32 bits and the index in the lower:
                    // thread 3, index 7 gives 0x300000007. An object handed to two threads would
                    // show the wrong stamp.
                    auto* object = static_cast<std::uint64_t*>(newTinyObject(pool));
                    *object = (static_cast<std::uint64_t>(t) << 32) | static_cast<std::uint64_t>(i);
                    held.push_back(object);
                    links.push_back(TMSLink::create(object));
                }
                for (int i = 0; i < kHeld; ++i) {
                    if (*held[i] != ((static_cast<std::uint64_t>(t) << 32) | static_cast<std::uint64_t>(i)) ||
                        links[i]->item != held[i])
                        ++failures[t];
                    TMSLink::destroy(links[i]);
                    delTinyObject(pool, held[i]);
                }
                held.clear();
                links.clear();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
    EXPECT_EQ(tinyObjectsInUse(pool), 0u);
    // The links the threads kept in their caches went back to the pool when they ended.
    EXPECT_EQ(tinyObjectsInUse(TMSLink::TOAllocator), linksBefore);
    DestroyTinyObjectAllocator(pool);
}

} // namespace
