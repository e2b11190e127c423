#include "engine/tide/SunTimes.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr double kNone = -1;

// Reference times from PyEphem 4.1.4 (VSOP87 theory, an ephemeris independent of the NOAA
// algorithm), with the sun's centre at -0:50 (sunrise, sunset) and -6 degrees (civil twilight),
// no atmosphere model beyond that: minutes after local midnight, -1 when the event does not happen.
struct Case {
    const char* name;
    double latDeg, lonDeg;
    int zoneMinutes;
    int year, month, day;
    double sunrise, sunset, twilightBegin, twilightEnd;
};
const Case kCases[] = {
    {"equator, March equinox", 0.0, -78.5, -300, 2026, 3, 20, 378.1, 1104.6, 357.5, 1125.3},
    {"Friday Harbor, summer", 48.55, -123.0167, -480, 2026, 7, 15, 266.2, 1209.4, 226.3, 1249.2},
    {"Friday Harbor, winter", 48.55, -123.0167, -480, 2026, 12, 21, 481.6, 979.0, 444.6, 1016.0},
    {"Hobart, southern winter", -42.8833, 147.3333, 600, 2026, 6, 21, 461.9, 1002.8, 429.6, 1035.2},
    {"Guam, local day over two UTC dates", 13.4333, 144.7833, 600, 2026, 1, 10, 406.6, 1089.9, 383.7, 1112.8},
    {"Anchorage, white night", 61.2167, -149.9, -540, 2026, 6, 21, 200.3, 1362.7, kNone, kNone},
    {"Utqiagvik, polar day", 71.2833, -156.7833, -540, 2026, 6, 21, kNone, kNone, kNone, kNone},
    {"Utqiagvik, polar night", 71.2833, -156.7833, -540, 2026, 12, 21, kNone, kNone, 715.8, 895.0},
};

void expectEvent(const std::optional<double>& ours, double reference, const char* caseName,
                 const char* event) {
    if (reference == kNone) {
        EXPECT_FALSE(ours.has_value()) << caseName << ", " << event << ": " << ours.value_or(0);
        return;
    }
    ASSERT_TRUE(ours.has_value()) << caseName << ", " << event;
    EXPECT_NEAR(*ours, reference, 1.0) << caseName << ", " << event;
}

TEST(SunTimes, KnownPlacesAndDays) {
    for (const Case& c : kCases) {
        const tide::SunDay sun = tide::sunTimes(c.latDeg, c.lonDeg, c.year, c.month, c.day, c.zoneMinutes);
        expectEvent(sun.sunriseMin, c.sunrise, c.name, "sunrise");
        expectEvent(sun.sunsetMin, c.sunset, c.name, "sunset");
        expectEvent(sun.twilightBeginMin, c.twilightBegin, c.name, "twilight begin");
        expectEvent(sun.twilightEndMin, c.twilightEnd, c.name, "twilight end");
    }
}

TEST(SunTimes, EventsStayInsideTheLocalDay) {
    // A clock far from the place's solar time moves sunset past midnight: that day has none, and
    // the next day shows the one from the evening before just after 00:00.
    const tide::SunDay day = tide::sunTimes(48.55, -123.0167, 2026, 7, 15, -480 + 300);
    ASSERT_TRUE(day.sunriseMin.has_value());
    EXPECT_NEAR(*day.sunriseMin, 266.2 + 300, 1.0);
    const tide::SunDay next = tide::sunTimes(48.55, -123.0167, 2026, 7, 16, -480 + 300);
    ASSERT_TRUE(next.sunsetMin.has_value());
    EXPECT_GE(*next.sunsetMin, 0.0);
    EXPECT_LT(*next.sunsetMin, 1440.0);
    for (const auto& event : {day.sunriseMin, day.sunsetMin, day.twilightBeginMin, day.twilightEndMin})
        if (event) {
            EXPECT_GE(*event, 0.0);
            EXPECT_LT(*event, 1440.0);
        }
}

TEST(SunTimes, PolesAndLimitsDoNotFail) {
    for (double latDeg : {90.0, -90.0, 89.999, -89.999})
        for (int month : {3, 6, 9, 12}) {
            const tide::SunDay sun = tide::sunTimes(latDeg, 180.0, 2026, month, 21, 720);
            for (const auto& event :
                 {sun.sunriseMin, sun.sunsetMin, sun.twilightBeginMin, sun.twilightEndMin})
                if (event) {
                    EXPECT_GE(*event, 0.0) << latDeg << " " << month;
                    EXPECT_LT(*event, 1440.0) << latDeg << " " << month;
                }
        }
}

} // namespace
