/*
 * Prepares device contexts for the window, its frame buffers and other bitmaps, all with the same
 * centred mapping. Window contexts take their centre from a client rectangle and memory contexts
 * from the bitmap's size. A DC borrowed for sprites must go back through the release function with
 * the same window.
 */
#include "src/zev/MapDrawingContexts.h"

#include "platform/win32/windows.h"
#include "src/PaletteManager.h"

int SetCentreMapping(HDC dc, const POINT& centre) {
    // The mode is set first because GDI ignores extent changes while a fixed mode such as MM_TEXT
    // is in force.
    const int old = ::SetMapMode(dc, MM_ANISOTROPIC);
    ::SetViewportExtEx(dc, 1, -1, nullptr);
    ::SetViewportOrgEx(dc, centre.x, centre.y, nullptr);
    ::SetWindowExtEx(dc, 1, 1, nullptr);
    ::SetWindowOrgEx(dc, 0, 0, nullptr);
    return old;
}

POINT ClientAreaCentre(const TRect& rect) {
    // The added 1 rounds an odd sum up: edges 0 and 101 give 51, edges 0 and 100 give 50.
    return {(rect.left + rect.right + 1) >> 1, (rect.top + rect.bottom + 1) >> 1};
}

TMapWindow::TClientDC::TClientDC(TMapWindow& window, const TRect* rect)
    : ::TClientDC(window.GetHandle()), Rect(rect ? *rect : window.GetClientRect()) {
    OldMapMode = SetCentreMapping(GetHDC(), ClientAreaCentre(Rect));
}

TMapWindow::TClientDC::~TClientDC() {
    ::SetMapMode(GetHDC(), OldMapMode);
    ::SetViewportExtEx(GetHDC(), 1, 1, nullptr);
    ::SetViewportOrgEx(GetHDC(), 0, 0, nullptr);
    ::SetWindowExtEx(GetHDC(), 1, 1, nullptr);
    ::SetWindowOrgEx(GetHDC(), 0, 0, nullptr);
}

TMapWindow::TMemoryDC::TMemoryDC(TMapWindow& window, bool front)
    : ::TMemoryDC(front ? window.FrontBuffer() : window.BackBuffer()),
      Bitmap(front ? window.FrontBuffer() : window.BackBuffer()) {
    SetUp();
}

TMapWindow::TMemoryDC::TMemoryDC(TMapWindow& window, const TDC& compatible, bool front)
    : ::TMemoryDC(front ? window.FrontBuffer() : window.BackBuffer(), &compatible),
      Bitmap(front ? window.FrontBuffer() : window.BackBuffer()) {
    SetUp();
}

TMapWindow::TMemoryDC::TMemoryDC(const TDC& compatible, HBITMAP bitmap)
    : ::TMemoryDC(bitmap, &compatible), Bitmap(bitmap) {
    SetUp();
}

void TMapWindow::TMemoryDC::SetUp() {
    // Halves round down here, unlike in ClientAreaCentre: a bitmap 101 pixels wide has its origin
    // at pixel 50.
    SetCentreMapping(GetHDC(), POINT{Bitmap.Width() / 2, Bitmap.Height() / 2});
}

HDC CreateMapSpriteDC(TMapWindow& window) {
    HDC dc = ::GetDC(window.GetHandle());
    if (!dc)
        return nullptr;
    SetCentreMapping(dc, ClientAreaCentre(window.GetClientRect()));
    ::SelectPalette(dc, GetApplicationPalette(), TRUE);
    return dc;
}

// Selecting stock objects frees the pen, brush and font the sprites left in the DC, since GDI does
// not delete a pen or brush that is still selected.
void ReleaseMapSpriteDC(TMapWindow& window, HDC dc) {
    if (!dc)
        return;
    ::SelectObject(dc, ::GetStockObject(NULL_PEN));
    ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::SelectObject(dc, ::GetStockObject(SYSTEM_FONT));
    ::SelectPalette(dc, static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)), TRUE);
    ::ReleaseDC(window.GetHandle(), dc);
}
