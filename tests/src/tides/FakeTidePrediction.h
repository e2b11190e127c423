// A tide prediction of the test's making: the heights, step, sun times and station the test
// sets, the days it was asked for, and the days it refuses as the engine refuses a date.
#pragma once

#include "src/tides/TidePrediction.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class TFakeTidePrediction final : public TTidePrediction {
public:
    std::string name = "Test Harbour";
    // Minutes of arc, north and east positive: 2913 is 48 degrees 33 minutes north, -7381 is 123
    // degrees 1 minute west.
    std::int16_t latArcMin = 2913, lonArcMin = -7381;
    signed char zoneHours = -8;
    // Independent of the number of heights: 97 points need 0.25 to span 24 hours, and a test that
    // changes one sets the other itself.
    double stepH = 0.25;
    std::vector<double> heightsCm;
    std::vector<double> nextDayCm; // when not empty, the heights of the next day predicted
    // An hour of -1 stands for an event that does not happen that day.
    t_time sunrise{-1, 0}, sunset{-1, 0}, dawn{-1, 0}, dusk{-1, 0};
    std::function<bool(const t_date&)> refuses;
    std::vector<t_date> asked;
    t_date day{};

    // n points of a semi-diurnal day between lowCm and highCm, highest at 03:00 and 15:25.
    static std::vector<double> Wave(int n = 97, double lowCm = -50, double highCm = 250) {
        std::vector<double> heights;
        // Both ends of the day are points, so n points make n - 1 steps and n must be at least 2.
        // With 97, point 12 is 12 * 24 / 96 = 3 h, where the cosine is 1 and the height is highCm.
        for (int i = 0; i < n; ++i)
            heights.push_back((lowCm + highCm) / 2 +
                              (highCm - lowCm) / 2 * std::cos((i * 24.0 / (n - 1) - 3.0) * 2 * 3.14159265358979 / 12.42));
        return heights;
    }

    void Calculate(double, char d, char m, std::int16_t y) override {
        const t_date date{static_cast<signed char>(d), static_cast<signed char>(m), y};
        // Recorded before the refusal, so `asked` lists refused dates too.
        asked.push_back(date);
        // Thrown before `day` and the heights change: after a refusal the previous prediction
        // still stands.
        if (refuses && refuses(date))
            throw std::runtime_error("tide prediction: " + std::to_string(d) + "/" + std::to_string(m) + "/" +
                                     std::to_string(y) + " is not a date of the Gregorian calendar");
        day = date;
        if (!nextDayCm.empty())
            heightsCm = std::move(nextDayCm);
        // A moved-from vector has no promised content; clearing it makes the heights serve one
        // calculation, and later days keep them until a test sets others.
        nextDayCm.clear();
    }
    void GetPortName(char* buffer) const override { std::strcpy(buffer, name.c_str()); }
    std::int16_t GetPortLat() const override { return latArcMin; }
    std::int16_t GetPortLon() const override { return lonArcMin; }
    signed char GetTimeZone() const override { return zoneHours; }
    std::int16_t GetNumPoints() const override { return static_cast<std::int16_t>(heightsCm.size()); }
    // at() throws std::out_of_range for an index past the end, and for a negative one, which
    // becomes a huge size_t.
    double GetPoint(int index) const override { return heightsCm.at(static_cast<std::size_t>(index)); }
    double GetStep() const override { return stepH; }
    double GetMaxValue(std::int16_t& index) const override {
        // The first of equal heights wins, so a flat day gives index 0. The heights must not be
        // empty, as the iterator is dereferenced.
        const auto it = std::max_element(heightsCm.begin(), heightsCm.end());
        index = static_cast<std::int16_t>(it - heightsCm.begin());
        return *it;
    }
    double GetMinValue(std::int16_t& index) const override {
        const auto it = std::min_element(heightsCm.begin(), heightsCm.end());
        index = static_cast<std::int16_t>(it - heightsCm.begin());
        return *it;
    }
    void GetPredictionDate(t_date* date) const override { *date = day; }
    void GetSunRize(t_time& time) const override { time = sunrise; }
    void GetSunSet(t_time& time) const override { time = sunset; }
    void GetBeginTwilight(t_time& time) const override { time = dawn; }
    void GetEndTwilight(t_time& time) const override { time = dusk; }
};
