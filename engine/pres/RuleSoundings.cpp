#include "engine/pres/RuleFunctions.h"
#include "engine/pres/RuleSupport.h"

#include "engine/gdb/GdbObject.h"
#include "engine/pres/GdText.h"
#include "platform/win32/gdi/Text.h"
#include "platform/win32/windows.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Rules {

namespace {

// A sounding as the chart writes it: whole metres, and decimetres as a subscript below 31 m
// (deeper water has no use for them); a drying height is underlined.
void WriteDepth(TMapContext* c, POINT at, double depthM, int colour) {
    const bool drying = depthM < 0;
    const double shown = std::fabs(depthM);
    int metres = static_cast<int>(std::floor(shown + (shown >= 31 ? 0.5 : 0.0)));
    int decimetres = shown < 31 ? static_cast<int>(std::lround((shown - metres) * 10)) : 0;
    if (decimetres == 10) {
        ++metres;
        decimetres = 0;
    }
    char whole[16];
    std::snprintf(whole, sizeof whole, "%d", metres);
    HDC dc = c->getDC();
    const SIZE size = GD_TextExtent(kGdDefaultFont, whole);
    const int up = c->upSign();
    // Centred on the point: half the height above, half below.
    const POINT origin{at.x - size.cx / 2, at.y - up * (size.cy / 2 - 2)};
    DrawLabel(c, origin, 0, 0, whole, colour, kGdDefaultFont);
    if (decimetres > 0) {
        char fraction[16];
        std::snprintf(fraction, sizeof fraction, "%d", decimetres);
        DrawLabel(c, origin, size.cx, -3, fraction, colour, kGdRemarkFont);
    }
    if (drying) {
        HGDIOBJ old = SelectObject(dc, c->pen(colour, 1));
        MoveToEx(dc, origin.x, origin.y - up * 2, nullptr);
        LineTo(dc, origin.x + size.cx, origin.y - up * 2);
        SelectObject(dc, old);
    }
}

} // namespace

void Sounding(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o) || g->type() != Geo::MapObject::Point || c->isXor())
        return;
    const auto depthM = Number(o, kValSou);
    if (!depthM)
        return;
    if (*depthM > c->soundingLimitM() && !c->isFullDetail())
        return;
    // Shallower than the safety depth in black, deeper in grey: the eye finds the danger.
    const int colour = *depthM <= c->safetyContourM() ? Colour::kBlack : Colour::kGrey;
    WriteDepth(c, g->point(), *depthM, colour);
}

// Shared with the dangers: a danger's depth beside its symbol.
void WriteDangerDepth(TMapContext* c, POINT at, double depthM) { WriteDepth(c, {at.x + 12, at.y}, depthM, Colour::kBlack); }

} // namespace Rules
