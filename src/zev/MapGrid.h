// The latitude/longitude grid a frame ends with: lines and labels every spacing, ticks every
// fifth of it on the view's border, a four-line frame round the view and a distance bar up the
// left edge. The spacing is chosen from GridSteps by the span of the view, so that about two
// latitude and three longitude spacings fit.
//
// Grid units are 1/18000 degree (0.2 arc-second): every spacing of the table is a whole
// number of them, so the walk over the ticks is exact. The layout (which values are ticked,
// which of them are major) is worked out apart from the drawing; DrawGrid, the view core's
// operation, draws it (MapGrid.cpp).
#pragma once

#include <cstdint>
#include <vector>

namespace MapGrid {
constexpr int kUnitsPerDegree = 18000;
constexpr double kUnits90 = 90.0 * kUnitsPerDegree;   // 1,620,000
constexpr double kUnits180 = 180.0 * kUnitsPerDegree; // 3,240,000
constexpr double kUnits360 = 360.0 * kUnitsPerDegree; // 6,480,000
// Ticks per spacing; every fifth tick is a major line with a label.
constexpr int kMinorSteps = 5;
constexpr int kStepCount = 26;
} // namespace MapGrid

// Label forms of FormatGridLabel.
enum EGridLabelForm : unsigned {
    GridDegrees = 0,                 // "%d"
    GridDegreesMinutes = 1,          // "%d %02d'"
    GridDegreesMinutesSeconds = 2,   // "%d %02d'%02d" and the seconds mark
};

// The grid spacings in grid units, 1 second to 90 degrees.
extern const float GridSteps[MapGrid::kStepCount];

// The first index from 0 to last whose spacing holds span / divisor; last when none does.
int GridStepIndex(double spanUnits, double divisor, int last);
// Seconds, minutes and degrees (indices 0 to 7, 8 to 15, then degrees).
unsigned GridLabelForm(int stepIndex);

// The ticks of one axis, in grid units, from the first up; ticks[i] is major when
// (firstCount + i) is a multiple of kMinorSteps.
struct TGridAxis {
    double step = 0;
    double minor = 0;
    unsigned form = GridDegrees;
    int firstCount = 0;
    std::vector<double> ticks;

    bool IsMajor(std::size_t i) const { return (firstCount + static_cast<int>(i)) % MapGrid::kMinorSteps == 0; }
};

struct TGridLayout {
    TGridAxis latitudes;
    TGridAxis longitudes;
};

// The grid of a view from (lon1, lat1) to (lon2, lat2) degrees (lon2 below lon1 when the view
// crosses 180 degrees). False, and no grid at all, when the latitude span is not between 0 and
// 180 degrees. Longitudes are in [-180, 180) degrees of grid units, walked eastward from the
// first spacing at or west of lon1 to the last one east of lon2, at most once round the world.
bool LayOutGrid(double lon1Deg, double lat1Deg, double lon2Deg, double lat2Deg, TGridLayout& layout);

// A grid label into buffer (room for 16 characters): degrees, minutes and seconds of
// |value| grid units, without sign or hemisphere; the empty string for forms past 2. Returns 0.
int FormatGridLabel(int value, char* buffer, unsigned form);

// The distance bar of a scale: alternating segments of segmentNm, the first and every other
// one in colour (an engine colour), the rest in colour 1. Not shown above 1:3,500,000.
struct TGridBar {
    bool shown = false;
    double segmentNm = 0;
    int colour = 0;
};
TGridBar GridBarOf(double scale);
