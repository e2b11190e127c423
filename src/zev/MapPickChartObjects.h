// The chart objects under a right click: every top-level object of the chart database that has
// a shape in the pick box becomes a chart UI object in the desktop's list of picked objects,
// which then shows the first of them in its object information panel.
#pragma once

#include <cstddef>

struct GeoRect;
class TGeoDb;
class TMapUIObjectList;
class TMapWindow;
struct TChartQueryFormula;
namespace Geo {
class TMap;
}

// Empties the desktop's list (deleting the previous pick's objects), fills it from the window's
// chart database over the box at 1:scale and shows the first object when any was found.
// Nothing without a desktop.
void PickChartObjects(TMapWindow& window, const GeoRect& box, double scale, const TChartQueryFormula& formula);

// The query itself: a clone of every top-level object whose own shape, or for an object
// without one the shape of its first part, can be built on the map within the box, inserted into
// the list. Returns how many were inserted; 0 when the query does not open.
std::size_t CollectChartObjects(TGeoDb& database, Geo::TMap& map, TMapWindow* window, const GeoRect& box,
                                double scale, const TChartQueryFormula& formula, TMapUIObjectList& list);
