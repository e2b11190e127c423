/*
 * Draws elliptical arcs, pie slices and chords through one routine that walks the pixel rows of
 * the ellipse's box. The corners and the two radial points are first mapped to surface pixels, and
 * the angles are taken from those mapped points. Rows are split into outline and interior: outline
 * pixels inside the sweep go to the pen, and interior pixels of a pie or chord go to the brush.
 * The straight edges join the same pen stroke last.
 */
#include "platform/win32/gdi/Figures.h"

#include "platform/win32/gdi/PenStroke.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace {

enum class ArcKind { Arc, Pie, Chord };

struct ArcGeometry {
    double cx, cy;        // centre, surface pixels (pixel centres at +0.5)
    double start, sweep;  // radians, counter-clockwise on the device
    POINT startPoint, endPoint;

    // Angle of a pixel centre, counter-clockwise from +x with y up on the screen.
    bool InSweep(int x, int y) const {
        double a = std::atan2(-(y + 0.5 - cy), x + 0.5 - cx);
        // Two full turns are added because fmod keeps the sign of its operand. With start at 135
        // degrees and a sweep of 90, a pixel at -170 gives 415, which reduces to 55 and is inside.
        double d = std::fmod(a - start + 4 * std::numbers::pi, 2 * std::numbers::pi);
        return d <= sweep + 1e-9;
    }
};

double Angle(double dx, double dy) { return std::atan2(-dy, dx); }

// Where the radial at `angle` meets the ellipse inscribed in the box.
POINT OnEllipse(const RECT& box, double cx, double cy, double angle) {
    double a = (box.right - box.left - 1) / 2.0, b = (box.bottom - box.top - 1) / 2.0;
    double c = std::cos(angle), s = std::sin(angle);
    // The polar radius of the ellipse in this direction. The floor of 1e-9 avoids a division by
    // zero when the box is one pixel wide or high and that half-axis is 0.
    double t = 1.0 / std::sqrt((c * c) / std::max(a * a, 1e-9) + (s * s) / std::max(b * b, 1e-9));
    // Goes back from centre coordinates to a pixel index. A box from 0 to 11 has cx 5.5 and
    // half-axis 5, so angle 0 gives 5.5 - 0.5 + 5 = 10, its last column.
    return {static_cast<LONG>(std::lround(cx - 0.5 + t * c)), static_cast<LONG>(std::lround(cy - 0.5 - t * s))};
}

