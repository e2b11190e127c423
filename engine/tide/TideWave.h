// The tide prediction of one station for one day: heights at a fixed step from 00:00 to 24:00 of
// the station's standard time, the day's high and low waters, sunrise, sunset and civil twilight.
//
// Time base: every time of day here (points, extremes, sun) is on the clock of the station's
// standard time, UTC plus the zone's full standard offset, daylight saving time ignored as in tide
// tables. GetTimeZone gives that offset in whole hours, cut toward zero: for a zone with a half
// hour (none in the Debian tide data; India's +5:30 would show 5) the curve stays on the zone's
// own clock, which is the clock of the port.
//
// Heights are centimetres above the station's chart datum. A TideWave needs the tide data only
// while it is being constructed; it may outlive TD_DoneTides. It is used by one thread at a time.
#pragma once

#include "engine/tide/HarmonicPredictor.h"
#include "engine/tide/SubordinateCurve.h"
#include "engine/tide/SunTimes.h"
#include "engine/tide/TcdFile.h"
#include "engine/tide/TideData.h"
#include "engine/tide/TideExtremes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct t_date {
    signed char day;
    signed char month;
    std::int16_t year;
};

// hour -1: the event does not happen that day.
struct t_time {
    signed char hour;
    signed char minute;
};

class TideWave {
public:
    // The station on that minute of position (as TD_GetTidePoint gives it). Uses the loaded tide
    // data, loading them from dictionaryFile first when none are; reserved is unused (null).
    // Throws a text when there is no station there or its data cannot be read.
    TideWave(std::int16_t latArcMin, std::int16_t lonArcMin, const char* dictionaryFile, void* reserved);
    ~TideWave();
    TideWave(const TideWave&) = delete;
    TideWave& operator=(const TideWave&) = delete;

    // Predicts the day with points every stepH hours (rounded so that a whole number of steps
    // fills the 24 hours; 1 minute to 24 hours). Throws a text for a day or month that does not
    // exist, a year outside the tide data or a step out of range, and then keeps the previous day.
    void Calculate(double stepH, char day, char month, std::int16_t year);

    // Copies the station name, cut to TD_MAX_PORT_NAME bytes with its NUL; buffer must hold that.
    void GetPortName(char* buffer) const;
    std::int16_t GetPortLat() const { return m_station.latArcMin; } // minutes of arc, north positive
    std::int16_t GetPortLon() const { return m_station.lonArcMin; } // minutes of arc, east positive
    signed char GetTimeZone() const { return static_cast<signed char>(m_zoneMinutes / 60); }

    // The points of the predicted day (none before the first Calculate). Index out of range throws.
    std::int16_t GetNumPoints() const { return static_cast<std::int16_t>(m_day.heightsCm.size()); }
    double GetPoint(int index) const; // cm
    double GetStep() const { return m_day.stepH; }
    // The highest and lowest point (cm) and its index (the first of equal ones); time = index x step.
    double GetMaxValue(std::int16_t& index) const;
    double GetMinValue(std::int16_t& index) const;
    void GetPredictionDate(t_date* date) const;
    void GetSunRize(t_time& time) const { time = clockTime(m_day.sun.sunriseMin); }
    void GetSunSet(t_time& time) const { time = clockTime(m_day.sun.sunsetMin); }
    void GetBeginTwilight(t_time& time) const { time = clockTime(m_day.sun.twilightBeginMin); }
    void GetEndTwilight(t_time& time) const { time = clockTime(m_day.sun.twilightEndMin); }

    // The day's high and low waters found between the points, to well under a second: times in
    // hours after 00:00 of the day (0 <= t < 24), heights in cm.
    const std::vector<tide::TideExtreme>& highLowWaters() const { return m_day.extremes; }

private:
    struct Day {
        t_date date{};
        double stepH = 0;
        std::vector<double> heightsCm;
        std::vector<tide::TideExtreme> extremes;
        tide::SunDay sun;
    };

    static t_time clockTime(const std::optional<double>& minutes);
    void requireDay() const;

    IndexFileStruct m_station{};
    int m_zoneMinutes = 0;
    std::unique_ptr<tide::HarmonicPredictor> m_reference;
    std::optional<tide::SubordinateOffsets> m_offsets; // subordinate stations only
    Day m_day;
};
