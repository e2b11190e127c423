// What every control does the same way: telling its parent through WM_COMMAND, asking the
// parent for its colours through WM_CTLCOLOR*, finding the mnemonic of its text, filling with a
// colour, measuring its font and following its scroll bars.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/gdi/Fonts.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowData.h"

#include <cstddef>
#include <string_view>

// Sends WM_COMMAND (control id, code) with the control's handle to the control's parent.
void NotifyParent(HWND control, WORD code);

// The character after the first single '&' of a label, lower-cased ("&&" is a literal '&'),
// or 0 when the label has none.
char MnemonicOf(std::string_view label);

// Fills the rectangle with a solid colour.
void FillSolidRect(HDC hdc, const RECT& rect, COLORREF colour);

// The colour to draw text in on `ground`: `text` itself when the device shows the two apart,
// else black or white, whichever it shows further from the ground. A palette display may show a
// system colour pair (the highlight and its text) as two dark colours.
COLORREF ReadableTextColour(HDC hdc, COLORREF text, COLORREF ground);

// The metrics of `font` as the window's device context shows it.
TEXTMETRICA FontMetricsOn(HWND hwnd, HFONT font);

// The position a WM_VSCROLL or WM_HSCROLL request (`code`) asks of the window's `bar`: a line
// or a page from `position`, 0 or `end`, or the thumb's track position. Other codes keep the
// position. The caller clamps.
int ScrollRequestPosition(HWND hwnd, int bar, int code, int position, int line, int page, int end);

// Registers a control class: global (CS_GLOBALCLASS), told of double clicks (CS_DBLCLKS), with
// the further class styles `style`, `extraBytes` window bytes and `cursor`.
void RegisterControlClass(LPCSTR name, WNDPROC proc, UINT style, std::size_t extraBytes,
                          LPCSTR cursor = IDC_ARROW);

// The window procedure of a control kept as one object per window in the first extra bytes:
// made at WM_NCCREATE and deleted at WM_NCDESTROY. WM_DESTROY reaches the object's OnDestroy
// while the parent can still hear of it; every other message goes to its Handle.
template <class Control> LRESULT CALLBACK ControlObjectProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* control = reinterpret_cast<Control*>(GetWindowLongPtrA(hwnd, 0));
    if (message == WM_NCCREATE) {
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new Control(hwnd)));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, 0, 0);
        delete control;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (!control)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_DESTROY) {
        control->OnDestroy();
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return control->Handle(message, wParam, lParam);
}
