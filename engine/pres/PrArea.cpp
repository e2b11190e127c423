/*
 * Paints an area in two passes, a borderless fill and then the outline, and gives the device
 * context back its raster mode, brush, pen and background mode.
 */
#include "engine/pres/MapContext.h"
#include "engine/pres/Outline.h"
#include "platform/win32/windows.h"

#include <cassert>

void prArea(TMapContext* context, Geo::MapObject* geometry, int chartColour, int fillStyle) {
    if (!context || !geometry || geometry->type() != Geo::MapObject::Area || geometry->pointCount() < 3)
        return;
    HDC dc = context->getDC();
    const bool xorMode = context->isXor();
    const int oldRop = SetROP2(dc, xorMode ? R2_XORPEN : R2_COPYPEN);
    if (!xorMode) {
        // Style 3 becomes hatch 2, HS_FDIAGONAL; a style outside the listed ones leaves -1, a
        // solid brush.
        int hatch = -1;
        if (fillStyle == kFillTransparent)
            hatch = HS_BDIAGONAL;
        else if (fillStyle >= 1 && fillStyle <= 6)
            hatch = fillStyle - 1;
        HGDIOBJ oldBrush = SelectObject(dc, context->brush(chartColour, hatch));
        // Without the null pen PolyPolygon would stroke the clip's edges too; DrawOutline below
        // strokes only the object's own.
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        const int oldBk = SetBkMode(dc, TRANSPARENT);
        const auto counts = geometry->partCounts();
        static_assert(sizeof(INT) == sizeof(std::int32_t));
        PolyPolygon(dc, geometry->points(), reinterpret_cast<const INT*>(counts.data()), geometry->partCount());
        SetBkMode(dc, oldBk);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
    }
    HGDIOBJ oldPen = SelectObject(dc, context->pen(chartColour, 1));
    DrawOutline(dc, *geometry);
    SelectObject(dc, oldPen);
    SetROP2(dc, oldRop);
}
