/*
 * Draws and measures single-byte text with the font of a device context. Each call looks up the
 * context and realises its font at the mapped device height, then sums advances in 1/64 pixel and
 * rounds the sum once; the measuring calls turn the result back into logical units. ExtTextOut
 * does all the painting, in the order opaque rectangle, text background, glyphs, underline and
 * strikeout, so later layers cover earlier ones. TextOut and the tabbed calls are built on it, and
 * the tabbed calls measure each piece with GetTextExtentPoint32 to find where the next one starts.
 */
#include "platform/win32/gdi/Text.h"

#include "platform/win32/gdi/DcPaint.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/DrawTarget.h"
#include "platform/win32/gdi/FontInstance.h"
#include "platform/win32/gdi/RasterOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

// The DC's font realised at its height mapped to device pixels (sign kept).
std::shared_ptr<const FontInstance> DcFont(const DeviceContextObject& dc) {
    const auto& font = dc.attr.fontObject;
    const LOGFONTA& lf = font->LogFont();
    Mapping m(dc.attr);
    int h = lf.lfHeight;
    // The magnitude is mapped and the sign put back, because negative means em height and positive
    // cell height: -12 at a scale of 2 becomes -24. At least 1 is kept, since a small font scaled
    // down to 0 would turn into a request for height 0, which is passed on unmapped.
    if (!m.IsIdentityScale() && h != 0)
        h = (h < 0 ? -1 : 1) * std::max(1, m.HeightToDevice(std::abs(h)));
    return font->Instance(h);
}

// Logical widths back from device pixels (identity in MM_TEXT).
int ToLogicalWidth(const DeviceContextObject& dc, int device) {
    Mapping m(dc.attr);
    if (m.IsIdentityScale())
        return device;
    // The difference of two mapped points cancels the origins, and abs copes with an axis that
    // runs the other way.
    POINT a = m.ToLogical({0, 0}), b = m.ToLogical({device, 0});
    return std::abs(b.x - a.x);
}

int ToLogicalHeight(const DeviceContextObject& dc, int device) {
    Mapping m(dc.attr);
    if (m.IsIdentityScale())
        return device;
    POINT a = m.ToLogical({0, 0}), b = m.ToLogical({0, device});
    return std::abs(b.y - a.y);
}

// The sign is handled apart from the mapping, so a negative character extra still pulls glyphs
// together.
int DeviceWidth(const DeviceContextObject& dc, int logical) {
    Mapping m(dc.attr);
    return m.IsIdentityScale() ? logical : (logical < 0 ? -1 : 1) * m.WidthToDevice(std::abs(logical));
}

// A glyph of a text at its place on the surface (its bitmap's top left pixel).
struct PlacedGlyph {
    // Borrowed from the font instance, which ExtTextOut holds for as long as its list of placed
    // glyphs lives.
    const Glyph* glyph;
    int x, y;
};

// Paints all of a glyph's ink, soft ink included.
void PaintGlyph(const PlacedGlyph& p, SpanPainter& painter) {
    const Glyph& g = *p.glyph;
    for (int row = 0; row < g.height; ++row) {
        // One byte per pixel, rows packed without padding.
        const std::uint8_t* bits = g.bits.data() + static_cast<std::size_t>(row) * g.width;
        int col = 0;
        while (col < g.width) {
            // Finds runs of ink with an exclusive end: a row of none, ink, ink, none, ink gives
            // the spans 1..3 and 4..5.
            while (col < g.width && bits[col] == kNoInk)
                ++col;
            int start = col;
            while (col < g.width && bits[col] != kNoInk)
                ++col;
            if (col > start)
                painter.Span(p.y + row, p.x + start, p.x + col);
        }
    }
}

