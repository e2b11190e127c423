/*
 * Keeps each DC's mapping mode, origins and extents, and converts points between logical and
 * device space. The setters edit the DcAttributes of the DC, and a Mapping is a snapshot of them,
 * so it must be built again after a change. All scaling goes through ScaleRounded, which fixes the
 * rounding and saturation for both directions. In MM_ISOTROPIC each change of extent is followed
 * by MakeIsotropic, which overwrites the viewport extent.
 */
#include "platform/win32/gdi/Mapping.h"

#include "platform/win32/gdi/DeviceContextObject.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// a * b / c rounded to the nearest integer, halves away from zero; saturated to 32 bits.
long long ScaleRounded(long long a, long long b, long long c) {
    if (c == 0)
        return 0;
    // Coordinates and extents within 32 bits (every real case): the product fits in 64 bits,
    // and the 64-bit division gives the same quotient as the 128-bit one below.
    constexpr long long kFits = 1LL << 31;
    // Both factors are below 2^31 in size, so the product stays under 2^62 and adding d / 2 cannot
    // overflow.
    if (a > -kFits && a < kFits && b > -kFits && b < kFits && c > -kFits && c < kFits) {
        long long n = a * b, d = c;
        // The sign moves to the numerator so that d / 2 rounds away from zero: 5 * 1 / -2 becomes
        // n = -5, d = 2 and gives -((5 + 1) / 2) = -3.
        if (d < 0) {
            n = -n;
            d = -d;
        }
        const long long q = d == 1 ? n : n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
        return std::clamp<long long>(q, INT_MIN, INT_MAX);
    }
    __int128 n = static_cast<__int128>(a) * b;
    __int128 d = c;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
    if (q > INT_MAX)
        return INT_MAX;
    if (q < INT_MIN)
        return INT_MIN;
    return static_cast<long long>(q);
}

int Saturate(long long v) {
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// Fixed extents of the metric and English modes on a 96 dpi screen: logical units per inch
// over 96 pixels per inch, y up.
void FixedExtents(int mode, SIZE& window, SIZE& viewport) {
    int unitsPerInch = 0;
    switch (mode) {
    case MM_LOMETRIC: unitsPerInch = 254; break;
    case MM_HIMETRIC: unitsPerInch = 2540; break;
    case MM_LOENGLISH: unitsPerInch = 100; break;
    case MM_HIENGLISH: unitsPerInch = 1000; break;
    case MM_TWIPS: unitsPerInch = 1440; break;
    // Other modes leave both extents as they were.
    default: return;
    }
    window = {unitsPerInch, unitsPerInch};
    // The negative height turns y upwards: in MM_LOMETRIC a logical y of 254 lands 96 pixels above
    // the origin.
    viewport = {96, -96};
}

// MM_ISOTROPIC: the axis with the larger scale is shrunk to the other's, keeping its sign.
void MakeIsotropic(DcAttributes& a) {
    if (a.windowExt.cx == 0 || a.windowExt.cy == 0 || a.viewportExt.cx == 0 || a.viewportExt.cy == 0)
        return;
    long long vx = std::llabs(a.viewportExt.cx), vy = std::llabs(a.viewportExt.cy);
    long long wx = std::llabs(a.windowExt.cx), wy = std::llabs(a.windowExt.cy);
    // Compare vx / wx with vy / wy.
    if (vx * wy < vy * wx) {
        long long ny = ScaleRounded(wy, vx, wx);
        a.viewportExt.cy = static_cast<LONG>(a.viewportExt.cy < 0 ? -ny : ny);
    } else if (vx * wy > vy * wx) {
        long long nx = ScaleRounded(wx, vy, wy);
        a.viewportExt.cx = static_cast<LONG>(a.viewportExt.cx < 0 ? -nx : nx);
    }
}

// Runs f on the attributes of the DC and passes on its result; a handle that finds no DC gives
// FALSE without calling f.
template <typename F> BOOL WithDc(HDC hdc, F f) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return FALSE;
    return f(dc->attr);
}

bool ExtentsFixed(int mode) { return mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC; }

} // namespace

int MulDiv(int number, int numerator, int denominator) {
    // Needed here because ScaleRounded answers 0 for a zero divisor. The -1 is also a possible
    // quotient, so callers cannot tell the two apart.
    if (denominator == 0)
        return -1;
    return static_cast<int>(ScaleRounded(number, numerator, denominator));
}

