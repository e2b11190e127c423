// The object behind an HDC: what it draws on (the screen, through a window's origin and
// visible region, or the bitmap selected into a memory DC), the selected objects and the
// drawing attributes, and the clip in surface pixels that every drawing call applies once.
//
// Threads: a DC is used by one thread at a time (as on the original); different DCs run in
// parallel without any shared lock. The scratch buffers are members so that drawing allocates
// nothing once they have grown.
//
// Window DCs take the window's origin and visible region when they are obtained, and again
// before drawing whenever the window manager has reported a layout change since
// (NotifyWindowLayoutChanged in GdiHooks.h), so a DC kept for long clips as windows are now.
#pragma once

#include "platform/win32/gdi/Bitmaps.h"
#include "platform/win32/gdi/Brushes.h"
#include "platform/win32/gdi/GdiObject.h"
#include "platform/win32/gdi/Pens.h"
#include "platform/win32/gdi/Rasterizer.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/gdi/Surface.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class PaletteObject;
class FontObject;

// The attributes SaveDC saves and RestoreDC restores.
struct DcAttributes {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HPALETTE palette = nullptr;
    HBITMAP bitmapHandle = nullptr;
    std::shared_ptr<PenObject> penObject;
    std::shared_ptr<BrushObject> brushObject;
    std::shared_ptr<FontObject> fontObject;
    std::shared_ptr<PaletteObject> paletteObject;
    std::shared_ptr<BitmapObject> bitmapObject;
    bool paletteBackground = false;

    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = 2; // OPAQUE
    int rop2 = 13;  // R2_COPYPEN
    int polyFillMode = 1; // ALTERNATE
    int stretchMode = 1;  // BLACKONWHITE
    UINT textAlign = 0;
    int arcDirection = 1; // AD_COUNTERCLOCKWISE
    int textCharacterExtra = 0;

    int mapMode = 1; // MM_TEXT
    POINT windowOrg{0, 0};
    SIZE windowExt{1, 1};
    POINT viewportOrg{0, 0};
    SIZE viewportExt{1, 1};
    POINT brushOrg{0, 0};
    POINT currentPos{0, 0};

    // The application's clip (SelectClipRgn...), in device coordinates of this DC.
    std::optional<Region> clip;
};

class DeviceContextObject : public GdiObject {
public:
    enum class Target { Screen, Memory, Information };

    DeviceContextObject(Target target) : GdiObject(HandleKind::DC), target(target) {}

    // The surface this DC draws on now (the screen's, or the selected bitmap's).
    Surface GetSurface() const;
    // The clip in surface pixels: surface bounds, the window's visible region and the
    // application's clip. Recomputed only after something changed.
    const Region& ClipInSurface();
    void InvalidateClip() { m_clipValid = false; }
    // Window DCs: takes the window's origin and visible region afresh when windows changed
    // since they were taken. Every drawing call does this before using `origin`.
    void RefreshWindowArea();
    // Device point to surface pixel.
    POINT DeviceToSurface(POINT p) const { return {p.x + origin.x, p.y + origin.y}; }
    // Tells presenters that the screen changed (once per drawing call).
    void Touched() const;
    bool IsScreen() const { return target == Target::Screen; }

    // Colour of a COLORREF on this DC: a system palette index on 8-bit surfaces, 0 or 1 on
    // 1-bit ones.
    std::uint8_t ResolveColor(COLORREF color) const;
    // The RGB that a surface pixel value shows.
    COLORREF PixelToColor(std::uint8_t value) const;

    Target target;
    HWND hwnd = nullptr;
    bool windowDc = false;
    HRGN ownedRegion = nullptr; // DCX_INTERSECTRGN / DCX_EXCLUDERGN region, deleted on release
    std::optional<Region> extraClip; // that region, in device coordinates
    bool extraClipIntersects = true;
    bool wholeWindow = false;        // DCX_WINDOW
    std::uint64_t layoutGeneration = 0;
    POINT origin{0, 0};         // device (0, 0) on the surface
    Region visible;             // screen DCs: the visible part, in surface pixels
    std::shared_ptr<BitmapObject> bitmap; // memory DCs
    DcAttributes attr;
    std::vector<DcAttributes> saved;

    // Scratch buffers (grow only): brush patterns, blit rows, sample maps, figure spans.
    std::vector<std::uint8_t> patternScratch;
    std::vector<std::uint8_t> patternMaskScratch;
    std::vector<std::uint8_t> rowS;
    std::vector<std::uint8_t> rowP;
    std::vector<std::uint8_t> rowD;
    std::vector<std::int32_t> columnMap;
    std::vector<POINT> pointScratch;
    std::vector<RowSpan> spanScratch;
    std::vector<PolygonEdge> edgeScratch;

private:
    Region m_clip;
    int m_clipWidth = 0;
    int m_clipHeight = 0;
    bool m_clipValid = false;
};

// The DC of a handle (null, with ERROR_INVALID_HANDLE, for a stale or foreign handle).
std::shared_ptr<DeviceContextObject> LookupDc(HDC hdc);
// The RGB that the screen shows for a system palette index now.
COLORREF PixelToColorOnScreen(std::uint8_t index);

// Reads and writes one surface pixel (callers clip).
inline std::uint8_t ReadPixel(const Surface& s, int x, int y) {
    const std::uint8_t* row = s.Row(y);
    if (s.bitsPerPixel == 8)
        return row[x];
    return static_cast<std::uint8_t>((row[x >> 3] >> (7 - (x & 7))) & 1);
}
inline void WritePixel(const Surface& s, int x, int y, std::uint8_t value) {
    std::uint8_t* row = s.Row(y);
    if (s.bitsPerPixel == 8) {
        row[x] = value;
        return;
    }
    std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
    row[x >> 3] = value ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
}
