/*
 * Fills the given screen region with the desktop colour, using a temporary region handle and the
 * screen's device context, both released before returning; an empty region draws nothing.
 */
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/RegionPaint.h"
#include "platform/win32/gdi/RegionsApi.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/window/Redraw.h"

void PaintDesktopBackground(const Region& screenRegion) {
    if (screenRegion.IsEmpty())
        return;
    HDC hdc = GetDC(nullptr);
    if (!hdc)
        return;
    HRGN rgn = NewRegionHandle(screenRegion);
    FillRgn(hdc, rgn, GetSysColorBrush(COLOR_BACKGROUND));
    DeleteObject(rgn);
    ReleaseDC(nullptr, hdc);
}
