/*
 * Draws the line features of the chart as strokes in one colour, width and pen style. Each routine
 * first asks Visible whether the object shows at the map's scale, except that DepthContour reads
 * the depth first so that the safety contour can skip the test. DrawLines does the stroking; only
 * contour depths go on to the label placement.
 */
#include "engine/pres/RuleFunctions.h"
#include "engine/pres/RuleSupport.h"

#include "engine/gdb/GdbObject.h"
#include "engine/pres/GdText.h"
#include "platform/win32/windows.h"

#include <cmath>
#include <cstdio>

namespace Rules {

void Coastline(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o))
        return;
    // The scale is a denominator, so 1:50000 and larger scales get the 2-pixel coast.
    DrawLines(c, g, Colour::kCoast, c->scale() <= 50000 ? 2 : 1, PS_SOLID);
}

// The safety contour (the contour of the safety depth) stands out; other contours are thin
// and grey, and in full detail carry their depth.
void DepthContour(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    const auto valueM = Number(o, kValDco);
    // Number widens a stored float, so 5.4 arrives as about 5.4000001 and an exact comparison
    // would miss it. A contour without a value never counts as the safety contour.
    const bool safety = valueM && std::fabs(*valueM - c->safetyContourM()) < 0.05;
    if (!safety && !Visible(c, o))
        return;
    if (safety) {
        DrawLines(c, g, Colour::kSafetyContour, 2, PS_SOLID);
        return;
    }
    DrawLines(c, g, Colour::kGrey, 1, PS_SOLID);
    if (valueM && c->isFullDetail() && g->type() == Geo::MapObject::Line && g->pointCount() > 1) {
        char text[16];
        std::snprintf(text, sizeof text, "%g", *valueM);
        // The middle vertex by index, not by length: of 5 points, the third. The box passed on has
        // no extent, so the label sits right beside that point.
        const POINT at = FramePixel(c, g->points()[g->pointCount() / 2]);
        LabelBeside(c, {at.x, at.y, at.x, at.y}, ELabelPriority::ContourValue, text, Colour::kGrey, kGdRemarkFont);
    }
}

void CableOrPipe(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o))
        return;
    DrawLines(c, g, Colour::kMagenta, 1, PS_DASHDOT);
}

void NavigationLine(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o))
        return;
    DrawLines(c, g, Colour::kBlack, 1, PS_DASH);
}

void RecommendedTrack(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o))
        return;
    if (g->type() == Geo::MapObject::Area)
        DrawLines(c, g, Colour::kGrey, 1, PS_DASH);
    else
        DrawLines(c, g, Colour::kBlack, 1, PS_SOLID);
}

void TrafficLine(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o))
        return;
    // Separation lines are broad; scheme boundaries dashed.
    const bool separation = o->GetLabel() == 159;
    DrawLines(c, g, Colour::kMagenta, separation ? 4 : 1, separation ? PS_SOLID : PS_DASH);
}

void OtherFeature(TMapContext* c, TGdbObject* o, Geo::MapObject* g) {
    if (!Visible(c, o))
        return;
    // Areas draw nothing here, and points only in full detail.
    switch (g->type()) {
    case Geo::MapObject::Point:
        if (c->isFullDetail())
            DrawDisc(c, g->point(), 1, Colour::kGrey, Colour::kGrey);
        break;
    case Geo::MapObject::Line:
        DrawLines(c, g, Colour::kGrey, 1, PS_SOLID);
        break;
    default:
        break;
    }
}

} // namespace Rules
