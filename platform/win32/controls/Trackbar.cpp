// The trackbar. Geometry (horizontal; vertical is the same with x and y exchanged): the
// channel runs across the control, inset by half a thumb at each end so that the thumb's
// centre can reach both ends; the thumb straddles the channel; the ticks sit below it
// (TBS_BOTTOM, the default), above it (TBS_TOP) or on both sides (TBS_BOTH).
//
// Input: dragging the thumb reports TB_THUMBTRACK at each new position, then TB_THUMBPOSITION
// and TB_ENDTRACK on release; a press beside the thumb pages toward the press, repeating on a
// timer while held, and reports TB_ENDTRACK on release; keys step by line or page or jump to
// the ends, each reported at once and followed by TB_ENDTRACK when the key comes up. The
// position changes before its report, so the parent may read TBM_GETPOS.
#include "platform/win32/controls/Trackbar.h"

#include "platform/win32/controls/CommonControls.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/gdi/Brushes.h"
#include "platform/win32/gdi/Edges.h"
#include "platform/win32/gdi/Rectangles.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/window/Cursors.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/DialogConstants.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Input.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/Painting.h"
#include "platform/win32/window/RectFunctions.h"
#include "platform/win32/window/Timers.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace {

// Odd, so the thumb has a middle pixel with 11 / 2 = 5 pixels on either side of it; an even width
// would leave ThumbRect one pixel off the value it marks.
constexpr int kThumbWidth = 11;  // pixels along the channel
constexpr int kMaxThumbLength = 21; // pixels across it
// Paint leaves 2 pixels next to the thumb and draws the end ticks 4 long, which uses up all 6.
constexpr int kTickSpace = 6;    // a tick of 3 pixels and its gaps
constexpr int kMargin = 3;       // room for the focus rectangle
constexpr UINT_PTR kPageTimer = 1;
// The first wait is longer, so a short click pages once; WM_TIMER then switches to kRepeatMs.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

// The paging direction is chosen at button down and stays fixed until release, even if the cursor
// crosses to the other side of the thumb.
enum class Press { None, Thumb, PageUp, PageDown };

// One per window, owned by the window: created in WM_NCCREATE, deleted in WM_NCDESTROY. The
// setters accept a max below min, so code here bounds with std::max(min, max); pos is clamped to
// that range whenever it or the range changes.
struct TrackbarState {
    int min = 0;
    int max = 100;
    int pos = 0;
    int lineSize = 1;
    int pageSize = -1; // -1: a fifth of the range
    int ticFreq = 1;
    int thumbLength = 0; // 0: from the control's size
    int selStart = 0;
    int selEnd = 0;
    // Ticks set by TBM_SETTIC; a duplicate collapses in the set. Values that a later range leaves
    // outside stay stored and are filtered by TickValues, so they show again if the range widens.
    std::set<int> tics;
    Press press = Press::None;
    int dragOffset = 0; // cursor minus thumb centre, pixels along the channel
    // Client coordinates of the cursor during a paging press, refreshed by OnMouseMove and read at
    // each timer tick.
    POINT pagePoint{};
};

// Null until WM_NCCREATE has stored the pointer and again after WM_NCDESTROY, which TrackbarProc
// tests before using it.
TrackbarState* StateOf(HWND hwnd) { return reinterpret_cast<TrackbarState*>(GetWindowLongPtrA(hwnd, 0)); }
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)); }
bool Vertical(HWND hwnd) { return (StyleOf(hwnd) & TBS_VERT) != 0; }

// With the default, 0..100 gives 20, and 0..3 gives 3 / 5 = 0, raised to 1 so that paging still
// moves. An explicit size of 0 is kept as it is.
int PageSize(const TrackbarState& s) { return s.pageSize >= 0 ? s.pageSize : std::max(1, (s.max - s.min) / 5); }

// The geometry in "along" (a) and "across" (c) coordinates; Unfold turns them into client
// rectangles for the control's orientation.
struct Layout {
    int length = 0;      // client extent along the channel
    int thumbTop = 0;    // across
    int thumbLength = 0; // across
    int channelFrom = 0; // along, the first and last thumb centres
    int channelTo = 0;
    bool ticksBefore = false;
    bool ticksAfter = false;
};

