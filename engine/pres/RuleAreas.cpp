#include "engine/pres/RuleFunctions.h"
#include "engine/pres/RuleSupport.h"

#include "engine/pres/GdText.h"
#include "platform/win32/windows.h"

#include <cmath>

namespace Rules {

namespace {
// The boundary of a regulated area: dashed magenta, thin at small scales.
void MagentaBoundary(TMapContext* c, const Geo::MapObject* g) { DrawLines(c, g, Colour::kMagenta, 1, PS_DASH); }
} // namespace

void DepthArea(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (g->type() != Geo::MapObject::Area)
        return;
    const double depthM = Number(o, kDrval1).value_or(0.0);
    const int shade = DepthShade(c, depthM);
    if (c->isXor()) {
        DrawLines(c, g, shade, 1, PS_SOLID);
        return;
    }
    // Fill only: the depth contours and coastline draw the edges.
    HDC dc = c->getDC();
    HGDIOBJ oldBrush = SelectObject(dc, c->brush(shade));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    PolyPolygon(dc, g->points(), reinterpret_cast<const INT*>(g->partCounts().data()), g->partCount());
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

void LandArea(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (g->type() == Geo::MapObject::Area) {
        prArea(c, g, Colour::kLand, kFillSolid);
    } else if (g->type() == Geo::MapObject::Point) {
        DrawDisc(c, g->point(), 2, Colour::kLand, Colour::kCoast);
    } else {
        DrawLines(c, g, Colour::kCoast, 1, PS_SOLID);
    }
    ObjectName(c, o, g);
}

void BuiltUpArea(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o))
        return;
    if (g->type() == Geo::MapObject::Area)
        prArea(c, g, Colour::kBuilding, kFillTransparent);
    else if (g->type() == Geo::MapObject::Point)
        DrawDisc(c, g->point(), 3, Colour::kBuilding, Colour::kBuilding);
    ObjectName(c, o, g);
}

// The marks at the centre of regulated areas: two-pixel strokes about 15 pixels high, so that
// they read at 96 dpi against every water shade, the dim ones of Dusk and Night too.
void RestrictedArea(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o))
        return;
    MagentaBoundary(c, g);
    if (g->type() == Geo::MapObject::Area && c->scale() <= 50000) {
        // A "T" bar inside the boundary marks the restriction.
        static constexpr POINT kBar[] = {{-6, 7}, {7, 7}};
        static constexpr POINT kStem[] = {{0, 7}, {0, -7}};
        const POINT at = CentreOf(g);
        DrawStroke(c, at, kBar, Colour::kMagenta, 2);
        DrawStroke(c, at, kStem, Colour::kMagenta, 2);
        TakeSymbol(c, at, -7, -8, 8, 8);
    }
}

void CautionArea(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o))
        return;
    MagentaBoundary(c, g);
    if (g->type() == Geo::MapObject::Area && c->scale() <= 50000) {
        // An exclamation mark: a bar over a dot.
        static constexpr POINT kBar[] = {{0, 8}, {0, -1}};
        const POINT at = CentreOf(g);
        DrawStroke(c, at, kBar, Colour::kMagenta, 2);
        DrawDisc(c, {at.x, at.y - c->upSign() * 7}, 1, Colour::kMagenta, Colour::kMagenta);
        TakeSymbol(c, at, -3, -9, 3, 9);
    }
}

void AnchorageArea(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o))
        return;
    if (g->type() != Geo::MapObject::Point)
        MagentaBoundary(c, g);
    // An anchor: shank, stock and arms.
    static constexpr POINT kShank[] = {{0, 6}, {0, -6}};
    static constexpr POINT kStock[] = {{-3, 3}, {3, 3}};
    static constexpr POINT kArms[] = {{-5, -2}, {-3, -5}, {0, -6}, {3, -5}, {5, -2}};
    const POINT at = CentreOf(g);
    DrawStroke(c, at, kShank, Colour::kMagenta);
    DrawStroke(c, at, kStock, Colour::kMagenta);
    DrawStroke(c, at, kArms, Colour::kMagenta);
    TakeSymbol(c, at, -6, -7, 6, 7);
}

// Pontoons, floating docks and hulks: structures afloat that the depth areas leave out, filled
// as buildings and outlined as the coast.
void FloatingStructure(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o))
        return;
    if (g->type() == Geo::MapObject::Area)
        prArea(c, g, Colour::kBuilding, kFillSolid);
    if (g->type() == Geo::MapObject::Point)
        DrawDisc(c, g->point(), 3, Colour::kBuilding, Colour::kCoast);
    else
        DrawLines(c, g, Colour::kCoast, 1, PS_SOLID);
}

// Unsurveyed areas have no depths: the colour of no chart, hatched and outlined in grey so the
// area reads as charted and unsurveyed, not as a gap in the chart.
void UnsurveyedArea(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o) || g->type() != Geo::MapObject::Area)
        return;
    prArea(c, g, Colour::kNoChart, kFillSolid);
    prArea(c, g, Colour::kGrey, kFillTransparent);
}

void CableOrPipeArea(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o))
        return;
    MagentaBoundary(c, g);
}

void Fairway(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o))
        return;
    DrawLines(c, g, Colour::kGrey, 1, PS_DASH);
}

void TrafficZone(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o))
        return;
    if (g->type() == Geo::MapObject::Area)
        prArea(c, g, Colour::kMagenta, kFillTransparent);
}

void TrafficLane(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o))
        return;
    // The lane's direction of traffic, when the chart gives it, as an arrow at its centre.
    const auto orientDeg = Number(o, kOrient);
    if (!orientDeg || g->type() != Geo::MapObject::Area)
        return;
    HDC dc = c->getDC();
    const POINT at = CentreOf(g);
    const double a = *orientDeg * 3.14159265358979 / 180.0 - ViewRotationRad(c);
    const int up = c->upSign();
    auto p = [&](double along, double across) {
        return POINT{at.x + static_cast<LONG>(along * std::sin(a) + across * std::cos(a)),
                     at.y + up * static_cast<LONG>(along * std::cos(a) - across * std::sin(a))};
    };
    const POINT shaft[] = {p(-14, 0), p(14, 0)};
    const POINT head[] = {p(8, -5), p(14, 0), p(8, 5)};
    HGDIOBJ oldPen = SelectObject(dc, c->pen(Colour::kMagenta, 2));
    Polyline(dc, shaft, 2);
    Polyline(dc, head, 3);
    SelectObject(dc, oldPen);
}

} // namespace Rules
