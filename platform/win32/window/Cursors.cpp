#include "platform/win32/window/Cursors.h"

#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/kernel/LastError.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {

constexpr int kMaxCursorSide = 256;

class CursorObject final : public HandleObject {
public:
    explicit CursorObject(CursorShape s) : HandleObject(HandleKind::Cursor), shape(std::move(s)) {}
    const CursorShape shape;
};

struct CursorState {
    std::mutex lock;
    std::map<int, HCURSOR> stock;
    HCURSOR current = nullptr;
    int showCount = 0;
};

CursorState& State() {
    static auto* state = new CursorState;
    return *state;
}

std::atomic<std::uint64_t> s_changes{1};

bool IsStockId(int id) { return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651); }

} // namespace

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (instance || !name || !IS_INTRESOURCE(name)) {
        // Cursors of modules come from their resource tables.
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
    if (!IsStockId(id)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    CursorState& state = State();
    std::lock_guard guard(state.lock);
    HCURSOR& cursor = state.stock[id];
    if (!cursor) {
        CursorShape shape;
        shape.stockId = id;
        shape.width = shape.height = 32;
        cursor = static_cast<HCURSOR>(HandleTable::Insert(std::make_shared<CursorObject>(std::move(shape))));
    }
    return cursor;
}

HCURSOR CreateCursor(HINSTANCE, int hotX, int hotY, int width, int height, const void* andMask, const void* xorMask) {
    if (!andMask || !xorMask || width <= 0 || height <= 0 || width > kMaxCursorSide || height > kMaxCursorSide ||
        hotX < 0 || hotY < 0 || hotX >= width || hotY >= height) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    CursorShape shape;
    shape.width = width;
    shape.height = height;
    shape.hotX = hotX;
    shape.hotY = hotY;
    std::size_t rowBytes = static_cast<std::size_t>((width + 15) / 16 * 2);
    std::size_t bytes = rowBytes * static_cast<std::size_t>(height);
    auto* a = static_cast<const std::uint8_t*>(andMask);
    auto* x = static_cast<const std::uint8_t*>(xorMask);
    shape.andMask.assign(a, a + bytes);
    shape.xorMask.assign(x, x + bytes);
    return static_cast<HCURSOR>(HandleTable::Insert(std::make_shared<CursorObject>(std::move(shape))));
}

BOOL DestroyCursor(HCURSOR cursor) {
    auto object = HandleTable::LookupAs<CursorObject>(cursor, HandleKind::Cursor);
    if (!object) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    if (object->shape.stockId)
        return TRUE; // stock cursors are shared and live on
    HandleTable::Remove(cursor);
    CursorState& state = State();
    std::lock_guard guard(state.lock);
    if (state.current == cursor) {
        state.current = nullptr;
        s_changes.fetch_add(1);
    }
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    if (cursor && !HandleTable::Lookup(cursor, HandleKind::Cursor)) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return nullptr;
    }
    CursorState& state = State();
    std::lock_guard guard(state.lock);
    HCURSOR old = state.current;
    if (old != cursor) {
        state.current = cursor;
        s_changes.fetch_add(1);
    }
    return old;
}

HCURSOR GetCursor() {
    CursorState& state = State();
    std::lock_guard guard(state.lock);
    return state.current;
}

int ShowCursor(BOOL show) {
    CursorState& state = State();
    std::lock_guard guard(state.lock);
    state.showCount += show ? 1 : -1;
    s_changes.fetch_add(1);
    return state.showCount;
}

bool GetCursorShape(HCURSOR cursor, CursorShape& shape) {
    auto object = HandleTable::LookupAs<CursorObject>(cursor, HandleKind::Cursor);
    if (!object)
        return false;
    shape = object->shape;
    return true;
}

std::uint64_t CursorChangeCount() { return s_changes.load(); }

bool IsCursorShown() {
    CursorState& state = State();
    std::lock_guard guard(state.lock);
    return state.showCount >= 0;
}
