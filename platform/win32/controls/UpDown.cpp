// The up-down control. A press on an arrow steps at once, then repeats on a timer while the
// button is held, with the steps of the acceleration table growing with the time held. Each
// step asks the parent first (UDN_DELTAPOS, which may refuse or change the step), then moves
// the position, rewrites the buddy's text (UDS_SETBUDDYINT) and reports the new position with
// WM_VSCROLL/WM_HSCROLL SB_THUMBPOSITION; releasing the button reports SB_ENDSCROLL.
#include "platform/win32/controls/UpDown.h"

#include "platform/win32/controls/CommonControls.h"
#include "platform/win32/controls/ControlSupport.h"

#include "platform/win32/controls/ScrollBar.h"
#include "platform/win32/gdi/Edges.h"
#include "platform/win32/kernel/Clock.h"
#include "platform/win32/window/Cursors.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/DialogConstants.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Input.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/Painting.h"
#include "platform/win32/window/RectFunctions.h"
#include "platform/win32/window/SystemClasses.h"
#include "platform/win32/window/Timers.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Implements the up-down window class: a pair of arrows that changes a number, often shown in a
// neighbouring buddy window. Each window owns an UpDownState, reached through its extra bytes from
// WM_NCCREATE to WM_NCDESTROY. Mouse presses, the repeat timer and the arrow keys, including those
// caught in a subclassed buddy, all end in Step(), which reads the buddy, asks the parent, clamps
// or wraps, and reports. A press lasts from OnButtonDown() to Release(), and `pressed` tells the
// timer, the painting and the acceleration whether one is under way.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400; // the pause before a held arrow repeats
constexpr UINT kRepeatMs = 100;

enum class Arrow { None, Up, Down };

// `lower` may be greater than `upper`, in which case the range runs backwards; code that compares
// against the limits uses LowOf() and HighOf().
struct UpDownState {
    int lower = 100; // as on the original: a fresh control counts from 100 down to 0
    int upper = 0;
    int pos = 0;
    HWND buddy = nullptr;
    UINT base = 10;
    // Pairs of seconds held and step size: 1 at first, 5 from two seconds, 20 from five seconds.
    std::vector<UDACCEL> accel{{0, 1}, {2, 5}, {5, 20}};
    Arrow pressed = Arrow::None;
    DWORD pressTick = 0;
};

// Null before WM_NCCREATE has stored the state and after WM_NCDESTROY has cleared it. It is meant
// for up-down windows only, since slot 0 of another class holds something else.
UpDownState* StateOf(HWND hwnd) { return reinterpret_cast<UpDownState*>(GetWindowLongPtrA(hwnd, 0)); }
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)); }

// Buddies with UDS_ARROWKEYS are subclassed so that their Up and Down keys step the control.
struct BuddyHook {
    // Null once the control has let go of the buddy while the hook must stay in the procedure
    // chain.
    HWND upDown;
    WNDPROC original;
};
// Keyed by the buddy's handle, so a buddy serves one control at a time, and hooking it for another
// control redirects the entry.
std::map<HWND, BuddyHook>& BuddyHooks() {
    static std::map<HWND, BuddyHook> hooks; // GUI thread only, as every window procedure
    return hooks;
}

void Step(HWND hwnd, UpDownState& s, int direction);

LRESULT CALLBACK BuddyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto it = BuddyHooks().find(hwnd);
    if (it == BuddyHooks().end())
        return DefWindowProcA(hwnd, message, wParam, lParam);
    // A copy, because the entry may be erased below or by whatever Step() sets off, while
    // `original` is still needed for the final call.
    BuddyHook hook = it->second;
    if (hook.upDown && message == WM_KEYDOWN && (wParam == static_cast<WPARAM>(VK_UP) || wParam == static_cast<WPARAM>(VK_DOWN))) {
        if (UpDownState* s = StateOf(hook.upDown)) {
            Step(hook.upDown, *s, wParam == static_cast<WPARAM>(VK_UP) ? 1 : -1);
            // The key is swallowed, so an edit control does not also move its caret.
            return 0;
        }
    }
    // The last message the buddy receives: the entry goes now, so that a reused window handle does
    // not find a stale hook.
    if (message == WM_NCDESTROY)
        BuddyHooks().erase(hwnd);
    return CallWindowProcA(hook.original, hwnd, message, wParam, lParam);
}

