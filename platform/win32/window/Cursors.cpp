/*
 * Makes cursor objects, hands them out as handles and tracks which one is current. Stock and
 * module cursors are cached so that repeated loads share a handle, while CreateCursor makes a new
 * one per call. The caches, current cursor and show count sit behind one mutex; the change counter
 * is atomic, so it can be polled without that lock and GetCursorShape called when it moves.
 */
#include "platform/win32/window/Cursors.h"

#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/window/Icons.h"

#include <atomic>
#include <cctype>
#include <string>
#include <map>
#include <mutex>

namespace {

constexpr int kMaxCursorSide = 256;

// The shape is const, so it cannot change once the handle has been given out.
class CursorObject final : public HandleObject {
public:
    explicit CursorObject(CursorShape s) : HandleObject(HandleKind::Cursor), shape(std::move(s)) {}
    const CursorShape shape;
};

struct CursorState {
    std::mutex lock;
    std::map<int, HCURSOR> stock;
    std::map<std::pair<HINSTANCE, std::string>, HCURSOR> modules;
    HCURSOR current = nullptr;
    int showCount = 0;
};

// Allocated once and not deleted, so it stays usable while other statics are being destroyed at
// exit.
CursorState& State() {
    static auto* state = new CursorState;
    return *state;
}

// Starts at 1, so a reader that begins from 0 sees a change on its first look.
std::atomic<std::uint64_t> s_changes{1};

bool IsStockId(int id) { return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651); }

// A module's cursor from its RT_GROUP_CURSOR resource, loaded once and shared. The image's
// colours become the XOR mask (1 where a pixel is not black), its mask the AND mask.
HCURSOR LoadModuleCursor(HINSTANCE instance, LPCSTR name) {
    // A numeric name becomes "#" and its decimal digits, so id 101 and the string "#101" share one
    // cache entry.
    std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
    // Upper case makes names match whatever their case. The unsigned cast is needed because
    // toupper is undefined for negative char values.
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    CursorState& state = State();
    {
        std::lock_guard guard(state.lock);
        auto it = state.modules.find({instance, key});
        // DestroyCursor leaves the cache entry behind, so the handle is checked; a dead one is
        // loaded again and its entry overwritten.
        if (it != state.modules.end() && HandleTable::Lookup(it->second, HandleKind::Cursor))
            return it->second;
    }
    IconResourceResolver resolver = CurrentIconResourceResolver();
    std::vector<std::uint8_t> image;
    // Four bytes are the least that hold the hot spot, which is read from the front of the image
    // below.
    if (!resolver || !resolver(instance, name, true, 32, 32, image) || image.size() < 4) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HICON picture = CreateIconFromResource(image.data(), static_cast<DWORD>(image.size()), FALSE, 0x00030000);
    IconPicture pixels;
    ICONINFO info{};
    bool read = picture && GetIconPicture(picture, pixels);
    if (picture) {
        // The hot spot only: the masks come from the picture itself.
        info.xHotspot = static_cast<DWORD>(image[0] | (image[1] << 8));
        // Both coordinates are little-endian words: bytes 16, 0, 5, 0 give the hot spot (16, 5).
        info.yHotspot = static_cast<DWORD>(image[2] | (image[3] << 8));
        DestroyIcon(picture);
    }
    // A hot spot outside the picture counts as a resource that cannot be used, reported with the
    // same error as a missing one.
    if (!read || info.xHotspot >= static_cast<DWORD>(pixels.width) || info.yHotspot >= static_cast<DWORD>(pixels.height)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // Rows are rounded up to whole 16-bit words, the layout CreateCursor reads: width 16 takes 2
    // bytes, width 17 takes 4.
    std::size_t rowBytes = static_cast<std::size_t>((pixels.width + 15) / 16 * 2);
    std::vector<std::uint8_t> andMask(rowBytes * static_cast<std::size_t>(pixels.height), 0);
    std::vector<std::uint8_t> xorMask(andMask.size(), 0);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            std::size_t at = static_cast<std::size_t>(y * pixels.width + x);
            // The leftmost pixel is the high bit: x = 10 is bit 0x20 of the row's second byte.
            auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
            std::size_t byte = rowBytes * static_cast<std::size_t>(y) + static_cast<std::size_t>(x / 8);
            if (pixels.mask[at])
                andMask[byte] |= bit;
            if (pixels.colors[at] != 0)
                xorMask[byte] |= bit;
        }
    HCURSOR cursor = CreateCursor(instance, static_cast<int>(info.xHotspot), static_cast<int>(info.yHotspot),
                                  pixels.width, pixels.height, andMask.data(), xorMask.data());
    // CreateCursor has already set the error, for instance for a picture wider than
    // kMaxCursorSide.
    if (!cursor)
        return nullptr;
    std::lock_guard guard(state.lock);
    state.modules[{instance, key}] = cursor;
    return cursor;
}

} // namespace

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A string name goes to the module path even with a null instance, as stock cursors are known
    // by number only.
    if (instance || !IS_INTRESOURCE(name))
        return LoadModuleCursor(instance, name);
    int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
    if (!IsStockId(id)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    CursorState& state = State();
    std::lock_guard guard(state.lock);
    // The lookup adds a null entry for a new id, which is filled at once under the same lock, so
    // two threads cannot make the same stock cursor twice.
    HCURSOR& cursor = state.stock[id];
    if (!cursor) {
        CursorShape shape;
        // Stock shapes carry no masks; whoever draws them must go by stockId.
        shape.stockId = id;
        shape.width = shape.height = 32;
        cursor = static_cast<HCURSOR>(HandleTable::Insert(std::make_shared<CursorObject>(std::move(shape))));
    }
    return cursor;
}

HCURSOR CreateCursor(HINSTANCE, int hotX, int hotY, int width, int height, const void* andMask, const void* xorMask) {
    // The hot spot must lie inside the cursor, and the size limits bound how much is read from the
    // masks.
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
    // Each mask must hold this many bytes, 128 for a 32 by 32 cursor. They are copied, so the
    // caller keeps its buffers.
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
    // The current cursor must not stay a dead handle; dropping it counts as a change.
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
    // Setting the same cursor again leaves the counter alone, so repeated calls cause no needless
    // redraw. Null is accepted and means no cursor.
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
    // Calls add up: two hides from 0 give -2, and the cursor returns only after two shows.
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
