/*
 * Turns device events into window messages in two stages. The Queue* functions update the shared
 * device state, pick a target window and append a RawInput to the queue of that window's thread.
 * Later that thread's message loop calls ConvertInput, which does the hit test, cursor, activation
 * and double-click work and fills in a MSG, or returns false to have the input dropped. Two key
 * tables result: asyncKeys changes as events are queued, while each queue's keyState changes when
 * UpdateKeyState sees a retrieved message. Device state is read and written under WindowLock,
 * which is released before messages are sent to windows.
 */
#include "platform/win32/window/Input.h"

#include "platform/win32/kernel/Clock.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/ThreadId.h"
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/MessageQueue.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/SystemMetrics.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Device state, guarded by WindowLock.
struct DeviceState {
    POINT cursor{0, 0};
    // Indexed by virtual key: bit 0x80 means held down, bit 0x01 flips on each new press.
    BYTE asyncKeys[256] = {};
    HWND capture = nullptr;
    // The last button press, for double clicks.
    HWND lastDownWindow = nullptr;
    // -1 equals no button index, so the very first press cannot count as a double click.
    int lastDownButton = -1;
    DWORD lastDownTime = 0;
    POINT lastDownPt{};
    bool lastWasDouble = false;
};

// The state is allocated once and not deleted, so it stays usable while other static objects are
// being destroyed at exit. The function takes no lock itself; callers hold WindowLock while they
// use the result.
DeviceState& Devices() {
    static auto* state = new DeviceState;
    return *state;
}

// Both tables are indexed by the value of MouseButton (Left 0, Right 1, Middle 2), so their order
// must follow that enum.
constexpr int kButtonKeys[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
constexpr UINT kDownMessages[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};

// Appends input to the queue of the target's thread and wakes that thread. The sequence number
// rises under the queue's lock with each change, which lets a loop that read the number earlier
// notice input that came before it went to sleep. Input for a window without a queue, or with a
// queue no longer alive, is dropped.
void Enqueue(HWND target, const RawInput& raw) {
    auto queue = QueueOfWindow(target);
    if (!queue)
        return;
    {
        std::lock_guard guard(queue->lock);
        if (!queue->alive)
            return;
        // Moves not yet looked at merge into one, as a real mouse's do.
        if (raw.kind == RawInput::Kind::MouseMove && !queue->input.empty()) {
            QueuedInput& last = queue->input.back();
            // Only the newest entry may absorb the move, and only for the same target. A button
            // press in between therefore keeps its place: move, press, move stays three entries,
            // while move, move, press becomes two.
            if (!last.converted && last.raw.kind == RawInput::Kind::MouseMove && last.raw.target == target) {
                last.raw = raw;
                ++queue->sequence;
                queue->changed.notify_all();
                return;
            }
        }
        queue->input.push_back({raw, false, {}});
        ++queue->sequence;
    }
    queue->changed.notify_all();
}

// A live capture window wins wherever the point lies. Otherwise the window under the point is
// used, and the desktop counts as no target, so callers drop the input.
HWND MouseTarget(POINT pt) {
    {
        WindowGuard guard(WindowLock());
        if (Devices().capture && IsWindow(Devices().capture))
            return Devices().capture;
    }
    HWND hwnd = WindowFromPoint(pt);
    return hwnd == DesktopHwnd() ? nullptr : hwnd;
}

// Builds the MK_ flags from the device state at this moment. With the left button and Shift down
// the result is MK_LBUTTON | MK_SHIFT.
WPARAM MouseKeyFlags() {
    WindowGuard guard(WindowLock());
    const BYTE* keys = Devices().asyncKeys;
    // (called as input is queued: the flags travel with the input)
    WPARAM flags = 0;
    if (keys[VK_LBUTTON] & 0x80)
        flags |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80)
        flags |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80)
        flags |= MK_MBUTTON;
    if (keys[VK_SHIFT] & 0x80)
        flags |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80)
        flags |= MK_CONTROL;
    return flags;
}

// Maps a left or right modifier key to its side-neutral code and returns other keys unchanged.
// Callers compare the result with the input to learn whether a second table entry needs updating.
int GenericKey(int vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return vk;
    }
}

// Applies one press or release to a 256-byte key table. Starting from 0x00, a press gives 0x81,
// auto-repeat leaves 0x81, release gives 0x01, the next press gives 0x80 and its release 0x00. The
// mask keeps the index inside the table.
void SetKey(BYTE* keys, int vk, bool down) {
    vk &= 0xFF;
    // The toggle bit must be tested before the down bit is set below; otherwise no press would
    // look new and Caps Lock would not switch.
    if (down && !(keys[vk] & 0x80))
        keys[vk] ^= 0x01; // toggled on each press
    keys[vk] = static_cast<BYTE>(down ? (keys[vk] | 0x80) : (keys[vk] & ~0x80));
}

