// The small separate links of the system's pointer lists (TGMList, TGMDList): a list of items that
// do not carry links of their own takes one link per entry from these pools.
#pragma once

#include "engine/core/TinyObjectAllocator.h"

// Singly linked: {next, item}.
struct TMSLink {
    TMSLink* next;
    void* item;

    static TNamedTinyAllocator TOAllocator;
    static TMSLink* create(void* item, TMSLink* next = nullptr);
    static void destroy(TMSLink* link);
};

// Doubly linked: {next, prev, item}.
struct TMDLink {
    TMDLink* next;
    TMDLink* prev;
    void* item;

    static TNamedTinyAllocator TOAllocator;
    static TMDLink* create(void* item);
    static void destroy(TMDLink* link);
};
