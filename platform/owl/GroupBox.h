// A group box: a frame with a caption around other controls.
#pragma once

#include "platform/owl/Control.h"

class TGroupBox : public TControl {
public:
    TGroupBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h, TModule* module = nullptr);
    TGroupBox(TWindow* parent, int resourceId, TModule* module = nullptr);

    const char* GetClassName() override;
};