// Packs x into the low word and y into the high word. Negative coordinates survive as 16-bit two's
// complement: x = -5 is stored as 0xFFFB, which a receiver reads back as a signed short.
LPARAM PointParam(POINT pt) { return MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)); }

// Compares a press with the one before it and then records it, so it must run exactly once per
// converted press. The caller holds WindowLock.
bool IsDoubleClick(HWND hwnd, int button, POINT pt, DWORD time) {
    DeviceState& d = Devices();
    int cx = GetSystemMetrics(SM_CXDOUBLECLK), cy = GetSystemMetrics(SM_CYDOUBLECLK);
    // A press that completed a double click cannot start another: of four quick presses, the
    // second and fourth are doubles. The time difference is unsigned and so survives tick-count
    // wraparound: 0x10 - 0xFFFFFFF0 is 32 ms. The distance is half the metric to each side, so a
    // width of 4 allows 2 pixels left or right.
    bool isDouble = !d.lastWasDouble && d.lastDownWindow == hwnd && d.lastDownButton == button &&
                    time - d.lastDownTime <= GetDoubleClickTime() && std::abs(pt.x - d.lastDownPt.x) <= cx / 2 &&
                    std::abs(pt.y - d.lastDownPt.y) <= cy / 2;
    d.lastDownWindow = hwnd;
    d.lastDownButton = button;
    d.lastDownTime = time;
    d.lastDownPt = pt;
    d.lastWasDouble = isDouble;
    return isDouble;
}

// The deepest visible window at `pt` (screen) among the siblings below `hwnd` in the z-order.
HWND WindowBeneath(HWND hwnd, POINT pt) {
    for (HWND sibling = GetWindow(hwnd, GW_HWNDNEXT); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        RECT rect{};
        // The right and bottom edges are exclusive: a window spanning 10 to 20 contains 19 but not
        // 20.
        if (!(GetWindowLongA(sibling, GWL_STYLE) & WS_VISIBLE) || !GetWindowRect(sibling, &rect) ||
            pt.x < rect.left || pt.x >= rect.right || pt.y < rect.top || pt.y >= rect.bottom)
            continue;
        HWND deepest = sibling;
        // Descends one child level per pass, converting the screen point to the client area of the
        // current window each time. It stops when no deeper child is found, and the limit of 64
        // bounds the walk.
        for (int depth = 0; depth < 64; ++depth) {
            POINT local = pt;
            ScreenToClient(deepest, &local);
            HWND child = ChildWindowFromPointEx(deepest, local, CWP_SKIPINVISIBLE);
            if (!child || child == deepest)
                break;
            deepest = child;
        }
        return deepest;
    }
    return nullptr;
}

