// The drawing contexts of a map window. Logical units are device pixels, the origin is the
// centre of the drawing area and y points up, as on the device side of the view core: a logical
// point (x, y) lands on pixel (centre.x + x, centre.y - y).
//
// TMapWindow::TClientDC draws onto the window, TMapWindow::TMemoryDC into one of its frame
// buffers or any bitmap, and the sprite stack borrows a window DC through CreateMapSpriteDC and
// gives it back through ReleaseMapSpriteDC.
#pragma once

#include "platform/owl/DC.h"
#include "platform/owl/GdiObject.h"
#include "src/zev/MapWindow.h"

// The centre mapping: MM_ANISOTROPIC, viewport extent (1, -1) at the centre, window extent
// (1, 1) at (0, 0). Returns the mapping mode the DC had.
int SetCentreMapping(HDC dc, const POINT& centre);
// The centre of a client area as the window contexts take it: ((l + r + 1) >> 1, (t + b + 1) >> 1).
POINT ClientAreaCentre(const TRect& rect);

class TMapWindow::TClientDC : public ::TClientDC {
public:
    // Over rect, or the window's client rectangle when it is null.
    explicit TClientDC(TMapWindow& window, const TRect* rect = nullptr);
    // Puts the former mapping mode, unit extents and zero origins back.
    ~TClientDC() override;

    TRect Rect;
    int OldMapMode = 0;
};

class TMapWindow::TMemoryDC : public ::TMemoryDC {
public:
    // Over the window's front (or back) buffer, compatible with the screen or with a DC.
    TMemoryDC(TMapWindow& window, bool front);
    TMemoryDC(TMapWindow& window, const TDC& compatible, bool front);
    // Over any bitmap; the bitmap stays the caller's.
    TMemoryDC(const TDC& compatible, HBITMAP bitmap);

    TBitmap Bitmap;

private:
    void SetUp();
};

// The sprite stack's DC: the window's DC with the centre mapping of its client rectangle and
// the application palette selected as a background palette; null when the window has none.
HDC CreateMapSpriteDC(TMapWindow& window);
// Gives a sprite DC back with the stock null pen, null brush, system font and default palette
// selected; a null DC is ignored.
void ReleaseMapSpriteDC(TMapWindow& window, HDC dc);
