// A map window without its set-up: a window with the map window's class, view core and frame
// buffers (set by the test), for the tests of what sits under the window (drawing contexts,
// sprite stack, painter) without the painter and buffers its SetupWindow makes.
#pragma once

#include "src/zev/MapWindow.h"

class TBareMapWindow : public TMapWindow {
public:
    using TMapWindow::TMapWindow;
    // Destroyed here, so that the map window's own clean-up does not run on the test's buffers.
    ~TBareMapWindow() override {
        if (GetHandle())
            Destroy();
    }

protected:
    void SetupWindow() override { TWindow::SetupWindow(); }
    void CleanupWindow() override { TWindow::CleanupWindow(); }
};
