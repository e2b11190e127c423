/*
 * Draws buoys, beacons, top marks, lights and landmarks, as small pixel symbols where the object
 * is a point. Each routine first drops objects that Visible refuses, then reads the S-57
 * attributes, with a fallback for an absent one, to pick shape and colour. The symbol's extent
 * goes to TakeSymbol, and the box it returns is what a name or light description is set beside.
 * Shapes are given with y up, and offsets worked out here are multiplied by upSign, so they hold
 * for either direction of the device's y axis.
 */
#include "engine/pres/RuleFunctions.h"
#include "engine/pres/RuleSupport.h"

#include "engine/gdb/GdbObject.h"
#include "engine/pres/GdText.h"
#include "platform/win32/windows.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

namespace Rules {

namespace {

// Only the first listed colour counts, so a red and white buoy whose list starts with red is all
// red; an object without colours is grey.
int BodyColour(const TGdbObject* o) {
    int colours[8];
    const int n = List(o, kColour, colours, 8);
    return n > 0 ? ChartColourOfS57(colours[0]) : Colour::kGrey;
}

// Buoy outlines by S-57 shape, in pixels with y up, standing on the point.
constexpr POINT kConical[] = {{-5, 0}, {5, 0}, {0, 10}};
constexpr POINT kCan[] = {{-4, 0}, {4, 0}, {4, 8}, {-4, 8}};
constexpr POINT kPillar[] = {{-5, 0}, {5, 0}, {2, 12}, {-2, 12}};
constexpr POINT kSpar[] = {{-1, 0}, {2, 0}, {2, 12}, {-1, 12}};
constexpr POINT kBarrel[] = {{-6, 0}, {6, 0}, {7, 3}, {6, 6}, {-6, 6}, {-7, 3}};
constexpr POINT kSuper[] = {{-8, 0}, {8, 0}, {6, 6}, {-6, 6}};

// A light's description as the chart abbreviates it: character, group, colours, period and
// nominal range ("Fl(2)R 6s 4M").
std::string LightDescription(const TGdbObject* o) {
    // The S-57 code is the index, so the empty entries must stay to keep later ones in place: 25
    // is "Q+LFl". An empty entry, or a code outside the table, gives no description at all.
    static constexpr const char* kCharacters[] = {"",      "F",     "Fl",      "LFl",   "Q",     "VQ",
                                                  "UQ",    "Iso",   "Oc",      "IQ",    "IVQ",   "IUQ",
                                                  "Mo",    "FFl",   "FlLFl",   "OcFl",  "FLFl",  "Al.Oc",
                                                  "Al.LFl", "Al.Fl", "Al.Gr",  "",      "",      "",
                                                  "",      "Q+LFl", "VQ+LFl", "UQ+LFl", "Al",    "Al.FFl"};
    const int character = Code(o, kLitChr).value_or(0);
    std::string text = character > 0 && character < static_cast<int>(std::size(kCharacters)) ? kCharacters[character] : "";
    if (text.empty())
        return text;
    // The length test drops an empty group "()", which would add nothing to the character.
    const std::string group = Text(o, kSigGrp);
    if (group.size() > 2 && group.front() == '(' && group.back() == ')')
        text += group;
    int colours[8];
    const int n = List(o, kColour, colours, 8);
    // Letters follow the order of the list, so colours 1, 3 give "WR"; colours without a letter
    // here are skipped.
    for (int i = 0; i < n; ++i)
        switch (colours[i]) {
        case 1: text += 'W'; break;
        case 3: text += 'R'; break;
        case 4: text += 'G'; break;
        case 6: text += 'Y'; break;
        default: break;
        }
    char number[32];
    // %g drops trailing zeros: 6.0 becomes " 6s" and 2.5 becomes " 2.5s".
    if (const auto periodS = Number(o, kSigPer); periodS && *periodS > 0) {
        std::snprintf(number, sizeof number, " %gs", *periodS);
        text += number;
    }
    if (const auto rangeNm = Number(o, kValNmr); rangeNm && *rangeNm > 0) {
        std::snprintf(number, sizeof number, " %gM", *rangeNm);
        text += number;
    }
    return text;
}

// The callers' TakeSymbol runs as an argument, before this test, so the symbol's box is taken even
// when no description is written.
void DescribeLight(TMapContext* c, const TGdbObject* o, const TLabelBox& symbol) {
    if (c->isFullDetail() && !c->isXor())
        LabelBeside(c, symbol, ELabelPriority::LightDescription, LightDescription(o), Colour::kBlack, kGdRemarkFont);
}

} // namespace

void Buoy(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o) || g->type() != Geo::MapObject::Point)
        return;
    const POINT at = g->point();
    const int fill = BodyColour(o);
    // A missing shape counts as 4, which has no case of its own and falls to the pillar, as do
    // unlisted codes.
    switch (Code(o, kBoyShp).value_or(4)) {
    case 1: DrawShape(c, at, kConical, fill, Colour::kBlack); break;
    case 2: DrawShape(c, at, kCan, fill, Colour::kBlack); break;
    // Raising the centre by the radius makes the ball stand on the point: with upSign -1 and the
    // point at y 100, the centre is at 95.
    case 3: DrawDisc(c, {at.x, at.y + c->upSign() * 5}, 5, fill, Colour::kBlack); break;
    case 5: DrawShape(c, at, kSpar, fill, Colour::kBlack); break;
    case 6: DrawShape(c, at, kBarrel, fill, Colour::kBlack); break;
    case 7: DrawShape(c, at, kSuper, fill, Colour::kBlack); break;
    default: DrawShape(c, at, kPillar, fill, Colour::kBlack); break;
    }
    DrawCircle(c, at, 1, Colour::kBlack);
    // One box serves all the shapes: 8 to each side for the widest, kSuper, and 12 up for the
    // tallest.
    ObjectName(c, o, g, TakeSymbol(c, at, -8, -2, 8, 12), ELabelPriority::AidName);
}