// A buddy subclassed again after us cannot be given its procedure back without losing the
// later subclass: the hook then stays in its chain, passing every message on.
void Unhook(HWND buddy) {
    auto it = BuddyHooks().find(buddy);
    if (it == BuddyHooks().end())
        return;
    // The window is already gone, so there is no procedure to restore and only the entry is
    // dropped.
    if (!IsWindow(buddy)) {
        BuddyHooks().erase(it);
        return;
    }
    // Only while BuddyProc is still the outermost procedure can the original be put back.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(buddy, GWLP_WNDPROC)) == BuddyProc) {
        SetWindowLongPtrA(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.original));
        BuddyHooks().erase(it);
        return;
    }
    it->second.upDown = nullptr;
}

void Hook(HWND upDown, HWND buddy) {
    if (!buddy)
        return;
    // Subclassing a second time would record as the original a procedure that leads back to
    // BuddyProc, and messages would go round without end.
    if (auto it = BuddyHooks().find(buddy); it != BuddyHooks().end()) {
        it->second.upDown = upDown; // still in the chain from an earlier control
        return;
    }
    auto original = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BuddyProc)));
    BuddyHooks()[buddy] = {upDown, original};
}

// Needed because std::clamp and the range checks require the smaller limit first; the default
// range of 100 down to 0 gives 0 and 100.
int LowOf(const UpDownState& s) { return std::min(s.lower, s.upper); }
int HighOf(const UpDownState& s) { return std::max(s.lower, s.upper); }

// The position as the buddy shows it: decimal with thousands separators unless
// UDS_NOTHOUSANDS, or hexadecimal in base 16.
std::string FormatPosition(int pos, UINT base, bool thousands) {
    char text[32];
    if (base == 16) {
        // Hexadecimal gets no separators: 255 becomes 0xFF. ParsePosition() accepts the prefix
        // when it reads the text back.
        std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(pos));
        return text;
    }
    std::snprintf(text, sizeof text, "%d", pos);
    std::string digits = text;
    if (!thousands)
        return digits;
    std::size_t start = digits[0] == '-' ? 1 : 0;
    // Works from the right, so the places still to come do not shift: -1234567 becomes -1234,567
    // and then -1,234,567. Stopping above `start` keeps a comma from following the sign, as in
    // -123.
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > static_cast<std::ptrdiff_t>(start); at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