// Computed afresh from the client size and style at each call, so nothing cached can go stale
// after a resize. For a horizontal 200 x 30 control with default ticks: room 30 - 6 - 6 = 18,
// thumb from 3 with length 18, centres from 10 to 189.
Layout LayoutOf(HWND hwnd, const TrackbarState& s) {
    RECT client;
    GetClientRect(hwnd, &client);
    DWORD style = StyleOf(hwnd);
    bool vertical = Vertical(hwnd);
    int along = vertical ? client.bottom : client.right;
    int across = vertical ? client.right : client.bottom;
    Layout l;
    l.length = along;
    bool ticks = !(style & TBS_NOTICKS);
    l.ticksBefore = ticks && ((style & TBS_BOTH) || (style & TBS_TOP));
    l.ticksAfter = ticks && ((style & TBS_BOTH) || !(style & TBS_TOP));
    int room = across - 2 * kMargin - (l.ticksBefore ? kTickSpace : 0) - (l.ticksAfter ? kTickSpace : 0);
    // The lower bound of 4 keeps a thumb in a control too thin for margins and ticks, where room
    // may even be negative. A fixed length is used without this clamp.
    l.thumbLength = (style & TBS_FIXEDLENGTH) && s.thumbLength > 0 ? s.thumbLength : std::clamp(room, 4, kMaxThumbLength);
    l.thumbTop = kMargin + (l.ticksBefore ? kTickSpace : 0);
    l.channelFrom = kMargin + kThumbWidth / 2 + 2;
    // The extra -3 against +2 above makes the ends symmetric: at width 200, ten pixels lie before
    // 10 and ten after 189. In a very short control both ends coincide rather than cross.
    l.channelTo = std::max(l.channelFrom, along - kMargin - kThumbWidth / 2 - 3);
    return l;
}

// Both "to" coordinates are exclusive, like the right and bottom of a RECT, in either orientation.
RECT Unfold(HWND hwnd, int aFrom, int cFrom, int aTo, int cTo) {
    return Vertical(hwnd) ? RECT{cFrom, aFrom, cTo, aTo} : RECT{aFrom, cFrom, aTo, cTo};
}

int AlongOf(HWND hwnd, POINT pt) { return Vertical(hwnd) ? pt.y : pt.x; }

// Rounds to the nearest pixel by adding half the divisor. With centres 10..189 and range 0..100,
// value 50 gives (50 * 179 + 50) / 100 = 90, so pixel 100. An empty range would divide by zero and
// puts the thumb at the start instead; the product is 64-bit because a wide range would overflow
// int.
int PixelOf(const Layout& l, const TrackbarState& s, int value) {
    if (s.max <= s.min)
        return l.channelFrom;
    long long span = l.channelTo - l.channelFrom;
    return l.channelFrom + static_cast<int>((static_cast<long long>(value - s.min) * span + (s.max - s.min) / 2) / (s.max - s.min));
}

// The inverse of PixelOf, with the same rounding: pixel 100 gives (90 * 100 + 89) / 179 = 50.
// Pixels beyond the channel are clamped first, so a drag past an end holds at min or max.
int ValueAt(const Layout& l, const TrackbarState& s, int pixel) {
    if (l.channelTo <= l.channelFrom)
        return s.min;
    long long span = l.channelTo - l.channelFrom;
    long long offset = std::clamp(pixel, l.channelFrom, l.channelTo) - l.channelFrom;
    return s.min + static_cast<int>((offset * (s.max - s.min) + span / 2) / span);
}

// A centre at 100 gives 95 to 106 exclusive, 11 pixels. Painting, hit testing and TBM_GETTHUMBRECT
// share this result, so they agree.
RECT ThumbRect(HWND hwnd, const TrackbarState& s) {
    Layout l = LayoutOf(hwnd, s);
    int centre = PixelOf(l, s, s.pos);
    return Unfold(hwnd, centre - kThumbWidth / 2, l.thumbTop, centre + kThumbWidth / 2 + 1, l.thumbTop + l.thumbLength);
}

// Reaches 2 pixels past the first and last thumb centres and is 4 thick; centres 10..189 give 8 to
// 192 exclusive.
RECT ChannelRect(HWND hwnd, const TrackbarState& s) {
    Layout l = LayoutOf(hwnd, s);
    int middle = l.thumbTop + l.thumbLength / 2;
    return Unfold(hwnd, l.channelFrom - 2, middle - 2, l.channelTo + 3, middle + 2);
}

