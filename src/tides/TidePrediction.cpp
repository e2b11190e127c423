/*
 * Puts the engine's TideWave behind TTidePrediction, so that users of the interface need not know
 * which kind of prediction they hold. The factory builds an adapter with the station's TideWave
 * inside it, and calls then go straight to that object, which holds all the state. The getters
 * therefore answer for whatever day the last Calculate left there.
 */
#include "src/tides/TidePrediction.h"

namespace {

class TTideWavePrediction final : public TTidePrediction {
public:
    // An exception from TideWave's constructor passes through here and out of the factory, so the
    // caller never receives a half-made prediction.
    TTideWavePrediction(std::int16_t lat, std::int16_t lon, const char* dictionaryFile)
        : m_wave(lat, lon, dictionaryFile, nullptr) {}

    void Calculate(double stepH, char day, char month, std::int16_t year) override {
        m_wave.Calculate(stepH, day, month, year);
    }
    void GetPortName(char* buffer) const override { m_wave.GetPortName(buffer); }
    std::int16_t GetPortLat() const override { return m_wave.GetPortLat(); }
    std::int16_t GetPortLon() const override { return m_wave.GetPortLon(); }
    signed char GetTimeZone() const override { return m_wave.GetTimeZone(); }
    std::int16_t GetNumPoints() const override { return m_wave.GetNumPoints(); }
    double GetPoint(int index) const override { return m_wave.GetPoint(index); }
    double GetStep() const override { return m_wave.GetStep(); }
    double GetMaxValue(std::int16_t& index) const override { return m_wave.GetMaxValue(index); }
    double GetMinValue(std::int16_t& index) const override { return m_wave.GetMinValue(index); }
    void GetPredictionDate(t_date* date) const override { m_wave.GetPredictionDate(date); }
    void GetSunRize(t_time& time) const override { m_wave.GetSunRize(time); }
    void GetSunSet(t_time& time) const override { m_wave.GetSunSet(time); }
    void GetBeginTwilight(t_time& time) const override { m_wave.GetBeginTwilight(time); }
    void GetEndTwilight(t_time& time) const override { m_wave.GetEndTwilight(time); }
    // The pointer leads into this object and ends with it, so the caller must not delete it.
    TideWave* GetTideWave() override { return &m_wave; }

private:
    TideWave m_wave;
};

} // namespace

std::unique_ptr<TTidePrediction> MakeTideWavePrediction(std::int16_t latArcMin, std::int16_t lonArcMin,
                                                        const char* dictionaryFile) {
    return std::make_unique<TTideWavePrediction>(latArcMin, lonArcMin, dictionaryFile);
}