void Beacon(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o) || g->type() != Geo::MapObject::Point)
        return;
    const POINT at = g->point();
    const int colour = BodyColour(o);
    static constexpr POINT kBase[] = {{-5, 0}, {6, 0}};
    static constexpr POINT kStake[] = {{0, 0}, {0, 12}};
    static constexpr POINT kTower[] = {{-4, 0}, {4, 0}, {2, 12}, {-2, 12}};
    // Without a shape code the beacon is a stake. A stake is a bare stroke with no black edge,
    // unlike the tower, so a white one is drawn black to stay visible.
    const int shape = Code(o, kBcnShp).value_or(1);
    if (shape == 3 || shape == 4)
        DrawShape(c, at, kTower, colour, Colour::kBlack);
    else
        DrawStroke(c, at, kStake, colour == Colour::kWhite ? Colour::kBlack : colour, 3);
    DrawStroke(c, at, kBase, Colour::kBlack);
    ObjectName(c, o, g, TakeSymbol(c, at, -5, -1, 6, 12), ELabelPriority::AidName);
}

void Topmark(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o) || g->type() != Geo::MapObject::Point)
        return;
    // Above the mark it belongs to, which stands about 12 pixels high.
    const POINT at{g->point().x, g->point().y + c->upSign() * 15};
    // Fill and edge share this colour, so a white mark would have no contrasting edge; it turns
    // black instead.
    const int colour = BodyColour(o) == Colour::kWhite ? Colour::kBlack : BodyColour(o);
    static constexpr POINT kConeUp[] = {{-3, -2}, {4, -2}, {0, 4}};
    static constexpr POINT kConeDown[] = {{-3, 3}, {4, 3}, {0, -3}};
    static constexpr POINT kCross1[] = {{-3, -3}, {4, 4}};
    static constexpr POINT kCross2[] = {{-3, 3}, {4, -4}};
    static constexpr POINT kBoard[] = {{-3, -3}, {3, -3}, {3, 3}, {-3, 3}};
    // A missing or unlisted shape is drawn as the square board.
    switch (Code(o, kTopShp).value_or(0)) {
    case 1: DrawShape(c, at, kConeUp, colour, colour); break;
    case 2: DrawShape(c, at, kConeDown, colour, colour); break;
    case 3: DrawDisc(c, at, 3, colour, colour); break;
    case 4:
        DrawDisc(c, at, 2, colour, colour);
        DrawDisc(c, {at.x, at.y + c->upSign() * 6}, 2, colour, colour);
        break;
    case 7:
        DrawStroke(c, at, kCross1, colour, 2);
        DrawStroke(c, at, kCross2, colour, 2);
        break;
    default: DrawShape(c, at, kBoard, colour, colour); break;
    }
    // The top of 9 makes room for the upper of two balls, which reaches 6 + 2 = 8 above the
    // centre. The returned box is unused because a top mark has no text.
    TakeSymbol(c, at, -4, -4, 4, 9);
}