// Turns a mouse move or button input into a message for the window that finally receives it, which
// may differ from raw.target after the hit test. Returning false means the input yields no message
// and the caller discards it. Must run without a queue lock, because it sends messages whose
// handlers can do anything, including destroying the window; hence the repeated IsWindow checks.
bool ConvertMouse(const RawInput& raw, MSG& out) {
    HWND hwnd = raw.target;
    if (!IsWindow(hwnd))
        return false;
    bool captured;
    {
        WindowGuard guard(WindowLock());
        // Capture is looked up now, not when the input was queued. A captured window gets no hit
        // test and no WM_SETCURSOR, and its messages are client messages even when the point is
        // outside it.
        captured = Devices().capture == hwnd;
    }
    UINT downMessage = raw.kind == RawInput::Kind::MouseButton ? kDownMessages[raw.button] : WM_MOUSEMOVE;
    UINT message = WM_MOUSEMOVE;
    // For each button the messages are consecutive: down, up, double click. For the left button
    // they are 0x201, 0x202 and 0x203, hence +1 here and +2 further down.
    if (raw.kind == RawInput::Kind::MouseButton)
        message = raw.down ? downMessage : downMessage + 1;
    LRESULT hit = HTCLIENT;
    if (!captured) {
        // A window that answers HTTRANSPARENT lets the input through to the windows beneath it
        // (a group box to the controls it frames), else to its parent.
        for (int depth = 0; depth < 64; ++depth) {
            hit = SendMessageA(hwnd, WM_NCHITTEST, 0, PointParam(raw.pt));
            if (hit != HTTRANSPARENT)
                break;
            if (HWND beneath = WindowBeneath(hwnd, raw.pt)) {
                hwnd = beneath;
                continue;
            }
            HWND parent = GetAncestor(hwnd, GA_PARENT);
            // Only a child window may pass the input up to its parent; a transparent top-level
            // window with nothing beneath it loses the input.
            if (!parent || parent == DesktopHwnd() || !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD))
                return false;
            hwnd = parent;
        }
        if (!IsWindow(hwnd))
            return false;
        SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
        if (!IsWindow(hwnd))
            return false;
    }
    if (raw.kind == RawInput::Kind::MouseButton && raw.down) {
        HWND top = GetAncestor(hwnd, GA_ROOT);
        // A press in a window tree that is not active asks the clicked window first. Its answer
        // decides two separate things: whether the top-level window is activated, and whether the
        // press itself is swallowed. An answer of 0 activates and keeps the press.
        if (top && top != GetActiveWindow()) {
            LRESULT how = SendMessageA(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                       MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
            if (how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT || how == 0)
                ActivateWindowByClick(top);
            if (how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT)
                return false;
        }
        // Activation runs window procedures too, so the target may be gone by now.
        if (!IsWindow(hwnd))
            return false;
    }
    bool client = hit == HTCLIENT;
    if (raw.kind == RawInput::Kind::MouseButton && raw.down) {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        // Non-client presses can become double clicks for any class; client presses need
        // CS_DBLCLKS.
        bool wantsDouble = !client || (w && w->windowClass && (w->windowClass->style & CS_DBLCLKS));
        // IsDoubleClick stands first so that short-circuiting cannot skip it: the press has to be
        // recorded even when this class wants no double clicks.
        if (IsDoubleClick(hwnd, raw.button, raw.pt, raw.time) && wantsDouble)
            message = downMessage + 2;
    }
    out.hwnd = hwnd;
    out.time = raw.time;
    out.pt = raw.pt;
    // Client messages carry client coordinates and the key flags saved at queue time. Non-client
    // messages carry screen coordinates and the hit-test code instead.
    if (client) {
        POINT local = raw.pt;
        ScreenToClient(hwnd, &local);
        out.message = message;
        out.wParam = raw.keyFlags;
        out.lParam = PointParam(local);
    } else {
        // The non-client messages run parallel to the client ones, so a constant shift maps them:
        // WM_LBUTTONDOWN 0x201 - 0x200 + 0xA0 gives WM_NCLBUTTONDOWN 0xA1.
        out.message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        out.wParam = static_cast<WPARAM>(hit);
        out.lParam = PointParam(raw.pt);
    }
    return true;
}

} // namespace

// Records the new cursor position even if no window is there to receive a move.
void QueueMouseMove(POINT pt) {
    Screen& screen = Screen::Instance();
    // Keeps the cursor on the screen: with a width of 640, x = 700 becomes 639 and x = -3 becomes
    // 0.
    pt.x = std::clamp<LONG>(pt.x, 0, screen.Width() - 1);
    pt.y = std::clamp<LONG>(pt.y, 0, screen.Height() - 1);
    {
        WindowGuard guard(WindowLock());
        Devices().cursor = pt;
    }
    HWND target = MouseTarget(pt);
    if (!target)
        return;
    RawInput raw;
    raw.kind = RawInput::Kind::MouseMove;
    raw.keyFlags = MouseKeyFlags();
    raw.target = target;
    raw.pt = pt;
    raw.time = GetTickCount();
    Enqueue(target, raw);
}

void QueueMouseButton(MouseButton button, bool down) {
    int index = static_cast<int>(button);
    if (index < 0 || index > 2)
        return;
    POINT pt;
    {
        WindowGuard guard(WindowLock());
        pt = Devices().cursor;
        // The key table changes before MouseKeyFlags runs below, so a press includes its own
        // button in the flags and a release does not.
        SetKey(Devices().asyncKeys, kButtonKeys[index], down);
    }
    HWND target = MouseTarget(pt);
    if (!target)
        return;
    RawInput raw;
    raw.kind = RawInput::Kind::MouseButton;
    raw.keyFlags = MouseKeyFlags();
    raw.target = target;
    raw.pt = pt;
    raw.button = index;
    raw.down = down;
    raw.time = GetTickCount();
    Enqueue(target, raw);
}

