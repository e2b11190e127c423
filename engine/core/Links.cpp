#include "engine/core/Links.h"

#include <new>

// Links are taken by the thousand (route graphs, sprite lists): blocks of 255 keep the pool small.
constinit TNamedTinyAllocator TMSLink::TOAllocator(sizeof(TMSLink), 255);
constinit TNamedTinyAllocator TMDLink::TOAllocator(sizeof(TMDLink), 255);

TMSLink* TMSLink::create(void* item, TMSLink* next) {
    void* memory = newTinyObject(TOAllocator);
    if (!memory)
        throw std::bad_alloc();
    return new (memory) TMSLink{next, item};
}

void TMSLink::destroy(TMSLink* link) { delTinyObject(TOAllocator, link); }

TMDLink* TMDLink::create(void* item) {
    void* memory = newTinyObject(TOAllocator);
    if (!memory)
        throw std::bad_alloc();
    return new (memory) TMDLink{nullptr, nullptr, item};
}

void TMDLink::destroy(TMDLink* link) { delTinyObject(TOAllocator, link); }
