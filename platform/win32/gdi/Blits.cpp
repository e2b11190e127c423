/*
 * Reduces the three transfer calls to one path: BitBlt and PatBlt forward to StretchBlt, which
 * maps both logical rectangles to device pixels, fills a BlitRequest and passes it to RunBlit. The
 * source DC is looked up only when the raster operation reads a source, so pattern-only operations
 * work with a null source handle.
 */
#include "platform/win32/gdi/Blits.h"

#include "platform/win32/gdi/BlitEngine.h"
#include "platform/win32/gdi/DcPaint.h"
#include "platform/win32/gdi/DeviceContextObject.h"
#include "platform/win32/gdi/Mapping.h"
#include "platform/win32/gdi/RasterOps.h"

#include <algorithm>
#include <climits>

namespace {

struct DeviceBox {
    RECT rect;    // normalised, device pixels of the DC
    bool flipX;   // the logical rectangle runs right to left on the device
    bool flipY;
};

// Maps two opposite corners, then sorts them and keeps the direction as flip flags. With a
// one-to-one mapping, x = 10 and width = -4 give corners 10 and 6, so the rectangle spans 6 to 10
// and flipX is true.
DeviceBox MapBox(const DcAttributes& attr, int x, int y, int width, int height) {
    Mapping m(attr);
    // The far corner is summed in 64 bits and clamped, because x + width can overflow an int.
    long long x2 = static_cast<long long>(x) + width, y2 = static_cast<long long>(y) + height;
    POINT a = m.ToDevice(POINT{x, y});
    POINT b = m.ToDevice(POINT{static_cast<LONG>(std::clamp<long long>(x2, INT_MIN, INT_MAX)),
                          static_cast<LONG>(std::clamp<long long>(y2, INT_MIN, INT_MAX))});
    DeviceBox box{{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}, b.x < a.x, b.y < a.y};
    return box;
}

} // namespace

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
    auto dst = LookupDc(destination);
    if (!dst)
        return FALSE;
    const std::uint8_t index = Rop3Index(rop);
    std::shared_ptr<DeviceContextObject> src;
    if (Rop3UsesSource(index)) {
        src = LookupDc(source);
        if (!src)
            return FALSE;
    }
    DeviceBox d = MapBox(dst->attr, x, y, width, height);
    BlitRequest request;
    request.destinationRect = d.rect;
    request.rop = index;
    request.stretchMode = dst->attr.stretchMode;
    if (src) {
        DeviceBox s = MapBox(src->attr, sourceX, sourceY, sourceWidth, sourceHeight);
        SetBlitSource(request, *src, s.rect);
        // Two flips cancel out: the picture is mirrored only when exactly one side runs backwards.
        request.mirrorX = d.flipX != s.flipX;
        request.mirrorY = d.flipY != s.flipY;
    }
    return RunBlit(*dst, request) ? TRUE : FALSE;
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    return StretchBlt(destination, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    const std::uint8_t index = Rop3Index(rop);
    if (Rop3UsesSource(index))
        return FALSE;
    return StretchBlt(hdc, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}
