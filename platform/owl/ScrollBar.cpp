/*
 * The range and position live in the control alone: the methods that read or set them send SBM_
 * messages and keep no copy.
 */
#include "platform/owl/ScrollBar.h"

#include "platform/win32/windows.h"

TScrollBar::TScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool isHScrollBar, TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module) {
    Attr.Style |= isHScrollBar ? SBS_HORZ : SBS_VERT;
}

TScrollBar::TScrollBar(TWindow* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module) {}

const char* TScrollBar::GetClassName() { return "SCROLLBAR"; }

void TScrollBar::GetRange(int& min, int& max) const {
    // The control writes through the two pointers; zeroing them first gives a range of 0 to 0 if
    // it writes nothing.
    min = max = 0;
    SendMessage(SBM_GETRANGE, reinterpret_cast<WPARAM>(&min), reinterpret_cast<LPARAM>(&max));
}

void TScrollBar::SetRange(int min, int max, bool redraw) {
    // The range fills both parameters, so the redraw choice is made by the message itself.
    SendMessage(redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(min), max);
}

int TScrollBar::GetPosition() const { return static_cast<int>(SendMessage(SBM_GETPOS)); }

void TScrollBar::SetPosition(int position, bool redraw) {
    SendMessage(SBM_SETPOS, static_cast<WPARAM>(position), redraw ? TRUE : FALSE);
}
