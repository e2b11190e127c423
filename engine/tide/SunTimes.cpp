/*
 * Computes when the sun's centre crosses a given zenith distance and expresses it as clock time of
 * a local day. The small functions at the top give the sun's position for a time t in Julian
 * centuries, and crossingUtcMin combines them into an hour angle and a UTC time.
 * refinedCrossingUtcMin repeats that at the time found, and localEventMin picks the crossing that
 * lies in the local day. An event that does not happen travels up as NaN and becomes an empty
 * optional at the end.
 */
#include "engine/tide/SunTimes.h"

#include "engine/tide/CivilDate.h"

#include <cmath>
#include <numbers>

namespace tide {

namespace {

constexpr double kRadPerDeg = std::numbers::pi / 180.0;
constexpr double kSunriseZenithDeg = 90.833;
constexpr double kCivilTwilightZenithDeg = 96.0;

// Centuries since noon on 1 January 2000, so t is negative for earlier dates.
double julianCentury(double julianDay) {
    return (julianDay - 2451545.0) / 36525.0;
}

double geometricMeanLongitudeDeg(double t) {
    // fmod keeps the sign of its argument, so a negative result is lifted into 0..360.
    const double longitude = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0);
    return longitude < 0 ? longitude + 360.0 : longitude;
}

double geometricMeanAnomalyDeg(double t) {
    return 357.52911 + t * (35999.05029 - 0.0001537 * t);
}

double orbitEccentricity(double t) {
    return 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
}

double equationOfCentreDeg(double t) {
    const double m = geometricMeanAnomalyDeg(t) * kRadPerDeg;
    return std::sin(m) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
           std::sin(2 * m) * (0.019993 - 0.000101 * t) + std::sin(3 * m) * 0.000289;
}

double apparentLongitudeDeg(double t) {
    const double trueLongitude = geometricMeanLongitudeDeg(t) + equationOfCentreDeg(t);
    const double omega = 125.04 - 1934.136 * t;
    return trueLongitude - 0.00569 - 0.00478 * std::sin(omega * kRadPerDeg);
}

double obliquityDeg(double t) {
    // The constants are 23 degrees 26 minutes 21.448 seconds, about 23.4393 degrees at t = 0.
    const double seconds = 21.448 - t * (46.8150 + t * (0.00059 - t * 0.001813));
    const double mean = 23.0 + (26.0 + seconds / 60.0) / 60.0;
    const double omega = 125.04 - 1934.136 * t;
    return mean + 0.00256 * std::cos(omega * kRadPerDeg);
}

double declinationRad(double t) {
    return std::asin(std::sin(obliquityDeg(t) * kRadPerDeg) * std::sin(apparentLongitudeDeg(t) * kRadPerDeg));
}

double equationOfTimeMin(double t) {
    const double epsilon = obliquityDeg(t) * kRadPerDeg;
    const double l0 = geometricMeanLongitudeDeg(t) * kRadPerDeg;
    const double e = orbitEccentricity(t);
    const double m = geometricMeanAnomalyDeg(t) * kRadPerDeg;
    const double y = std::pow(std::tan(epsilon / 2.0), 2);
    const double time = y * std::sin(2 * l0) - 2 * e * std::sin(m) +
                        4 * e * y * std::sin(m) * std::cos(2 * l0) - 0.5 * y * y * std::sin(4 * l0) -
                        1.25 * e * e * std::sin(2 * m);
    // The sum is in radians; the earth turns one degree in 4 minutes (1440 / 360).
    return time / kRadPerDeg * 4.0;
}

enum class Event { Morning, Evening };

// Minutes after 00:00 UTC of julianDay (at 0 h UTC) when the sun's centre crosses the zenith
// distance; NaN when it does not.
double crossingUtcMin(Event event, double julianDay, double latDeg, double lonDeg, double zenithDeg) {
    const double t = julianCentury(julianDay);
    const double declination = declinationRad(t);
    const double lat = latDeg * kRadPerDeg;
    // Above 1 the sun stays below this zenith distance all day, and below -1 it stays above it;
    // acos gives NaN for both.
    const double cosHourAngle = std::cos(zenithDeg * kRadPerDeg) / (std::cos(lat) * std::cos(declination)) -
                                std::tan(lat) * std::tan(declination);
    double hourAngleDeg = std::acos(cosHourAngle) / kRadPerDeg; // NaN beyond +-1
    if (event == Event::Evening)
        hourAngleDeg = -hourAngleDeg;
    // At longitude 0 on the equator, with zero declination, sunrise has an hour angle of 90.833
    // degrees and comes at 720 - 363.3 = 356.7 minutes, before the equation of time. The result is
    // not wrapped to 0..1440: at 180 east the same sunrise gives -363.3.
    return 720.0 - 4.0 * (lonDeg + hourAngleDeg) - equationOfTimeMin(t);
}

// The crossing computed once for the day, then again for the time found (the sun moves in the
// meantime).
double refinedCrossingUtcMin(Event event, double julianDay, double latDeg, double lonDeg, double zenithDeg) {
    const double first = crossingUtcMin(event, julianDay, latDeg, lonDeg, zenithDeg);
    if (!std::isfinite(first))
        return first;
    // Minutes become a fraction of a day. This second pass can still give NaN near the limit of
    // polar day or night, so callers must test the result.
    return crossingUtcMin(event, julianDay + first / 1440.0, latDeg, lonDeg, zenithDeg);
}

// The event that falls inside the local day; the UTC days before and after can hold it when the
// zone is far from Greenwich. Of two in the day (near the polar circles), the morning event takes
// the earlier and the evening event the later.
std::optional<double> localEventMin(Event event, double julianDayOfDate, double latDeg, double lonDeg,
                                    double zenithDeg, int zoneMinutes) {
    std::optional<double> found;
    for (int dayOffset = -1; dayOffset <= 1; ++dayOffset) {
        const double utc =
            refinedCrossingUtcMin(event, julianDayOfDate + dayOffset, latDeg, lonDeg, zenithDeg);
        if (!std::isfinite(utc))
            continue;
        // For that sunrise at 180 east with a zone of -720, offset 0 gives -1083.3 and is
        // rejected, while offset 1 gives 356.7.
        const double local = dayOffset * 1440.0 + utc + zoneMinutes;
        // The upper bound is exclusive, so an event at exactly midnight belongs to the day it
        // begins.
        if (local < 0 || local >= 1440.0)
            continue;
        if (!found || (event == Event::Morning ? local < *found : local > *found))
            found = local;
    }
    return found;
}

} // namespace

SunDay sunTimes(double latDeg, double lonDeg, int year, int month, int day, int zoneMinutes) {
    // 2440587.5 is the Julian day of 1970-01-01 00:00 UTC; the half is there because Julian days
    // begin at noon. The local date is used as if it were a UTC date, and localEventMin makes up
    // for the difference.
    const double julianDay = 2440587.5 + static_cast<double>(daysFromCivil(year, month, day));
    SunDay sun;
    sun.sunriseMin = localEventMin(Event::Morning, julianDay, latDeg, lonDeg, kSunriseZenithDeg, zoneMinutes);
    sun.sunsetMin = localEventMin(Event::Evening, julianDay, latDeg, lonDeg, kSunriseZenithDeg, zoneMinutes);
    // Each event is searched separately, so twilight can be empty while sunrise and sunset are
    // set, as on bright summer nights at high latitudes.
    sun.twilightBeginMin =
        localEventMin(Event::Morning, julianDay, latDeg, lonDeg, kCivilTwilightZenithDeg, zoneMinutes);
    sun.twilightEndMin =
        localEventMin(Event::Evening, julianDay, latDeg, lonDeg, kCivilTwilightZenithDeg, zoneMinutes);
    return sun;
}

} // namespace tide
