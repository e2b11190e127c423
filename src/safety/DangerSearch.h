// FindDangerObjects: the chart and mariner objects inside a geographic polygon (a leg's corridor,
// a sector ahead of the vessel), added to a danger list nearest first.
//
// The search makes a working map whose width holds twice the polygon's east-west extent at one
// pixel per millimetre, converts the polygon and every object once to its integer device points
// and tests them there.
#pragma once

#include "engine/geo/GeoPoint.h"

class TDangerObjectList;
class TGeoDatabase;
class TGeoDb;
class TGeoPolygone;
struct TChartQueryFormula;
struct TDangerClassTable;
struct TDangerObject;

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
};

// Adds the dangers inside polygon to result (not emptied first); true when at least one was
// added. A polygon of fewer than 3 points finds nothing. Mariner objects are those of the
// formula's category word; a failure reading them ends only that step.
bool FindDangerObjects(const TDangerSearch& search, TDangerObjectList& result, const TGeoPolygone& polygon);
