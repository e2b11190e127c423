#include "engine/core/TinyObjectAllocator.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <atomic>
#include <mutex>
#include <new>
#include <thread>

namespace {

// Every object keeps this alignment, enough for doubles, pointers and 64-bit integers.
constexpr std::size_t kObjectAlignment = alignof(std::max_align_t);

struct FreeObject {
    FreeObject* next;
};

// A block starts with this header; its objects follow at kObjectAlignment.
struct BlockHeader {
    BlockHeader* next;
};

constexpr std::size_t roundUp(std::size_t value, std::size_t step) { return (value + step - 1) / step * step; }

constexpr std::size_t kBlockHeaderSize = roundUp(sizeof(BlockHeader), kObjectAlignment);

// The pool's lock: held for a few instructions (a free-list push or pop), so threads spin instead of
// sleeping in the kernel; a thread that waits long yields. Block allocation runs under it too, once
// per countPerBlock objects.
class SpinLock {
public:
    void lock() {
        for (int spins = 0; m_locked.exchange(true, std::memory_order_acquire); ++spins) {
            while (m_locked.load(std::memory_order_relaxed)) {
                if (++spins > 64)
                    std::this_thread::yield();
            }
        }
    }
    void unlock() { m_locked.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_locked{false};
};

} // namespace

struct TTinyObjectAllocator {
    std::size_t slotSize;
    std::size_t countPerBlock;
    TTinyBlockAlloc blockAlloc;
    TTinyBlockFree blockFree;
    SpinLock lock;
    FreeObject* freeList = nullptr;
    BlockHeader* blocks = nullptr;
    // Objects outside the free list: handed out, or held in threads' caches.
    std::size_t outside = 0;
    // Index of the pool's per-thread cache; -1 for a pool without (one that may be destroyed).
    int cacheIndex = -1;
};

namespace {

// Pools that live as long as the process (the named ones) keep a small cache of free objects in
// every thread that uses them, filled and emptied in batches under the pool's lock, so that threads
// allocating at once rarely meet at the lock. A thread's caches go back to their pools when it ends.
constexpr int kMaxCachedPools = 16;
// A thread takes kBatch objects at a time and keeps up to kCacheLimit (16 KB of 32-byte links).
constexpr int kBatch = 64;
constexpr int kCacheLimit = 8 * kBatch;

TTinyObjectAllocator* s_cachedPools[kMaxCachedPools];
std::atomic<int> s_cachedPoolCount{0};

// Takes an object from the pool's free list, carving a new block when it is empty. Under the lock.
FreeObject* popLocked(TTinyObjectAllocator* allocator) {
    if (!allocator->freeList) {
        void* memory = allocator->blockAlloc(kBlockHeaderSize + allocator->slotSize * allocator->countPerBlock);
        if (!memory)
            return nullptr;
        // malloc's alignment is kObjectAlignment, which keeps every slot aligned.
        assert(reinterpret_cast<std::uintptr_t>(memory) % kObjectAlignment == 0);
        auto* block = static_cast<BlockHeader*>(memory);
        block->next = allocator->blocks;
        allocator->blocks = block;
        char* slots = static_cast<char*>(memory) + kBlockHeaderSize;
        for (std::size_t i = allocator->countPerBlock; i-- > 0;) {
            auto* slot = reinterpret_cast<FreeObject*>(slots + i * allocator->slotSize);
            slot->next = allocator->freeList;
            allocator->freeList = slot;
        }
    }
    FreeObject* object = allocator->freeList;
    allocator->freeList = object->next;
    ++allocator->outside;
    return object;
}

void pushLocked(TTinyObjectAllocator* allocator, FreeObject* object) {
    assert(allocator->outside > 0);
    object->next = allocator->freeList;
    allocator->freeList = object;
    --allocator->outside;
}

struct ThreadCaches {
    struct Cache {
        FreeObject* head = nullptr;
        int count = 0;
    };
    Cache caches[kMaxCachedPools];