Mapping::Mapping(const DcAttributes& a)
    : m_wox(a.windowOrg.x), m_woy(a.windowOrg.y), m_vox(a.viewportOrg.x), m_voy(a.viewportOrg.y),
      m_wx(a.windowExt.cx), m_wy(a.windowExt.cy), m_vx(a.viewportExt.cx), m_vy(a.viewportExt.cy) {
    // A zero window extent falls back to a scale of 1, so m_wx and m_wy are never zero as divisors
    // in ScaledToDevice. Viewport extents get no such check, which is why ToLogical tests them.
    if (a.mapMode == MM_TEXT || m_wx == 0 || m_wy == 0) {
        m_wx = m_wy = m_vx = m_vy = 1;
    }
    m_identity = m_wx == m_vx && m_wy == m_vy;
    // A window extent of 96 with a viewport extent of -96 gives -1, a plain flip; 96 with 48 gives
    // 0 and takes the dividing path.
    m_unitX = m_vx == m_wx ? 1 : m_vx == -m_wx ? -1 : 0;
    m_unitY = m_vy == m_wy ? 1 : m_vy == -m_wy ? -1 : 0;
}

POINT Mapping::ScaledToDevice(POINT p) const {
    // The origins are 64-bit, so the difference cannot overflow; one beyond 32 bits sends
    // ScaleRounded down its 128-bit path.
    return {Saturate(ScaleRounded(p.x - m_wox, m_vx, m_wx) + m_vox), Saturate(ScaleRounded(p.y - m_woy, m_vy, m_wy) + m_voy)};
}

bool Mapping::UnitAxes(POINT& scale, POINT& offset) const {
    auto small = [](long long v) { return v > -kUnitRange && v < kUnitRange; };
    if (m_unitX == 0 || m_unitY == 0 || !small(m_wox) || !small(m_woy) || !small(m_vox) || !small(m_voy))
        return false;
    scale = {static_cast<LONG>(m_unitX), static_cast<LONG>(m_unitY)};
    // Folds both origins into one number. With scale -1, window origin 5 and viewport origin 10
    // the offset is 15, so logical 7 gives -7 + 15 = 8, the same as -(7 - 5) + 10. The range check
    // keeps these sums within 32 bits.
    offset = {static_cast<LONG>(m_vox - m_unitX * m_wox), static_cast<LONG>(m_voy - m_unitY * m_woy)};
    return true;
}

// The inverse of ToDevice, with the roles of the extents swapped. Rounding loses detail when the
// scale is not 1, so a round trip need not return the same point.
POINT Mapping::ToLogical(POINT p) const {
    if (m_identity)
        return {Saturate(p.x - m_vox + m_wox), Saturate(p.y - m_voy + m_woy)};
    // A zero viewport extent on either axis has no inverse, and both coordinates become 0.
    if (m_vx == 0 || m_vy == 0)
        return {0, 0};
    return {Saturate(ScaleRounded(p.x - m_vox, m_wx, m_vx) + m_wox), Saturate(ScaleRounded(p.y - m_voy, m_wy, m_vy) + m_woy)};
}

RECT Mapping::RectToDevice(const RECT& r) const {
    POINT a = ToDevice(POINT{r.left, r.top}), b = ToDevice(POINT{r.right, r.bottom});
    RECT d{a.x, a.y, b.x, b.y};
    // An axis that points the other way exchanges the edges, so they are put back in order.
    if (d.left > d.right)
        std::swap(d.left, d.right);
    if (d.top > d.bottom)
        std::swap(d.top, d.bottom);
    return d;
}

// Origins play no part in a length. A short one can round to 0: 1 unit in MM_HIMETRIC is 96 / 2540
// of a pixel, so callers needing a visible width must set a minimum.
int Mapping::WidthToDevice(int logical) const {
    return static_cast<int>(std::llabs(ScaleRounded(logical, m_vx, m_wx)));
}

int Mapping::HeightToDevice(int logical) const {
    return static_cast<int>(std::llabs(ScaleRounded(logical, m_vy, m_wy)));
}