// Returns the ticks ascending and without duplicates, both ends included: range 0..10 with
// frequency 3 gives 0, 3, 6, 9, 10. Painting, counting and indexing rely on this one list.
std::vector<int> TickValues(HWND hwnd, const TrackbarState& s) {
    std::vector<int> values;
    if (StyleOf(hwnd) & TBS_NOTICKS)
        return values;
    values.push_back(s.min);
    // A frequency of zero or less would never reach max, hence the test; the 64-bit counter keeps
    // the last addition from overflowing near the top of int.
    if ((StyleOf(hwnd) & TBS_AUTOTICKS) && s.ticFreq > 0)
        for (long long v = static_cast<long long>(s.min) + s.ticFreq; v < s.max; v += s.ticFreq)
            values.push_back(static_cast<int>(v));
    for (int t : s.tics)
        if (t > s.min && t < s.max)
            values.push_back(t);
    if (s.max > s.min)
        values.push_back(s.max);
    std::sort(values.begin(), values.end());
    // std::unique removes only adjacent equals, so the sort must come first. Duplicates arise when
    // a set tick falls on an automatic one.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// Sends synchronously, so the parent's handler runs before this returns; callers therefore update
// their state first. The handle in lParam lets a parent tell several trackbars apart.
void Report(HWND hwnd, WORD code, const TrackbarState& s) {
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    // The position shares wParam with the code and keeps only its low 16 bits: 70000 arrives as
    // 4464. A parent with a wider range has to ask with TBM_GETPOS.
    bool withPos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    SendMessageA(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, withPos ? static_cast<WORD>(s.pos) : 0),
                 reinterpret_cast<LPARAM>(hwnd));
}

