// Stroking paths with the DC's pen, in surface pixels.
//
// A one-pixel pen draws each segment from its first point up to, not including, its last
// point, so the segments of a polyline meet without overlap and an XOR figure drawn twice
// disappears. The pixel of a segment at each step of its major axis is the one nearest to the
// ideal line, ties going to the smaller coordinate; this does not depend on the direction the
// segment is drawn in. Styled pens (dash, dot...) repeat their pattern along the major axis,
// continuing from segment to segment; gaps take the background colour in OPAQUE mode.
//
// A wider pen covers every pixel within half its width of the path (round ends and joins);
// the whole path is gathered first, so each pixel is painted once.
#pragma once

#include "platform/win32/gdi/DcPaint.h"
#include "platform/win32/gdi/DrawTarget.h"
#include "platform/win32/gdi/Rasterizer.h"

#include <vector>

class PenStroke {
public:
    explicit PenStroke(DrawTarget& target);
    ~PenStroke() { Finish(); }
    bool Visible() const { return m_visible; }
    int Width() const { return m_width; }
    // A segment in surface pixels.
    void Segment(POINT a, POINT b);
    // The segments between consecutive surface points, in one pass: a chart's outlines are
    // thousands of segments of one to three pixels.
    void Path(const POINT* points, std::size_t count);
    // Gathers the pixels of a solid pen (segments and AddSpan) and paints them once at Finish,
    // for outlines made of several parts that meet (arcs with their radials).
    void GatherAll() { m_gather = m_style == 0; }
    void AddSpan(int y, int x0, int x1);
    // Paints what wide pens gathered (called by the destructor too).
    void Finish();

private:
    void ThinSegment(POINT a, POINT b);
    template <bool WriteOnly> void DirectSolidPath(const POINT* points, std::size_t count);
    void DirectStyledPath(const POINT* points, std::size_t count);
    void DirectThinPixels(bool xMajor, long long first, long long last, long long v, long long r, long long step,
                          long long d, long long lowV, long long highV, int patternAt, int styleStep);
    int PatternAt(long long styleIndex) const; // the position in the style's period
    void WideSegment(POINT a, POINT b);
    void Plot(int x, int y, long long styleIndex);
    void Run(int y, int x0, int x1, long long styleIndex);

    DrawTarget& m_target;
    bool m_visible = false;
    int m_width = 1;
    int m_style = 0;
    Paint m_pen;
    Paint m_gap;
    bool m_gapVisible = false;
    SpanPainter m_penPainter;
    SpanPainter m_gapPainter;
    long long m_styleOffset = 0;
    RECT m_bounds{}; // the clip's bounding box
    std::vector<RowSpan> m_spans;
    bool m_gather = false;
    bool m_paintWide = false; // wide spans painted at once: the pen's ROP gives the same when repeated
    bool m_direct = false; // thin strokes written straight into the surface
    Rop2Masks m_directMasks{};
    Rop2Masks m_gapMasks{};
    int m_stylePeriod = 1;
    std::uint32_t m_styleOn = 0; // the style pattern: bit i is on at pixel i of its period
};
