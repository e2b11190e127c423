// Mapping modes: logical coordinates to device pixels,
//   device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg,
// rounded to the nearest pixel (halves away from zero), per axis. MM_TEXT is the identity
// plus the origins; MM_ISOTROPIC shrinks one viewport extent so both axes have the same scale;
// the metric and English modes have fixed extents at the screen's 96 dpi and y upwards.
#pragma once

#include "platform/win32/WinTypes.h"

constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE previous);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE previous);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT previous);
BOOL ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous);
BOOL ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE previous);
BOOL GetWindowExtEx(HDC hdc, LPSIZE size);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT point);
BOOL GetViewportExtEx(HDC hdc, LPSIZE size);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT point);
BOOL DPtoLP(HDC hdc, LPPOINT points, int count);
BOOL LPtoDP(HDC hdc, LPPOINT points, int count);
int MulDiv(int number, int numerator, int denominator);

struct DcAttributes;

// The DC code's view of the mapping, for one drawing call.
struct Mapping {
    explicit Mapping(const DcAttributes& attr);
    bool IsIdentityScale() const { return m_identity; }
    POINT ToDevice(POINT logical) const {
        if (m_identity)
            return {Saturate(logical.x - m_wox + m_vox), Saturate(logical.y - m_woy + m_voy)};
        if (m_unitX != 0 && m_unitY != 0) // extents of equal size: a flip at most, no division
            return {Saturate(Saturate(m_unitX * (logical.x - m_wox)) + m_vox),
                    Saturate(Saturate(m_unitY * (logical.y - m_woy)) + m_voy)};
        return ScaledToDevice(logical);
    }
    // The mapping as device = scale * logical + offset per axis, scale +-1 (MM_TEXT, or extents
    // of equal size) and both origins within kUnitRange: exactly ToDevice for logical points
    // within kUnitRange too. False for other mappings.
    static constexpr long long kUnitRange = 1LL << 27;
    bool UnitAxes(POINT& scale, POINT& offset) const;
    POINT ToLogical(POINT device) const;
    // A logical rectangle as device pixels, normalised (left <= right, top <= bottom).
    RECT RectToDevice(const RECT& logical) const;
    // Lengths (pen widths, font heights): the absolute device size of a logical length on x or y.
    int WidthToDevice(int logical) const;
    int HeightToDevice(int logical) const;
    // Whether the y axis points up in device space (text and arcs care).
    bool YUp() const { return (m_vy < 0) != (m_wy < 0); }
    bool XLeft() const { return (m_vx < 0) != (m_wx < 0); }

private:
    POINT ScaledToDevice(POINT logical) const;
    static LONG Saturate(long long v) {
        return static_cast<LONG>(v > 2147483647LL ? 2147483647LL : v < -2147483648LL ? -2147483648LL : v);
    }

    long long m_wox, m_woy, m_vox, m_voy, m_wx, m_wy, m_vx, m_vy;
    bool m_identity;
    long long m_unitX = 0, m_unitY = 0; // the viewport extent over the window extent when that is +-1, else 0
};