// Paints the glyphs of a text whose font has soft ink: the half-covered ink of every glyph, then
// each glyph's soft ink, glyph by glyph, where no pixel beside it in the row holds another
// glyph's ink. So soft ink thickens thin strokes inside a glyph but never joins two glyphs: the
// one-pixel gap between two narrow stems stays background. A glyph drawn alone keeps all of it.
void PaintKeepingGlyphsApart(const std::vector<PlacedGlyph>& placed, SpanPainter& painter) {
    // Starts from the first glyph, so the list must not be empty; ExtTextOut comes here only with
    // two or more.
    RECT box{placed.front().x, placed.front().y, placed.front().x, placed.front().y};
    for (const PlacedGlyph& p : placed) {
        box.left = std::min<LONG>(box.left, p.x);
        box.top = std::min<LONG>(box.top, p.y);
        box.right = std::max<LONG>(box.right, p.x + p.glyph->width);
        box.bottom = std::max<LONG>(box.bottom, p.y + p.glyph->height);
    }
    // Which glyph inks each pixel of the box, -1 for none; a column of none on either side.
    const int width = box.right - box.left + 2, height = box.bottom - box.top;
    std::vector<int> owner(static_cast<std::size_t>(width) * height, -1);
    auto at = [&](int x, int y) -> int& {
        // The +1 makes room for the spare left column, so the neighbour tests below need no bounds
        // check. With a box from 10 to 15 the width is 7: x = 9 falls in column 0 and x = 15 in
        // column 6.
        return owner[static_cast<std::size_t>(y - box.top) * width + (x - box.left + 1)];
    };
    // All glyphs place their kInk pixels before the first soft pixel is judged; in a single pass a
    // glyph's soft ink could not see the strokes of the glyphs after it.
    for (const std::uint8_t level : {kInk, kSoftInk}) {
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const PlacedGlyph& p = placed[i];
            const Glyph& g = *p.glyph;
            const int self = static_cast<int>(i);
            for (int row = 0; row < g.height; ++row) {
                const std::uint8_t* bits = g.bits.data() + static_cast<std::size_t>(row) * g.width;
                for (int col = 0; col < g.width; ++col) {
                    if (bits[col] != level)
                        continue;
                    const int x = p.x + col, y = p.y + row;
                    int& here = at(x, y);
                    if (level == kInk) {
                        // Where two glyphs overlap the later one becomes the owner; the pixel is
                        // painted either way.
                        here = self;
                    } else if (here < 0) {
                        // Soft ink accepted earlier counts as a neighbour too. If glyph 0 has
                        // taken x = 5, soft ink of glyph 1 at x = 6 is dropped, so of two soft
                        // edges that would touch, the earlier glyph keeps its own.
                        const int left = at(x - 1, y), right = at(x + 1, y);
                        if ((left < 0 || left == self) && (right < 0 || right == self))
                            here = self;
                    }
                }
            }
        }
    }
    // Only owned or not owned matters now, as the whole text has one colour, so a span may run
    // across several glyphs.
    for (int y = box.top; y < box.bottom; ++y) {
        int x = box.left;
        while (x < box.right) {
            while (x < box.right && at(x, y) < 0)
                ++x;
            const int start = x;
            while (x < box.right && at(x, y) >= 0)
                ++x;
            if (x > start)
                painter.Span(y, start, x);
        }
    }
}

} // namespace

UINT SetTextAlign(HDC hdc, UINT align) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return 0xFFFFFFFF;
    // Returns the previous flags; 0xFFFFFFFF is kept for an invalid DC.
    return std::exchange(dc->attr.textAlign, align);
}

