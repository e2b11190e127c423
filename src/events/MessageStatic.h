// TMessageStatic: the message line of the events window. It takes the mouse over its whole area
// and a left click is posted to its parent as its command, with its window handle.
#pragma once

#include "platform/owl/Static.h"

class TMessageStatic : public TStatic {
public:
    TMessageStatic(TWindow* parent, int id, const char* title, int x, int y, int w, int h, UINT textLimit = 0,
                   TModule* module = nullptr);

    UINT EvNCHitTest(const TPoint& point);
    void EvLButtonDown(UINT modKeys, const TPoint& point);

    DECLARE_RESPONSE_TABLE(TMessageStatic);
};
