/*
 * Paints horizontal spans through a clip region. A SpanPainter works out its ROP masks once for a
 * solid paint; Span then cuts each request against the clip and hands the pieces to Unclipped,
 * which calls the 8-bit or 1-bit row worker or walks the pattern pixel by pixel. When the clip has
 * several rectangles, the band found for one row is kept, so further rows of that band need no
 * search. The painter holds the region by pointer, so the region must outlive it.
 */
#include "platform/win32/gdi/Raster.h"

#include "platform/win32/gdi/Rasterizer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

void FillRow8(std::uint8_t* row, int x0, int x1, Rop2Masks masks) {
    if (x1 <= x0)
        return;
    std::uint8_t* p = row + x0;
    const int n = x1 - x0;
    // The old pixels drop out of the result here: R2_COPYPEN with pen 5 gives andMask 0 and
    // xorMask 5.
    if (masks.andMask == 0) {
        std::memset(p, masks.xorMask, static_cast<std::size_t>(n));
        return;
    }
    // These masks leave every pixel as it is, as with R2_NOP, or R2_XORPEN with pen 0.
    if (masks.andMask == 0xFF && masks.xorMask == 0)
        return;
    const std::uint8_t a = masks.andMask, x = masks.xorMask;
    for (int i = 0; i < n; ++i)
        p[i] = static_cast<std::uint8_t>((p[i] & a) ^ x);
}

void FillRow1(std::uint8_t* row, int x0, int x1, Rop2Masks masks) {
    if (x1 <= x0)
        return;
    auto apply = [&](std::uint8_t& byte, std::uint8_t bits) {
        std::uint8_t v = static_cast<std::uint8_t>((byte & masks.andMask) ^ masks.xorMask);
        byte = static_cast<std::uint8_t>((byte & ~bits) | (v & bits));
    };
    // Bit 7 is the leftmost pixel of a byte. For [3, 13) the bytes are 0 and 1, with masks 0x1F
    // (pixels 3 to 7) and 0xF8 (pixels 8 to 12); x1 - 1 is used because x1 itself is not painted.
    int firstByte = x0 >> 3, lastByte = (x1 - 1) >> 3;
    std::uint8_t firstMask = static_cast<std::uint8_t>(0xFF >> (x0 & 7));
    std::uint8_t lastMask = static_cast<std::uint8_t>(0xFF << (7 - ((x1 - 1) & 7)));
    if (firstByte == lastByte) {
        // Both ends fall in one byte, so only the bits in both masks may change.
        apply(row[firstByte], static_cast<std::uint8_t>(firstMask & lastMask));
        return;
    }
    apply(row[firstByte], firstMask);
    for (int b = firstByte + 1; b < lastByte; ++b)
        row[b] = static_cast<std::uint8_t>((row[b] & masks.andMask) ^ masks.xorMask);
    apply(row[lastByte], lastMask);
}

SpanPainter::SpanPainter(const Surface& surface, const Region& clip, const Paint& paint)
    : m_surface(surface), m_clip(&clip), m_paint(paint) {
    std::uint8_t pen = paint.value;
    // FillRow1 applies the masks to eight pixels at once, so a set pixel must be all ones.
    if (surface.bitsPerPixel == 1)
        pen = pen ? 0xFF : 0x00;
    m_masks = Rop2For(paint.rop2, pen);
    if (clip.IsRectangle()) {
        m_isSingle = true;
        m_single = clip.Rects()[0];
    }
}

void SpanPainter::FindBand(int y) {
    const auto& rects = m_clip->Rects();
    // Bands are sorted and disjoint, so bottoms do not decrease.
    auto it = std::upper_bound(rects.begin(), rects.end(), y, [](int v, const RECT& r) { return v < r.bottom; });
    // The search gives the first rectangle ending below row y; if it starts after y, the row is in
    // a gap. The gap is kept as an empty band one row high, so Span paints nothing there.
    if (it == rects.end() || it->top > y) {
        m_bandBegin = m_bandEnd = 0; // row y lies in no band
        m_bandTop = y;
        m_bandBottom = y + 1;
        return;
    }
    m_bandBegin = static_cast<std::size_t>(it - rects.begin());
    m_bandTop = it->top;
    m_bandBottom = it->bottom;
    auto end = it;
    while (end != rects.end() && end->top == m_bandTop)
        ++end;
    m_bandEnd = static_cast<std::size_t>(end - rects.begin());
}

