#include "engine/core/TinyObjectAllocator.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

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

} // namespace

struct TTinyObjectAllocator {
    std::size_t slotSize;
    std::size_t countPerBlock;
    TTinyBlockAlloc blockAlloc;
    TTinyBlockFree blockFree;
    std::mutex lock;
    FreeObject* freeList = nullptr;
    BlockHeader* blocks = nullptr;
    std::size_t inUse = 0;
};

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
    std::lock_guard guard(allocator->lock);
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
    ++allocator->inUse;
    return object;
}

void delTinyObject(TTinyObjectAllocator* allocator, void* object) {
    if (!allocator || !object)
        return;
    std::lock_guard guard(allocator->lock);
    assert(allocator->inUse > 0);
    auto* slot = static_cast<FreeObject*>(object);
    slot->next = allocator->freeList;
    allocator->freeList = slot;
    --allocator->inUse;
}

std::size_t tinyObjectsInUse(const TTinyObjectAllocator* allocator) {
    if (!allocator)
        return 0;
    auto* mutableAllocator = const_cast<TTinyObjectAllocator*>(allocator);
    std::lock_guard guard(mutableAllocator->lock);
    return allocator->inUse;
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
        m_pool.store(pool, std::memory_order_release);
    }
    return pool;
}