// The wheel goes to the keyboard's target window, not to the one under the cursor; the cursor
// position only travels along as data.
void QueueMouseWheel(int delta) {
    bool hasFocus;
    HWND target = KeyboardTarget(hasFocus);
    if (!target)
        return;
    RawInput raw;
    raw.kind = RawInput::Kind::MouseWheel;
    raw.keyFlags = MouseKeyFlags();
    raw.target = target;
    // The delta later travels in a 16-bit word, so clamping here prevents a large value from
    // wrapping to the opposite sign.
    raw.wheelDelta = std::clamp(delta, -32768, 32767);
    raw.time = GetTickCount();
    {
        WindowGuard guard(WindowLock());
        raw.pt = Devices().cursor;
    }
    Enqueue(target, raw);
}

// Accepts virtual keys 1 to 0xFE and ignores others. The device table is updated even when no
// window receives the key.
void QueueKey(int virtualKey, bool down, UINT scanCode, bool extended) {
    if (virtualKey <= 0 || virtualKey > 0xFE)
        return;
    RawInput raw;
    raw.kind = RawInput::Kind::Key;
    raw.virtualKey = virtualKey;
    raw.down = down;
    // The scan code is cut to 8 bits so that, shifted left by 16 in ConvertInput, it cannot spill
    // into the extended-key bit 24.
    raw.scanCode = scanCode & 0xFF;
    raw.extended = extended;
    raw.time = GetTickCount();
    {
        WindowGuard guard(WindowLock());
        BYTE* keys = Devices().asyncKeys;
        // The old state has to be read before SetKey changes it: a press of a key already down is
        // an auto-repeat.
        raw.repeat = down && (keys[virtualKey] & 0x80);
        SetKey(keys, virtualKey, down);
        // VK_LSHIFT also updates VK_SHIFT, so code that asks for either sees the press.
        if (GenericKey(virtualKey) != virtualKey)
            SetKey(keys, GenericKey(virtualKey), down);
        raw.altDown = (keys[VK_MENU] & 0x80) != 0;
        raw.pt = Devices().cursor;
    }
    bool hasFocus;
    HWND target = KeyboardTarget(hasFocus);
    if (!target)
        return;
    raw.target = target;
    raw.button = hasFocus ? 1 : 0; // without a focus window keys arrive as system keys
    Enqueue(target, raw);
}

// Queues a finished character, which becomes WM_CHAR directly and does not pass through
// TranslateMessage. No key state changes.
void QueueChar(unsigned char character) {
    bool hasFocus;
    HWND target = KeyboardTarget(hasFocus);
    if (!target)
        return;
    RawInput raw;
    raw.kind = RawInput::Kind::Char;
    raw.target = target;
    raw.character = character;
    raw.time = GetTickCount();
    Enqueue(target, raw);
}

// Fills in the message for one queued input, or returns false when its target has died or the
// input leads to no message. Runs in the retrieving thread and without a queue lock.
bool ConvertInput(const RawInput& raw, MSG& out) {
    switch (raw.kind) {
    case RawInput::Kind::MouseMove:
    case RawInput::Kind::MouseButton: return ConvertMouse(raw, out);
    case RawInput::Kind::MouseWheel:
        if (!IsWindow(raw.target))
            return false;
        // The wheel delta fills the high word and the key flags the low word: -120 with Shift held
        // gives 0xFF880004. The point stays in screen coordinates.
        out = {raw.target, WM_MOUSEWHEEL,
               MAKEWPARAM(static_cast<WORD>(raw.keyFlags), static_cast<WORD>(static_cast<SHORT>(raw.wheelDelta))),
               PointParam(raw.pt), raw.time, raw.pt};
        return true;
    case RawInput::Kind::Key: {
        if (!IsWindow(raw.target))
            return false;
        // For keys, raw.button is 0 when no window had the focus. F10 and Alt itself are system
        // keys, and so is a key pressed with Alt unless Ctrl is held as well.
        bool system = raw.button == 0 || raw.virtualKey == VK_F10 || raw.virtualKey == VK_MENU ||
                      (raw.altDown && !(GetAsyncKeyState(VK_CONTROL) & 0x8000));
        UINT message = raw.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        // Example: scan code 0x1C gives 0x001C0001 on the first press, 0x401C0001 on a repeat and
        // 0xC01C0001 on release, since a released key was down before.
        DWORD data = 1u | (raw.scanCode << 16) | (raw.extended ? 1u << 24 : 0u) | (raw.altDown ? 1u << 29 : 0u) |
                     ((raw.repeat || !raw.down) ? 1u << 30 : 0u) | (raw.down ? 0u : 1u << 31);
        out = {raw.target, message, static_cast<WPARAM>(raw.virtualKey), static_cast<LPARAM>(data), raw.time, raw.pt};
        return true;
    }
    case RawInput::Kind::Char:
        if (!IsWindow(raw.target))
            return false;
        out = {raw.target, WM_CHAR, raw.character, 1, raw.time, raw.pt};
        return true;
    }
    return false;
}

