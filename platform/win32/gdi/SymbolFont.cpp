/*
 * Reads a line-based text format of vector symbols and turns it into glyph bitmaps for a given
 * height and angle. Load reads the file and passes its text to Parse, which fills the family, the
 * metrics and up to 256 glyph slots, or stops at the first error. Realize leaves the parsed font
 * unchanged, so one font can serve many sizes. For each glyph it measures the device bounds, draws
 * the elements into a monochrome memory DC and copies the pixels out.
 */
#include "platform/win32/gdi/SymbolFont.h"

#include "platform/win32/gdi/Bitmaps.h"
#include "platform/win32/gdi/Colors.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/DeviceContextObject.h"
#include "platform/win32/gdi/Figures.h"
#include "platform/win32/gdi/FontInstance.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Lines.h"
#include "platform/win32/gdi/Pens.h"
#include "platform/win32/gdi/StockObjects.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {

constexpr std::string_view kSignature = "ZEVSYMBOLFONT";
constexpr std::size_t kMaxFileBytes = 4u << 20;
// Limits coordinates, radii, widths and metrics alike, so that sums such as centre plus radius, at
// most 200000, stay far inside an int.
constexpr int kMaxCoordinate = 100000;
constexpr std::size_t kMaxPointsPerGlyph = 10000;

// Removing '\r' as well lets files with CRLF line ends parse, since lines are split at '\n' alone.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Runs of blanks and tabs count as one separator, so no word is empty. The words are views into
// the caller's text and must not outlive it.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t')
            ++j;
        if (j > i)
            out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word has to be a number: "-12" passes, while "12x" and "+5" do not.
bool Number(std::string_view s, int& value) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && p == s.data() + s.size();
}

// A point is a single word such as "3,-4". With a blank after the comma it would arrive as two
// words and be refused.
bool Point(std::string_view s, POINT& p) {
    auto comma = s.find(',');
    int x, y;
    if (comma == std::string_view::npos || !Number(s.substr(0, comma), x) || !Number(s.substr(comma + 1), y))
        return false;
    if (std::abs(x) > kMaxCoordinate || std::abs(y) > kMaxCoordinate)
        return false;
    p = {x, y};
    return true;
}

} // namespace

// A file that cannot be opened or is shorter than the signature yields too few bytes and so gives
// false. The version is left for Parse to check.
bool SymbolFont::LooksLikeSymbolFont(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[13] = {};
    in.read(head, sizeof head);
    return in.gcount() == static_cast<std::streamsize>(sizeof head) && std::string_view(head, sizeof head) == kSignature;
}

ErrorOr<std::shared_ptr<SymbolFont>> SymbolFont::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Error("symbol font " + path + " cannot be opened");
    std::string text;
    // Asks for one byte more than allowed, so an oversized file shows up in the byte count without
    // a separate size query.
    text.resize(kMaxFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.gcount() > static_cast<std::streamsize>(kMaxFileBytes))
        return Error("symbol font " + path + " is larger than 4 MiB");
    text.resize(static_cast<std::size_t>(in.gcount()));
    return Parse(text, path);
}

