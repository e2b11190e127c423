/*
 * Judges a view's scale by the charts at a point, trying nearby levels first and falling back on
 * the catalogue's best chart.
 */
#include "src/zev/ScaleState.h"

#include "src/zev/ChartCatalog.h"

#include <algorithm>

namespace {

constexpr int kTopLevel = TChartCatalog::kLevels - 1;

bool Matches(const TChartCatalog& catalog, int level, const GeoPoint& point, double scale) {
    const double chartScale = catalog.FindScale(level, point);
    // A chart of 50000 suits scales from 25000 to 60000; a chart scale of 0 never matches.
    return chartScale != 0 && 0.5 * chartScale <= scale && scale <= 1.2 * chartScale;
}

} // namespace

int GetScaleState(const TChartCatalog& catalog, const GeoPoint& point, double scale, int& level) {
    const int given = level;
    // From level 3 the order is 3, 4, then 2, so the higher neighbour wins when both match.
    for (int l = given; l <= std::min(given + 1, kTopLevel); ++l)
        if (Matches(catalog, l, point, scale)) {
            level = l;
            return ScaleState::Normal;
        }
    for (int l = given; l >= std::max(given - 1, 0); --l)
        if (Matches(catalog, l, point, scale)) {
            level = l;
            return ScaleState::Normal;
        }
    int found = 0;
    const TChartCatalog::TEntry* best = catalog.FindBestChart(point, &found, given);
    level = best ? std::max(found, 0) : 0;
    // With a best chart of 50000, scale 20000 is over scale and 80000 under scale.
    return !best || best->Scale > scale ? ScaleState::OverScale : ScaleState::UnderScale;
}

int BestChartLevel(const TChartCatalog& catalog, const GeoPoint& point) {
    int level = 0;
    return catalog.FindBestChart(point, &level, kTopLevel) ? level : 0;
}