UINT GetTextAlign(HDC hdc) {
    auto dc = LookupDc(hdc);
    return dc ? dc->attr.textAlign : 0xFFFFFFFF;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
    DrawTarget t;
    // A DC can be found and yet have nothing to draw on. The text is then still measured and the
    // current position still moves, and the call succeeds.
    const bool drawable = t.Open(hdc);
    if (!t.dc || (count > 0 && !text))
        return FALSE;
    DeviceContextObject& dc = *t.dc;
    auto font = DcFont(dc);
    const TEXTMETRICA& tm = font->Metrics();
    const UINT align = dc.attr.textAlign;
    const int extra = DeviceWidth(dc, dc.attr.textCharacterExtra);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);

    // Advances along the baseline, 1/64 pixel.
    long long total64 = 0;
    // A caller's dx replaces both the glyph's advance and the character extra. The pen loop
    // further down must add the same amounts, or the background and underline would not fit the
    // glyphs.
    for (UINT i = 0; i < count; ++i)
        total64 += dx ? static_cast<long long>(DeviceWidth(dc, dx[i])) * 64 : font->GlyphOf(bytes[i]).advance64 + extra * 64;
    // Rounded once for the whole text: three advances of 5.5 pixels are 1056/64, which gives 17,
    // where rounding each would give 18.
    const int totalPixels = static_cast<int>((total64 + 32) >> 6);

    // Read before the current position is moved below; with TA_UPDATECP the x and y arguments are
    // ignored.
    POINT reference = (align & TA_UPDATECP) ? dc.attr.currentPos : POINT{x, y};
    if (align & TA_UPDATECP) {
        // The current position moves to the end of the text (left-aligned text), in logical units.
        int logicalWidth = ToLogicalWidth(dc, totalPixels);
        Mapping m = t.Map();
        // ToLogicalWidth returns a magnitude, so the direction has to come from the mapping.
        // Centred text leaves the position where it was.
        int sign = m.XLeft() ? -1 : 1;
        if ((align & TA_CENTER) == TA_LEFT)
            dc.attr.currentPos.x += sign * logicalWidth;
        else if ((align & TA_CENTER) == TA_RIGHT)
            dc.attr.currentPos.x -= sign * logicalWidth;
    }
    if (!drawable)
        return TRUE;

    Mapping m = t.Map();
    POINT origin = t.ToSurface(m.ToDevice(reference));
    // The escapement is in tenths of a degree, anticlockwise. 900 is 90 degrees: the baseline
    // direction (ux, uy) becomes (0, -1), up the surface, and the text's own downward direction
    // (vx, vy) becomes (1, 0), to the right.
    const double angle = font->Escapement() / 10.0 * std::numbers::pi / 180.0;
    const double ux = std::cos(angle), uy = -std::sin(angle); // along the baseline, device y down
    const double vx = std::sin(angle), vy = std::cos(angle);  // downwards across it
    double along = 0, across = 0;
    // TA_CENTER (6) contains the TA_RIGHT bit (2), so it serves as the mask of the horizontal
    // field and the values are compared whole; testing single bits would take centred text for
    // right-aligned.
    switch (align & TA_CENTER) {
    case TA_RIGHT: along = -totalPixels; break;
    case TA_CENTER: along = -totalPixels / 2; break;
    default: break;
    }
    // TA_BASELINE (24) masks the vertical field in the same way. The offset leads from the
    // reference point to the baseline: down by the ascent for TA_TOP, up by the descent for
    // TA_BOTTOM, none for TA_BASELINE.
    switch (align & TA_BASELINE) {
    case TA_TOP: across = tm.tmAscent; break;
    case TA_BOTTOM: across = -tm.tmDescent; break;
    default: break;
    }
    // The pen position on the baseline where the first character starts.
    const double baseX = origin.x + along * ux + across * vx, baseY = origin.y + along * uy + across * vy;

    // The clip: the DC's, and the rectangle for ETO_CLIPPED.
    const Region* clip = t.clip;
    // Declared out here because clip may point to it until the last glyph is painted.
    Region clipped;
    RECT surfaceRect{};
    if (rect)
        surfaceRect = t.ToSurface(m.RectToDevice(*rect));
    if ((options & ETO_CLIPPED) && rect) {
        clipped = t.clip->Combined(Region(surfaceRect), Region::Op::And);
        clip = &clipped;
    }
    // Comes before the return for empty text, so a call with a count of 0 can be used just to fill
    // a rectangle.
    if ((options & ETO_OPAQUE) && rect) {
        Paint bk = ColorPaint(dc, dc.attr.bkColor, 13);
        SpanPainter painter(t.surface, *t.clip, bk);
        painter.Rect(surfaceRect);
    }
    if (clip->IsEmpty() || count == 0)
        return TRUE;
    if (dc.attr.bkMode == OPAQUE) {
        // The cells of the text: a box along the baseline from ascent to descent.
        Paint bk = ColorPaint(dc, dc.attr.bkColor, 13);
        SpanPainter painter(t.surface, *clip, bk);
        if (!font->IsRotated()) {
            int left = static_cast<int>(std::lround(baseX)), top = static_cast<int>(std::lround(baseY)) - tm.tmAscent;
            painter.Rect({left, top, left + totalPixels, top + tm.tmHeight});
        } else {
            POINT box[4];
            // Turns a distance along the baseline and one across it, downwards positive, into a
            // surface point.
            auto at = [&](double a, double c) {
                return POINT{static_cast<LONG>(std::lround(baseX + a * ux + c * vx)), static_cast<LONG>(std::lround(baseY + a * uy + c * vy))};
            };
            box[0] = at(0, -tm.tmAscent);
            box[1] = at(totalPixels, -tm.tmAscent);
            box[2] = at(totalPixels, tm.tmDescent);
            box[3] = at(0, tm.tmDescent);
            std::vector<RowSpan> spans;
            std::vector<PolygonEdge> edges;
            const int counts[1] = {4};
            RECT bounds = clip->Bounds();
            // Limited to the rows of the clip, so a large rotated box costs no work outside it.
            RasterizePolygons(box, counts, 1, bounds.top, bounds.bottom, spans, edges);
            for (const RowSpan& s : spans)
                painter.Span(s.y, s.x0, s.x1);
        }
    }
    Paint ink = ColorPaint(dc, dc.attr.textColor, 13);
    SpanPainter painter(t.surface, *clip, ink);
    const RECT bounds = clip->Bounds();
    std::vector<PlacedGlyph> placed;
    placed.reserve(count);
    // The pen keeps its fraction and only the drawn position is rounded, so errors do not add up:
    // advances of 5.5 from 0 put glyphs at 0, 6 and 11.
    long long pen64 = 0;
    for (UINT i = 0; i < count; ++i) {
        const Glyph& g = font->GlyphOf(bytes[i]);
        const double penX = baseX + (pen64 / 64.0) * ux, penY = baseY + (pen64 / 64.0) * uy;
        const int gx = static_cast<int>(std::lround(penX)) + g.left;
        // top counts rows upwards from the baseline to the bitmap's first row, hence the minus.
        const int gy = static_cast<int>(std::lround(penY)) - g.top;
        // Ink just beside the clip still decides whether soft ink inside it is painted.
        if (g.width > 0 && gy < bounds.bottom && gy + g.height > bounds.top && gx < bounds.right + 2 &&
            gx + g.width > bounds.left - 2)
            placed.push_back({&g, gx, gy});
        // Skipped glyphs advance the pen as well, so those after them keep their places.
        pen64 += dx ? static_cast<long long>(DeviceWidth(dc, dx[i])) * 64 : g.advance64 + extra * 64;
    }
    // With a single glyph there is no neighbour to keep clear of, so the plain painter gives the
    // same result without the owner map.
    if (font->HasSoftInk() && placed.size() > 1)
        PaintKeepingGlyphsApart(placed, painter);
    else
        for (const PlacedGlyph& p : placed)
            PaintGlyph(p, painter);
    const LOGFONTA& lf = dc.attr.fontObject->LogFont();
    if ((lf.lfUnderline || lf.lfStrikeOut) && !font->IsRotated()) {
        int left = static_cast<int>(std::lround(baseX)), base = static_cast<int>(std::lround(baseY));
        if (lf.lfUnderline) {
            // The position is measured downwards from the baseline to the middle of the line: base
            // 100, position 3 and thickness 2 fill rows 102 and 103. The strikeout position below
            // is measured upwards, to the line's top.
            int top = base + font->UnderlinePosition() - font->UnderlineThickness() / 2;
            painter.Rect({left, top, left + totalPixels, top + font->UnderlineThickness()});
        }
        if (lf.lfStrikeOut) {
            int top = base - font->StrikeoutPosition();
            painter.Rect({left, top, left + totalPixels, top + font->UnderlineThickness()});
        }
    }
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    // Must come before the cast, which would turn -1 into 4294967295 characters.
    if (count < 0)
        return FALSE;
    return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

