// Sunrise, sunset and civil twilight at a place on a day, by the algorithm of the NOAA solar
// calculator (after Meeus, "Astronomical Algorithms"): sunrise and sunset with the sun's centre
// 0.833 degrees below the horizon (refraction and semi-diameter), civil twilight at 6 degrees
// below. Within a minute of that calculator between the polar circles, a few minutes near the
// days when an event starts or stops happening at high latitudes.
#pragma once

#include <optional>

namespace tide {

struct SunDay {
    // Minutes after 00:00 of the day in the given zone, 0 <= minutes < 1440; empty when the event
    // does not happen that day (polar day and night).
    std::optional<double> sunriseMin;
    std::optional<double> sunsetMin;
    std::optional<double> twilightBeginMin; // morning civil twilight
    std::optional<double> twilightEndMin;   // evening civil twilight
};

// latDeg north positive, lonDeg east positive; zoneMinutes east of UTC of the clock wanted.
SunDay sunTimes(double latDeg, double lonDeg, int year, int month, int day, int zoneMinutes);

} // namespace tide