    ~ThreadCaches() {
        for (int i = 0; i < kMaxCachedPools; ++i) {
            Cache& cache = caches[i];
            if (!cache.head)
                continue;
            TTinyObjectAllocator* pool = s_cachedPools[i];
            std::lock_guard guard(pool->lock);
            while (FreeObject* object = cache.head) {
                cache.head = object->next;
                pushLocked(pool, object);
            }
        }
    }
};

thread_local ThreadCaches t_caches;

void* newCached(TTinyObjectAllocator* allocator) {
    ThreadCaches::Cache& cache = t_caches.caches[allocator->cacheIndex];
    if (!cache.head) {
        std::lock_guard guard(allocator->lock);
        for (int i = 0; i < kBatch; ++i) {
            FreeObject* object = popLocked(allocator);
            if (!object)
                break;
            object->next = cache.head;
            cache.head = object;
            ++cache.count;
        }
        if (!cache.head)
            return nullptr;
    }
    FreeObject* object = cache.head;
    cache.head = object->next;
    --cache.count;
    return object;
}

void delCached(TTinyObjectAllocator* allocator, FreeObject* object) {
    ThreadCaches::Cache& cache = t_caches.caches[allocator->cacheIndex];
    object->next = cache.head;
    cache.head = object;
    if (++cache.count < kCacheLimit)
        return;
    std::lock_guard guard(allocator->lock);
    for (int i = 0; i < kBatch; ++i) {
        FreeObject* back = cache.head;
        cache.head = back->next;
        pushLocked(allocator, back);
    }
    cache.count -= kBatch;
}

} // namespace

TTinyObjectAllocator* CreateTinyObjectAllocator(std::size_t objectSize, std::size_t countPerBlock,
                                                TTinyBlockAlloc blockAlloc, TTinyBlockFree blockFree) {
    if (objectSize == 0 || countPerBlock == 0 || !blockAlloc || !blockFree)
        return nullptr;
    std::size_t slotSize = roundUp(objectSize < sizeof(FreeObject) ? sizeof(FreeObject) : objectSize, kObjectAlignment);
    if (slotSize < objectSize || countPerBlock > (SIZE_MAX - kBlockHeaderSize) / slotSize)
        return nullptr;
    auto* allocator = new (std::nothrow) TTinyObjectAllocator;
    if (!allocator)
        return nullptr;
    allocator->slotSize = slotSize;
    allocator->countPerBlock = countPerBlock;
    allocator->blockAlloc = blockAlloc;
    allocator->blockFree = blockFree;
    return allocator;
}

void DestroyTinyObjectAllocator(TTinyObjectAllocator* allocator) {
    if (!allocator)
        return;
    assert(allocator->cacheIndex < 0);
    for (BlockHeader* block = allocator->blocks; block;) {
        BlockHeader* next = block->next;
        allocator->blockFree(block);
        block = next;
    }
    delete allocator;
}

void* newTinyObject(TTinyObjectAllocator* allocator) {
    if (!allocator)
        return nullptr;
    if (allocator->cacheIndex >= 0)
        return newCached(allocator);
    std::lock_guard guard(allocator->lock);
    return popLocked(allocator);
}

void delTinyObject(TTinyObjectAllocator* allocator, void* object) {
    if (!allocator || !object)
        return;
    if (allocator->cacheIndex >= 0)
        return delCached(allocator, static_cast<FreeObject*>(object));
    std::lock_guard guard(allocator->lock);
    pushLocked(allocator, static_cast<FreeObject*>(object));
}

std::size_t tinyObjectsInUse(const TTinyObjectAllocator* allocator) {
    if (!allocator)
        return 0;
    auto* pool = const_cast<TTinyObjectAllocator*>(allocator);
    std::size_t cachedHere = 0;
    if (pool->cacheIndex >= 0)
        cachedHere = static_cast<std::size_t>(t_caches.caches[pool->cacheIndex].count);
    std::lock_guard guard(pool->lock);
    return pool->outside - cachedHere;
}

TTinyObjectAllocator* TNamedTinyAllocator::get() const {
    TTinyObjectAllocator* pool = m_pool.load(std::memory_order_acquire);
    if (pool)
        return pool;
    // The pool lives until the process ends: objects of it may still be held by static objects that
    // are destroyed late.
    static std::mutex s_creation;
    std::lock_guard guard(s_creation);
    pool = m_pool.load(std::memory_order_relaxed);
    if (!pool) {
        pool = CreateTinyObjectAllocator(m_objectSize, m_countPerBlock, std::malloc, std::free);
        const int index = s_cachedPoolCount.load(std::memory_order_relaxed);
        if (pool && index < kMaxCachedPools) {
            s_cachedPools[index] = pool;
            pool->cacheIndex = index;
            s_cachedPoolCount.store(index + 1, std::memory_order_relaxed);
        }
        m_pool.store(pool, std::memory_order_release);
    }
    return pool;
}
