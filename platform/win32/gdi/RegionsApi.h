// Region objects behind HRGN and the functions on them. Coordinates are logical units of no
// DC (regions are device pixels); right and bottom are exclusive.
#pragma once

#include "platform/win32/gdi/GdiObject.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/WinTypes.h"

// Region complexity results.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_ERROR = ERROR;

// CombineRgn modes.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

constexpr DWORD RDH_RECTANGLES = 1;

struct RGNDATAHEADER {
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
};

struct RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];
};
using LPRGNDATA = RGNDATA*;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygonCount, int fillMode);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
int GetRgnBox(HRGN rgn, LPRECT rect);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
DWORD GetRegionData(HRGN rgn, DWORD count, LPRGNDATA data);
HRGN ExtCreateRegion(const void* transform, DWORD count, const RGNDATA* data);

class RegionObject : public GdiObject {
public:
    RegionObject() : GdiObject(HandleKind::Region) {}
    explicit RegionObject(Region r) : GdiObject(HandleKind::Region), region(std::move(r)) {}
    Region region;
};

// The region object of a live HRGN, or null.
std::shared_ptr<RegionObject> LookupRegion(HRGN rgn);
// A new HRGN holding the region.
HRGN NewRegionHandle(Region region);
// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int RegionComplexity(const Region& region);


