/*
 * Predicts one station's day and keeps the result for the getters. The constructor copies what it
 * needs from the loaded tide data: the station, the harmonic constants of its reference station,
 * the offsets if it is subordinate, and its time zone. Calculate works in UTC hours of the
 * predictor's year, converts the extremes to the station's clock and replaces the stored day in
 * one step at the end. The getters read that stored day.
 */
#include "engine/tide/TideWave.h"

#include "engine/tide/CivilDate.h"
#include "engine/tide/LoadedTideData.h"
#include "engine/tide/TimeZoneOffset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using namespace tide;

constexpr double kShortestStepH = 1.0 / 60.0;

// The sign is taken off before dividing, since / and % would otherwise both carry it. Latitude
// -754 and longitude 485 give "12 34 S 008 05 E".
std::string positionText(std::int16_t latArcMin, std::int16_t lonArcMin) {
    char text[40];
    std::snprintf(text, sizeof text, "%d %02d %c %03d %02d %c", std::abs(latArcMin) / 60,
                  std::abs(latArcMin) % 60, latArcMin < 0 ? 'S' : 'N', std::abs(lonArcMin) / 60,
                  std::abs(lonArcMin) % 60, lonArcMin < 0 ? 'W' : 'E');
    return text;
}

[[noreturn]] void fail(const std::string& text) {
    throw std::runtime_error(text);
}

template <typename T> T valueOrThrow(ErrorOr<T> result) {
    if (!result)
        fail(result.ErrorMessage());
    return result.ReleaseValue();
}

// The station's standard time; a zone the system does not know falls back to the nominal zone of
// the longitude, and says so.
int zoneMinutesOf(const TideStation& station) {
    auto offset = standardUtcOffsetMinutes(station.zoneName);
    if (offset)
        return offset.Value();
    // 15 degrees of longitude, or 900 minutes of arc, make one hour. Longitude -7342 gives -8.16,
    // rounded to -8 hours, or -480 minutes.
    const int nominal = static_cast<int>(std::lround(station.point.lonArcMin / (15.0 * 60.0))) * 60;
    std::fprintf(stderr, "tide data: %s; \"%s\" uses UTC%+d h from its longitude\n",
                 offset.ErrorMessage().c_str(), station.point.name, nominal / 60);
    return nominal;
}

} // namespace

TideWave::TideWave(std::int16_t latArcMin, std::int16_t lonArcMin, const char* dictionaryFile, void*) {
    const LoadedTideData* loaded = loadedTideData();
    if (loaded == nullptr) {
        // The return value is not needed: the pointer read again below tells whether data are
        // there, whichever thread loaded them.
        TD_LoadDataFiles(dictionaryFile);
        loaded = loadedTideData();
        if (loaded == nullptr)
            fail(std::string("tide data cannot be loaded from dictionary file ") +
                 (dictionaryFile ? dictionaryFile : "(none)"));
    }
    const TideStation* station = loaded->stations.find(latArcMin, lonArcMin);
    if (station == nullptr)
        fail("no tide station at " + positionText(latArcMin, lonArcMin));
    m_station = station->point;
    const bool subordinate = station->point.kind == 2;
    // A subordinate station is predicted from its reference station's constants, while the offsets
    // applied to them come from its own record.
    const std::int32_t referenceRecord = subordinate ? station->referenceRecord : station->point.record;
    m_reference = std::make_unique<HarmonicPredictor>(
        loaded->file->constituents(), valueOrThrow(loaded->file->readReferenceConstants(referenceRecord)));
    if (subordinate)
        m_offsets = valueOrThrow(loaded->file->readSubordinateOffsets(station->point.record));
    m_zoneMinutes = zoneMinutesOf(*station);
}

TideWave::~TideWave() = default;