ErrorOr<std::shared_ptr<SymbolFont>> SymbolFont::Parse(std::string_view text, const std::string& name) {
    auto font = std::make_shared<SymbolFont>();
    int lineNumber = 0;
    // Null between glyphs; otherwise the slot that stroke and shape statements add to.
    SymbolGlyph* glyph = nullptr;
    std::size_t glyphPoints = 0;
    int stroke = 0;
    bool signed_ = false;
    auto fail = [&](const std::string& why) {
        return Error("symbol font " + name + ", line " + std::to_string(lineNumber) + ": " + why);
    };
    std::size_t pos = 0;
    // The test includes pos == text.size(), so empty text and the empty rest after a final newline
    // still get a pass, which ends at the break for blank lines.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // Comments are cut before words are split, so the character '#' cannot be quoted in a
        // glyph statement and is written as 35.
        if (auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) {
            if (end == text.size())
                break;
            continue;
        }
        auto words = Words(line);
        std::string_view keyword = words[0];
        // Until the signature has been seen, no other statement is accepted; blank and comment
        // lines may come before it.
        if (!signed_) {
            int version = 0;
            if (keyword != kSignature || words.size() != 2 || !Number(words[1], version))
                return fail("the first statement must be \"ZEVSYMBOLFONT 1\"");
            if (version != 1)
                return fail("version " + std::to_string(version) + " is not supported");
            signed_ = true;
            continue;
        }
        if (keyword == "family") {
            // Takes the rest of the line after the six letters of the keyword, not just one word,
            // so a family name may contain blanks. The length limit leaves room for the terminator
            // in a LOGFONTA.
            std::string_view family = Trim(line.substr(6));
            if (family.empty() || family.size() >= LF_FACESIZE)
                return fail("the family name must have 1 to 31 characters");
            font->m_family = std::string(family);
        } else if (keyword == "units" || keyword == "ascent" || keyword == "descent") {
            int v = 0;
            // Units start at 1 because Realize divides by them; ascent and descent may be 0.
            if (words.size() != 2 || !Number(words[1], v) || v < (keyword == "units" ? 1 : 0) || v > kMaxCoordinate)
                return fail(std::string(keyword) + " needs one number from " + (keyword == "units" ? "1" : "0") + " to 100000");
            (keyword == "units" ? font->m_units : keyword == "ascent" ? font->m_ascent : font->m_descent) = v;
        } else if (keyword == "glyph") {
            if (glyph)
                return fail("glyph inside a glyph (missing \"end\")");
            int code = -1, advance = 0;
            // 'A' gives 65. The cast keeps bytes above 127 in 128..255 rather than negative. A
            // quoted blank would be split into two words, so a space is written as 32.
            if (words.size() == 3 && words[1].size() == 3 && words[1].front() == '\'' && words[1].back() == '\'')
                code = static_cast<unsigned char>(words[1][1]);
            else if (words.size() == 3)
                Number(words[1], code);
            // With a wrong word count the code is still -1, so the test stops there and never
            // reads a missing words[2].
            if (code < 0 || code > 255 || !Number(words[2], advance) || advance < 0 || advance > kMaxCoordinate)
                return fail("glyph needs a character code 0..255 and an advance 0..100000");
            glyph = &font->m_glyphs[code];
            *glyph = SymbolGlyph{};
            glyph->defined = true;
            glyph->advance = advance;
            glyphPoints = 0;
            stroke = 0;
        } else if (keyword == "end") {
            if (!glyph)
                return fail("\"end\" without a glyph");
            glyph = nullptr;
        } else if (keyword == "stroke") {
            // The width holds for the elements that follow, until the next stroke statement or the
            // next glyph, which starts again at 0.
            if (!glyph || words.size() != 2 || !Number(words[1], stroke) || stroke < 0 || stroke > kMaxCoordinate)
                return fail("stroke needs a width 0..100000 inside a glyph");
        } else if (keyword == "polygon" || keyword == "polyline" || keyword == "circle" || keyword == "disc") {
            if (!glyph)
                return fail(std::string(keyword) + " outside a glyph");
            Element e;
            e.kind = keyword == "polygon" ? Kind::Polygon : keyword == "polyline" ? Kind::Polyline
                   : keyword == "circle" ? Kind::Circle : Kind::Disc;
            e.stroke = stroke;
            if (e.kind == Kind::Circle || e.kind == Kind::Disc) {
                POINT centre;
                int radius = 0;
                if (words.size() != 3 || !Point(words[1], centre) || !Number(words[2], radius) || radius < 0 ||
                    radius > kMaxCoordinate)
                    return fail(std::string(keyword) + " needs a centre x,y and a radius");
                // A circle or disc is stored as two points: the centre, and the radius in the x of
                // the second. Realize depends on this layout.
                e.points = {centre, {radius, 0}};
            } else {
                std::size_t need = e.kind == Kind::Polygon ? 3 : 2;
                if (words.size() < need + 1)
                    return fail(std::string(keyword) + " needs at least " + std::to_string(need) + " points");
                for (std::size_t i = 1; i < words.size(); ++i) {
                    POINT p;
                    if (!Point(words[i], p))
                        return fail("\"" + std::string(words[i]) + "\" is no point x,y within +-100000");
                    e.points.push_back(p);
                }
            }
            // The budget covers all elements of a glyph together; a circle or disc counts as 2
            // points.
            glyphPoints += e.points.size();
            if (glyphPoints > kMaxPointsPerGlyph)
                return fail("a glyph may have at most 10000 points");
            glyph->elements.push_back(std::move(e));
        } else {
            return fail("unknown statement \"" + std::string(keyword) + "\"");
        }
        if (end == text.size())
            break;
    }
    if (!signed_)
        return Error("symbol font " + name + " is empty");
    if (glyph)
        return fail("the last glyph has no \"end\"");
    if (font->m_family.empty())
        return Error("symbol font " + name + " names no family");
    return font;
}

