/*
 * Moves a DC's current position and strokes open polylines with its pen. The drawing calls open a
 * DrawTarget and convert logical points to surface points before PenStroke draws them. The current
 * position is kept in logical coordinates, so a later change of mapping moves where it lands on
 * the surface.
 */
#include "platform/win32/gdi/Lines.h"

#include "platform/win32/gdi/PenStroke.h"

namespace {

// Strokes consecutive logical points as one path.
void StrokePath(DrawTarget& t, const POINT* points, std::size_t count) {
    PenStroke stroke(t);
    if (!stroke.Visible() || count < 2)
        return;
    // The buffer belongs to the DC and is reused, which saves an allocation per call; its contents
    // last only until the next stroke.
    auto& surfacePoints = t.dc->pointScratch;
    surfacePoints.resize(count);
    t.ToSurface(points, count, surfacePoints.data());
    stroke.Path(surfacePoints.data(), count);
}

} // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->attr.currentPos;
    dc->attr.currentPos = {x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT point) {
    auto dc = LookupDc(hdc);
    if (!dc || !point)
        return FALSE;
    *point = dc->attr.currentPos;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DrawTarget t;
    // Open can fail with a valid DC that has nothing to draw on. Only a null t.dc is an error, so
    // the position still moves.
    bool drawable = t.Open(hdc);
    if (!t.dc)
        return FALSE;
    POINT path[2] = {t.dc->attr.currentPos, {x, y}};
    if (drawable)
        StrokePath(t, path, 2);
    t.dc->attr.currentPos = {x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    if (!points || count < 0)
        return FALSE;
    DrawTarget t;
    if (!t.Open(hdc))
        return t.dc ? TRUE : FALSE;
    StrokePath(t, points, static_cast<std::size_t>(count));
    return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count) {
    if (!points)
        return FALSE;
    DrawTarget t;
    bool drawable = t.Open(hdc);
    if (!t.dc)
        return FALSE;
    // Must precede points[count - 1] below, because count is unsigned and 0 - 1 would wrap.
    if (count == 0)
        return TRUE;
    if (drawable) {
        PenStroke stroke(t);
        if (stroke.Visible()) {
            Mapping m = t.Map();
            POINT previous = t.ToSurface(m.ToDevice(t.dc->attr.currentPos));
            for (DWORD i = 0; i < count; ++i) {
                POINT next = t.ToSurface(m.ToDevice(points[i]));
                stroke.Segment(previous, next);
                previous = next;
            }
        }
    }
    t.dc->attr.currentPos = points[count - 1];
    return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylineCount) {
    if (!points || !counts)
        return FALSE;
    DrawTarget t;
    if (!t.Open(hdc))
        return t.dc ? TRUE : FALSE;
    std::size_t start = 0;
    for (DWORD i = 0; i < polylineCount; ++i) {
        // Checked one polyline at a time, so those before a short one are already drawn when this
        // fails.
        if (counts[i] < 2)
            return FALSE;
        StrokePath(t, points + start, counts[i]);
        start += counts[i];
    }
    return TRUE;
}
