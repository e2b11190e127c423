/*
 * Holds one table of memory blocks by format, with the thread that has it open and the window that
 * owns it, behind a single mutex. A writer calls OpenClipboard, EmptyClipboard, SetClipboardData
 * and CloseClipboard in that order; a reader opens, gets and closes. The queries at the end need
 * no open clipboard.
 */
#include "platform/win32/window/Clipboard.h"

#include "platform/win32/kernel/GlobalMemory.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/ThreadId.h"

#include <map>
#include <mutex>

namespace {

constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

struct ClipboardState {
    std::mutex lock;
    DWORD openThread = 0; // 0 while closed
    HWND openWindow = nullptr;
    HWND owner = nullptr;
    std::map<UINT, HANDLE> blocks;
};

ClipboardState& State() {
    static ClipboardState state;
    return state;
}

// The caller must hold state.lock.
bool OpenedByCaller(const ClipboardState& state) {
    return state.openThread != 0 && state.openThread == GetCurrentThreadId();
}

} // namespace

BOOL OpenClipboard(HWND newOwner) {
    auto& state = State();
    std::lock_guard guard(state.lock);
    DWORD self = GetCurrentThreadId();
    if (state.openThread != 0 && state.openThread != self) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Opens are not counted: a second open by the same thread replaces openWindow, and one
    // CloseClipboard ends both.
    state.openThread = self;
    state.openWindow = newOwner;
    return TRUE;
}

BOOL CloseClipboard() {
    auto& state = State();
    std::lock_guard guard(state.lock);
    if (!OpenedByCaller(state)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    // Blocks and owner stay, so the data outlive the session that put them there.
    state.openThread = 0;
    state.openWindow = nullptr;
    return TRUE;
}

BOOL EmptyClipboard() {
    auto& state = State();
    std::lock_guard guard(state.lock);
    if (!OpenedByCaller(state)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    for (auto& [format, block] : state.blocks)
        GlobalFree(block);
    state.blocks.clear();
    // The window given to OpenClipboard becomes owner; if that was null, there is no owner.
    state.owner = state.openWindow;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
    auto& state = State();
    std::lock_guard guard(state.lock);
    if (!OpenedByCaller(state)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    // GlobalSize answers 0 both for an empty block and for a bad handle. Clearing the error first
    // keeps a code left by an earlier call from making an empty block look stale.
    SetLastError(ERROR_SUCCESS);
    bool staleBlock = memory && GlobalSize(memory) == 0 && GetLastError() == ERROR_INVALID_HANDLE;
    if (format == 0 || staleBlock) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto found = state.blocks.find(format);
    if (found != state.blocks.end()) {
        // Setting the handle already held must not free it, since it is stored again below.
        if (found->second != memory)
            GlobalFree(found->second);
        // The entry goes even when `memory` is null, so a null block removes the format.
        state.blocks.erase(found);
    }
    // A null block would be rendered on request; nothing here renders late, so it is not kept.
    if (memory)
        state.blocks[format] = memory;
    return memory;
}

HANDLE GetClipboardData(UINT format) {
    auto& state = State();
    std::lock_guard guard(state.lock);
    if (!OpenedByCaller(state)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    auto found = state.blocks.find(format);
    // A missing format gives null without setting an error, unlike a clipboard that is not open.
    return found == state.blocks.end() ? nullptr : found->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    auto& state = State();
    std::lock_guard guard(state.lock);
    return state.blocks.contains(format) ? TRUE : FALSE;
}

int CountClipboardFormats() {
    auto& state = State();
    std::lock_guard guard(state.lock);
    return static_cast<int>(state.blocks.size());
}

HWND GetClipboardOwner() {
    auto& state = State();
    std::lock_guard guard(state.lock);
    return state.owner;
}

HWND GetOpenClipboardWindow() {
    auto& state = State();
    std::lock_guard guard(state.lock);
    return state.openThread ? state.openWindow : nullptr;
}
