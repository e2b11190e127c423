// The tide stations of the loaded tide data on the chart: one glyph of the chart symbol font for
// every station inside the map's visible rectangle, chosen by the map's scale, and the pick that
// finds the station under a click by the same order and the same test. With no tide data loaded
// nothing is drawn and nothing is picked.
//
// Station positions are the whole minutes of arc of the tide data's index, so a glyph marks the
// station to within a minute; the dialog then shows the station's own name and position.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>

struct IndexFileStruct;
class TMapContext;
namespace Geo {
class TMap;
}

// Chart colour of the station glyphs.
constexpr int kTidePortChartColour = 14;

// The glyph of symbol font 19 at scale 1:scale: 'w' from 1:5,000,000, '[' from 1:1,000,000,
// 'y' at larger scales.
char TidePortGlyph(std::int32_t scale);
// The station's position from its minutes of latitude and longitude.
GeoPoint TidePortPosition(const IndexFileStruct& station);

// Writes one glyph of the DC's font at (x, y) as the DC aligns text, in the palette colour of
// paletteIndex, on a transparent background; the background mode is restored.
void DrawTidePortGlyph(HDC dc, int paletteIndex, int x, int y, char glyph);
// Draws every station inside the visible rectangle of the context's map on its device context,
// each glyph centred on its station.
void DrawTidePorts(TMapContext& context);

// The first station, in index order, inside the map's visible rectangle whose device point lies
// in deviceBox (edges included; device coordinates of the map's window, y up): its index, its
// record copied into station when that is not null. -1 when there is none.
int FindTidePort(const Geo::TMap& map, const RECT& deviceBox, IndexFileStruct* station);
