// Tracking the mouse on a scroll bar, as a loop of its own while the button is held (the
// window's procedure has not returned from the button-down message meanwhile):
//
//   arrow or page area pressed: the code is sent at once, again after kFirstRepeatMs and then
//     every kRepeatMs while the cursor stays on that part (a page area ends where the thumb
//     has come to the cursor); the part is drawn pressed while the cursor is on it;
//   thumb pressed: each move that changes the position it stands for sends SB_THUMBTRACK with
//     it; the release sends SB_THUMBPOSITION. The thumb is drawn where it was dragged; the
//     bar's position changes only when the receiver sets it.
//
// The release, a lost capture or the window's end stops the loop; SB_ENDSCROLL follows last.
#include "platform/win32/window/Input.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/ScrollBars.h"
#include "platform/win32/window/ScrollBarsApi.h"
#include "platform/win32/window/Timers.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowTree.h"

namespace {

// Auto-repeat of a held arrow or page area, in milliseconds: a pause long enough for a
// single click to stay single, then a steady rate.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 50;
// The timer id the loop uses on the tracked window; the loop takes its WM_TIMER itself.
constexpr UINT_PTR kScrollTimerId = 0xFFFFFFF0u;

WORD CodeOf(ScrollPart part) {
    switch (part) {
    case ScrollPart::LineUp: return SB_LINEUP;
    case ScrollPart::LineDown: return SB_LINEDOWN;
    case ScrollPart::PageUp: return SB_PAGEUP;
    case ScrollPart::PageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

bool IsMouseMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

int AlongBar(const ScrollBarLayout& layout, POINT pt) {
    return layout.vertical ? pt.y - layout.bar.top : pt.x - layout.bar.left;
}

class Tracker {
public:
    Tracker(HWND hwnd, int bar) : m_hwnd(hwnd), m_bar(bar) {
        if (bar == SB_CTL) {
            m_target = GetParent(hwnd);
            m_message = (GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
            m_lParam = reinterpret_cast<LPARAM>(hwnd);
        } else {
            m_target = hwnd;
            m_message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
        }
    }

    void Run(POINT start) {
        ScrollBarLayout layout;
        UINT disabled = 0;
        if (!ScrollBarScreenLayout(m_hwnd, m_bar, layout, disabled) || disabled == ESB_DISABLE_BOTH)
            return;
        m_part = HitScrollBar(layout, start);
        if (m_part == ScrollPart::None || ArrowDisabled(disabled))
            return;
        SetCapture(m_hwnd);
        if (m_part == ScrollPart::Thumb) {
            m_grabPx = AlongBar(layout, start) - layout.thumbStartPx;
            ChangeScrollBar(m_hwnd, m_bar, [](ScrollBarState& s) {
                s.tracking = true;
                s.trackPos = s.pos;
            });
        }
        SetPressed(true);
        if (m_part != ScrollPart::Thumb) {
            SetTimer(m_hwnd, kScrollTimerId, kFirstRepeatMs, nullptr);
            Send(CodeOf(m_part), 0);
        }
        m_cursor = start;
        Loop();
        KillTimer(m_hwnd, kScrollTimerId);
        if (GetCapture() == m_hwnd)
            ReleaseCapture();
        if (!IsWindow(m_hwnd))
            return;
        if (m_part == ScrollPart::Thumb) {
            ScrollBarState state;
            ReadScrollBar(m_hwnd, m_bar, state);
            ChangeScrollBar(m_hwnd, m_bar, [](ScrollBarState& s) { s.tracking = false; });
            Send(SB_THUMBPOSITION, state.trackPos);
        }
        SetPressed(false);
        Send(SB_ENDSCROLL, 0);
    }

private:
    bool ArrowDisabled(UINT disabled) const {
        return (m_part == ScrollPart::LineUp && (disabled & ESB_DISABLE_LTUP)) ||
               (m_part == ScrollPart::LineDown && (disabled & ESB_DISABLE_RTDN));
    }

    void Send(WORD code, int pos) {
        if (IsWindow(m_target))
            SendMessageA(m_target, m_message, MAKEWPARAM(code, static_cast<WORD>(pos)), m_lParam);
    }

    void SetPressed(bool pressed) {
        ScrollPart shown = pressed ? m_part : ScrollPart::None;
        ChangeScrollBar(m_hwnd, m_bar, [shown](ScrollBarState& s) { s.pressed = shown; });
        RedrawScrollBar(m_hwnd, m_bar);
    }

    // The part under the cursor now, from the bar's current values (the receiver may have
    // scrolled since the press).
    ScrollPart PartUnderCursor() const {
        ScrollBarLayout layout;
        UINT disabled = 0;
        if (!ScrollBarScreenLayout(m_hwnd, m_bar, layout, disabled))
            return ScrollPart::None;
        return HitScrollBar(layout, m_cursor);
    }

    void OnMove(POINT pt) {
        m_cursor = pt;
        if (m_part != ScrollPart::Thumb) {
            bool over = PartUnderCursor() == m_part;
            ScrollBarState state;
            if (ReadScrollBar(m_hwnd, m_bar, state) && (state.pressed == m_part) != over)
                SetPressed(over);
            return;
        }
        ScrollBarLayout layout;
        UINT disabled = 0;
        ScrollBarState state;
        if (!ScrollBarScreenLayout(m_hwnd, m_bar, layout, disabled) || !ReadScrollBar(m_hwnd, m_bar, state))
            return;
        int pos = ScrollPosFromThumb(layout, state, AlongBar(layout, pt) - m_grabPx);
        if (pos == state.trackPos)
            return;
        ChangeScrollBar(m_hwnd, m_bar, [pos](ScrollBarState& s) { s.trackPos = pos; });
        RedrawScrollBar(m_hwnd, m_bar);
        Send(SB_THUMBTRACK, pos);
    }

    void OnRepeat() {
        SetTimer(m_hwnd, kScrollTimerId, kRepeatMs, nullptr);
        if (PartUnderCursor() == m_part)
            Send(CodeOf(m_part), 0);
    }

    void Loop() {
        for (;;) {
            if (!IsWindow(m_hwnd) || GetCapture() != m_hwnd)
                return;
            MSG msg;
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                // Nothing left to read and the button is up: the release was taken elsewhere.
                if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000))
                    return;
                WaitMessage();
                continue;
            }
            switch (msg.message) {
            case WM_QUIT: PostQuitMessage(static_cast<int>(msg.wParam)); return;
            case WM_LBUTTONUP:
            case WM_NCLBUTTONUP: OnMove(msg.pt); return;
            case WM_MOUSEMOVE:
            case WM_NCMOUSEMOVE: OnMove(msg.pt); break;
            case WM_TIMER:
                if (msg.hwnd == m_hwnd && msg.wParam == kScrollTimerId) {
                    if (m_part != ScrollPart::Thumb)
                        OnRepeat();
                    break;
                }
                [[fallthrough]];
            default:
                if (IsMouseMessage(msg.message))
                    break; // the bar has the mouse until the release

                TranslateMessage(&msg);
                DispatchMessageA(&msg);
                break;
            }
        }
    }

    HWND m_hwnd;
    int m_bar;
    HWND m_target = nullptr;
    UINT m_message = 0;
    LPARAM m_lParam = 0;
    ScrollPart m_part = ScrollPart::None;
    int m_grabPx = 0;
    POINT m_cursor{};
};

} // namespace

void TrackScrollBar(HWND hwnd, int bar, POINT screenPt) { Tracker(hwnd, bar).Run(screenPt); }