BOOL DrawArc(HDC hdc, ArcKind kind, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    DrawTarget t;
    // A DC that was found but can't be opened for drawing counts as success; without a DC the call
    // fails.
    if (!t.Open(hdc))
        return t.dc ? TRUE : FALSE;
    Mapping m = t.Map();
    RECT box = t.ToSurface(m.RectToDevice(RECT{left, top, right, bottom}));
    if (IsRectEmptyValue(box))
        return TRUE;
    POINT s = t.ToSurface(m.ToDevice({xs, ys})), e = t.ToSurface(m.ToDevice({xe, ye}));
    ArcGeometry g;
    g.cx = (static_cast<double>(box.left) + box.right) / 2.0;
    g.cy = (static_cast<double>(box.top) + box.bottom) / 2.0;
    // The radial points only give directions, so they need not lie on the ellipse.
    double a0 = Angle(s.x + 0.5 - g.cx, s.y + 0.5 - g.cy), a1 = Angle(e.x + 0.5 - g.cx, e.y + 0.5 - g.cy);
    if (t.dc->attr.arcDirection == 2) // clockwise: the same arc from the end point backwards
        std::swap(a0, a1);
    g.start = a0;
    g.sweep = std::fmod(a1 - a0 + 4 * std::numbers::pi, 2 * std::numbers::pi);
    // Radials in the same direction leave a sweep of 0, which is taken as the whole ellipse.
    if (g.sweep < 1e-12)
        g.sweep = 2 * std::numbers::pi;
    g.startPoint = OnEllipse(box, g.cx, g.cy, a0);
    g.endPoint = OnEllipse(box, g.cx, g.cy, a0 + g.sweep);
    const RECT bounds = t.clip->Bounds();
    const int w = box.right - box.left, h = box.bottom - box.top;

    Paint brushPaint;
    bool brushVisible = kind != ArcKind::Arc && t.dc->attr.brushObject &&
                        BrushPaint(*t.dc, *t.dc->attr.brushObject, t.dc->attr.rop2, brushPaint);
    SpanPainter brush(t.surface, *t.clip, brushPaint);
    PenStroke stroke(t);
    // Arc, radials and chord are one outline: every pixel painted once (XOR-safe).
    stroke.GatherAll();
    const int penWidth = stroke.Visible() ? stroke.Width() : 1;
    RECT outer = box;
    // The pen straddles the box's edge unless it is PS_INSIDEFRAME. The box grows by penWidth - 1
    // each way: a width of 4 adds 1 at the left and top, 2 at the right and bottom.
    if (penWidth > 1 && t.dc->attr.penObject->Kind() != PS_INSIDEFRAME)
        outer = {box.left - (penWidth - 1) / 2, box.top - (penWidth - 1) / 2, box.right + penWidth / 2, box.bottom + penWidth / 2};
    const int ow = outer.right - outer.left, oh = outer.bottom - outer.top;
    // Which side of the chord the arc lies on: that of the arc's middle.
    const double mid = g.start + g.sweep / 2;
    const double sx = g.startPoint.x + 0.5, sy = g.startPoint.y + 0.5, ex = g.endPoint.x + 0.5, ey = g.endPoint.y + 0.5;
    // Cross product with the line from start point to end point. Its sign tells the side, so two
    // results with a positive product lie on the same side.
    auto side = [&](double px, double py) { return (ex - sx) * (py - sy) - (ey - sy) * (px - sx); };
    const double arcSide = side(g.cx + std::cos(mid) * w, g.cy - std::sin(mid) * h);

    for (int y = std::max(outer.top, bounds.top); y < std::min(outer.bottom, bounds.bottom); ++y) {
        BoxRow row;
        if (!RoundBoxOutlineRow(outer, ow, oh, penWidth, y, row))
            continue;
        // A row without a separate right-hand run ends at penLeft1 instead of penRight1.
        int x0 = std::max<int>(row.penLeft0, bounds.left), x1 = std::min<int>(row.penRight1 > row.penLeft0 ? row.penRight1 : row.penLeft1, bounds.right);
        for (int x = x0; x < x1; ++x) {
            bool outline = (x >= row.penLeft0 && x < row.penLeft1) || (x >= row.penRight0 && x < row.penRight1);
            if (outline) {
                // Outline pixels never reach the brush, even where the pen is invisible or the
                // pixel is outside the sweep.
                if (stroke.Visible() && g.InSweep(x, y))
                    stroke.AddSpan(y, x, x + 1);
                continue;
            }
            if (!brushVisible)
                continue;
            bool inside = kind == ArcKind::Pie ? g.InSweep(x, y) : (side(x + 0.5, y + 0.5) * arcSide > 0);
            if (inside)
                brush.Pixel(x, y);
        }
    }
    if (stroke.Visible()) {
        POINT centre{static_cast<LONG>(std::floor(g.cx)), static_cast<LONG>(std::floor(g.cy))};
        if (kind == ArcKind::Pie) {
            // Continues from the arc's end through the centre back to its start, which closes the
            // outline.
            stroke.Segment(g.endPoint, centre);
            stroke.Segment(centre, g.startPoint);
        } else if (kind == ArcKind::Chord) {
            stroke.Segment(g.endPoint, g.startPoint);
        }
    }
    return TRUE;
}

} // namespace

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    return DrawArc(hdc, ArcKind::Arc, left, top, right, bottom, xs, ys, xe, ye);
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    return DrawArc(hdc, ArcKind::Pie, left, top, right, bottom, xs, ys, xe, ye);
}

BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    return DrawArc(hdc, ArcKind::Chord, left, top, right, bottom, xs, ys, xe, ye);
}