// Brings the thread's key table up to the message just retrieved. PeekInput calls it only for
// removed input, so GetKeyState matches the message being handled even when later events are
// already queued. Double-click messages count as presses because they replace the down message.
void UpdateKeyState(ThreadQueue& queue, const MSG& msg) {
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        int vk = static_cast<int>(msg.wParam & 0xFF);
        SetKey(queue.keyState, vk, down);
        if (GenericKey(vk) != vk)
            SetKey(queue.keyState, GenericKey(vk), down);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: SetKey(queue.keyState, VK_LBUTTON, true); break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: SetKey(queue.keyState, VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK: SetKey(queue.keyState, VK_RBUTTON, true); break;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP: SetKey(queue.keyState, VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK: SetKey(queue.keyState, VK_MBUTTON, true); break;
    case WM_MBUTTONUP:
    case WM_NCMBUTTONUP: SetKey(queue.keyState, VK_MBUTTON, false); break;
    default: break;
    }
}

POINT CursorPosition() {
    WindowGuard guard(WindowLock());
    return Devices().cursor;
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *point = CursorPosition();
    return TRUE;
}

// Goes through the normal move path, so the position is clamped and the window there receives a
// mouse move.
BOOL SetCursorPos(int x, int y) {
    QueueMouseMove({x, y});
    return TRUE;
}

// The down bit becomes the sign bit, so callers can test for a negative result; the toggle state
// is bit 0. A table byte of 0x81 returns 0x8001.
SHORT GetKeyState(int virtualKey) {
    BYTE state = CurrentQueue().keyState[virtualKey & 0xFF];
    return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

// Reports only whether the key is down now; the toggle bit is left out.
SHORT GetAsyncKeyState(int virtualKey) {
    WindowGuard guard(WindowLock());
    BYTE state = Devices().asyncKeys[virtualKey & 0xFF];
    return static_cast<SHORT>((state & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* state) {
    if (!state)
        return FALSE;
    std::memcpy(state, CurrentQueue().keyState, 256);
    return TRUE;
}

BOOL SetKeyboardState(const BYTE* state) {
    if (!state)
        return FALSE;
    std::memcpy(CurrentQueue().keyState, state, 256);
    return TRUE;
}

// Only a window of the calling thread can take the capture; otherwise nothing changes and the
// result is null. Null is also returned when there was no previous capture or its window belongs
// to another thread.
HWND SetCapture(HWND hwnd) {
    HWND old;
    {
        WindowGuard guard(WindowLock());
        Window* w = LockedWindow(hwnd);
        if (!w || w->threadId != GetCurrentThreadId())
            return nullptr;
        old = Devices().capture;
        Devices().capture = hwnd;
    }
    // Sent after the lock is released, because the handler may call back into this code. Setting
    // the same window again sends nothing.
    if (old && old != hwnd && IsWindow(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    if (old && GetWindowThreadProcessId(old, nullptr) != GetCurrentThreadId())
        return nullptr;
    return old;
}

BOOL ReleaseCapture() {
    HWND old;
    {
        WindowGuard guard(WindowLock());
        old = Devices().capture;
        // Cleared before the old window is told, so its handler already sees the capture as gone.
        Devices().capture = nullptr;
    }
    if (old && IsWindow(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    // The window now under the cursor learns where the cursor is.
    QueueMouseMove(CursorPosition());
    return TRUE;
}

HWND GetCapture() {
    WindowGuard guard(WindowLock());
    HWND capture = Devices().capture;
    Window* w = LockedWindow(capture);
    return w && w->threadId == GetCurrentThreadId() ? capture : nullptr;
}

// Drops references to a window being destroyed, without sending WM_CAPTURECHANGED.
void ForgetCapture(HWND hwnd) {
    WindowGuard guard(WindowLock());
    HWND capture = Devices().capture;
    // Capture held by a descendant ends too, since it goes down with its parent.
    if (capture && (capture == hwnd || IsChild(hwnd, capture)))
        Devices().capture = nullptr;
    // Otherwise a new window that reused the handle value could take its first press for a double
    // click.
    if (Devices().lastDownWindow == hwnd)
        Devices().lastDownWindow = nullptr;
}
