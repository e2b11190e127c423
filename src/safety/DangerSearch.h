// FindDangerObjects: the chart and mariner objects inside a geographic polygon (a leg's corridor,
// a sector ahead of the vessel), added to a danger list nearest first.
//
// The search makes a working map whose width holds twice the polygon's east-west extent at one
// pixel per millimetre, converts the polygon and every object once to its integer device points
// and tests them there.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "engine/geo/GeoRect.h"
#include "platform/win32/WinTypes.h"

#include <atomic>
#include <span>
#include <string>
#include <vector>

class GeoCover;
class TDangerObjectList;
class TGeoDatabase;
class TGeoDb;
class TGeoPolygone;
struct TChartQueryFormula;
struct TDangerClassTable;
struct TDangerObject;
namespace Geo {
class TMap;
}

// Asked for each chart danger before it is added: 0 adds it, 1 adds it and ends the chart query,
// any other answer discards it.
using TDangerCallback = int (*)(TDangerObject* danger, void* context);

enum EDangerCallbackAnswer : int { kDangerAdd = 0, kDangerAddAndStop = 1, kDangerDiscard = 2 };

struct TDangerSearch {
    TGeoDb& chartDb;
    const TChartQueryFormula& formula; // word 2 selects the category (8 dangers, 0x10 cautions)
    TGeoDatabase* marinerDb = nullptr; // null: no mariner objects are searched
    double safetyDepthM = 0.0;
    unsigned long scale = 0;                    // the chart query's scale denominator
    const GeoPoint* origin = nullptr;           // null: no distances or bearings
    const TDangerClassTable* classes = nullptr; // null: every chart class passes
    TDangerCallback callback = nullptr;
    void* callbackContext = nullptr;
    // Receives the names of the chart cells the chart query could not read (damaged cells): the
    // objects there are missing, so the search cannot call that water clear. Null: not told.
    std::vector<std::string>* unreadCells = nullptr;
};

// Adds the dangers inside polygon to result (not emptied first); true when at least one was
// added. A polygon of fewer than 3 points finds nothing. Mariner objects are those of the
// formula's category word; a failure reading them ends only that step.
bool FindDangerObjects(const TDangerSearch& search, TDangerObjectList& result, const TGeoPolygone& polygon);

// The parts of a search, for callers that keep them from search to search (the leg check).

// The working map of a search over bounds (its polygon's bounding rectangle): Mercator, centred
// on the bounds, 1000 mm wide at one pixel per millimetre, at the scale that makes the bounds'
// east-west extent span half its width (scale receives it), and 1000 mm high or as high as the
// bounds when they are taller. Null when the bounds have no width.
Geo::TMap* NewDangerSearchMap(const GeoRect& bounds, long& scale);
// The polygon's device points on the working map, closed (the first point repeated at the end
// when the polygon does not repeat it itself).
std::vector<POINT> DangerSearchPolygon(const Geo::TMap& map, const TGeoPolygone& polygon);

struct TChartSearchArea {
    Geo::TMap& map;                 // the working map made for the polygon's bounds
    const GeoRect& bounds;          // the polygon's bounding rectangle: objects are clipped to it
    const GeoCover& queryArea;      // the rectangles handed to the chart query
    std::span<const POINT> polygon; // the closed device polygon (DangerSearchPolygon)
};

enum class EChartSearch {
    NotOpened, // the chart query found nothing to read: no chart, or no object of the category
    Searched,  // every object of the query was tested
    Aborted,   // *abort became non-zero; the object at hand was dropped
};

// The chart step of FindDangerObjects over the given query area, reading *abort (when given)
// before each object. found says whether a danger was added. Mariner objects are not searched.
EChartSearch SearchChartDangers(const TDangerSearch& search, const TChartSearchArea& area, TDangerObjectList& result,
                                bool& found, const std::atomic<int>* abort = nullptr);
