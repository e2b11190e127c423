/*
 * Keeps accelerator tables behind handles and turns key messages into WM_COMMAND. A table is a
 * fixed copy of the caller's entries; the other functions find it by handle and kind, and
 * translation takes the first entry that matches, so order decides between duplicates.
 */
#include "platform/win32/window/Accelerators.h"

#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/window/Input.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxEntries = 32767;

class AcceleratorTable final : public HandleObject {
public:
    explicit AcceleratorTable(std::vector<ACCEL> list) : HandleObject(HandleKind::Accelerator), entries(std::move(list)) {}
    const std::vector<ACCEL> entries;
};

bool Matches(const ACCEL& entry, const MSG& msg) {
    bool virtualKey = (entry.fVirt & FVIRTKEY) != 0;
    bool keyMessage = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    bool charMessage = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    // Bit 29 of a key message's lParam tells whether Alt was down, so Alt comes from the message
    // while Shift and Ctrl come from the key state.
    bool alt = (msg.lParam & (1 << 29)) != 0;
    if (virtualKey) {
        if (!keyMessage || entry.key != static_cast<WORD>(msg.wParam & 0xFF))
            return false;
        // A negative state means the key is down. Modifiers must match exactly: a Ctrl+S entry
        // does not fire while Shift is held too.
        bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
        return shift == ((entry.fVirt & FSHIFT) != 0) && control == ((entry.fVirt & FCONTROL) != 0) &&
               alt == ((entry.fVirt & FALT) != 0);
    }
    // FSHIFT and FCONTROL are not consulted for character entries; only the character and Alt
    // count.
    if (!charMessage || entry.key != static_cast<WORD>(msg.wParam & 0xFFFF))
        return false;
    return alt == ((entry.fVirt & FALT) != 0);
}

} // namespace

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
    if (!entries || count <= 0 || count > kMaxEntries) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto table = std::make_shared<AcceleratorTable>(std::vector<ACCEL>(entries, entries + count));
    HACCEL handle = static_cast<HACCEL>(HandleTable::Insert(table));
    if (!handle)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    // Checking the kind first keeps a handle to some other object from being removed.
    if (!HandleTable::Lookup(table, HandleKind::Accelerator)) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return FALSE;
    }
    HandleTable::Remove(table);
    return TRUE;
}

int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count) {
    auto object = HandleTable::LookupAs<AcceleratorTable>(table, HandleKind::Accelerator);
    if (!object) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return 0;
    }
    int total = static_cast<int>(object->entries.size());
    // Without a buffer the call only asks how many entries there are.
    if (!entries)
        return total;
    // A negative count copies nothing, and 10 asked of a table of 3 copies 3.
    int n = std::clamp(count, 0, total);
    std::copy_n(object->entries.begin(), n, entries);
    return n;
}

int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg) {
    if (!msg || !IsWindow(hwnd))
        return 0;
    auto object = HandleTable::LookupAs<AcceleratorTable>(table, HandleKind::Accelerator);
    if (!object) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return 0;
    }
    for (const ACCEL& entry : object->entries) {
        if (!Matches(entry, *msg))
            continue;
        SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        // The result says that the key was used, whatever the window answered, and stopping here
        // gives one command per message.
        return 1;
    }
    return 0;
}
