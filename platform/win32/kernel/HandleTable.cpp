/*
 * Maps handle values to shared objects through a vector of slots, each with a generation that
 * changes when its handle is removed. Insert picks a slot and packs its index and generation into
 * the handle; Lookup and Remove unpack them and refuse a handle whose generation no longer fits.
 * Lookups share the lock, while Insert and Remove hold it alone.
 */
#include "platform/win32/kernel/HandleTable.h"

#include <deque>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace {

// A handle value is ((generation << kIndexBits) | (index + 1)) << 2: never null, never
// INVALID_HANDLE_VALUE, aligned like a pointer and below 2^32.
constexpr unsigned kIndexBits = 20;
// Also serves as the mask for the low 20 bits. Index + 1 must fit there, which is why there is one
// slot fewer than 2^20.
constexpr std::uint32_t kMaxSlots = (1u << kIndexBits) - 1;
// Two of the 32 bits are the zero bits at the bottom, leaving 30 for index and generation: 20 and
// 10.
constexpr unsigned kGenerationBits = 30 - kIndexBits;
constexpr std::uint32_t kGenerationMask = (1u << kGenerationBits) - 1;
// Freed slots are reused only after this many others, so a stale handle keeps failing for long.
constexpr std::size_t kReuseDelay = 4096;

struct Slot {
    std::shared_ptr<HandleObject> object;
    // Runs from 1 to 1023 and then starts again at 1.
    std::uint32_t generation = 1;
};

struct Table {
    std::shared_mutex lock;
    std::vector<Slot> slots;
    std::deque<std::uint32_t> freeSlots;
};

Table& TheTable() {
    static Table* table = new Table; // never destroyed: handles may be released during exit
    return *table;
}

// Slot 0 in generation 1 gives ((1 << 20) | 1) << 2 = 0x400004.
void* Encode(std::uint32_t index, std::uint32_t generation) {
    std::uintptr_t value = ((static_cast<std::uintptr_t>(generation) << kIndexBits) | (index + 1)) << 2;
    return reinterpret_cast<void*>(value);
}

// Undoes Encode and rejects values Encode cannot produce. It checks the form only; the caller must
// still compare index and generation with the table under the lock.
bool Decode(const void* handle, std::uint32_t& index, std::uint32_t& generation) {
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value == 0 || (value & 3) != 0 || value >= (std::uintptr_t{1} << 32))
        return false;
    value >>= 2;
    std::uint32_t slot = static_cast<std::uint32_t>(value & kMaxSlots);
    if (slot == 0)
        return false;
    index = slot - 1;
    generation = static_cast<std::uint32_t>(value >> kIndexBits);
    return true;
}

} // namespace

void* HandleTable::Insert(std::shared_ptr<HandleObject> object) {
    if (!object)
        return nullptr;
    Table& table = TheTable();
    std::unique_lock guard(table.lock);
    std::uint32_t index;
    // The table grows until more than kReuseDelay slots are free. Once it has reached kMaxSlots,
    // any free slot is taken however short its rest, and Insert fails only if there is none.
    if (table.freeSlots.size() > kReuseDelay || table.slots.size() >= kMaxSlots) {
        if (table.freeSlots.empty())
            return nullptr;
        // Freed indexes join at the back, so the front one has rested longest.
        index = table.freeSlots.front();
        table.freeSlots.pop_front();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    Slot& slot = table.slots[index];
    void* handle = Encode(index, slot.generation);
    object->m_handle = handle;
    slot.object = std::move(object);
    return handle;
}

std::shared_ptr<HandleObject> HandleTable::Lookup(const void* handle) {
    std::uint32_t index, generation;
    if (!Decode(handle, index, generation))
        return nullptr;
    Table& table = TheTable();
    std::shared_lock guard(table.lock);
    if (index >= table.slots.size())
        return nullptr;
    const Slot& slot = table.slots[index];
    // The generation catches a handle from an earlier use of the slot; the null test catches a
    // slot that is free now.
    if (slot.generation != generation || !slot.object)
        return nullptr;
    return slot.object;
}

std::shared_ptr<HandleObject> HandleTable::Lookup(const void* handle, HandleKind kind) {
    auto object = Lookup(handle);
    if (!object || object->Kind() != kind)
        return nullptr;
    return object;
}

std::shared_ptr<HandleObject> HandleTable::Remove(const void* handle) {
    std::uint32_t index, generation;
    if (!Decode(handle, index, generation))
        return nullptr;
    Table& table = TheTable();
    // Declared outside the locked block so that the reference outlives the guard.
    std::shared_ptr<HandleObject> object;
    {
        std::unique_lock guard(table.lock);
        if (index >= table.slots.size())
            return nullptr;
        Slot& slot = table.slots[index];
        if (slot.generation != generation || !slot.object)
            return nullptr;
        object = std::move(slot.object);
        slot.object.reset();
        // Makes every copy of the old handle stale at once. The same value comes back only after
        // the slot has gone through all 1023 generations.
        slot.generation = (slot.generation + 1) & kGenerationMask;
        if (slot.generation == 0)
            slot.generation = 1;
        table.freeSlots.push_back(index);
    }
    object->m_handle = nullptr;
    return object; // destroyed outside the lock: destructors may release other handles
}

// Walks all slots under the shared lock, so the cost grows with the table's largest size so far
// and not with the live handles.
std::size_t HandleTable::LiveCount(HandleKind kind) {
    Table& table = TheTable();
    std::shared_lock guard(table.lock);
    std::size_t count = 0;
    for (const Slot& slot : table.slots)
        if (slot.object && (kind == HandleKind::None || slot.object->Kind() == kind))
            ++count;
    return count;
}
