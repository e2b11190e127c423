/*
 * Draws the mariner objects through one template instantiated per class, so the class code picks
 * the look and the permitted geometry. Each call checks its arguments, then goes to the XOR
 * outline or, after the scale test, to the glyph with its remark or the styled outline. The
 * helpers work on the context's DC, the current font and the caller's geometry, and put back what
 * they change before returning.
 */
#include "src/mob/MarinerDrawRoutines.h"

#include "engine/map/MapObject.h"
#include "engine/pres/GdText.h"
#include "engine/pres/MapContext.h"
#include "engine/pres/StyledLine.h"
#include "platform/win32/windows.h"
#include "src/mob/GeoAttribute.h"
#include "src/mob/GeoObject.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// How one class looks.
struct TMarinerClassLook {
    int colour;              // engine colour number
    const char* outlineText; // written along lines and outlines; null for the point-only classes
    char glyph;              // of the symbol font
    int remarkFont;          // engine font number
    POINT remarkOffset;      // of the remark's upper-left corner from the glyph, y down the screen
};

// Indexed by class code, so the order of the rows matters. Rows 0 to 2 need an outline text
// because DrawOutlined measures it with strlen; the nulls of the later rows are never reached, as
// DrawClass turns away lines and areas of those classes first.
const TMarinerClassLook kLooks[kMarinerDrawRoutineCount] = {
    {2, " ! ", 0x7C, kGdRemarkFont, {10, -6}}, // Danger Highlight
    {4, " i ", 0x7B, kGdRemarkFont, {10, -6}}, // Mariners' Feature
    {4, " i ", 0x7B, kGdNoteFont, {10, -9}},   // Mariner's Note
    {4, nullptr, 0x6A, kGdRemarkFont, {10, -6}},
    {4, nullptr, 0x45, kGdRemarkFont, {10, -6}},
    {4, nullptr, 0x42, kGdRemarkFont, {10, -6}},
    {4, nullptr, 0x3F, kGdRemarkFont, {10, -6}},
    {4, nullptr, 0x3D, kGdRemarkFont, {10, -6}},
};

// The styled-line records as stored; the routines set the colour, the length and the text.
constexpr TStyledLine kThinLine{{0x01, 0, 0, 0, 0x01, 0, 0, 0, 0x01, 0, 0x01, 0, 0, 0, 0, 0}};
constexpr TStyledLine kLine{{0x01, 0, 0, 0, 0x01, 0, 0, 0, 0x01, 0, 0x02, 0, 0, 0, 0, 0}};
constexpr TStyledLine kPatternedLine{{0x01, 0, 0, 0, 0x01, 0, 0x0F, 0x0F, 0x01, 0, 0x02, 0, 0, 0, 0, 0}};
constexpr TStyledLine kText{{0x03, 0, 0, 0, 0x06, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}};

// Takes the record by value, so the shared constants keep their stored bytes.
TStyledLine Coloured(TStyledLine record, int colour) {
    record.setColour(static_cast<std::uint8_t>(colour));
    return record;
}

