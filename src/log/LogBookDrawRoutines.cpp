/*
 * Draws the logbook's events and track segments on a map context, each object class reaching its
 * routine through the table by class number. Both routines first check their arguments and the
 * geometry type, then draw on the context's device in a colour that depends on whether it draws in
 * XOR. The event routine also places a time label: it gathers the positions of neighbouring
 * events, or a point ahead of the vessel, and PlaceLabel turns these into occupied quadrants from
 * which the label's corner is chosen.
 */
#include "src/log/LogBookDrawRoutines.h"

#include "engine/geo/Geodesy.h"
#include "engine/map/Map.h"
#include "engine/map/MapObject.h"
#include "engine/pres/GdText.h"
#include "engine/pres/MapContext.h"
#include "platform/win32/windows.h"
#include "src/framework/TimeTexts.h"
#include "src/log/LogBookObject.h"
#include "src/log/LogEventType.h"
#include "src/navigation/OwnVessel.h"
#include "src/zev/MapLabelPlacement.h"
#include "src/zev/MapLineDrawing.h"

#include <vector>

namespace {

// The cast is unchecked, so the routines of this table may be given only TLogBook::TObject
// objects.
const TLogEvent* EventOf(TGdbObject* object) {
    return object ? static_cast<TLogBook::TObject*>(object)->Event() : nullptr;
}

// The scale is a denominator, so a smaller number is a larger scale: 50000 still counts as large,
// 50001 does not.
bool LargeScale(const TMapContext& context) {
    return context.getMap()->scale() <= kLogLargeScaleMax;
}

int TrackColourOf(const TMapContext& context) {
    return context.isXor() ? kLogXorColour : kLogTrackColour;
}

// The point 10 NM ahead of position on the own vessel's course over ground, when that course is
// valid and not lost.
bool PointAhead(const GeoPoint& position, GeoPoint& ahead) {
    TOwnVessel own;
    own.Update();
    if ((own.flags & OV_COURSE) == 0 || (own.flags & (OV_COURSE << OV_LOST_SHIFT)) != 0 || own.course.value < 0)
        return false;
    return DPC(position, &ahead, own.course.value, 10.0) != 0;
}

void DrawEventLabel(TMapContext& context, const TLogEvent& event, POINT p) {
    char text[64] = {};
    if (FormatEtaText(event.time, text, sizeof text) <= 0)
        return;
    const int oldFont = GD_SelFont(kGdDefaultFont);
    const SIZE size = GD_TextExtent(kGdDefaultFont, text);
    // The default corner is 3 + 2 = 5 pixels from the point in y. It stands when the context's
    // detail level is negative or PlaceLabel finds no free quadrant.
    int x = p.x, y = p.y + kLogEventRadius + 2;
    if (context.getDetails() >= 0) {
        GeoPoint neighbours[2];
        int count = 0;
        auto* self = const_cast<TLogEvent*>(&event);
        // Two slots are enough: one for the older event, one for either the newer event or, for
        // the newest one, the point ahead, where the track is about to go.
        if (const TLogEvent* older = TLogEvent::Next(self, false))
            neighbours[count++] = older->position;
        if (const TLogEvent* newer = TLogEvent::Prev(self, false))
            neighbours[count++] = newer->position;
        else if (GeoPoint ahead; PointAhead(event.position, ahead))
            neighbours[count++] = ahead;
        PlaceLabel(event.position, std::span(neighbours, static_cast<std::size_t>(count)), p, x, y, size,
                   kLogEventRadius);
    }
    GD_WriteXY(kLogTrackColour, x, y, text);
    GD_SelFont(oldFont);
}

} // namespace

const TPresDrawFunc g_logBookDrawRoutines[kLogBookDrawRoutineCount] = {
    nullptr,
    DrawLogEventPoint,
    DrawLogTrackSegment,
    DrawLogTrackSegment,
};

void PlaceLabel(const GeoPoint& position, std::span<const GeoPoint> neighbours, POINT p, int& x, int& y, SIZE size,
                int r) {
    unsigned taken = 0;
    for (const GeoPoint& other : neighbours) {
        // A neighbour at the very same position counts as south and west, since its longitude
        // difference 0 is below 1. The subtraction is done in 64 bits because two 32-bit
        // longitudes of opposite sign can differ by more than 32 bits hold.
        const bool south = other.lat <= position.lat;
        const bool west = static_cast<std::int64_t>(other.lon) - position.lon < 1;
        taken |= MapLabelQuadrant::Of(south, west);
    }
    PlaceMapLabel(taken, p.x, p.y, x, y, size, r);
}

void DrawLogTrackSegment(TMapContext* context, TGdbObject* object, Geo::MapObject* geometry) {
    if (!context || !object || !geometry || geometry->type() != Geo::MapObject::Line || !context->getDC())
        return;
    HDC dc = context->getDC();
    if (object->GetLabel() == kLogObjectSensorSegment) {
        // Win32 draws dotted pens only at widths up to 1, so the width stays 0 here at every
        // scale. The transparent background lets the chart show through the gaps.
        TMapStroke stroke(*context, TrackColourOf(*context), 0, PS_DOT);
        const int oldBk = SetBkMode(dc, TRANSPARENT);
        DrawMapLineParts(dc, *geometry);
        SetBkMode(dc, oldBk);
        return;
    }
    TMapStroke stroke(*context, TrackColourOf(*context), LargeScale(*context) ? 2 : 1);
    DrawMapLineParts(dc, *geometry);
}

// EventOf passes a null object on as a null event, so the test of event covers both.
void DrawLogEventPoint(TMapContext* context, TGdbObject* object, Geo::MapObject* geometry) {
    const TLogEvent* event = EventOf(object);
    if (!context || !event || !geometry || geometry->type() != Geo::MapObject::Point || !context->getDC() ||
        !event->HasPosition())
        return;
    HDC dc = context->getDC();
    const POINT p = geometry->point();
    if (!LargeScale(*context)) {
        TMapStroke stroke(*context, TrackColourOf(*context), 1);
        Ellipse(dc, p.x - kLogEventRadius, p.y - kLogEventRadius, p.x + kLogEventRadius, p.y + kLogEventRadius);
        return;
    }
    if (const TLogEventType* type = LogEventType(event->type)) {
        const int oldFont = GD_SelFont(kGdSymbolFont);
        // A glyph number that is negative when read as signed means no glyph. glyph2 is drawn
        // first so that glyph1 lies over it.
        if (static_cast<std::int32_t>(type->glyph2) >= 0)
            GD_CharXY(kLogGlyphBackColour, p.x, p.y, static_cast<int>(type->glyph2));
        if (static_cast<std::int32_t>(type->glyph1) >= 0)
            GD_CharXY(TrackColourOf(*context), p.x, p.y, static_cast<int>(type->glyph1));
        GD_SelFont(oldFont);
    }
    // The label of a context that draws in XOR would be inverted into the picture; no logbook
    // layer draws in XOR, so such a context shows the symbols alone.
    if (!context->isXor())
        DrawEventLabel(*context, *event, p);
}
