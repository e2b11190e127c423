// The scale state of a view against the chart catalogue: whether 1:scale suits the charts of
// the level shown at a point, or of a neighbouring level, and if not whether the view is over
// scale (more detailed than the best chart there) or under scale.
#pragma once

#include "engine/geo/GeoPoint.h"

class TChartCatalog;

namespace ScaleState {
constexpr int Normal = 0;
constexpr int UnderScale = 1;
constexpr int OverScale = -1;
} // namespace ScaleState

// A level matches when its first chart containing the point has a compilation scale s with
// 0.5 s <= scale <= 1.2 s. Tried: level, level + 1 (up to 7), level, level - 1 (down to 0); the
// first match is normal at that level. Else the best chart from level down decides: over scale
// when its scale is larger than scale (or there is none, at level 0), else under scale, at its
// level. level receives the level to display, never below 0.
int GetScaleState(const TChartCatalog& catalog, const GeoPoint& point, double scale, int& level);

// The level of the most detailed chart containing the point, 0 when none does.
int BestChartLevel(const TChartCatalog& catalog, const GeoPoint& point);