// The highlight: each part's polyline, or a circle of radius 3 round a point, with a 2-pixel
// XOR pen and no fill.
void DrawXorOutline(TMapContext& context, const Geo::MapObject& geometry) {
    HDC dc = context.getDC();
    // The old pen, brush and raster mode are kept and put back at the end, so that XOR does not
    // carry over to whatever is drawn next on this DC.
    const HGDIOBJ oldPen = SelectObject(dc, context.pen(kMarinerXorColour, 2));
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int oldRop = SetROP2(dc, R2_XORPEN);
    if (geometry.type() == Geo::MapObject::Point) {
        const POINT p = geometry.point();
        Ellipse(dc, p.x - 3, p.y - 3, p.x + 3, p.y + 3);
    } else {
        for (std::int32_t i = 0; i < geometry.partCount(); ++i) {
            const auto part = geometry.part(i);
            Polyline(dc, part.data(), static_cast<int>(part.size()));
        }
    }
    SetROP2(dc, oldRop);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void DrawPointSymbol(TMapContext& context, TGeoObject& object, const Geo::MapObject& geometry,
                     const TMarinerClassLook& look) {
    const POINT p = geometry.point();
    const int oldFont = GD_SelFont(kGdSymbolFont);
    GD_CharXY(look.colour, p.x, p.y, static_cast<unsigned char>(look.glyph));
    const std::string remark = MarinerRemarkText(object);
    if (!remark.empty()) {
        // The font returned here is the symbol font, so it is not kept; oldFont still names the
        // one to restore.
        GD_SelFont(look.remarkFont);
        // The offset is given with y down the screen; the context's y may point up.
        const POINT at{p.x + look.remarkOffset.x, p.y - look.remarkOffset.y * context.upSign()};
        // For class 0 and a point at (100, 200), an upSign of 1 gives (110, 206) and -1 gives
        // (110, 194): both lie 6 units up the screen.
        GD_DrawLongString(at, remark.c_str(), 20, look.colour, 0);
    }
    GD_SelFont(oldFont);
}

void DrawOutlined(TMapContext& context, Geo::MapObject& geometry, const TMarinerClassLook& look) {
    const std::uint8_t textLength = static_cast<std::uint8_t>(std::strlen(look.outlineText));
    TStyledLine text = Coloured(kText, look.colour);
    text.setText(look.outlineText, textLength);
    if (geometry.type() == Geo::MapObject::Area) {
        // The fill goes first so that the outline and its text lie on top of it.
        prArea(&context, &geometry, look.colour, kMarinerAreaFill);
        TStyledLine elements[2] = {Coloured(kPatternedLine, look.colour), text};
        elements[0].setLength(kMarinerOutlineLength);
        const TStyledLine base = Coloured(kThinLine, look.colour);
        // The area passes as a line just for the outline call. The type must go back to Area,
        // since this is the caller's geometry and not a copy.
        geometry.setType(Geo::MapObject::Line);
        prComplexLine(&context, TComplexLine{elements, 2, &base}, &geometry);
        geometry.setType(Geo::MapObject::Area);
    } else {
        TStyledLine elements[2] = {Coloured(kLine, look.colour), text};
        elements[0].setLength(kMarinerOutlineLength);
        const TStyledLine base = Coloured(kLine, look.colour);
        prComplexLine(&context, TComplexLine{elements, 2, &base}, &geometry);
    }
}

template <std::int32_t Class> void DrawClass(TMapContext* context, TGeoObject* object, Geo::MapObject* geometry) {
    if (!context || !object || !geometry || !context->getDC())
        return;
    constexpr bool kPointOnly = Class >= 3;
    if (kPointOnly && geometry->type() != Geo::MapObject::Point)
        return;
    // Must stay ahead of the scale test: a highlight is erased by drawing it again, which fails if
    // the scale range can suppress one of the two.
    if (context->isXor()) {
        DrawXorOutline(*context, *geometry);
        return;
    }
    if (!object->IsInScaleRange(*context))
        return;
    const TMarinerClassLook& look = kLooks[Class];
    switch (geometry->type()) {
    case Geo::MapObject::Point: DrawPointSymbol(*context, *object, *geometry, look); break;
    case Geo::MapObject::Line:
    case Geo::MapObject::Area: DrawOutlined(*context, *geometry, look); break;
    default: break;
    }
}

} // namespace

const TGeoDrawRoutine g_marinerDrawRoutines[kMarinerDrawRoutineCount] = {
    DrawClass<0>, DrawClass<1>, DrawClass<2>, DrawClass<3>, DrawClass<4>, DrawClass<5>, DrawClass<6>, DrawClass<7>,
};

// Copies the bytes while the attribute is held and releases it afterwards. Five bytes "ab", zero,
// "cd" give "ab"; 300 bytes without a zero give the first 255. A missing remark or value gives an
// empty string, for which DrawPointSymbol writes nothing.
std::string MarinerRemarkText(TGeoObject& object) {
    TGeoAttribute* remark = object.FindAttribute(TGeoAttribute::CodeRemark);
    std::string text;
    if (remark && remark->GetValue()) {
        const auto* bytes = reinterpret_cast<const char*>(remark->GetValue());
        const std::size_t length = std::min(static_cast<std::size_t>(remark->GetLength()), kMarinerRemarkChars);
        text.assign(bytes, std::find(bytes, bytes + length, '\0'));
    }
    object.ReleaseAttribute(remark);
    return text;
}
