/*
 * Draws the active logbook onto a chart frame: one routine the track with its event symbols, the
 * other the playback mark with its targets. The track goes through the context, which is handed
 * short-lived objects naming an event and a kind, while the playback marks are drawn straight on
 * the device and corrected for the chart's rotation. Both walk their data under the logbook's
 * lock, held by the iterator in one and by an explicit read lock in the other.
 */
#include "src/log/LogBookLayers.h"

#include "engine/geo/Angles.h"
#include "engine/map/Map.h"
#include "engine/pres/MapContext.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/SWMRG.h"
#include "src/log/LogBook.h"
#include "src/log/LogBookDrawRoutines.h"
#include "src/log/LogBookObject.h"

#include <cmath>
#include <numbers>

namespace {

constexpr DWORD kLayerLockMs = 10000;

double TenthsOfDegreeToRad(std::int32_t tenths) {
    return tenths / 10.0 * std::numbers::pi / 180.0;
}

// Two circles around p and, when the course is known and the speed above 0, the course line
// from `inner` pixels out to 2 x speed (knots) + inner pixels.
void DrawMark(HDC dc, POINT p, int small, int large, int inner, std::int32_t course, std::int32_t speed,
              double rotation) {
    Ellipse(dc, p.x - small, p.y - small, p.x + small, p.y + small);
    Ellipse(dc, p.x - large, p.y - large, p.x + large, p.y + large);
    if (course < 0 || speed <= 0)
        return;
    const double a = TenthsOfDegreeToRad(course);
    const POINT from = PlaybackCoursePoint(p, a, rotation, inner);
    // The speed is in tenths of a knot: 120 with an inner distance of 13 gives a line from 13 to 2
    // x 120 / 10 + 13 = 37 pixels.
    const POINT to = PlaybackCoursePoint(p, a, rotation, 2.0 * speed / 10.0 + inner);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
}

} // namespace

POINT PlaybackCoursePoint(POINT p, double courseRad, double rotationRad, double d) {
    // With p at (100, 100), d 10 and course and rotation both 90 degrees, the difference is 0 and
    // the result is (100, 110), straight up.
    const double a = courseRad - rotationRad;
    return POINT{p.x + static_cast<LONG>(std::lround(d * std::sin(a))),
                 p.y + static_cast<LONG>(std::lround(d * std::cos(a)))};
}

void DrawLogbookLayer(TMapContext& context) {
    TLogBook* logbook = g_logBook;
    if (!logbook || !logbook->Events() || !logbook->Events()->head())
        return;
    try {
        TLogBook::TEventsIterator events(*logbook);
        for (TLogEvent* event = events.current(); event; event = events.next()) {
            if (!event->HasPosition())
                continue;
            const TLogEvent* older = TLogEvent::Next(event, false);
            if (!older)
                continue;
            // A track broken by a finished log is not tested for here: newMapObject gives no
            // geometry for such a segment.
            TLogBook::TObject segment(*logbook, LogSegmentKind(*event, *older), event);
            context.Draw(&segment);
        }
        // The same iterator serves both passes, and the symbols come second so that they lie over
        // the lines.
        events.restart();
        for (TLogEvent* event = events.current(); event; event = events.next()) {
            TLogBook::TObject point(*logbook, kLogObjectPoint, event);
            context.Draw(&point);
        }
    } catch (const char*) {
        // Locked too long by a writer, or emptied: the next frame draws the track.
    }
}

void DrawPlaybackMarker(TMapContext& context) {
    TLogBook* logbook = g_logBook;
    Geo::TMap* map = context.getMap();
    HDC dc = context.getDC();
    if (!logbook || !map || !dc)
        return;
    // The playback event is read only once the lock is granted, and the lock lives to the end of
    // the function because the event and its targets are used until then.
    TSWMRReadLock lock(logbook->Guard(), kLayerLockMs);
    const TLogEvent* event = lock.Locked() ? logbook->playbackEvent : nullptr;
    if (!event)
        return;
    const double rotation = map->win() ? map->win()->GetRotation(true) : 0.0;
    const GeoRect& view = map->visibleRect();
    HGDIOBJ oldPen = SelectObject(dc, context.pen(kLogTrackColour, 1));
    // The null brush keeps the circles hollow, so the chart stays visible inside them.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    POINT p{};
    if (event->HasPosition() && (event->position & view) && map->geoToDevice(&event->position, &p, 1))
        DrawMark(dc, p, 7, 12, 13, event->cog, event->sog, rotation);
    // Targets are drawn even when the event itself has no position or lies out of view.
    for (const TLogTargetInfo* target = event->targets.head(); target; target = target->nextItem()) {
        POINT q{};
        if ((target->position & view) && map->geoToDevice(&target->position, &q, 1))
            DrawMark(dc, q, 3, 7, 8, target->course, target->speed, rotation);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}
