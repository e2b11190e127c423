/*
 * Turns attributes into values the chart rules can test, and draws their symbols, lines and
 * labels. The attribute readers report a missing object or attribute as an empty result, so
 * callers need no null checks of their own. Drawing borrows pens and brushes from the context and
 * puts back whatever was selected in its device context. Symbols are drawn in the context's plane,
 * whose y direction upSign gives, while label boxes are in frame pixels; FramePixel converts
 * between the two.
 */
#include "engine/pres/RuleSupport.h"

#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"
#include "engine/pres/GdText.h"
#include "engine/map/Map.h"
#include "engine/pres/Outline.h"
#include "platform/win32/gdi/Text.h"
#include "platform/win32/windows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace Rules {

// Reads the value as a float and widens it, so decimals such as 0.1 are not exact in the result;
// compare with a tolerance.
std::optional<double> Number(const TGdbObject* object, std::uint32_t code) {
    const TGdbAttribute* attr = object ? object->GetAttr(code) : nullptr;
    float value = 0;
    if (!attr || !attr->GetValue(&value, sizeof value, kGdbValueCopy))
        return std::nullopt;
    return value;
}

std::optional<int> Code(const TGdbObject* object, std::uint32_t code) {
    const TGdbAttribute* attr = object ? object->GetAttr(code) : nullptr;
    unsigned char value = 0;
    if (!attr || !attr->GetValue(&value, 1, kGdbValueCopy))
        return std::nullopt;
    return value;
}

// Returns how many elements were written to out. An attribute that is not of list type is read as
// a single code and gives one element or none.
int List(const TGdbObject* object, std::uint32_t code, int* out, int capacity) {
    const TGdbAttribute* attr = object ? object->GetAttr(code) : nullptr;
    const unsigned char* raw = nullptr;
    if (!attr || attr->GetValue(&raw, sizeof raw, kGdbValueRaw) != static_cast<int>(EGdbValueType::List) || !raw) {
        const auto one = Code(object, code);
        if (!one || capacity < 1)
            return 0;
        out[0] = *one;
        return 1;
    }
    // The first raw byte is the count and the elements follow, one byte each. Raw bytes 3, 1, 3, 4
    // with a capacity of 2 give 1 and 3, and the result is 2.
    const int n = std::min<int>(raw[0], capacity);
    for (int i = 0; i < n; ++i)
        out[i] = raw[1 + i];
    return n;
}

// The result ends at the first zero byte; an absent attribute and an empty text look the same to
// the caller.
std::string Text(const TGdbObject* object, std::uint32_t code) {
    const TGdbAttribute* attr = object ? object->GetAttr(code) : nullptr;
    char buffer[256] = {};
    if (!attr || !attr->GetValue(buffer, sizeof buffer, kGdbValueCopy))
        return {};
    return buffer;
}

// Both numbers are scale denominators: an object with a limit of 45000 shows at 1:40000 but not at
// 1:50000. A missing, zero or negative limit means it shows at every scale.
bool Visible(const TMapContext* context, const TGdbObject* object) {
    const auto scamin = Number(object, kScamin);
    return !scamin || *scamin <= 0 || context->scale() <= *scamin;
}

int ChartColourOfS57(int colourCode) {
    switch (colourCode) {
    case 1: return Colour::kWhite;
    case 2: return Colour::kBlack;
    case 3: return Colour::kRed;
    case 4: return Colour::kGreen;
    case 6:
    case 9:
    case 11: return Colour::kYellow;
    case 12:
    case 13:
    case 10: return Colour::kMagenta;
    default: return Colour::kGrey;
    }
}

// The tests run from shallow to deep, so the limits must ascend. A depth equal to a limit takes
// the deeper shade: with a safety contour of 10 m, 9.9 m is still kShallow and 10 m is not.
int DepthShade(const TMapContext* context, double depthM) {
    if (depthM < 0)
        return Colour::kDrying;
    if (depthM < context->shallowContourM())
        return Colour::kVeryShallow;
    if (depthM < context->safetyContourM())
        return Colour::kShallow;
    if (depthM < context->deepContourM())
        return Colour::kMediumDeep;
    return Colour::kDeep;
}

namespace {
constexpr int kMaxShape = 32;

// Moves a shape to its point, flipping y where the plane's y runs down, and returns the number of
// points written. Points beyond kMaxShape are dropped, so a longer outline would lose its end.
int Place(std::span<const POINT> shape, POINT at, int up, std::array<POINT, kMaxShape>& out) {
    const int n = std::min<int>(static_cast<int>(shape.size()), kMaxShape);
    for (int i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)] = {at.x + shape[static_cast<std::size_t>(i)].x,
                                            at.y + up * shape[static_cast<std::size_t>(i)].y};
    return n;
}
} // namespace

