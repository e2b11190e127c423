/*
 * Keeps zeroed byte blocks as objects in the handle table, so a block lives as long as its handle
 * does. Each call finds the block again through FindBlock, which also sets the error for a bad
 * handle. The lock count is only a count: it neither moves nor protects the bytes.
 */
#include "platform/win32/kernel/GlobalMemory.h"

#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/kernel/LastError.h"

#include <atomic>
#include <memory>
#include <new>
#include <vector>

namespace {

// Blocks above this are refused rather than attempted: nothing of ours needs more, and a
// size taken from outside input must not exhaust the process.
constexpr std::size_t kMaxBlockBytes = std::size_t{256} << 20;

class GlobalBlock final : public HandleObject {
public:
    explicit GlobalBlock(std::size_t bytes) : HandleObject(HandleKind::Other), data(bytes, 0) {}
    std::vector<BYTE> data;
    std::atomic<int> locks{0};
};

// HandleKind::Other is not reserved for memory blocks, so the dynamic cast decides whether the
// object really is one. It passes a null lookup through as null.
std::shared_ptr<GlobalBlock> FindBlock(HGLOBAL memory) {
    auto object = HandleTable::Lookup(memory, HandleKind::Other);
    auto block = std::dynamic_pointer_cast<GlobalBlock>(object);
    if (!block)
        SetLastError(ERROR_INVALID_HANDLE);
    return block;
}

} // namespace

// The flags are ignored: fixed and movable requests alike give a handle, to be turned into a
// pointer by GlobalLock.
HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
    if (bytes > kMaxBlockBytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    try {
        // A zero-byte block still gets a byte, so that GlobalLock gives a usable pointer.
        auto block = std::make_shared<GlobalBlock>(bytes);
        if (bytes == 0)
            block->data.reserve(1);
        HGLOBAL handle = HandleTable::Insert(block);
        if (!handle)
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return handle;
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

// The vector is not resized after GlobalAlloc, so repeated locks give the same address. The
// pointer holds no reference to the block.
LPVOID GlobalLock(HGLOBAL memory) {
    auto block = FindBlock(memory);
    if (!block)
        return nullptr;
    ++block->locks;
    return block->data.data();
}

BOOL GlobalUnlock(HGLOBAL memory) {
    auto block = FindBlock(memory);
    if (!block)
        return FALSE;
    int expected = block->locks.load();
    // A failed exchange reloads `expected`, and the test for zero keeps surplus unlocks from
    // driving the count negative. Afterwards `expected` is the count before this unlock: 2 gives
    // TRUE, 1 or 0 gives FALSE.
    while (expected > 0 && !block->locks.compare_exchange_weak(expected, expected - 1)) {
    }
    return expected > 1 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
    if (!FindBlock(memory))
        return memory;
    HandleTable::Remove(memory);
    return nullptr;
}

// A live block of zero bytes also reports 0, since its spare byte is reserved capacity and not
// size.
std::size_t GlobalSize(HGLOBAL memory) {
    auto block = FindBlock(memory);
    return block ? block->data.size() : 0;
}
