// Row workers and the span painter every figure is drawn through.
//
// A binary raster operation (ROP2) with a fixed pen value P reduces, bit by bit, to
// D' = (D & andMask) ^ xorMask, so a whole row is one masked pass (a memset when andMask is 0),
// chosen once per call. Callers of the row workers clip; SpanPainter clips spans against the
// DC's clip region and then calls them.
#pragma once

#include "platform/win32/gdi/Region.h"
#include "platform/win32/gdi/Surface.h"

#include <cstdint>
#include <vector>

struct RowSpan;

struct Rop2Masks {
    std::uint8_t andMask;
    std::uint8_t xorMask;
};

// The masks of ROP2 code rop2 (1..16) for the pen byte P (for 1-bit surfaces P is 0x00 or 0xFF).
constexpr Rop2Masks Rop2For(int rop2, std::uint8_t pen) {
    const unsigned t = static_cast<unsigned>(rop2 - 1) & 15;
    // Truth table bit (P * 2 + D): result for pen bit P and destination bit D.
    const std::uint8_t d0p0 = (t & 1) ? 0xFF : 0, d1p0 = (t & 2) ? 0xFF : 0;
    const std::uint8_t d0p1 = (t & 4) ? 0xFF : 0, d1p1 = (t & 8) ? 0xFF : 0;
    const std::uint8_t p = pen, np = static_cast<std::uint8_t>(~pen);
    return {static_cast<std::uint8_t>((p & (d0p1 ^ d1p1)) | (np & (d0p0 ^ d1p0))),
            static_cast<std::uint8_t>((p & d0p1) | (np & d0p0))};
}

// D' = (D & andMask) ^ xorMask over [x0, x1) of one row (callers clip).
void FillRow8(std::uint8_t* row, int x0, int x1, Rop2Masks masks);
void FillRow1(std::uint8_t* row, int x0, int x1, Rop2Masks masks);

// What a span is painted with: one value, or a pattern repeating from a surface origin.
struct Paint {
    bool solid = true;
    std::uint8_t value = 0; // solid: surface value (index, or 0/1)
    int rop2 = 13;          // R2_COPYPEN
    // Pattern: width x height surface values, and which pixels paint (hatch brushes in
    // transparent mode leave the others alone); the pattern's (0, 0) sits at originX, originY.
    int patternWidth = 0;
    int patternHeight = 0;
    const std::uint8_t* pattern = nullptr;
    const std::uint8_t* patternMask = nullptr; // null: every pixel paints
    int originX = 0;
    int originY = 0;
};

class SpanPainter {
public:
    SpanPainter(const Surface& surface, const Region& clip, const Paint& paint);
    // Paints [x0, x1) of row y (surface coordinates), clipped.
    void Span(int y, int x0, int x1);
    void Pixel(int x, int y) { Span(y, x, x + 1); }
    // Paints n row spans, each as Span does.
    void Spans(const RowSpan* spans, std::size_t n);
    // Paints a rectangle of surface pixels, clipped.
    void Rect(const RECT& rect);
    bool Empty() const { return m_clip->IsEmpty() || m_surface.IsEmpty(); }

private:
    void Unclipped(int y, int x0, int x1);
    void FindBand(int y);

    Surface m_surface;
    const Region* m_clip;
    Paint m_paint;
    Rop2Masks m_masks{};
    RECT m_single{};
    bool m_isSingle = false;
    // Current band of the clip: rects [m_bandBegin, m_bandEnd) cover rows [m_bandTop, m_bandBottom).
    std::size_t m_bandBegin = 0;
    std::size_t m_bandEnd = 0;
    int m_bandTop = 1;
    int m_bandBottom = 0;
};

// Calls f(rect) for each clip rectangle that meets `area` (all in surface pixels), clipped to it.
template <typename F> void ForEachClipRect(const Region& clip, const RECT& area, F&& f) {
    for (const RECT& r : clip.Rects()) {
        if (r.top >= area.bottom)
            break;
        RECT c = IntersectRects(r, area);
        if (!IsRectEmptyValue(c))
            f(c);
    }
}
