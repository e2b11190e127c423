// Fixed-size pools for the many small records of the system (list links, polygon points, danger
// records): objects of one size are carved from blocks of a fixed count and recycled through a
// free list, so that hot paths never reach the general heap. Every pool is thread-safe.
#pragma once

#include <atomic>
#include <cstddef>

// The allocation functions a pool takes its blocks from; the runtime's malloc and free fit.
using TTinyBlockAlloc = void* (*)(std::size_t);
using TTinyBlockFree = void (*)(void*);

struct TTinyObjectAllocator;

// A pool of objects of objectSize bytes, countPerBlock objects to a block. Returns null when the
// arguments are unusable (zero sizes, missing functions) or the pool itself cannot be allocated.
TTinyObjectAllocator* CreateTinyObjectAllocator(std::size_t objectSize, std::size_t countPerBlock,
                                                TTinyBlockAlloc blockAlloc, TTinyBlockFree blockFree);

// Frees every block of the pool, whatever objects are still out, and the pool itself. Null is ignored.
void DestroyTinyObjectAllocator(TTinyObjectAllocator* allocator);

// One object of the pool's size, aligned for any fundamental type; null when no block can be had.
void* newTinyObject(TTinyObjectAllocator* allocator);

// Gives an object back to the pool it came from. Null is ignored.
void delTinyObject(TTinyObjectAllocator* allocator, void* object);

// Objects currently handed out by the pool (for tests and leak checks); objects that other threads
// keep cached count as handed out.
std::size_t tinyObjectsInUse(const TTinyObjectAllocator* allocator);

// A pool that a class names as its static member (TMSLink::TOAllocator): constant-initialised, so
// that static initialisers of other modules may use it in any order; the pool is made on first use
// and lives until the process ends. Named pools keep a small per-thread cache of free objects, so
// that threads allocating at once rarely wait for each other.
class TNamedTinyAllocator {
public:
    constexpr TNamedTinyAllocator(std::size_t objectSize, std::size_t countPerBlock)
        : m_objectSize(objectSize), m_countPerBlock(countPerBlock) {}
    TNamedTinyAllocator(const TNamedTinyAllocator&) = delete;
    TNamedTinyAllocator& operator=(const TNamedTinyAllocator&) = delete;

    TTinyObjectAllocator* get() const;
    operator TTinyObjectAllocator*() const { return get(); }

private:
    std::size_t m_objectSize;
    std::size_t m_countPerBlock;
    mutable std::atomic<TTinyObjectAllocator*> m_pool{nullptr};
};