// Adds up advances and character extra as ExtTextOut does without dx, so the measured width is the
// drawn one. The size is taken along the baseline, whatever the escapement, and empty text still
// has the font's height.
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    auto dc = LookupDc(hdc);
    if (!dc || !size || count < 0 || (count > 0 && !text))
        return FALSE;
    auto font = DcFont(*dc);
    const int extra = DeviceWidth(*dc, dc->attr.textCharacterExtra);
    long long total64 = 0;
    for (int i = 0; i < count; ++i)
        total64 += font->GlyphOf(static_cast<unsigned char>(text[i])).advance64 + extra * 64;
    size->cx = ToLogicalWidth(*dc, static_cast<int>((total64 + 32) >> 6));
    size->cy = ToLogicalHeight(*dc, font->Metrics().tmHeight);
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, LPSIZE size) { return GetTextExtentPoint32(hdc, text, count, size); }

BOOL GetTextExtentExPoint(HDC hdc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) {
    auto dc = LookupDc(hdc);
    if (!dc || count < 0 || (count > 0 && !text))
        return FALSE;
    auto font = DcFont(*dc);
    long long total64 = 0;
    int fitted = 0;
    for (int i = 0; i < count; ++i) {
        total64 += font->GlyphOf(static_cast<unsigned char>(text[i])).advance64;
        // dx receives running extents from the start of the text, not single widths, and is filled
        // for all characters, also those beyond maxExtent.
        int logical = ToLogicalWidth(*dc, static_cast<int>((total64 + 32) >> 6));
        if (dx)
            dx[i] = logical;
        // fitted == i lets the count grow only while every earlier character fitted. With advances
        // of 10 and a maxExtent of 25 the extents are 10, 20, 30 and the count stops at 2.
        if (logical <= maxExtent && fitted == i)
            fitted = i + 1;
    }
    if (fit)
        *fit = fitted;
    if (size) {
        size->cx = ToLogicalWidth(*dc, static_cast<int>((total64 + 32) >> 6));
        size->cy = ToLogicalHeight(*dc, font->Metrics().tmHeight);
    }
    return TRUE;
}

BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, LPINT widths) {
    auto dc = LookupDc(hdc);
    // Codes are single bytes, hence the limit of 255. The caller's array needs last - first + 1
    // entries.
    if (!dc || !widths || last < first || last > 255)
        return FALSE;
    auto font = DcFont(*dc);
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = ToLogicalWidth(*dc, font->AdvanceOf(static_cast<unsigned char>(c)));
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics) {
    auto dc = LookupDc(hdc);
    if (!dc || !metrics)
        return FALSE;
    auto font = DcFont(*dc);
    *metrics = font->Metrics();
    Mapping m(dc->attr);
    // The metrics arrive in device pixels. Each field is converted and rounded by itself, so
    // ascent plus descent may differ slightly from the height afterwards.
    if (!m.IsIdentityScale()) {
        metrics->tmHeight = ToLogicalHeight(*dc, metrics->tmHeight);
        metrics->tmAscent = ToLogicalHeight(*dc, metrics->tmAscent);
        metrics->tmDescent = ToLogicalHeight(*dc, metrics->tmDescent);
        metrics->tmInternalLeading = ToLogicalHeight(*dc, metrics->tmInternalLeading);
        metrics->tmExternalLeading = ToLogicalHeight(*dc, metrics->tmExternalLeading);
        metrics->tmAveCharWidth = ToLogicalWidth(*dc, metrics->tmAveCharWidth);
        metrics->tmMaxCharWidth = ToLogicalWidth(*dc, metrics->tmMaxCharWidth);
    }
    return TRUE;
}