std::shared_ptr<FontInstance> SymbolFont::Realize(const LOGFONTA& lf, int deviceHeight) const {
    auto out = std::make_shared<FontInstance>();
    out->m_faceName = m_family;
    // A font without ascent and descent uses its units as the cell height, which also avoids a
    // division by zero below.
    const double cell = m_ascent + m_descent > 0 ? m_ascent + m_descent : m_units;
    // A negative height is the em size itself, a positive one the cell height, and 0 means a
    // 16-pixel cell. With 1000 units, ascent 900 and descent 300, the cell is 1200, so height 24
    // gives an em of 20 and height -24 an em of 24.
    double em = deviceHeight < 0 ? -static_cast<double>(deviceHeight) : deviceHeight > 0 ? deviceHeight * m_units / cell : 16.0 * m_units / cell;
    em = std::clamp(em, 1.0, 2000.0);
    const double scale = em / m_units;
    // The escapement is in tenths of a degree, counterclockwise: at 900 a point 10 pixels to the
    // right of the pen maps to (0, -10), straight up in device space.
    const double angle = (lf.lfEscapement % 3600) / 10.0 * std::numbers::pi / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    // Design units to device pixels relative to the pen position (y down).
    auto toDevice = [&](POINT p) {
        double x = p.x * scale, y = p.y * scale;
        return POINT{static_cast<LONG>(std::lround(x * c - y * s)), static_cast<LONG>(std::lround(-(x * s + y * c)))};
    };
    TEXTMETRICA& tm = out->m_metrics;
    tm.tmAscent = static_cast<LONG>(std::lround(m_ascent * scale));
    tm.tmDescent = static_cast<LONG>(std::lround(m_descent * scale));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    // The part of the cell beyond the em: in the example above, 24 - 20 = 4.
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - static_cast<LONG>(std::lround(em)));
    // Despite its name, a set TMPF_FIXED_PITCH bit marks a variable-pitch font.
    tm.tmPitchAndFamily = TMPF_FIXED_PITCH | TMPF_VECTOR | FF_DECORATIVE;
    long long advanceSum = 0;
    int advanceCount = 0;
    for (int code = 0; code < 256; ++code) {
        const SymbolGlyph& sg = m_glyphs[code];
        if (!sg.defined)
            continue;
        Glyph& g = out->m_glyphs[code];
        g.advance64 = static_cast<int>(std::lround(sg.advance * scale * 64));
        g.advanceY64 = static_cast<int>(std::lround(sg.advance * scale * s * 64));
        advanceSum += std::lround(sg.advance * scale);
        ++advanceCount;
        // A glyph without elements, such as a blank, keeps its advance but gets no bitmap.
        if (sg.elements.empty())
            continue;
        // Device bounds of the glyph, with room for strokes.
        long minX = LONG_MAX, minY = LONG_MAX, maxX = LONG_MIN, maxY = LONG_MIN;
        for (const Element& e : sg.elements) {
            // Half the pen width sticks out on either side of a line, and one more pixel covers
            // rounding. A stroke of 100 at scale 0.02 is 2 pixels wide and gets a margin of 2.
            long margin = static_cast<long>(std::ceil(e.stroke * scale / 2)) + 1;
            std::vector<POINT> corners;
            if (e.kind == Kind::Circle || e.kind == Kind::Disc) {
                int r = e.points[1].x;
                // All four corners of the box are needed: once rotated, any of them can be the
                // outermost.
                corners = {{e.points[0].x - r, e.points[0].y - r}, {e.points[0].x + r, e.points[0].y + r},
                           {e.points[0].x - r, e.points[0].y + r}, {e.points[0].x + r, e.points[0].y - r}};
            } else {
                corners = e.points;
            }
            for (POINT p : corners) {
                POINT d = toDevice(p);
                minX = std::min<long>(minX, d.x - margin);
                maxX = std::max<long>(maxX, d.x + margin);
                minY = std::min<long>(minY, d.y - margin);
                maxY = std::max<long>(maxY, d.y + margin);
            }
        }
        // Both bounds are inclusive, hence the + 1: from -2 to 7 is 10 pixels.
        const int w = static_cast<int>(maxX - minX + 1), h = static_cast<int>(maxY - minY + 1);
        // A glyph too large for a bitmap is left without pixels, but its advance is already set,
        // so text after it keeps its place.
        if (w <= 0 || h <= 0 || w > 4096 || h > 4096)
            continue;
        HBITMAP bitmap = CreateBitmap(w, h, 1, 1, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
        SetPolyFillMode(dc, 1);
        for (const Element& e : sg.elements) {
            int width = static_cast<int>(std::lround(e.stroke * scale));
            HPEN pen = CreatePen(PS_SOLID, std::max(1, width), RGB(255, 255, 255));
            // Filled shapes are drawn without an outline, so the pen does not thicken them;
            // outlined ones use a pen of at least one pixel.
            HGDIOBJ oldPen = SelectObject(dc, e.kind == Kind::Polygon || e.kind == Kind::Disc ? GetStockObject(NULL_PEN) : pen);
            std::vector<POINT> pts;
            for (POINT p : e.points)
                pts.push_back(toDevice(p));
            // Moves the top left of the bounds to pixel (0, 0) of the bitmap; g.left and g.top
            // keep the offset for placing the glyph later.
            for (POINT& p : pts)
                p = {p.x - static_cast<LONG>(minX), p.y - static_cast<LONG>(minY)};
            switch (e.kind) {
            case Kind::Polygon: Polygon(dc, pts.data(), static_cast<int>(pts.size())); break;
            case Kind::Polyline: {
                Polyline(dc, pts.data(), static_cast<int>(pts.size()));
                // The last point too: a symbol's line ends where it says.
                MoveToEx(dc, pts.back().x, pts.back().y, nullptr);
                // LineTo leaves out its end point, so the line runs to x + 1 to include the last
                // point.
                LineTo(dc, pts.back().x + 1, pts.back().y);
                break;
            }
            case Kind::Circle:
            case Kind::Disc: {
                POINT centre = pts[0];
                // The radius comes from the element, not from pts, where it was rotated and
                // shifted as if it were a position.
                int r = static_cast<int>(std::lround(e.points[1].x * scale));
                HGDIOBJ brush = SelectObject(dc, GetStockObject(e.kind == Kind::Disc ? WHITE_BRUSH : NULL_BRUSH));
                // Right and bottom are exclusive, so + 1 keeps the box centred: centre 10 and
                // radius 5 give 5 to 16, 11 pixels across.
                Ellipse(dc, centre.x - r, centre.y - r, centre.x + r + 1, centre.y + r + 1);
                SelectObject(dc, brush);
                break;
            }
            }
            // The old pen goes back first, because a pen still selected into a DC must not be
            // deleted.
            SelectObject(dc, oldPen);
            DeleteObject(pen);
        }
        auto object = HandleTable::LookupAs<BitmapObject>(bitmap, HandleKind::Bitmap);
        Surface surface = object->GetSurface();
        g.width = w;
        g.height = h;
        g.left = static_cast<int>(minX);
        // Counted upwards from the baseline: bounds that start at y = -18 give a top of 18.
        g.top = static_cast<int>(-minY);
        // Unpacks the bitmap to one byte per pixel, row by row without padding, so pixel (x, y) is
        // at y * w + x.
        g.bits.resize(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                g.bits[static_cast<std::size_t>(y) * w + x] = ReadPixel(surface, x, y);
        SelectObject(dc, oldBrush);
        // Deselecting the bitmap before the DC and then the bitmap are deleted keeps GDI objects
        // from piling up over 256 glyphs.
        SelectObject(dc, oldBitmap);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // The mean of the rounded advances of the defined glyphs, including blank and oversized ones;
    // a font without glyphs gets 0.
    tm.tmAveCharWidth = advanceCount ? static_cast<LONG>(advanceSum / advanceCount) : 0;
    out->FinishMetrics(lf);
    return out;
}
