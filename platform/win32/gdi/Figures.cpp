/*
 * Draws filled figures on a device context (DC) in surface pixels. Each entry point opens a
 * DrawTarget, maps its coordinates and hands over to DrawBox for boxes, rounded boxes and
 * ellipses, or to PolygonsTo for rings of points. Both take the brush and the pen from the DC, and
 * either may be invisible, which leaves out that part alone. When Open fails but a DC was found,
 * the call draws nothing and still returns TRUE; without a DC it returns FALSE.
 */
#include "platform/win32/gdi/Figures.h"

#include "platform/win32/gdi/PenStroke.h"

#include <algorithm>
#include <climits>

namespace {

// The brush of the DC as a painter, or none for the null brush.
struct BrushPainter {
    Paint paint;
    bool visible = false;
    SpanPainter painter;
    // The painter starts with an empty Paint because the brush is not known yet, and is replaced
    // once BrushPaint succeeds. Check visible before painting with it.
    explicit BrushPainter(DrawTarget& t) : painter(t.surface, *t.clip, Paint{}) {
        if (t.dc->attr.brushObject && BrushPaint(*t.dc, *t.dc->attr.brushObject, t.dc->attr.rop2, paint)) {
            visible = true;
            painter = SpanPainter(t.surface, *t.clip, paint);
        }
    }
};

// The box of a figure in surface pixels, limited so that widths stay in 32 bits.
RECT SurfaceBox(const DrawTarget& t, int left, int top, int right, int bottom) {
    RECT device = t.Map().RectToDevice(RECT{left, top, right, bottom});
    return t.ToSurface(device);
}

// Walks the box row by row and takes the pen spans and the inner span from one row calculation, so
// that outline and interior do not overlap. ew and eh are the size of the corner ellipse: 0 gives
// square corners, INT_MAX a full ellipse.
void DrawBox(DrawTarget& t, RECT box, int ew, int eh) {
    if (IsRectEmptyValue(box))
        return;
    BrushPainter brush(t);
    PenStroke stroke(t);
    const RECT bounds = t.clip->Bounds();
    if (!stroke.Visible()) {
        // Null pen: the interior alone, one pixel smaller.
        box.right -= 1;
        box.bottom -= 1;
        if (!brush.visible || IsRectEmptyValue(box))
            return;
        // Limiting the rows to the clip bounds keeps the loop short even for a box reaching far
        // outside the surface.
        for (int y = std::max(box.top, bounds.top); y < std::min(box.bottom, bounds.bottom); ++y) {
            int x0, x1;
            if (RoundBoxRow(box, ew, eh, y, x0, x1))
                brush.painter.Span(y, x0, x1);
        }
        return;
    }
    const auto& pen = t.dc->attr.penObject;
    int width = stroke.Width();
    if (width > 1 && pen->Kind() != PS_INSIDEFRAME) {
        // The box grows by width - 1 in each direction, the odd pixel going right and down: with
        // width 4, columns 10 to 20 become 9 to 22.
        box = {box.left - (width - 1) / 2, box.top - (width - 1) / 2, box.right + width / 2, box.bottom + width / 2};
        // The corner ellipse grows with the box. Zero must stay zero to keep square corners, and
        // the huge value passed by Ellipse must not overflow.
        if (ew > 0 && ew < INT_MAX / 2)
            ew += width - 1;
        if (eh > 0 && eh < INT_MAX / 2)
            eh += width - 1;
    }
    const int kind = pen->Kind();
    // Only square corners can be dashed here; with rounded corners a dashed pen takes the solid
    // spans below.
    const bool styled = ((kind >= PS_DASH && kind <= PS_DASHDOTDOT) || kind == PS_ALTERNATE) && ew == 0 && eh == 0;
    Paint penPaint = ColorPaint(*t.dc, pen->Color(), t.dc->attr.rop2);
    SpanPainter penPainter(t.surface, *t.clip, penPaint);
    for (int y = std::max(box.top, bounds.top); y < std::min(box.bottom, bounds.bottom); ++y) {
        BoxRow row;
        if (!RoundBoxOutlineRow(box, ew, eh, width, y, row))
            continue;
        if (!styled) {
            penPainter.Span(y, row.penLeft0, row.penLeft1);
            penPainter.Span(y, row.penRight0, row.penRight1);
        }
        if (brush.visible)
            brush.painter.Span(y, row.inner0, row.inner1);
    }
    if (styled) {
        // Dashed frames go round the box as a closed path.
        POINT corners[5] = {{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1},
                            {box.left, box.bottom - 1}, {box.left, box.top}};
        for (int i = 0; i < 4; ++i)
            stroke.Segment(corners[i], corners[i + 1]);
    }
}

// Checks the counts before drawing, so a negative one returns false with nothing painted. The
// points are converted once, into the DC's scratch buffer, which fill and outline both read.
bool PolygonsTo(DrawTarget& t, const POINT* points, const INT* counts, int polygonCount) {
    std::size_t total = 0;
    for (int i = 0; i < polygonCount; ++i) {
        if (counts[i] < 0)
            return false;
        total += static_cast<std::size_t>(counts[i]);
    }
    auto& surfacePoints = t.dc->pointScratch;
    surfacePoints.resize(total);
    t.ToSurface(points, total, surfacePoints.data());
    BrushPainter brush(t);
    if (brush.visible) {
        const RECT bounds = t.clip->Bounds();
        auto& spans = t.dc->spanScratch;
        spans.clear();
        // The rings are rasterised together, not one by one, so that the fill mode decides where
        // they overlap.
        RasterizePolygons(surfacePoints, std::span<const int>(counts, static_cast<std::size_t>(polygonCount)),
                          t.dc->attr.polyFillMode, bounds.top, bounds.bottom, spans, t.dc->edgeScratch);
        brush.painter.Spans(spans.data(), spans.size());
    }
    PenStroke stroke(t);
    if (stroke.Visible()) {
        std::size_t start = 0;
        for (int i = 0; i < polygonCount; ++i) {
            const auto n = static_cast<std::size_t>(counts[i]);
            // A ring of fewer than two points has no outline, but start still moves past it: with
            // counts 1 and 3, the second ring begins at point 1.
            if (n >= 2) { // each ring closed back to its first point
                stroke.Path(surfacePoints.data() + start, n);
                stroke.Segment(surfacePoints[start + n - 1], surfacePoints[start]);
            }
            start += n;
        }
    }
    return true;
}

} // namespace

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DrawTarget t;
    if (!t.Open(hdc))
        return t.dc ? TRUE : FALSE;
    DrawBox(t, SurfaceBox(t, left, top, right, bottom), 0, 0);
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    DrawTarget t;
    if (!t.Open(hdc))
        return t.dc ? TRUE : FALSE;
    Mapping m = t.Map();
    // The corner size is a length, so it is scaled to the device but not shifted to the surface as
    // the box is.
    DrawBox(t, SurfaceBox(t, left, top, right, bottom), m.WidthToDevice(ellipseWidth), m.HeightToDevice(ellipseHeight));
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    DrawTarget t;
    if (!t.Open(hdc))
        return t.dc ? TRUE : FALSE;
    RECT box = SurfaceBox(t, left, top, right, bottom);
    DrawBox(t, box, INT_MAX, INT_MAX);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    if (!points || count < 0)
        return FALSE;
    DrawTarget t;
    if (!t.Open(hdc))
        return t.dc ? TRUE : FALSE;
    // A single polygon is passed as a list of one ring; a count of 0 is accepted and draws
    // nothing.
    return PolygonsTo(t, points, &count, 1) ? TRUE : FALSE;
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygonCount) {
    if (!points || !counts || polygonCount < 0)
        return FALSE;
    DrawTarget t;
    if (!t.Open(hdc))
        return t.dc ? TRUE : FALSE;
    return PolygonsTo(t, points, counts, polygonCount) ? TRUE : FALSE;
}
