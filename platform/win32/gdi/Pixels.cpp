/*
 * Reads and writes single pixels by mapping the logical point to the surface, testing it against
 * the clip and converting between colours and surface values.
 */
#include "platform/win32/gdi/Pixels.h"

#include "platform/win32/gdi/Colors.h"
#include "platform/win32/gdi/DrawTarget.h"

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DrawTarget t;
    if (!t.Open(hdc))
        return CLR_INVALID;
    POINT p = t.ToSurface(t.Map().ToDevice({x, y}));
    if (!t.clip->Contains(p.x, p.y))
        return CLR_INVALID;
    std::uint8_t value = t.dc->ResolveColor(color);
    WritePixel(t.surface, p.x, p.y, value);
    // The written value is converted back, so the caller gets the colour it was resolved to, which
    // may differ from the one passed.
    return t.dc->PixelToColor(value);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC hdc, int x, int y) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return CLR_INVALID;
    const Region& clip = dc->ClipInSurface();
    Surface s = dc->GetSurface();
    POINT d = Mapping(dc->attr).ToDevice({x, y});
    // Added in 64 bits, so a large coordinate plus the origin cannot wrap around and pass the
    // bounds test.
    long long sx = static_cast<long long>(d.x) + dc->origin.x, sy = static_cast<long long>(d.y) + dc->origin.y;
    if (s.IsEmpty() || sx < 0 || sy < 0 || sx >= s.width || sy >= s.height)
        return CLR_INVALID;
    if (!clip.Contains(static_cast<int>(sx), static_cast<int>(sy)))
        return CLR_INVALID;
    return dc->PixelToColor(ReadPixel(s, static_cast<int>(sx), static_cast<int>(sy)));
}