// Returns the previous mode, or 0 on failure, which is no valid mode. The origins are kept through
// every change, and switching to MM_ANISOTROPIC keeps the extents too.
int SetMapMode(HDC hdc, int mode) {
    auto dc = LookupDc(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    DcAttributes& a = dc->attr;
    int previous = a.mapMode;
    // Selecting the current mode again must not reset extents the caller has set.
    if (mode == previous)
        return previous;
    a.mapMode = mode;
    if (mode == MM_TEXT) {
        a.windowExt = {1, 1};
        a.viewportExt = {1, 1};
    } else if (mode == MM_ISOTROPIC && previous != MM_ANISOTROPIC) {
        // Fresh isotropic mode starts from the metric extents, as on the original.
        FixedExtents(MM_LOMETRIC, a.windowExt, a.viewportExt);
        MakeIsotropic(a);
    } else if (mode == MM_ISOTROPIC) {
        // Coming from MM_ANISOTROPIC, the caller's own extents are kept and only evened out.
        MakeIsotropic(a);
    } else if (mode != MM_ANISOTROPIC) {
        FixedExtents(mode, a.windowExt, a.viewportExt);
    }
    return previous;
}

int GetMapMode(HDC hdc) {
    auto dc = LookupDc(hdc);
    return dc ? dc->attr.mapMode : 0;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE previous) {
    return WithDc(hdc, [&](DcAttributes& a) {
        // Filled before the checks, so the caller gets the old extent even when the call then
        // fails or changes nothing.
        if (previous)
            *previous = a.windowExt;
        // The fixed modes ignore new extents but still report success.
        if (ExtentsFixed(a.mapMode))
            return TRUE;
        if (x == 0 || y == 0)
            return FALSE;
        a.windowExt = {x, y};
        // The shrunk viewport replaces the one that was set, and a later window extent starts from
        // it. In this mode the window extent should therefore be set before the viewport extent.
        if (a.mapMode == MM_ISOTROPIC)
            MakeIsotropic(a);
        return TRUE;
    });
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE previous) {
    return WithDc(hdc, [&](DcAttributes& a) {
        if (previous)
            *previous = a.viewportExt;
        if (ExtentsFixed(a.mapMode))
            return TRUE;
        if (x == 0 || y == 0)
            return FALSE;
        a.viewportExt = {x, y};
        if (a.mapMode == MM_ISOTROPIC)
            MakeIsotropic(a);
        return TRUE;
    });
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    return WithDc(hdc, [&](DcAttributes& a) {
        if (previous)
            *previous = a.windowOrg;
        a.windowOrg = {x, y};
        return TRUE;
    });
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    return WithDc(hdc, [&](DcAttributes& a) {
        if (previous)
            *previous = a.viewportOrg;
        a.viewportOrg = {x, y};
        return TRUE;
    });
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
    return WithDc(hdc, [&](DcAttributes& a) {
        if (previous)
            *previous = a.viewportOrg;
        // Added in 64 bits, then clamped, so a large offset stops at the 32-bit limit instead of
        // wrapping.
        a.viewportOrg = {Saturate(static_cast<long long>(a.viewportOrg.x) + dx),
                         Saturate(static_cast<long long>(a.viewportOrg.y) + dy)};
        return TRUE;
    });
}

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
    return WithDc(hdc, [&](DcAttributes& a) {
        if (previous)
            *previous = a.windowOrg;
        a.windowOrg = {Saturate(static_cast<long long>(a.windowOrg.x) + dx),
                       Saturate(static_cast<long long>(a.windowOrg.y) + dy)};
        return TRUE;
    });
}

namespace {

// Multiplies the chosen extent by xNum / xDenom and yNum / yDenom, under the same rules as the
// extent setters.
BOOL ScaleExtent(HDC hdc, bool viewport, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous) {
    return WithDc(hdc, [&](DcAttributes& a) {
        SIZE& ext = viewport ? a.viewportExt : a.windowExt;
        if (previous)
            *previous = ext;
        if (ExtentsFixed(a.mapMode))
            return TRUE;
        if (xDenom == 0 || yDenom == 0)
            return FALSE;
        // Worked out in a temporary so that a refused call leaves the extent alone. A cx of 3
        // scaled by 1 / 2 gives 2, while 1 scaled by 1 / 3 rounds to 0 and is refused.
        SIZE scaled{static_cast<LONG>(ScaleRounded(ext.cx, xNum, xDenom)), static_cast<LONG>(ScaleRounded(ext.cy, yNum, yDenom))};
        if (scaled.cx == 0 || scaled.cy == 0)
            return FALSE;
        ext = scaled;
        if (a.mapMode == MM_ISOTROPIC)
            MakeIsotropic(a);
        return TRUE;
    });
}

} // namespace

BOOL ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous) {
    return ScaleExtent(hdc, true, xNum, xDenom, yNum, yDenom, previous);
}

BOOL ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous) {
    return ScaleExtent(hdc, false, xNum, xDenom, yNum, yDenom, previous);
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE size) {
    // The comma expression stores the value and yields TRUE; a null pointer gives FALSE. The three
    // getters below work alike.
    return WithDc(hdc, [&](DcAttributes& a) { return size ? (*size = a.windowExt, TRUE) : FALSE; });
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT point) {
    return WithDc(hdc, [&](DcAttributes& a) { return point ? (*point = a.windowOrg, TRUE) : FALSE; });
}
BOOL GetViewportExtEx(HDC hdc, LPSIZE size) {
    return WithDc(hdc, [&](DcAttributes& a) { return size ? (*size = a.viewportExt, TRUE) : FALSE; });
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT point) {
    return WithDc(hdc, [&](DcAttributes& a) { return point ? (*point = a.viewportOrg, TRUE) : FALSE; });
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
    return WithDc(hdc, [&](DcAttributes& a) {
        if (!points || count < 0)
            return FALSE;
        // Built once for the whole array, which is converted in place.
        Mapping m(a);
        for (int i = 0; i < count; ++i)
            points[i] = m.ToLogical(points[i]);
        return TRUE;
    });
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
    return WithDc(hdc, [&](DcAttributes& a) {
        if (!points || count < 0)
            return FALSE;
        Mapping m(a);
        for (int i = 0; i < count; ++i)
            points[i] = m.ToDevice(points[i]);
        return TRUE;
    });
}
