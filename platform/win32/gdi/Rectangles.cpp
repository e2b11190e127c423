/*
 * Paints rectangles straight onto a DC's surface. A call checks its arguments, opens a DrawTarget,
 * maps the logical rectangle to device and then surface pixels, and hands it to a SpanPainter that
 * holds the clip. Fills and frames go through FillSurfaceRect with a brush, while the inverting
 * calls set up a Paint themselves. A DC that exists but can't be drawn on counts as success.
 */
#include "platform/win32/gdi/Rectangles.h"

#include "platform/win32/gdi/DcPaint.h"
#include "platform/win32/gdi/DrawTarget.h"
#include "platform/win32/gdi/RasterOps.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/kernel/LastError.h"

#include <algorithm>

// Handle values from 1 to kSystemColorCount are not handles but a system colour index plus one, so
// 6 selects colour 5.
std::shared_ptr<BrushObject> BrushFromHandle(HBRUSH brush) {
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value >= 1 && value <= kSystemColorCount)
        brush = GetSysColorBrush(static_cast<int>(value - 1));
    auto b = HandleTable::LookupAs<BrushObject>(brush, HandleKind::Brush);
    if (!b)
        SetLastError(ERROR_INVALID_HANDLE);
    return b;
}

namespace {

bool FillSurfaceRect(DrawTarget& t, const RECT& surfaceRect, const BrushObject& brush, int rop2) {
    Paint paint;
    // No paint from the brush means nothing to draw, which still counts as success.
    if (!BrushPaint(*t.dc, brush, rop2, paint))
        return true;
    SpanPainter painter(t.surface, *t.clip, paint);
    painter.Rect(surfaceRect);
    return true;
}

} // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    auto b = BrushFromHandle(brush);
    if (!rect || !b)
        return FALSE;
    DrawTarget t;
    if (!t.Open(hdc))
        return t.dc ? TRUE : FALSE;
    return FillSurfaceRect(t, t.ToSurface(t.Map().RectToDevice(*rect)), *b, R2_COPYPEN) ? TRUE : FALSE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    auto b = BrushFromHandle(brush);
    if (!rect || !b)
        return FALSE;
    DrawTarget t;
    if (!t.Open(hdc))
        return t.dc ? TRUE : FALSE;
    RECT r = t.ToSurface(t.Map().RectToDevice(*rect));
    // Must come before the sides: a rectangle of zero height would otherwise still get a top row,
    // since that side is built as top to top + 1.
    if (IsRectEmptyValue(r))
        return TRUE;
    // Four sides, each pixel once.
    FillSurfaceRect(t, {r.left, r.top, r.right, r.top + 1}, *b, R2_COPYPEN);
    if (r.bottom - r.top > 1)
        FillSurfaceRect(t, {r.left, r.bottom - 1, r.right, r.bottom}, *b, R2_COPYPEN);
    // The side columns leave out the corner rows already filled. A 4 x 3 frame takes 4 + 4 + 1 + 1
    // = 10 pixels.
    if (r.bottom - r.top > 2) {
        FillSurfaceRect(t, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, *b, R2_COPYPEN);
        if (r.right - r.left > 1)
            FillSurfaceRect(t, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, *b, R2_COPYPEN);
    }
    return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    if (!rect)
        return FALSE;
    DrawTarget t;
    if (!t.Open(hdc))
        return t.dc ? TRUE : FALSE;
    Paint paint;
    paint.rop2 = R2_NOT;
    SpanPainter painter(t.surface, *t.clip, paint);
    painter.Rect(t.ToSurface(t.Map().RectToDevice(*rect)));
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    if (!rect)
        return FALSE;
    DrawTarget t;
    if (!t.Open(hdc))
        return t.dc ? TRUE : FALSE;
    RECT r = t.ToSurface(t.Map().RectToDevice(*rect));
    if (IsRectEmptyValue(r))
        return TRUE;
    Paint paint;
    paint.value = 0xFF;
    paint.rop2 = R2_XORPEN;
    SpanPainter painter(t.surface, *t.clip, paint);
    // Dots on the even pixels of the frame, counted from its top-left corner, each pixel once.
    auto dot = [&](int x, int y) {
        if (((x - r.left) + (y - r.top)) % 2 == 0)
            painter.Pixel(x, y);
    };
    // Only the part of the frame that can be visible is walked.
    const RECT box = t.clip->Bounds();
    // Clipping the walk keeps the pattern, because parity counts from r.left: with r.left 10 and
    // box.left 13, the first top dot is at 14.
    for (int x = std::max(r.left, box.left); x < std::min(r.right, box.right); ++x) {
        dot(x, r.top);
        // On a one-row frame the second dot would hit the same pixel and XOR it back.
        if (r.bottom - 1 > r.top)
            dot(x, r.bottom - 1);
    }
    for (int y = std::max(r.top + 1, box.top); y < std::min(r.bottom - 1, box.bottom); ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
    return TRUE;
}