void TideWave::Calculate(double stepH, char day, char month, std::int16_t year) {
    const ConstituentTable& table = m_reference->table();
    if (month < 1 || month > 12)
        fail("tide prediction: month " + std::to_string(month) + " is not 1 to 12");
    if (day < 1 || day > daysInMonth(year, month))
        fail("tide prediction: " + std::to_string(year) + "-" + std::to_string(month) + " has no day " +
             std::to_string(day));
    if (!table.coversYear(year))
        fail("tide prediction: the tide data cover the years " + std::to_string(table.firstYear()) + " to " +
             std::to_string(table.lastYear()) + ", not " + std::to_string(year));
    // Written as a negated range so that a NaN step, for which both comparisons are false, is
    // refused too.
    if (!(stepH >= kShortestStepH && stepH <= 24.0))
        fail("tide prediction: step " + std::to_string(stepH) + " h is not 1 minute to 24 hours");

    // Must come before the curve and the heights, because their times count from the start of this
    // year.
    m_reference->setYear(year);
    // Midnight on the station's clock, in UTC hours: a zone of -480 minutes puts it 8 hours after
    // midnight UTC.
    const double dayStartH = dayOfYear(year, month, day) * 24.0 - m_zoneMinutes / 60.0;
    const double dayEndH = dayStartH + 24.0;
    std::optional<SubordinateCurve> curve;
    if (m_offsets)
        curve.emplace(*m_reference, *m_offsets, dayStartH, dayEndH);

    // Filled separately and moved into m_day last, so an exception on the way leaves the previous
    // day whole.
    Day result;
    result.date = {static_cast<signed char>(day), static_cast<signed char>(month), year};
    // A step of 0.7 h gives 24 / 0.7 = 34.3, so 34 steps of about 0.706 h and 35 points, with both
    // 00:00 and 24:00 included. The shortest step gives 1441 points, which fits the 16-bit index
    // of the getters.
    const long steps = std::max(1L, std::lround(24.0 / stepH));
    result.stepH = 24.0 / static_cast<double>(steps);
    result.heightsCm.reserve(steps + 1);
    for (long i = 0; i <= steps; ++i) {
        // Multiplied out from the start of the day rather than summed, so rounding errors do not
        // build up over the points.
        const double timeH = dayStartH + static_cast<double>(i) * result.stepH;
        result.heightsCm.push_back(curve ? curve->heightCm(timeH) : m_reference->heightCm(timeH));
    }
    result.extremes =
        curve ? curve->extremes(dayStartH, dayEndH) : findExtremes(*m_reference, dayStartH, dayEndH);
    // From hours of the year to hours after the station's midnight, the base of the points.
    for (TideExtreme& extreme : result.extremes)
        extreme.timeH -= dayStartH;
    result.sun =
        sunTimes(m_station.latArcMin / 60.0, m_station.lonArcMin / 60.0, year, month, day, m_zoneMinutes);
    m_day = std::move(result);
}

void TideWave::GetPortName(char* buffer) const {
    std::memcpy(buffer, m_station.name, TD_MAX_PORT_NAME);
    buffer[TD_MAX_PORT_NAME - 1] = '\0';
}

void TideWave::requireDay() const {
    // A finished Calculate stores at least two points, so an empty list means there is no day yet.
    // The maximum and minimum getters depend on this check, as they dereference the iterator
    // found.
    if (m_day.heightsCm.empty())
        fail("tide prediction: no day has been calculated");
}

double TideWave::GetPoint(int index) const {
    if (index < 0 || index >= GetNumPoints())
        fail("tide prediction: point " + std::to_string(index) + " is not 0 to " +
             std::to_string(GetNumPoints() - 1));
    return m_day.heightsCm[index];
}

double TideWave::GetMaxValue(std::int16_t& index) const {
    requireDay();
    const auto highest = std::max_element(m_day.heightsCm.begin(), m_day.heightsCm.end());
    index = static_cast<std::int16_t>(highest - m_day.heightsCm.begin());
    return *highest;
}

double TideWave::GetMinValue(std::int16_t& index) const {
    requireDay();
    const auto lowest = std::min_element(m_day.heightsCm.begin(), m_day.heightsCm.end());
    index = static_cast<std::int16_t>(lowest - m_day.heightsCm.begin());
    return *lowest;
}

void TideWave::GetPredictionDate(t_date* date) const {
    requireDay();
    if (date)
        *date = m_day.date;
}

t_time TideWave::clockTime(const std::optional<double>& minutes) {
    if (!minutes)
        return {-1, 0};
    // Rounding can reach 1440: 1439.6 minutes would become 24:00 and is held at 23:59 instead.
    const int rounded = std::min(static_cast<int>(std::lround(*minutes)), 24 * 60 - 1);
    return {static_cast<signed char>(rounded / 60), static_cast<signed char>(rounded % 60)};
}