// Reads the buddy's text back (separators allowed); false when it is no number.
bool ParsePosition(const std::string& text, UINT base, int& out) {
    std::string clean;
    for (char c : text)
        if (c != ',' && !std::isspace(static_cast<unsigned char>(c)))
            clean += c;
    // Without this test an empty text would pass as 0, because strtoll would stop at the
    // terminator at once.
    if (clean.empty())
        return false;
    const char* begin = clean.c_str();
    char* end = nullptr;
    long long value = std::strtoll(begin, &end, base == 16 ? 16 : 10);
    // Text left over after the number, as in 12a, is refused. A number too long even for strtoll
    // comes back as its largest or smallest value, which the int limits refuse as well.
    if (*end != '\0' || value < INT_MIN || value > INT_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

// Writes only under UDS_SETBUDDYINT; otherwise the buddy's text belongs to the program.
void UpdateBuddy(HWND hwnd, const UpDownState& s) {
    if (!s.buddy || !(StyleOf(hwnd) & UDS_SETBUDDYINT))
        return;
    SetWindowTextA(s.buddy, FormatPosition(s.pos, s.base, !(StyleOf(hwnd) & UDS_NOTHOUSANDS)).c_str());
}

// With UDS_SETBUDDYINT the buddy's text is the position: read it before using the position.
// False when the text is no number within the range (the position stays).
bool ReadBuddy(HWND hwnd, UpDownState& s) {
    // With no buddy text to consult, the stored position is the valid one, so this counts as
    // success.
    if (!s.buddy || !(StyleOf(hwnd) & UDS_SETBUDDYINT))
        return true;
    char text[64] = {};
    GetWindowTextA(s.buddy, text, sizeof text);
    int value = 0;
    // A value outside the range is refused, not clamped: with 0 to 100, a typed 150 leaves the
    // stored position as it was.
    if (!ParsePosition(text, s.base, value) || value < LowOf(s) || value > HighOf(s))
        return false;
    s.pos = value;
    return true;
}

// The current step of the acceleration table for the time the arrow has been held.
int Increment(const UpDownState& s) {
    // Key presses leave `pressed` at None and so get the step for zero seconds, however long the
    // key repeats. The unsigned subtraction stays right when the tick count wraps round.
    DWORD heldSec = s.pressed == Arrow::None ? 0 : (GetTickCount() - s.pressTick) / 1000;
    int inc = 1;
    // The last entry whose time has been reached wins, so the table must be in ascending order of
    // time. Held for 3000 ms, the default table gives 5; if no entry applies the step is 1.
    for (const UDACCEL& a : s.accel)
        if (heldSec >= a.nSec)
            inc = static_cast<int>(a.nInc);
    return inc;
}

// `direction` is 1 for up and -1 for down. With the default range of 100 down to 0, an up step of
// 1 gives a delta of -1.
void Step(HWND hwnd, UpDownState& s, int direction) {
    // The result is ignored on purpose of the flow: unreadable text simply leaves the last good
    // position as the starting point.
    ReadBuddy(hwnd, s);
    // "Up" moves toward the upper end of the range, whichever way the range runs.
    int delta = direction * Increment(s) * (s.upper < s.lower ? -1 : 1);
    NMUPDOWN nm{};
    nm.hdr.hwndFrom = hwnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrA(hwnd, GWLP_ID));
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = s.pos;
    nm.iDelta = delta;
    HWND parent = GetParent(hwnd);
    if (parent && SendMessageA(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)))
        return;
    // The parent may have destroyed the control while answering, and the state behind `s` goes
    // with the window.
    if (!IsWindow(hwnd))
        return;
    // The parent may have put a different delta into nm.iDelta. The sum is taken in 64 bits
    // because the position plus that delta can exceed an int.
    long long target = static_cast<long long>(s.pos) + nm.iDelta;
    int low = LowOf(s);
    int high = HighOf(s);
    // Wrapping goes to the opposite limit and drops the overshoot: in 0 to 100, a step of 5 from
    // 98 gives 0 with UDS_WRAP and 100 without.
    if (target > high)
        target = (StyleOf(hwnd) & UDS_WRAP) ? low : high;
    else if (target < low)
        target = (StyleOf(hwnd) & UDS_WRAP) ? high : low;
    // Held against a limit, the control neither rewrites the buddy nor reports a scroll.
    if (target == s.pos)
        return;
    s.pos = static_cast<int>(target);
    UpdateBuddy(hwnd, s);
    if (parent) {
        UINT scroll = (StyleOf(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
        // The message has only 16 bits for the position: 70000 arrives as 4464. A parent using a
        // larger range has to ask with UDM_GETPOS32.
        SendMessageA(parent, scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(s.pos)), reinterpret_cast<LPARAM>(hwnd));
    }
}

// The up arrow (or right arrow with UDS_HORZ) and the down arrow's halves of the client area.
RECT ArrowRect(HWND hwnd, Arrow arrow) {
    RECT r;
    GetClientRect(hwnd, &r);
    if (StyleOf(hwnd) & UDS_HORZ) {
        int mid = (r.left + r.right) / 2;
        return arrow == Arrow::Up ? RECT{mid, r.top, r.right, r.bottom} : RECT{r.left, r.top, mid, r.bottom};
    }
    // An odd size gives the extra pixel to the lower half: a height of 23 splits into 11 and 12.
    int mid = (r.top + r.bottom) / 2;
    return arrow == Arrow::Up ? RECT{r.left, r.top, r.right, mid} : RECT{r.left, mid, r.right, r.bottom};
}

// PtInRect leaves out the right and bottom edges, so a point on the dividing line belongs to one
// arrow only. Points outside the client area, which arrive while the mouse is captured, give None.
Arrow ArrowAt(HWND hwnd, POINT pt) {
    for (Arrow a : {Arrow::Up, Arrow::Down}) {
        RECT r = ArrowRect(hwnd, a);
        if (PtInRect(&r, pt))
            return a;
    }
    return Arrow::None;
}

// UDS_ALIGNRIGHT / UDS_ALIGNLEFT: the control takes the buddy's height and sits at its right
// (or left) edge, and the buddy gives up the control's width.
void AlignToBuddy(HWND hwnd, const UpDownState& s) {
    DWORD style = StyleOf(hwnd);
    if (!s.buddy || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)))
        return;
    HWND parent = GetParent(hwnd);
    RECT buddy;
    GetWindowRect(s.buddy, &buddy);
    // GetWindowRect answers in screen coordinates, while SetWindowPos places a child in its
    // parent's client coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&buddy), 2);
    RECT own;
    GetWindowRect(hwnd, &own);
    int width = own.right - own.left;
    int height = buddy.bottom - buddy.top;
    int buddyWidth = std::max(0, static_cast<int>(buddy.right - buddy.left) - width);
    // With a buddy at x = 10, 100 wide, and a control 16 wide, the buddy becomes 84 wide and the
    // control goes to x = 94. Aligned left, the control takes x = 10 and the buddy moves to 26. If
    // both styles are set, right wins.
    if (style & UDS_ALIGNRIGHT) {
        SetWindowPos(s.buddy, nullptr, 0, 0, buddyWidth, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(hwnd, nullptr, buddy.left + buddyWidth, buddy.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(s.buddy, nullptr, buddy.left + width, buddy.top, buddyWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(hwnd, nullptr, buddy.left, buddy.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The old buddy is unhooked before the new one is hooked, so its keys stop stepping this control.
// A handle that is no window counts as none, and the previous buddy is returned.
HWND SetBuddy(HWND hwnd, UpDownState& s, HWND buddy) {
    HWND previous = s.buddy;
    if (previous)
        Unhook(previous);
    s.buddy = IsWindow(buddy) ? buddy : nullptr;
    if (s.buddy && (StyleOf(hwnd) & UDS_ARROWKEYS))
        Hook(hwnd, s.buddy);
    AlignToBuddy(hwnd, s);
    UpdateBuddy(hwnd, s);
    return previous;
}

void Paint(HWND hwnd, const UpDownState& s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    bool horizontal = (StyleOf(hwnd) & UDS_HORZ) != 0;
    bool disabled = !IsWindowEnabled(hwnd);
    for (Arrow a : {Arrow::Up, Arrow::Down}) {
        RECT r = ArrowRect(hwnd, a);
        UINT kind = horizontal ? (a == Arrow::Up ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT)
                               : (a == Arrow::Up ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
        // The pressed look follows `pressed` alone, so the arrow stays down while the cursor is
        // dragged off it.
        if (s.pressed == a)
            kind |= DFCS_PUSHED;
        if (disabled)
            kind |= DFCS_INACTIVE;
        DrawFrameControl(hdc, &r, DFC_SCROLL, kind);
    }
    EndPaint(hwnd, &ps);
}

void Release(HWND hwnd, UpDownState& s) {
    if (s.pressed == Arrow::None)
        return;
    // Must come before ReleaseCapture, which sends WM_CAPTURECHANGED and so calls Release() again.
    // The nested call finds None and returns, and SB_ENDSCROLL is sent once.
    s.pressed = Arrow::None;
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
    if (HWND parent = GetParent(hwnd)) {
        UINT scroll = (StyleOf(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
        SendMessageA(parent, scroll, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(s.pos)), reinterpret_cast<LPARAM>(hwnd));
    }
}

void OnButtonDown(HWND hwnd, UpDownState& s, POINT pt) {
    Arrow a = ArrowAt(hwnd, pt);
    if (a == Arrow::None || !IsWindowEnabled(hwnd))
        return;
    // The focus goes to the buddy, so the user can type there after using the arrows.
    if (s.buddy && GetFocus() != s.buddy)
        SetFocus(s.buddy);
    s.pressed = a;
    // Set before the first Step(), since Increment() measures the held time from here; the first
    // step therefore uses the entry for zero seconds.
    s.pressTick = GetTickCount();
    SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
    Step(hwnd, s, a == Arrow::Up ? 1 : -1);
    SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
}

void OnRepeatTimer(HWND hwnd, UpDownState& s) {
    // A WM_TIMER already queued when the button was released can still arrive, as KillTimer does
    // not remove it.
    if (s.pressed == Arrow::None)
        return;
    // Setting the same timer id again replaces the interval, so the first pause of 400 ms is
    // followed by repeats every 100 ms.
    SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
    // WM_TIMER carries no mouse position, so the cursor is asked for directly. Time spent off the
    // arrow still counts towards the acceleration.
    POINT pt;
    GetCursorPos(&pt);
    ScreenToClient(hwnd, &pt);
    // A held arrow steps only while the cursor is over it.
    if (ArrowAt(hwnd, pt) == s.pressed)
        Step(hwnd, s, s.pressed == Arrow::Up ? 1 : -1);
}

// UDM_SETPOS and UDM_SETPOS32: the previous position, in 16 bits for UDM_SETPOS.
LRESULT SetPosition(HWND hwnd, UpDownState& s, UINT message, LPARAM lParam) {
    int previous = s.pos;
    // The 16-bit form is signed: a low word of 0xFFFF means -1, not 65535.
    int wanted = message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))) : static_cast<int>(lParam);
    // A position set by message is clamped even with UDS_WRAP, and the parent is not notified.
    s.pos = std::clamp(wanted, LowOf(s), HighOf(s));
    UpdateBuddy(hwnd, s);
    return message == UDM_SETPOS ? static_cast<LRESULT>(static_cast<WORD>(previous)) : previous;
}

LRESULT SetAccelerations(UpDownState& s, WPARAM count, const UDACCEL* table) {
    // An empty table is refused, so the current one stays in force.
    if (!table || count == 0)
        return FALSE;
    s.accel.assign(table, table + count);
    return TRUE;
}

LRESULT GetAccelerations(const UpDownState& s, WPARAM room, UDACCEL* out) {
    std::size_t n = std::min<std::size_t>(room, s.accel.size());
    if (out)
        std::copy_n(s.accel.begin(), n, out);
    // Returns the full number of entries, not the number copied, so a caller can pass no buffer to
    // learn the size it needs.
    return static_cast<LRESULT>(s.accel.size());
}

LRESULT SetBase(HWND hwnd, UpDownState& s, WPARAM base) {
    // Any other base is refused with 0, which cannot be mistaken for a previous base.
    if (base != 10 && base != 16)
        return 0;
    UINT previous = s.base;
    s.base = static_cast<UINT>(base);
    UpdateBuddy(hwnd, s);
    return previous;
}

// The UDM_* messages; none for another message.
std::optional<LRESULT> HandleUpDownMessage(HWND hwnd, UpDownState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case UDM_SETRANGE:
        // The low word holds the upper limit and the high word the lower one, both signed;
        // UDM_GETRANGE packs them the same way.
        s.upper = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        s.lower = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
        return 0;
    case UDM_GETRANGE:
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s.upper), static_cast<WORD>(s.lower)));
    case UDM_SETRANGE32:
        s.lower = static_cast<int>(wParam);
        s.upper = static_cast<int>(lParam);
        return 0;
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = s.lower;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = s.upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: return SetPosition(hwnd, s, message, lParam);
    case UDM_GETPOS: {
        bool ok = ReadBuddy(hwnd, s);
        // The high word is the error flag: 1 means the buddy's text was no valid position, and the
        // low word then holds the last good one.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s.pos), ok ? 0 : 1));
    }
    case UDM_GETPOS32: {
        bool ok = ReadBuddy(hwnd, s);
        // For the 32-bit form the flag goes through an optional pointer, TRUE meaning an error.
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
        return s.pos;
    }
    case UDM_SETBUDDY: return reinterpret_cast<LRESULT>(SetBuddy(hwnd, s, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s.buddy);
    case UDM_SETACCEL: return SetAccelerations(s, wParam, reinterpret_cast<const UDACCEL*>(lParam));
    case UDM_GETACCEL: return GetAccelerations(s, wParam, reinterpret_cast<UDACCEL*>(lParam));
    case UDM_SETBASE: return SetBase(hwnd, s, wParam);
    case UDM_GETBASE: return s.base;
    default: return std::nullopt;
    }
}

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    UpDownState* s = StateOf(hwnd);
    // Windows sends some messages, such as WM_GETMINMAXINFO, before WM_NCCREATE, when there is no
    // state yet.
    if (!s && message != WM_NCCREATE)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new UpDownState));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CREATE:
        // The automatic buddy is the sibling just before this window in Z order, so it has to be
        // created first.
        if (StyleOf(hwnd) & UDS_AUTOBUDDY)
            SetBuddy(hwnd, *s, GetWindow(hwnd, GW_HWNDPREV));
        return 0;
    case WM_NCDESTROY:
        if (s->buddy)
            Unhook(s->buddy);
        delete s;
        // Clearing the slot sends any later message down the default path instead of to the
        // deleted state. Unhooking comes first, so the buddy's keys no longer lead here.
        SetWindowLongPtrA(hwnd, 0, 0);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_PAINT: Paint(hwnd, *s); return 0;
    // The two arrows cover the whole client area, so skipping the erase avoids flicker.
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return (StyleOf(hwnd) & UDS_ARROWKEYS) ? DLGC_WANTARROWS : 0;
    case WM_LBUTTONDOWN:
    // A quick second press may arrive as a double click and must step like any other press.
    case WM_LBUTTONDBLCLK: OnButtonDown(hwnd, *s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer)
            OnRepeatTimer(hwnd, *s);
        return 0;
    case WM_LBUTTONUP: Release(hwnd, *s); return 0;
    case WM_CAPTURECHANGED:
        // Another window has taken the mouse, so no button-up will come here; the press ends now,
        // or the timer would go on stepping.
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            Release(hwnd, *s);
        return 0;
    // Reached when the control itself has the focus; keys typed in the buddy come through
    // BuddyProc() instead.
    case WM_KEYDOWN:
        if ((StyleOf(hwnd) & UDS_ARROWKEYS) && (wParam == static_cast<WPARAM>(VK_UP) || wParam == static_cast<WPARAM>(VK_DOWN))) {
            Step(hwnd, *s, wParam == static_cast<WPARAM>(VK_UP) ? 1 : -1);
            return 0;
        }
        break;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    default:
        if (auto result = HandleUpDownMessage(hwnd, *s, message, wParam, lParam))
            return *result;
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

void RegisterUpDownClass() {
    // The extra bytes hold the one state pointer that StateOf() reads at index 0. The redraw
    // styles repaint the whole control on a resize, because the split between the arrows moves.
    RegisterControlClass(UPDOWN_CLASS, UpDownProc, CS_HREDRAW | CS_VREDRAW, sizeof(UpDownState*));
}
