// The set-up every drawing call starts with: the DC, its surface and clip, the mapping, and
// conversion of device rectangles to surface pixels without overflow.
#pragma once

#include "platform/win32/gdi/DeviceContextObject.h"
#include "platform/win32/gdi/Mapping.h"

#include <algorithm>
#include <climits>
#include <memory>

struct DrawTarget {
    std::shared_ptr<DeviceContextObject> dc;
    Surface surface;
    const Region* clip = nullptr;

    // False (nothing to draw) for a bad handle, an empty surface or an empty clip.
    bool Open(HDC hdc) {
        dc = LookupDc(hdc);
        if (!dc)
            return false;
        clip = &dc->ClipInSurface(); // first: it may move a window DC's origin
        surface = dc->GetSurface();
        return !surface.IsEmpty() && !clip->IsEmpty();
    }
    Mapping Map() const { return Mapping(dc->attr); }
    // Device pixels to surface pixels, saturated.
    RECT ToSurface(const RECT& device) const {
        auto sx = [&](long long v) { return static_cast<LONG>(std::clamp<long long>(v + dc->origin.x, INT_MIN / 2, INT_MAX / 2)); };
        auto sy = [&](long long v) { return static_cast<LONG>(std::clamp<long long>(v + dc->origin.y, INT_MIN / 2, INT_MAX / 2)); };
        return {sx(device.left), sy(device.top), sx(device.right), sy(device.bottom)};
    }
    POINT ToSurface(POINT device) const {
        RECT r = ToSurface(RECT{device.x, device.y, device.x, device.y});
        return {r.left, r.top};
    }
    // Logical points to surface pixels, each as ToSurface(Map().ToDevice(point)): one affine
    // step per point when the mapping is a unit one and nothing can saturate.
    void ToSurface(const POINT* logical, std::size_t count, POINT* out) const {
        const Mapping m = Map();
        POINT scale, offset;
        const POINT origin = dc->origin;
        auto small = [](long long v) { return v > -Mapping::kUnitRange && v < Mapping::kUnitRange; };
        if (m.UnitAxes(scale, offset) && small(origin.x) && small(origin.y)) {
            const long long sx = scale.x, sy = scale.y;
            const long long ox = static_cast<long long>(offset.x) + origin.x, oy = static_cast<long long>(offset.y) + origin.y;
            for (std::size_t i = 0; i < count; ++i) {
                const POINT p = logical[i];
                if (small(p.x) && small(p.y))
                    out[i] = {static_cast<LONG>(sx * p.x + ox), static_cast<LONG>(sy * p.y + oy)};
                else
                    out[i] = ToSurface(m.ToDevice(p));
            }
            return;
        }
        for (std::size_t i = 0; i < count; ++i)
            out[i] = ToSurface(m.ToDevice(logical[i]));
    }
    ~DrawTarget() {
        if (dc)
            dc->Touched();
    }
};

// A brush from a handle; a value 1..25 stands for the system colour (value - 1), as in
// window class backgrounds.
std::shared_ptr<BrushObject> BrushFromHandle(HBRUSH brush);
