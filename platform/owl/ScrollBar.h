// A scroll bar control: a position within a range.
#pragma once

#include "platform/owl/Control.h"

class TScrollBar : public TControl {
public:
    // The direction is fixed here: true gives a horizontal bar, false a vertical one.
    TScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool isHScrollBar, TModule* module = nullptr);
    TScrollBar(TWindow* parent, int resourceId, TModule* module = nullptr);

    const char* GetClassName() override;

    // Overwrites both arguments, with 0 when the control gives no answer.
    void GetRange(int& min, int& max) const;
    void SetRange(int min, int max, bool redraw = true);
    int GetPosition() const;
    void SetPosition(int position, bool redraw = true);
};
