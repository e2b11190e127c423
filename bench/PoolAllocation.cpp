// The small-object pools against the general heap: allocating and freeing links of 16 bytes, in
// batches as list building does, on one thread and on several at once: a pool made by
// CreateTinyObjectAllocator (one lock), the named link pool (per-thread caches) and new/delete.
#include "engine/core/Links.h"
#include "engine/core/TinyObjectAllocator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kBatch = 256;

struct Link {
    void* next;
    void* item;
};

void PoolAllocateFree(benchmark::State& state) {
    static TTinyObjectAllocator* s_pool = CreateTinyObjectAllocator(sizeof(Link), 255, std::malloc, std::free);
    std::vector<void*> held(kBatch);
    for (auto _ : state) {
        for (void*& object : held)
            object = newTinyObject(s_pool);
        benchmark::ClobberMemory();
        for (void* object : held)
            delTinyObject(s_pool, object);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(PoolAllocateFree)->ThreadRange(1, 4);

void PoolNewDelete(benchmark::State& state) {
    std::vector<Link*> held(kBatch);
    for (auto _ : state) {
        for (Link*& object : held)
            object = new Link{nullptr, nullptr};
        benchmark::ClobberMemory();
        for (Link* object : held)
            delete object;
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(PoolNewDelete)->ThreadRange(1, 4);

void PoolNamedLinks(benchmark::State& state) {
    std::vector<TMSLink*> held(kBatch);
    for (auto _ : state) {
        for (TMSLink*& link : held)
            link = TMSLink::create(nullptr);
        benchmark::ClobberMemory();
        for (TMSLink* link : held)
            TMSLink::destroy(link);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(PoolNamedLinks)->ThreadRange(1, 4);

} // namespace
