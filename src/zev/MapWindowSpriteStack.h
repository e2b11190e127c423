// The map window's sprite stack: its sprites draw on the window's DC with the origin at the
// client centre and y up, as the view core's device side.
#pragma once

#include "src/framework/Sprite.h"
#include "src/zev/MapDrawingContexts.h"
#include "src/zev/MapWindow.h"

class TMapWindow::TSpriteStack : public ::TSpriteStack {
public:
    explicit TSpriteStack(TMapWindow& window) : m_window(window) {}
    ~TSpriteStack() override { ReleaseCanvasDC(); }

    HDC CreateDC() override { return CreateMapSpriteDC(m_window); }
    void ReleaseDC(HDC dc) override { ReleaseMapSpriteDC(m_window, dc); }

private:
    TMapWindow& m_window;
};
