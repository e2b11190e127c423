/*
 * Reads and writes the per-window values and the window text. Most values are plain fields changed
 * under WindowLock, but a style change is wrapped in two messages to the window, with the lock
 * released while each is sent. The public text functions also only send messages, leaving the
 * window procedure to decide the outcome; the last three functions work on the stored text
 * directly and send nothing. A stale handle gives zero or does nothing.
 */
#include "platform/win32/window/WindowData.h"

#include "platform/win32/gdi/GdiHooks.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>
#include <cstring>

namespace {

// Works in three steps: read the old style under the lock, let the window see and alter the
// proposal without it, then store under the lock again. Holding the lock across a send would run a
// window procedure inside it, which the locking rule forbids.
LONG_PTR SetStyle(HWND hwnd, int index, LONG_PTR value) {
    DWORD old;
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return 0;
        old = index == GWL_STYLE ? w->style : w->exStyle;
    }
    STYLESTRUCT change{old, static_cast<DWORD>(value)};
    SendMessageA(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    {
        WindowGuard guard(WindowLock());
        // Looked up afresh because the handler of WM_STYLECHANGING may have destroyed the window;
        // the earlier pointer cannot be reused.
        Window* w = LockedWindow(hwnd);
        if (!w)
            return 0;
        DWORD& field = index == GWL_STYLE ? w->style : w->exStyle;
        // Read back from the record, since the handler received its address and may have changed
        // the value.
        DWORD next = change.styleNew;
        if (index == GWL_STYLE) {
            // The window's place in the tree does not change with its style bits.
            next = (next & ~WS_CHILD) | (field & WS_CHILD);
        }
        field = next;
        // Makes WM_STYLECHANGED report the style actually stored, not the one requested.
        change.styleNew = next;
        // Visibility, clipping and transparency are style bits.
        NotifyWindowLayoutChanged();
    }
    SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    return static_cast<LONG_PTR>(old);
}

} // namespace

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    WindowGuard guard(WindowLock());
    Window* w = LockedWindow(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        // A window without WS_CHILD reports its owner, so a top-level window does not expose the
        // desktop as its parent.
        return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent : w->owner);
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    case GWLP_ID: return w->id;
    default:
        // Four remaining bytes are enough. With 12 extra bytes and 8-byte values, index 8 copies
        // the last 4 and leaves the rest of the result zero, while index 9 fails because 13
        // exceeds 12.
        if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG) <= w->extraBytes.size()) {
            std::size_t size = std::min(sizeof(LONG_PTR), w->extraBytes.size() - static_cast<std::size_t>(index));
            LONG_PTR value = 0;
            std::memcpy(&value, w->extraBytes.data() + index, size);
            return value;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    // Must come before the guard: SetStyle sends messages, and its own guards could not release a
    // lock already held here.
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        return SetStyle(hwnd, index, value);
    WindowGuard guard(WindowLock());
    Window* w = LockedWindow(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = 0;
    switch (index) {
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWLP_HWNDPARENT:
        if (w->style & WS_CHILD)
            return reinterpret_cast<LONG_PTR>(w->parent); // SetParent moves children
        old = reinterpret_cast<LONG_PTR>(w->owner);
        // A handle that is not a live window is stored as null, leaving the window without an
        // owner.
        w->owner = IsWindow(reinterpret_cast<HWND>(value)) ? reinterpret_cast<HWND>(value) : nullptr;
        return old;
    case GWLP_USERDATA: old = w->userData; w->userData = value; return old;
    case GWLP_ID: old = w->id; w->id = value; return old;
    default:
        if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG) <= w->extraBytes.size()) {
            // Near the end of the buffer only the bytes that fit are exchanged; old began as 0, so
            // its other bytes stay zero.
            std::size_t size = std::min(sizeof(LONG_PTR), w->extraBytes.size() - static_cast<std::size_t>(index));
            std::memcpy(&old, w->extraBytes.data() + index, size);
            std::memcpy(w->extraBytes.data() + index, &value, size);
            return old;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG GetWindowLongA(HWND hwnd, int index) {
    // Extra bytes are read here as exactly one LONG, so values packed at offsets 0 and 4 stay
    // separate; the LongPtr form could read both at once.
    if (index >= 0) {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return 0;
        if (static_cast<std::size_t>(index) + sizeof(LONG) > w->extraBytes.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG value;
        std::memcpy(&value, w->extraBytes.data() + index, sizeof value);
        return value;
    }
    return static_cast<LONG>(GetWindowLongPtrA(hwnd, index));
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
    if (index >= 0) {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w)
            return 0;
        if (static_cast<std::size_t>(index) + sizeof(LONG) > w->extraBytes.size()) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG old;
        std::memcpy(&old, w->extraBytes.data() + index, sizeof old);
        // Writes four bytes only, leaving a neighbouring LONG untouched.
        std::memcpy(w->extraBytes.data() + index, &value, sizeof value);
        return old;
    }
    // Styles are bit masks and widen without sign: 0x80000000 stays that value in 64 bits. Other
    // values keep their sign, so an id of -1 is stored as -1.
    LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE) ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                                                                  : static_cast<LONG_PTR>(value);
    return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, wide));
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0)
        return 0;
    // Emptied first, so the caller has a terminated string even if the handle is stale or the
    // procedure writes nothing.
    buffer[0] = '\0';
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(bufferSize), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

void StoreWindowText(HWND hwnd, LPCSTR text) {
    WindowGuard guard(WindowLock());
    // Null and integer resources are stored as empty text; testing for them first avoids reading a
    // small number as a string address.
    if (Window* w = LockedWindow(hwnd))
        w->text = text && !IS_INTRESOURCE(text) ? text : "";
}

LRESULT CopyWindowText(HWND hwnd, LPSTR buffer, std::size_t bufferSize) {
    if (!buffer || bufferSize == 0)
        return 0;
    WindowGuard guard(WindowLock());
    Window* w = LockedWindow(hwnd);
    if (!w) {
        buffer[0] = '\0';
        return 0;
    }
    // Truncates to leave room for the terminator, which the returned count excludes: "Hello" in a
    // buffer of 5 gives "Hell" and 4.
    std::size_t n = std::min(w->text.size(), bufferSize - 1);
    std::memcpy(buffer, w->text.data(), n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

std::size_t StoredTextLength(HWND hwnd) {
    WindowGuard guard(WindowLock());
    Window* w = LockedWindow(hwnd);
    // A stale handle and an empty text both give 0; only the stale one sets the last error.
    return w ? w->text.size() : 0;
}
