// A slider over the trackbar control: a position within a range, with tick marks every
// `ticGap` positions. It reports moves to its parent with WM_HSCROLL (WM_VSCROLL when vertical).
#pragma once

#include "platform/owl/Control.h"

class TSlider : public TControl {
public:
    TSlider(TWindow* parent, int id, int x, int y, int w, int h, bool vertical = false, TModule* module = nullptr);
    TSlider(TWindow* parent, int resourceId, TModule* module = nullptr);

    const char* GetClassName() override;

    void GetRange(int& min, int& max) const;
    void SetRange(int min, int max, bool redraw = true);
    int GetPosition() const;
    void SetPosition(int position, bool redraw = true);
    // Tick marks every `ticGap` positions (the control's TBS_AUTOTICKS style draws them).
    void SetRuler(int ticGap);
};
