/*
 * Draws a bar from a finished layout: arrows, then page areas, then the thumb, each in the
 * rectangle ScrollPartRect gives it, so the picture agrees with HitScrollBar on the same layout.
 * The caller supplies the track brush; ScrollTrackBrush makes the system one and prepares the DC
 * for it.
 */
#include "platform/win32/window/ScrollBarPainting.h"

#include "platform/win32/gdi/Bitmaps.h"
#include "platform/win32/gdi/Brushes.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Edges.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Rectangles.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/window/ScrollBarGeometry.h"
#include "platform/win32/window/ScrollBarsApi.h"

#include <initializer_list>

void PaintScrollBar(HDC hdc, const ScrollBarLayout& layout, UINT disabledArrows, ScrollPart pressed, HBRUSH trackBrush) {
    struct Arrow {
        ScrollPart part;
        UINT glyph;
        UINT disableBit;
    };
    const Arrow arrows[] = {
        {ScrollPart::LineUp, layout.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, ESB_DISABLE_LTUP},
        {ScrollPart::LineDown, layout.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, ESB_DISABLE_RTDN},
    };
    for (const Arrow& arrow : arrows) {
        RECT r = ScrollPartRect(layout, arrow.part);
        // A very short or narrow bar has empty arrows, which are skipped.
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        UINT state = arrow.glyph;
        // Disabled wins over pressed: an inactive arrow is not drawn sunken.
        if (disabledArrows & arrow.disableBit)
            state |= DFCS_INACTIVE;
        else if (pressed == arrow.part)
            state |= DFCS_PUSHED;
        DrawFrameControl(hdc, &r, DFC_SCROLL, state);
    }
    for (ScrollPart page : {ScrollPart::PageUp, ScrollPart::PageDown}) {
        RECT r = ScrollPartRect(layout, page);
        // Without a thumb PageUp covers the whole track and PageDown is empty, so the track is
        // still filled exactly once.
        if (r.right > r.left && r.bottom > r.top)
            FillRect(hdc, &r, pressed == page ? GetSysColorBrush(COLOR_3DSHADOW) : trackBrush);
    }
    if (layout.hasThumb) {
        RECT thumb = ScrollPartRect(layout, ScrollPart::Thumb);
        DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
}

HBRUSH ScrollTrackBrush(HDC hdc) {
    // A monochrome pattern brush takes its two colours from the DC it draws into, so they must be
    // set on each DC, although the brush itself is shared. Callers must not delete the returned
    // brush.
    SetTextColor(hdc, GetSysColor(COLOR_3DHILIGHT));
    SetBkColor(hdc, GetSysColor(COLOR_SCROLLBAR));
    if (GetSysColor(COLOR_SCROLLBAR) != GetSysColor(COLOR_3DFACE))
        return GetSysColorBrush(COLOR_SCROLLBAR);
    // Made once and kept for the process, like the stock brushes.
    static HBRUSH checkerboard = [] {
        const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, rows);
        HBRUSH brush = CreatePatternBrush(bitmap);
        DeleteObject(bitmap);
        return brush;
    }();
    return checkerboard;
}
