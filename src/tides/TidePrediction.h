// What the tide dialog and its graph read of a station's prediction: the engine's TideWave
// calls, behind one interface so that the dialog can also be shown on a prediction of the
// program's own making (the dialog's tests give it days the tide data never hold).
// Units as the engine gives them: heights in centimetres, the step in hours, times of day on
// the station's standard time, positions in minutes of arc.
#pragma once

#include "engine/tide/TideWave.h"

#include <cstdint>
#include <memory>

class TTidePrediction {
public:
    virtual ~TTidePrediction() = default;

    // Throws a text when the day cannot be predicted; the previous day is then kept.
    virtual void Calculate(double stepH, char day, char month, std::int16_t year) = 0;
    virtual void GetPortName(char* buffer) const = 0; // TD_MAX_PORT_NAME bytes
    virtual std::int16_t GetPortLat() const = 0;
    virtual std::int16_t GetPortLon() const = 0;
    virtual signed char GetTimeZone() const = 0;
    virtual std::int16_t GetNumPoints() const = 0;
    virtual double GetPoint(int index) const = 0;
    virtual double GetStep() const = 0;
    virtual double GetMaxValue(std::int16_t& index) const = 0;
    virtual double GetMinValue(std::int16_t& index) const = 0;
    virtual void GetPredictionDate(t_date* date) const = 0;
    virtual void GetSunRize(t_time& time) const = 0;
    virtual void GetSunSet(t_time& time) const = 0;
    virtual void GetBeginTwilight(t_time& time) const = 0;
    virtual void GetEndTwilight(t_time& time) const = 0;

    // The engine's object behind the prediction, or null.
    virtual TideWave* GetTideWave() { return nullptr; }
};

// The engine's prediction of the station on that minute of position; throws what TideWave
// throws (no station there, unreadable data).
std::unique_ptr<TTidePrediction> MakeTideWavePrediction(std::int16_t latArcMin, std::int16_t lonArcMin,
                                                        const char* dictionaryFile);
