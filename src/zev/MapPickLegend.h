// The chart legend under a click with the legend command armed: the reference data of the
// chart's information object there (class 217) and the window's display scale.
#pragma once

#include <string>
#include <string_view>

struct GeoRect;
class TGdbObject;
class TGeoDb;
struct ChartLegend;
struct TChartQueryFormula;
namespace Geo {
class TMap;
}

constexpr int kChartInformationClass = 217;

// An eight-digit date yyyymmdd as yyyy/mm/dd; any other value as it stands.
std::string LegendDate(std::string_view value);

// The legend's fields from the object's attributes: units "Meters" when missing, dates as
// LegendDate, a missing last update as the production date, the display scale as a whole number.
void FillChartLegend(const TGdbObject& object, double displayScale, ChartLegend& legend);

// The first chart information object with a shape within the box, queried at 1:queryScale,
// into the legend. False when there is none.
bool FindChartLegend(TGeoDb& database, Geo::TMap& map, const GeoRect& box, double queryScale, double displayScale,
                     ChartLegend& legend);