// Moves the thumb; true when the position changed.
bool MoveTo(HWND hwnd, TrackbarState& s, long long value) {
    // The value is 64-bit so that callers can add a step to pos without overflow before it is
    // clamped here.
    int clamped = static_cast<int>(std::clamp<long long>(value, s.min, std::max(s.min, s.max)));
    // Lets OnMouseMove stay silent while the cursor moves within the pixels of one value.
    if (clamped == s.pos)
        return false;
    s.pos = clamped;
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

// Runs at button down and then at each timer tick. With range 0..100, page 20 and centres 10..189,
// a press at 40 takes pos 50 to 30 (centre 64), then to 10 (centre 28); the thumb's edge at 23 is
// now past the press, so it stops.
void PageTowardPress(HWND hwnd, TrackbarState& s) {
    Layout l = LayoutOf(hwnd, s);
    int target = AlongOf(hwnd, s.pagePoint);
    int thumb = PixelOf(l, s, s.pos);
    // Stop once the thumb has reached the press.
    if (s.press == Press::PageUp && thumb - kThumbWidth / 2 <= target)
        return;
    if (s.press == Press::PageDown && thumb + kThumbWidth / 2 >= target)
        return;
    bool up = s.press == Press::PageUp;
    // The result is ignored: the page is reported even when the thumb was already at the end of
    // the range.
    MoveTo(hwnd, s, static_cast<long long>(s.pos) + (up ? -PageSize(s) : PageSize(s)));
    Report(hwnd, up ? TB_PAGEUP : TB_PAGEDOWN, s);
}

// Reached from both WM_LBUTTONUP and WM_CAPTURECHANGED, in either order; the first call does the
// work and later ones return at None.
void EndPress(HWND hwnd, TrackbarState& s) {
    if (s.press == Press::None)
        return;
    Press was = s.press;
    // Must be cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this
    // function; otherwise the end of the press would be reported twice.
    s.press = Press::None;
    KillTimer(hwnd, kPageTimer);
    // When the press ends because another window took the capture, it must not be released from
    // here.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    InvalidateRect(hwnd, nullptr, TRUE);
    if (was == Press::Thumb)
        Report(hwnd, TB_THUMBPOSITION, s);
    Report(hwnd, TB_ENDTRACK, s);
}

// Draws from back to front, so later parts cover earlier ones. WM_ERASEBKGND erases nothing, which
// is why the whole client area is filled here first.
void Paint(HWND hwnd, const TrackbarState& s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, ControlBrush(hwnd, hdc, WM_CTLCOLORSTATIC));

    RECT channel = ChannelRect(hwnd, s);
    FillRect(hdc, &channel, GetSysColorBrush(COLOR_WINDOW));
    // Equal ends draw no selection; that is the state at creation and after TBM_CLEARSEL.
    if ((StyleOf(hwnd) & TBS_ENABLESELRANGE) && s.selEnd > s.selStart) {
        Layout l = LayoutOf(hwnd, s);
        int middle = l.thumbTop + l.thumbLength / 2;
        RECT sel = Unfold(hwnd, PixelOf(l, s, s.selStart), middle - 1, PixelOf(l, s, s.selEnd) + 1, middle + 1);
        FillRect(hdc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    DrawEdge(hdc, &channel, EDGE_SUNKEN, BF_RECT);

    Layout l = LayoutOf(hwnd, s);
    HBRUSH tickBrush = GetSysColorBrush(COLOR_BTNTEXT);
    for (int value : TickValues(hwnd, s)) {
        int at = PixelOf(l, s, value);
        bool end = value == s.min || value == s.max;
        // The ticks at min and max are one pixel longer; both kinds start 2 pixels from the thumb
        // and grow away from it.
        int tickLength = end ? 4 : 3;
        if (l.ticksBefore) {
            RECT tick = Unfold(hwnd, at, l.thumbTop - 2 - tickLength, at + 1, l.thumbTop - 2);
            FillRect(hdc, &tick, tickBrush);
        }
        if (l.ticksAfter) {
            int from = l.thumbTop + l.thumbLength + 2;
            RECT tick = Unfold(hwnd, at, from, at + 1, from + tickLength);
            FillRect(hdc, &tick, tickBrush);
        }
    }

    // The style affects drawing only: ThumbRect still serves hit tests, and keys still move the
    // position.
    if (!(StyleOf(hwnd) & TBS_NOTHUMB)) {
        RECT thumb = ThumbRect(hwnd, s);
        // The lighter face marks a drag, so OnButtonDown and EndPress both invalidate the window.
        FillRect(hdc, &thumb, GetSysColorBrush(s.press == Press::Thumb ? COLOR_3DLIGHT : COLOR_3DFACE));
        DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT);
        if (!IsWindowEnabled(hwnd)) {
            RECT mark = thumb;
            InflateRect(&mark, -3, -3);
            FillRect(hdc, &mark, GetSysColorBrush(COLOR_3DSHADOW));
        }
    }
    if (GetFocus() == hwnd) {
        RECT focus = client;
        InflateRect(&focus, -1, -1);
        // DrawFocusRect inverts pixels, so a second call over the same ones would remove it; the
        // background fill above gives it a fresh base at each paint.
        DrawFocusRect(hdc, &focus);
    }
    EndPaint(hwnd, &ps);
}

// The key's report, or -1 for a key the trackbar does not use.
int KeyCode(WPARAM key) {
    // Left and up lower the value, right and down raise it, whatever the orientation. TB_LINEUP is
    // 0, so "no key" has to be negative.
    switch (static_cast<int>(key)) {
    case VK_LEFT:
    case VK_UP: return TB_LINEUP;
    case VK_RIGHT:
    case VK_DOWN: return TB_LINEDOWN;
    case VK_PRIOR: return TB_PAGEUP;
    case VK_NEXT: return TB_PAGEDOWN;
    case VK_HOME: return TB_TOP;
    case VK_END: return TB_BOTTOM;
    default: return -1;
    }
}

// The report goes out even when the thumb cannot move. With range 0..100 and page 20, a page down
// at 90 asks for 110 and lands on 100.
void Key(HWND hwnd, TrackbarState& s, WORD code) {
    long long pos = s.pos;
    switch (code) {
    case TB_LINEUP: pos -= s.lineSize; break;
    case TB_LINEDOWN: pos += s.lineSize; break;
    case TB_PAGEUP: pos -= PageSize(s); break;
    case TB_PAGEDOWN: pos += PageSize(s); break;
    case TB_TOP: pos = s.min; break;
    case TB_BOTTOM: pos = s.max; break;
    default: return;
    }
    MoveTo(hwnd, s, pos);
    Report(hwnd, code, s);
}

// The position is pulled into the new range without telling the parent: pos 80 becomes 50 when
// 0..100 shrinks to 0..50. Without redraw the state still changes, and only the repaint is left to
// the caller.
void SetRange(HWND hwnd, TrackbarState& s, int min, int max, BOOL redraw) {
    s.min = min;
    s.max = max;
    s.pos = std::clamp(s.pos, s.min, std::max(s.min, s.max));
    if (redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
}

void OnButtonDown(HWND hwnd, TrackbarState& s, POINT pt) {
    if (!IsWindowEnabled(hwnd))
        return;
    SetFocus(hwnd);
    RECT thumb = ThumbRect(hwnd, s);
    // With the capture, moves and the release arrive even when the cursor leaves the control, so a
    // press gets its end.
    SetCapture(hwnd);
    if (PtInRect(&thumb, pt)) {
        s.press = Press::Thumb;
        // Keeps the thumb from jumping to the cursor: grabbed at 103 with its centre at 100, the
        // offset is 3, and a move to 113 places the centre for pixel 110.
        s.dragOffset = AlongOf(hwnd, pt) - PixelOf(LayoutOf(hwnd, s), s, s.pos);
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    int thumbFrom = Vertical(hwnd) ? thumb.top : thumb.left;
    // A press level with the thumb but outside its rectangle, among the ticks for instance, counts
    // as PageDown; PageTowardPress then sees that the thumb already reaches it and does nothing.
    s.press = AlongOf(hwnd, pt) < thumbFrom ? Press::PageUp : Press::PageDown;
    s.pagePoint = pt;
    PageTowardPress(hwnd, s);
    SetTimer(hwnd, kPageTimer, kFirstRepeatMs, nullptr);
}

void OnMouseMove(HWND hwnd, TrackbarState& s, POINT pt) {
    if (s.press == Press::Thumb) {
        if (MoveTo(hwnd, s, ValueAt(LayoutOf(hwnd, s), s, AlongOf(hwnd, pt) - s.dragOffset)))
            Report(hwnd, TB_THUMBTRACK, s);
    } else if (s.press != Press::None) {
        // Only records the point; the next timer tick pages toward it, so movement does not speed
        // up the paging.
        s.pagePoint = pt;
    }
}

// The TBM_* messages of the position, the range and the ticks; none for another message.
std::optional<LRESULT> HandleValueMessage(HWND hwnd, TrackbarState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TBM_GETPOS: return s.pos;
    case TBM_GETRANGEMIN: return s.min;
    case TBM_GETRANGEMAX: return s.max;
    case TBM_SETPOS:
        // A position set by message is not reported to the parent; reports come from mouse and
        // keyboard input.
        s.pos = std::clamp(static_cast<int>(lParam), s.min, std::max(s.min, s.max));
        if (wParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETRANGE:
        // Both ends are packed as signed 16-bit words; the SHORT casts keep negatives, so 0xFFF6
        // is read as -10 and not 65526. Larger ranges need the two messages below.
        SetRange(hwnd, s, static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                 static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam))), static_cast<BOOL>(wParam));
        return 0;
    // The position is clamped after each single change. Going from 0..100 to 200..300 by setting
    // min first moves pos 50 to 200 while max is still 100.
    case TBM_SETRANGEMIN: SetRange(hwnd, s, static_cast<int>(lParam), s.max, static_cast<BOOL>(wParam)); return 0;
    case TBM_SETRANGEMAX: SetRange(hwnd, s, s.min, static_cast<int>(lParam), static_cast<BOOL>(wParam)); return 0;
    case TBM_SETTICFREQ:
        s.ticFreq = static_cast<int>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETTIC:
        if (static_cast<int>(lParam) < s.min || static_cast<int>(lParam) > s.max)
            return FALSE;
        s.tics.insert(static_cast<int>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TBM_CLEARTICS:
        // Drops only ticks added by TBM_SETTIC; the end ticks and the automatic ones are worked
        // out in TickValues and remain.
        s.tics.clear();
        if (wParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_GETNUMTICS: return (StyleOf(hwnd) & TBS_NOTICKS) ? 0 : static_cast<LRESULT>(TickValues(hwnd, s).size());
    case TBM_GETTIC: {
        // Index among the ticks between the ends, as the original counts them.
        std::vector<int> values = TickValues(hwnd, s);
        // Skips the tick at min. For 0, 3, 6, 9, 10, index 0 gives 3 and index 2 gives 9; index 3
        // would be the tick at max and gives -1.
        auto index = static_cast<std::size_t>(wParam) + 1;
        return index + 1 < values.size() ? values[index] : -1;
    }
    default: return std::nullopt;
    }
}

// The TBM_* messages of the steps, the selection and the thumb.
std::optional<LRESULT> HandleShapeMessage(HWND hwnd, TrackbarState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TBM_SETPAGESIZE: {
        // The size in effect is returned, so the first call on a 0..100 range answers 20 rather
        // than the stored -1. Sending a negative size restores the default.
        int previous = PageSize(s);
        s.pageSize = static_cast<int>(lParam);
        return previous;
    }
    case TBM_GETPAGESIZE: return PageSize(s);
    case TBM_SETLINESIZE: return std::exchange(s.lineSize, static_cast<int>(lParam));
    case TBM_GETLINESIZE: return s.lineSize;
    case TBM_SETSEL:
        s.selStart = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        s.selEnd = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
        if (wParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETSELSTART: s.selStart = static_cast<int>(lParam); return 0;
    case TBM_SETSELEND: s.selEnd = static_cast<int>(lParam); return 0;
    case TBM_GETSELSTART: return s.selStart;
    case TBM_GETSELEND: return s.selEnd;
    case TBM_CLEARSEL:
        s.selStart = s.selEnd = 0;
        if (wParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_GETTHUMBRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = ThumbRect(hwnd, s);
        return 0;
    case TBM_GETCHANNELRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = ChannelRect(hwnd, s);
        return 0;
    case TBM_SETTHUMBLENGTH:
        // Counts only with TBS_FIXEDLENGTH and when above zero; otherwise LayoutOf goes on
        // deriving the length from the control's size.
        s.thumbLength = static_cast<int>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_GETTHUMBLENGTH: return LayoutOf(hwnd, s).thumbLength;
    default: return std::nullopt;
    }
}

LRESULT CALLBACK TrackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TrackbarState* s = StateOf(hwnd);
    // Windows can send messages before WM_NCCREATE, when no state exists yet; those get the
    // default handling.
    if (!s && message != WM_NCCREATE)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new TrackbarState));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
        delete s;
        // Clearing the slot makes StateOf return null, so a later message takes the default path
        // instead of reaching the deleted state.
        SetWindowLongPtrA(hwnd, 0, 0);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_PAINT: Paint(hwnd, *s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    // Keeps the dialog manager from taking the arrow keys to move the focus between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(hwnd, *s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    // GET_X_LPARAM and GET_Y_LPARAM keep the sign, needed because captured coordinates turn
    // negative left of or above the client area.
    case WM_MOUSEMOVE: OnMouseMove(hwnd, *s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_TIMER:
        // KillTimer does not remove a WM_TIMER already queued, so the press is tested too. Setting
        // the same id again replaces the first long wait with the repeat interval.
        if (wParam == kPageTimer && (s->press == Press::PageUp || s->press == Press::PageDown)) {
            SetTimer(hwnd, kPageTimer, kRepeatMs, nullptr);
            PageTowardPress(hwnd, *s);
        }
        return 0;
    case WM_LBUTTONUP: EndPress(hwnd, *s); return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture; another window taking it ends the press as a
        // release would.
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            EndPress(hwnd, *s);
        return 0;
    case WM_KEYDOWN: {
        int code = KeyCode(wParam);
        if (code < 0)
            break;
        Key(hwnd, *s, static_cast<WORD>(code));
        return 0;
    }
    case WM_KEYUP:
        if (KeyCode(wParam) < 0)
            break;
        Report(hwnd, TB_ENDTRACK, *s);
        return 0;
    default:
        // An optional is needed because 0 is a valid answer; only an empty one passes the message
        // on.
        if (auto result = HandleValueMessage(hwnd, *s, message, wParam, lParam))
            return *result;
        if (auto result = HandleShapeMessage(hwnd, *s, message, wParam, lParam))
            return *result;
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

void RegisterTrackbarClass() {
    // The extra bytes hold the one state pointer at offset 0. The layout depends on both client
    // dimensions, so either change must redraw the whole control.
    RegisterControlClass(TRACKBAR_CLASS, TrackbarProc, CS_HREDRAW | CS_VREDRAW, sizeof(TrackbarState*));
}