int GetTextFace(HDC hdc, int count, LPSTR face) {
    auto dc = LookupDc(hdc);
    if (!dc)
        return 0;
    const std::string& name = DcFont(*dc)->FaceName();
    // Without a buffer the result is the size needed, terminator included; with one it is the
    // number of characters copied, terminator excluded.
    if (!face)
        return static_cast<int>(name.size()) + 1;
    if (count <= 0)
        return 0;
    // One byte is held back for the terminator: "Chart" into 4 bytes gives "Cha" and returns 3.
    int n = std::min<int>(count - 1, static_cast<int>(name.size()));
    std::memcpy(face, name.data(), static_cast<std::size_t>(n));
    face[n] = '\0';
    return n;
}

namespace {

// Draws (or measures, with draw false) text with tab stops; returns the extent.
SIZE Tabbed(HDC hdc, int x, int y, LPCSTR text, int count, int tabCount, const INT* tabs, int tabOrigin, bool draw) {
    SIZE extent{0, 0};
    TEXTMETRICA tm{};
    if (!GetTextMetrics(hdc, &tm))
        return extent;
    // At least 1 for the average width, because nextStop divides by this.
    const int defaultTab = 8 * std::max<LONG>(1, tm.tmAveCharWidth);
    // Gives the first stop strictly beyond the position. With a default step of 56 and origin 0,
    // both 56 and 60 go on to 112.
    auto nextStop = [&](int position) {
        if (tabCount <= 0 || !tabs)
            return ((position - tabOrigin) / defaultTab + 1) * defaultTab + tabOrigin;
        if (tabCount == 1) {
            int step = std::max(1, tabs[0]);
            return ((position - tabOrigin) / step + 1) * step + tabOrigin;
        }
        // Takes the first match, so the stops are expected in ascending order. Past the last one
        // the position is returned unchanged and the tab adds no space.
        for (int i = 0; i < tabCount; ++i)
            if (tabs[i] + tabOrigin > position)
                return tabs[i] + tabOrigin;
        return position;
    };
    int position = x;
    int start = 0;
    // Runs one step past the text so that the end closes the last piece as a tab would; i < count
    // is tested first, so text[count] is not read. With 7-pixel characters, x = 0 and a step of
    // 56, "ab", a tab and "c" go 14, 56, 63.
    for (int i = 0; i <= count; ++i) {
        if (i < count && text[i] != '\t')
            continue;
        SIZE piece{0, 0};
        GetTextExtentPoint32(hdc, text + start, i - start, &piece);
        if (draw)
            TextOut(hdc, position, y, text + start, i - start);
        position += piece.cx;
        if (i < count)
            position = nextStop(position);
        start = i + 1;
    }
    // Includes the space of a trailing tab.
    extent.cx = position - x;
    extent.cy = tm.tmHeight;
    return extent;
}

} // namespace

LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int tabCount, const INT* tabs, int tabOrigin) {
    if (!text || count < 0)
        return 0;
    SIZE s = Tabbed(hdc, x, y, text, count, tabCount, tabs, tabOrigin, true);
    // Width and height share one 32-bit value, so each keeps its low 16 bits only: a width of
    // 70000 comes back as 4464.
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(s.cx), static_cast<WORD>(s.cy)));
}

DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int count, int tabCount, const INT* tabs) {
    if (!text || count < 0)
        return 0;
    // Measures from 0 with tab origin 0, which equals the extent of TabbedTextOut when its
    // tabOrigin is the same as its x.
    SIZE s = Tabbed(hdc, 0, 0, text, count, tabCount, tabs, 0, false);
    return MAKELONG(static_cast<WORD>(s.cx), static_cast<WORD>(s.cy));
}
