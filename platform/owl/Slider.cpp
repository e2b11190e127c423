/*
 * The trackbar itself holds the range, position and tick spacing; the methods pass them on as TBM_
 * messages.
 */
#include "platform/owl/Slider.h"

#include "platform/win32/controls/CommonControls.h"
#include "platform/win32/controls/Trackbar.h"
#include "platform/win32/windows.h"

TSlider::TSlider(TWindow* parent, int id, int x, int y, int w, int h, bool vertical, TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module) {
    // SetRuler depends on TBS_AUTOTICKS: the tick frequency has no effect without it.
    Attr.Style |= TBS_AUTOTICKS | (vertical ? TBS_VERT : TBS_HORZ);
}

TSlider::TSlider(TWindow* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module) {}

const char* TSlider::GetClassName() { return TRACKBAR_CLASS; }

void TSlider::GetRange(int& min, int& max) const {
    min = static_cast<int>(SendMessage(TBM_GETRANGEMIN));
    max = static_cast<int>(SendMessage(TBM_GETRANGEMAX));
}

void TSlider::SetRange(int min, int max, bool redraw) {
    // Each end has a message of its own, so a range such as 0 to 100000 is not squeezed into 16
    // bits. The first never redraws, which leaves at most one redraw, after both ends are set.
    SendMessage(TBM_SETRANGEMIN, FALSE, min);
    SendMessage(TBM_SETRANGEMAX, redraw ? TRUE : FALSE, max);
}

int TSlider::GetPosition() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }

void TSlider::SetPosition(int position, bool redraw) { SendMessage(TBM_SETPOS, redraw ? TRUE : FALSE, position); }

void TSlider::SetRuler(int ticGap) { SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(ticGap)); }