// A light: a coloured flare from the point; a sectored light also its arc, and in full detail
// its sector limits.
void Light(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o) || g->type() != Geo::MapObject::Point)
        return;
    const POINT at = g->point();
    int colours[8];
    const int n = List(o, kColour, colours, 8);
    // Only the first colour decides the flare; a light without colours counts as white, code 1.
    const int code = n > 0 ? colours[0] : 1;
    // White lights show as yellow flares (a white flare would vanish on the chart).
    const int colour = code == 3 ? Colour::kRed : code == 4 ? Colour::kGreen : Colour::kYellow;
    const auto s1 = Number(o, kSectr1), s2 = Number(o, kSectr2);
    const int up = c->upSign();
    HDC dc = c->getDC();
    // Both limits are needed; a light with just one is drawn as a plain flare.
    if (s1 && s2) {
        // Sector limits are bearings from seaward towards the light; the arc runs clockwise
        // from limit one to limit two at 25 pixels, the limits out to 40.
        const double from = (*s1 + 180.0) * 3.14159265358979 / 180.0 - ViewRotationRad(c);
        double to = (*s2 + 180.0) * 3.14159265358979 / 180.0 - ViewRotationRad(c);
        // Keeps the arc clockwise across north: limits 350 and 10 give 530 and 190 degrees, and
        // 190 becomes 550, a 20 degree arc. Equal limits give a full circle.
        if (to <= from)
            to += 2 * 3.14159265358979;
        // 64 steps need 65 points, and k leaves the loop at 65, the count Polyline gets.
        POINT arc[65];
        int k = 0;
        for (; k <= 64; ++k) {
            // Bearings start at the top and run clockwise, hence sine for x and cosine for y.
            // Without view rotation, limit 270 gives 450 degrees, which is due right: x + 25, y
            // unchanged.
            const double b = from + (to - from) * k / 64.0;
            arc[k] = {at.x + static_cast<LONG>(std::lround(25 * std::sin(b))),
                      at.y + up * static_cast<LONG>(std::lround(25 * std::cos(b)))};
        }
        HGDIOBJ old = SelectObject(dc, c->pen(colour, 3));
        Polyline(dc, arc, k);
        SelectObject(dc, old);
        if (c->isFullDetail()) {
            old = SelectObject(dc, c->pen(Colour::kBlack, 1, PS_DASH));
            // In opaque mode GDI would fill the gaps between the dashes with the background colour
            // and hide the chart there.
            const int bk = SetBkMode(dc, TRANSPARENT);
            for (const double b : {from, to}) {
                MoveToEx(dc, at.x, at.y, nullptr);
                LineTo(dc, at.x + static_cast<LONG>(std::lround(40 * std::sin(b))),
                       at.y + up * static_cast<LONG>(std::lround(40 * std::cos(b))));
            }
            SetBkMode(dc, bk);
            SelectObject(dc, old);
        }
        // Beside the structure the light stands on, whose symbol is about as wide.
        DescribeLight(c, o, TakeSymbol(c, at, -7, -7, 7, 7));
        // A sectored light ends here, so it never gets the flare as well.
        return;
    }
    // The flare: a teardrop from the point towards 135 degrees (down right... mirrored for y up).
    static constexpr POINT kFlare[] = {{0, 0}, {5, -10}, {7, -15}, {5, -18}, {2, -17}, {1, -12}};
    DrawShape(c, at, kFlare, colour, Colour::kBlack);
    // The box is the flare's own extent, 0 to 7 across and 18 down to 0, so the description clears
    // the teardrop and not just the point.
    DescribeLight(c, o, TakeSymbol(c, at, 0, -18, 7, 0));
}

void Landmark(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o))
        return;
    if (g->type() == Geo::MapObject::Point) {
        // A position circle with a dot: a conspicuous landmark or building.
        DrawCircle(c, g->point(), 5, Colour::kBuilding, 2);
        DrawDisc(c, g->point(), 1, Colour::kBuilding, Colour::kBuilding);
        ObjectName(c, o, g, TakeSymbol(c, g->point(), -6, -6, 6, 6), ELabelPriority::OtherName);
        return;
    }
    // prArea strokes the outline as well as the fill, so only the remaining types need DrawLines.
    if (g->type() == Geo::MapObject::Area)
        prArea(c, g, Colour::kBuilding, kFillSolid);
    else
        DrawLines(c, g, Colour::kBuilding, 1, PS_SOLID);
    // No symbol box is taken for lines and areas, so the name is placed from the geometry alone.
    ObjectName(c, o, g);
}

} // namespace Rules