void SpanPainter::Span(int y, int x0, int x1) {
    if (x1 <= x0)
        return;
    if (m_isSingle) {
        if (y < m_single.top || y >= m_single.bottom)
            return;
        x0 = std::max(x0, static_cast<int>(m_single.left));
        x1 = std::min(x1, static_cast<int>(m_single.right));
        if (x0 < x1)
            Unclipped(y, x0, x1);
        return;
    }
    // The initial band, top 1 and bottom 0, contains no row, so the first call searches whatever y
    // is.
    if (y < m_bandTop || y >= m_bandBottom)
        FindBand(y);
    const auto& rects = m_clip->Rects();
    for (std::size_t i = m_bandBegin; i < m_bandEnd; ++i) {
        const RECT& r = rects[i];
        // Rectangles of a band run from left to right, so none after this one can meet the span.
        if (r.left >= x1)
            break;
        int a = std::max(x0, static_cast<int>(r.left)), b = std::min(x1, static_cast<int>(r.right));
        if (a < b)
            Unclipped(y, a, b);
    }
}

void SpanPainter::Spans(const RowSpan* spans, std::size_t n) {
    if (!m_isSingle || !m_paint.solid || m_surface.bitsPerPixel != 8) {
        for (std::size_t i = 0; i < n; ++i)
            Span(spans[i].y, spans[i].x0, spans[i].x1);
        return;
    }
    // A solid fill of an 8-bit surface in one clip rectangle (a chart's areas): the clip and
    // the paint are the same for every span.
    const int top = m_single.top, bottom = m_single.bottom, left = m_single.left, right = m_single.right;
    for (std::size_t i = 0; i < n; ++i) {
        const RowSpan& s = spans[i];
        if (s.y < top || s.y >= bottom)
            continue;
        // Clipping can leave x1 at or below x0; FillRow8 skips such a span.
        const int x0 = std::max(s.x0, left), x1 = std::min(s.x1, right);
        assert(s.y >= 0 && s.y < m_surface.height && (x1 <= x0 || (x0 >= 0 && x1 <= m_surface.width)));
        FillRow8(m_surface.Row(s.y), x0, x1, m_masks);
    }
}

void SpanPainter::Rect(const RECT& rect) {
    ForEachClipRect(*m_clip, rect, [&](const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y)
            Unclipped(y, r.left, r.right);
    });
}

void SpanPainter::Unclipped(int y, int x0, int x1) {
    assert(y >= 0 && y < m_surface.height && x0 >= 0 && x1 <= m_surface.width);
    std::uint8_t* row = m_surface.Row(y);
    if (m_paint.solid) {
        if (m_surface.bitsPerPixel == 8)
            FillRow8(row, x0, x1, m_masks);
        else
            FillRow1(row, x0, x1, m_masks);
        return;
    }
    const int pw = m_paint.patternWidth, ph = m_paint.patternHeight;
    // The remainder takes the sign of the dividend: one row above the origin with a height of 8
    // gives -1, which must become row 7.
    int py = (y - m_paint.originY) % ph;
    if (py < 0)
        py += ph;
    const std::uint8_t* prow = m_paint.pattern + static_cast<std::ptrdiff_t>(py) * pw;
    const std::uint8_t* mrow = m_paint.patternMask ? m_paint.patternMask + static_cast<std::ptrdiff_t>(py) * pw : nullptr;
    int px = (x0 - m_paint.originX) % pw;
    if (px < 0)
        px += pw;
    for (int x = x0; x < x1; ++x) {
        if (!mrow || mrow[px]) {
            std::uint8_t p = prow[px];
            if (m_surface.bitsPerPixel == 1)
                p = p ? 0xFF : 0;
            // The masks depend on the pen value, which can change at each pattern pixel, so
            // m_masks cannot serve here.
            Rop2Masks m = Rop2For(m_paint.rop2, p);
            if (m_surface.bitsPerPixel == 8) {
                row[x] = static_cast<std::uint8_t>((row[x] & m.andMask) ^ m.xorMask);
            } else {
                std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
                std::uint8_t v = static_cast<std::uint8_t>((row[x >> 3] & m.andMask) ^ m.xorMask);
                row[x >> 3] = static_cast<std::uint8_t>((row[x >> 3] & ~bit) | (v & bit));
            }
        }
        // The column steps on for masked-out pixels too, which keeps the pattern aligned with x.
        if (++px == pw)
            px = 0;
    }
}