void DrawCircle(TMapContext* context, POINT at, int radius, int colour, int width) {
    HDC dc = context->getDC();
    HGDIOBJ oldPen = SelectObject(dc, context->pen(colour, width));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Ellipse leaves out the right and bottom edges of its rectangle, hence the + 1: radius 3
    // around x = 10 passes 7 and 14 and covers 7 to 13, centred on the point.
    Ellipse(dc, at.x - radius, at.y - radius, at.x + radius + 1, at.y + radius + 1);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void DrawDisc(TMapContext* context, POINT at, int radius, int fill, int outline) {
    HDC dc = context->getDC();
    HGDIOBJ oldPen = SelectObject(dc, context->pen(outline, 1));
    // In XOR mode the disc stays hollow and only its outline is drawn.
    HGDIOBJ oldBrush = SelectObject(dc, context->isXor() ? GetStockObject(NULL_BRUSH) : context->brush(fill));
    Ellipse(dc, at.x - radius, at.y - radius, at.x + radius + 1, at.y + radius + 1);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void DrawShape(TMapContext* context, POINT at, std::span<const POINT> shape, int fill, int outline) {
    std::array<POINT, kMaxShape> points;
    const int n = Place(shape, at, context->upSign(), points);
    HDC dc = context->getDC();
    HGDIOBJ oldPen = SelectObject(dc, context->pen(outline, 1));
    HGDIOBJ oldBrush = SelectObject(dc, context->isXor() ? GetStockObject(NULL_BRUSH) : context->brush(fill));
    Polygon(dc, points.data(), n);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void DrawStroke(TMapContext* context, POINT at, std::span<const POINT> line, int colour, int width) {
    std::array<POINT, kMaxShape> points;
    const int n = Place(line, at, context->upSign(), points);
    HDC dc = context->getDC();
    HGDIOBJ oldPen = SelectObject(dc, context->pen(colour, width));
    Polyline(dc, points.data(), n);
    SelectObject(dc, oldPen);
}

// With upSign 1, the plane point (100, -40) is frame pixel (100, 40); with -1, y is unchanged.
POINT FramePixel(TMapContext* context, POINT at) { return {at.x, -context->upSign() * at.y}; }

TLabelBox TakeSymbol(TMapContext* context, POINT at, int left, int bottom, int right, int top) {
    const POINT p = FramePixel(context, at);
    // Frame y runs down, so top gives the smaller y. The right and bottom edges are exclusive:
    // left -3, bottom 0, right 3, top 8 around (50, 60) give 47, 52, 54, 61, a box 7 wide and 9
    // high.
    const TLabelBox box{static_cast<int>(p.x) + left, static_cast<int>(p.y) - top, static_cast<int>(p.x) + right + 1,
                        static_cast<int>(p.y) - bottom + 1};
    if (!context->isXor())
        context->labels().takeSymbol(box);
    return box;
}

namespace {
// The measuring call wants a terminated string, which a string_view need not be, hence the copy in
// scratch.
SIZE TextSize(int font, std::string_view text, std::string& scratch) {
    scratch.assign(text);
    return GD_TextExtent(font, scratch.c_str());
}
} // namespace

void LabelBeside(TMapContext* context, const TLabelBox& symbol, ELabelPriority priority, std::string_view text,
                 int colour, int font) {
    // Leaving before addText matters: pieces gather in the label being built until endLabel closes
    // it, so each addText needs its endLabel.
    if (text.empty() || context->isXor())
        return;
    std::string scratch;
    const SIZE size = TextSize(font, text, scratch);
    TLabelPlacement& labels = context->labels();
    labels.addText(0, 0, font, colour, text);
    const auto places = TLabelPlacement::PlacesAround(symbol, size.cx, size.cy);
    labels.endLabel(priority, size.cx, size.cy, places);
}

void LabelCentred(TMapContext* context, POINT at, ELabelPriority priority, std::string_view text, int colour, int font) {
    if (text.empty() || context->isXor())
        return;
    std::string scratch;
    const SIZE size = TextSize(font, text, scratch);
    const POINT p = FramePixel(context, at);
    TLabelPlacement& labels = context->labels();
    labels.addText(0, 0, font, colour, text);
    // The label's top left corner: a text of 40 by 12 pixels centred on (100, 50) starts at (80,
    // 44).
    const POINT place{p.x - size.cx / 2, p.y - size.cy / 2};
    labels.endLabel(priority, size.cx, size.cy, std::span<const POINT>(&place, 1));
}

void DrawLines(TMapContext* context, const Geo::MapObject* geometry, int colour, int width, int style) {
    HDC dc = context->getDC();
    HGDIOBJ oldPen = SelectObject(dc, context->pen(colour, width, style));
    // With an opaque background, GDI would fill the gaps of dashed pens with the background
    // colour.
    const int bk = SetBkMode(dc, TRANSPARENT);
    const int rop = SetROP2(dc, context->isXor() ? R2_XORPEN : R2_COPYPEN);
    DrawOutline(dc, *geometry);
    SetROP2(dc, rop);
    SetBkMode(dc, bk);
    SelectObject(dc, oldPen);
}

double ViewRotationRad(const TMapContext* context) {
    Geo::TMap* map = context->getMap();
    Geo::TMap::TWin* win = map ? map->win() : nullptr;
    // Without a map or window the view counts as unrotated.
    return win ? win->GetRotation(true) : 0.0;
}

// This is the middle of the bounding box, not the centroid, so for a crescent it can lie outside
// the shape. A geometry without points of its own falls back to point().
POINT CentreOf(const Geo::MapObject* geometry) {
    if (geometry->type() == Geo::MapObject::Point || geometry->pointCount() == 0)
        return geometry->point();
    // Starting from the opposite extremes lets the first point set all four bounds.
    LONG x1 = INT32_MAX, y1 = INT32_MAX, x2 = INT32_MIN, y2 = INT32_MIN;
    for (const POINT& p : geometry->allPoints()) {
        x1 = std::min(x1, p.x);
        y1 = std::min(y1, p.y);
        x2 = std::max(x2, p.x);
        y2 = std::max(y2, p.y);
    }
    return {(x1 + x2) / 2, (y1 + y2) / 2};
}

} // namespace Rules
