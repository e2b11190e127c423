// The logbook presentation: how the logbook's objects (LogBookObject.h) look on the chart.
// Start-up hands the table to TPresLib::Create for the logbook dictionary; the engine's
// TMapContext::Draw then calls the routine of each object's class with its device geometry.
//
// Scales of 1:50,000 and larger show each event as the two glyphs of its type in the symbol font
// with its time beside it; smaller scales show a 3-pixel circle. Colours are chart colours: 4 the
// track and symbols, 1 the glyph below, 23 in place of 4 for a context that draws in XOR.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "engine/pres/PresLib.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <span>

constexpr int kLogBookDrawRoutineCount = 4;
// Entry c draws objects of class c: 0 none, 1 event point, 2 and 3 track segments.
extern const TPresDrawFunc g_logBookDrawRoutines[kLogBookDrawRoutineCount];

constexpr int kLogTrackColour = 4;
constexpr int kLogGlyphBackColour = 1;
constexpr int kLogXorColour = 23;
// The largest scale denominator drawn as large scale.
constexpr std::int32_t kLogLargeScaleMax = 50000;
// The radius of an event's circle, and the one the label keeps clear of.
constexpr int kLogEventRadius = 3;

// Kind 2 solid (2 pixels at large scale, 1 at small), kind 3 dotted; only line geometry.
void DrawLogTrackSegment(TMapContext* context, TGdbObject* object, Geo::MapObject* geometry);
// The event's circle or glyphs and time label; only point geometry.
void DrawLogEventPoint(TMapContext* context, TGdbObject* object, Geo::MapObject* geometry);

// Moves the label of the event at position, drawn at device p, away from its neighbours (the
// older and newer events, or the point ahead on the vessel's course): a neighbour is south when
// its latitude is not above the event's, west when its longitude is less than 1 unit east of it.
// (x, y) is the label's lower-left corner, left as it was when every quadrant is taken.
void PlaceLabel(const GeoPoint& position, std::span<const GeoPoint> neighbours, POINT p, int& x, int& y, SIZE size,
                int r);
