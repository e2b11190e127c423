// The route presentation: how the route database's objects look on the chart. Start-up hands
// the table to TPresLib::Create for the route dictionary; the engine's TMapContext::Draw then
// calls the routine of each object's class with the object's device geometry.
//
// A routine reads from the drawing context its device context, the map's scale, the zoom
// (floor(log2(50,000 / scale))), the details (the route's detail level, -2 to 2) and the mode
// (normal, or XOR for a route being edited). XOR drawing is self-inverse: a route drawn twice in
// XOR with the same context leaves every pixel as it was. The routines take no lock and use
// only the device context they are handed, so painters and the GUI thread draw at once.
#pragma once

#include "engine/pres/PresLib.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <string>

class TWayPoint;

constexpr int kRouteDrawRoutineCount = 5;
// Entry c draws objects of class c: 0 none, 1 way point, 2 leg, 3 channel borders, 4 channel area.
extern const TPresDrawFunc g_routeDrawRoutines[kRouteDrawRoutineCount];

// Engine colour numbers of the route drawing.
constexpr int kRouteColour = 2;      // lines, circles and labels in normal mode
constexpr int kRouteXorColour = 22;  // the same in XOR mode, and the pick mark
constexpr int kWayPointHaloColour = 1;
// The way-point symbol: two glyphs of the symbol font drawn one over the other.
constexpr int kWayPointHaloGlyph = 107;
constexpr int kWayPointMarkGlyph = 12;
// Channel borders are drawn at 1:100,000 and larger scales only.
constexpr std::int32_t kChannelBordersMaxScale = 100000;

void PresentWayPoint(TMapContext* context, TGdbObject* object, Geo::MapObject* geometry);
void PresentLeg(TMapContext* context, TGdbObject* object, Geo::MapObject* geometry);
void PresentChannelBorders(TMapContext* context, TGdbObject* object, Geo::MapObject* geometry);
// Channel areas are queried but never painted.
void PresentChannelArea(TMapContext* context, TGdbObject* object, Geo::MapObject* geometry);

// One character centred on (x, y) with a transparent background in a palette colour; the
// background mode and alignment are put back, the text colour is not.
void DrawSymbolGlyph(HDC dc, WORD paletteIndex, int x, int y, char character);

// The label of a way point: its sequence number and a blank when it has one, then its name when
// details >= 0, zoom >= -1 (1:100,000 or larger) and the name is not empty. Never longer than
// kWayPointLabelChars: a longer name is cut.
constexpr std::size_t kWayPointLabelChars = 255;
std::string WayPointLabel(const TWayPoint& wayPoint, std::int32_t details, int zoom);

// Moves the label of a way point drawn at device (px, py) with symbol radius r where no leg of
// it leaves: the quadrants (north-east, south-east, north-west, south-west) around the way point
// that hold the far end of a leg are taken, and the first free arrangement of above, right,
// below, left (centred), then above right, below right, above left, below left wins. The
// quadrants are geographic (longitudes compared across the date line), the positions device
// ones with y up; (x, y) is the label's lower-left corner and stays as it was when every
// quadrant holds a leg.
void PlaceWayPointLabel(const TWayPoint& wayPoint, int px, int py, int& x, int& y, SIZE size, int r);
