#include "engine/pres/RuleFunctions.h"
#include "engine/pres/RuleSupport.h"

#include "platform/win32/windows.h"

namespace Rules {

void WriteDangerDepth(TMapContext* c, const TLabelBox& symbol, double depthM);

namespace {

// S-57 water level effect: 1 partly submerged, 2 always dry, 3 always under water, 4 covers
// and uncovers, 5 awash.
bool Submerged(const TGdbObject* o) {
    const auto level = Code(o, kWatLev);
    return !level || *level == 3;
}

// A danger shallower than the safety contour is a danger to this ship: the isolated-danger
// symbol (a magenta ring with a cross) replaces its own. Dangers of unknown depth that cover
// and uncover, or lie awash, count as shallow too.
bool IsolatedDanger(const TMapContext* c, const TGdbObject* o) {
    const auto depthM = Number(o, kValSou);
    if (depthM)
        return *depthM < c->safetyContourM();
    const auto level = Code(o, kWatLev);
    return level && (*level == 4 || *level == 5);
}

TLabelBox DrawIsolatedDanger(TMapContext* c, POINT at) {
    DrawCircle(c, at, 7, Colour::kMagenta, 2);
    static constexpr POINT kA[] = {{-4, -4}, {5, 5}};
    static constexpr POINT kB[] = {{-4, 4}, {5, -5}};
    DrawStroke(c, at, kA, Colour::kMagenta, 2);
    DrawStroke(c, at, kB, Colour::kMagenta, 2);
    return TakeSymbol(c, at, -8, -8, 8, 8);
}

void WriteDepthOf(TMapContext* c, const TGdbObject* o, const TLabelBox& symbol) {
    if (const auto depthM = Number(o, kValSou); depthM && !c->isXor())
        WriteDangerDepth(c, symbol, *depthM);
}

bool PointOf(const Geo::MapObject* g, POINT& at) {
    if (g->type() == Geo::MapObject::Point) {
        at = g->point();
        return true;
    }
    at = CentreOf(g);
    return g->pointCount() > 0;
}

} // namespace

void Rock(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    POINT at;
    if (!PointOf(g, at))
        return;
    TLabelBox symbol;
    if (IsolatedDanger(c, o)) {
        symbol = DrawIsolatedDanger(c, at);
    } else {
        symbol = TakeSymbol(c, at, -6, -6, 6, 6);
        // An underwater rock: a cross with dots in its quarters; a rock that dries a star.
        static constexpr POINT kH[] = {{-5, 0}, {6, 0}};
        static constexpr POINT kV[] = {{0, -5}, {0, 6}};
        DrawStroke(c, at, kH, Colour::kBlack);
        DrawStroke(c, at, kV, Colour::kBlack);
        if (Submerged(o))
            for (const POINT d : {POINT{-3, -3}, POINT{3, -3}, POINT{-3, 3}, POINT{3, 3}})
                DrawDisc(c, {at.x + d.x, at.y + d.y}, 0, Colour::kBlack, Colour::kBlack);
        else {
            static constexpr POINT kD1[] = {{-3, -3}, {4, 4}};
            static constexpr POINT kD2[] = {{-3, 3}, {4, -4}};
            DrawStroke(c, at, kD1, Colour::kBlack);
            DrawStroke(c, at, kD2, Colour::kBlack);
        }
    }
    WriteDepthOf(c, o, symbol);
}

void Wreck(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    POINT at;
    if (!PointOf(g, at))
        return;
    if (g->type() == Geo::MapObject::Area)
        DrawLines(c, g, Colour::kBlack, 1, PS_DOT);
    TLabelBox symbol;
    if (IsolatedDanger(c, o)) {
        symbol = DrawIsolatedDanger(c, at);
    } else {
        symbol = TakeSymbol(c, at, -8, -4, 9, 5);
        // A hull with three masts; S-57 category 4 (showing hull) and 5 (showing mast) alike.
        static constexpr POINT kHull[] = {{-8, 0}, {9, 0}};
        static constexpr POINT kMast1[] = {{-4, -3}, {-4, 4}};
        static constexpr POINT kMast2[] = {{0, -4}, {0, 5}};
        static constexpr POINT kMast3[] = {{4, -3}, {4, 4}};
        DrawStroke(c, at, kHull, Colour::kBlack);
        DrawStroke(c, at, kMast1, Colour::kBlack);
        DrawStroke(c, at, kMast2, Colour::kBlack);
        DrawStroke(c, at, kMast3, Colour::kBlack);
    }
    WriteDepthOf(c, o, symbol);
}

void Obstruction(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    POINT at;
    if (!PointOf(g, at))
        return;
    if (g->type() != Geo::MapObject::Point) {
        DrawLines(c, g, Colour::kBlack, 1, PS_DOT);
        if (!IsolatedDanger(c, o))
            return;
    }
    TLabelBox symbol;
    if (IsolatedDanger(c, o)) {
        symbol = DrawIsolatedDanger(c, at);
    } else {
        DrawCircle(c, at, 5, Colour::kBlack);
        symbol = TakeSymbol(c, at, -6, -6, 6, 6);
    }
    WriteDepthOf(c, o, symbol);
}

} // namespace Rules
