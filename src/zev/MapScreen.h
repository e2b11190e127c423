// The screen as the map windows see it: its size in pixels, which the frame buffers take, and
// its resolution in pixels per metre, which every engine map of a window is made with (from the
// screen metrics measured at start-up; 96 dots per inch before they are measured).
#pragma once

#include "platform/win32/WinTypes.h"

struct TMapScreen {
    SIZE pixels{};
    POINT pixelsPerMetre{};

    // Millimetres of a length in pixels across (x) and down (y), truncated.
    long WidthMm(long px) const;
    long HeightMm(long px) const;
};

TMapScreen MapScreen();
