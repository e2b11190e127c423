// The value read-outs of the sensors, route monitoring and cursor indicator windows: each gadget
// keeps one value (or two), formats it with a format its creator gives (not owned), measures a
// sample text once to fix its size, and paints in the state colours: with state bitmaps, state 0
// (no data) in grey and state 2 (lost, alarm) in light red. Setters repaint when the value
// changes (SetValues and SetScale always).
//
// Texts are formatted into fixed buffers and cut there, whatever the value (1e30, infinity,
// NaN from a sensor or a route).
#pragma once

#include "engine/geo/GeoPoint.h"
#include "src/framework/PvGadget.h"

// The room of one read-out text, its terminator included.
constexpr int kValueTextSize = 32;

struct TValueTexts {
    char First[kValueTextSize] = "";
    char Second[kValueTextSize] = ""; // empty: one text
};

// The common painting of the value gadgets; each kind makes its texts.
class TValueGadget : public TPvGadget {
public:
    using TPvGadget::TPvGadget;

    // The texts the gadget shows now; false when they cannot be made (nothing is shown).
    virtual bool FormatTexts(TValueTexts& texts) const = 0;
    // Without a value (a sensor item lost or never given) the read-out keeps its label and shows
    // dashes where the digits stand, so that it never reads as a value; a change repaints.
    void SetHasValue(bool hasValue);
    bool HasValue() const { return m_hasValue; }
    // The texts painted: FormatTexts, or its dashed form without a value.
    bool ShownTexts(TValueTexts& texts) const;
    void Paint(TDC& dc) override;

    // Shapes the texts of a value to the `width` pixels they are painted in; by default they
    // stay as made, and the painting clips them.
    virtual void FitTexts(TValueTexts& texts, int width) const;

protected:
    // The text extent of `text` in the gadget's font.
    TSize SampleExtent(const char* text) const;
    // The size of one text made by `format` from `sample`, with `frames` sizing frames beside it.
    void AddSampleSize(const char* format, double sample, int frames);
    // Where the second text starts, relative to the first.
    TPoint m_secondTextOffset;

private:
    bool m_hasValue = true;
};

class TGeoCoordGadget : public TValueGadget {
public:
    enum class TCoordForm { Minutes, Seconds };
    enum class TLines { One, Two };

    TGeoCoordGadget(int id, const TFont& font, TCoordForm form, TLines lines, TBorderStyle borderStyle,
                    std::uint32_t flags = 0, std::span<const HBITMAP> stateBitmaps = {});

    void SetPosition(const GeoPoint& position);
    const GeoPoint& GetPosition() const { return m_position; }
    // Decimals of minutes, limited to 2..4; the ones now in force.
    int SetDecimals(int decimals);
    bool FormatTexts(TValueTexts& texts) const override;
    void CalcExtraSize() override;

private:
    GeoPoint m_position;
    TLines m_lines;
    TCoordForm m_form;
    int m_decimals = 3;
};

class TRangeBearingGadget : public TValueGadget {
public:
    TRangeBearingGadget(int id, const TFont& font, const char* rangeFormat, const char* bearingFormat,
                        TGeoCoordGadget::TLines lines, TBorderStyle borderStyle, std::uint32_t flags = 0,
                        std::span<const HBITMAP> stateBitmaps = {});

    // Range in nautical miles, negative when unreachable; bearing in degrees.
    void SetValues(float range, float bearing);
    float GetRange() const { return m_range; }
    float GetBearing() const { return m_bearing; }
    bool FormatTexts(TValueTexts& texts) const override;
    void CalcExtraSize() override;

private:
    float m_range = 0;
    float m_bearing = 0;
    const char* m_rangeFormat;
    const char* m_bearingFormat;
    TGeoCoordGadget::TLines m_lines;
};

class TScaleGadget : public TValueGadget {
public:
    // `format` takes the denominator as an unsigned long ("%lu").
    TScaleGadget(int id, const TFont& font, const char* format, TBorderStyle borderStyle, std::uint32_t flags = 0,
                 std::span<const HBITMAP> stateBitmaps = {});

    void SetScale(std::uint32_t denominator);
    std::uint32_t GetScale() const { return m_scale; }
    bool FormatTexts(TValueTexts& texts) const override;
    void CalcExtraSize() override;

private:
    std::uint32_t m_scale = 0;
    const char* m_format;
};

class TFloatGadget : public TValueGadget {
public:
    TFloatGadget(int id, const TFont& font, const char* format, float sampleValue, TBorderStyle borderStyle,
                 std::uint32_t flags = 0, std::span<const HBITMAP> stateBitmaps = {});

    void SetValue(float value);
    float GetValue() const { return m_value; }
    void SetFormat(const char* format);
    // With state bitmaps, state 0 shows the format applied to 0.
    bool FormatTexts(TValueTexts& texts) const override;
    void CalcExtraSize() override;

private:
    float m_value = 0;
    const char* m_format;
    float m_sampleValue;
};

class TCourseGadget : public TValueGadget {
public:
    enum class TAngleUnit { Degrees, Radians };

    TCourseGadget(int id, const TFont& font, const char* format, TBorderStyle borderStyle, std::uint32_t flags = 0,
                  std::span<const HBITMAP> stateBitmaps = {});

    // Kept in degrees.
    void SetCourse(double course, TAngleUnit unit);
    float GetCourse() const { return m_courseDeg; }
    bool FormatTexts(TValueTexts& texts) const override;
    void CalcExtraSize() override;

private:
    float m_courseDeg = 0;
    const char* m_format;
};

class TSpeedGadget : public TValueGadget {
public:
    TSpeedGadget(int id, const TFont& font, const char* format, TBorderStyle borderStyle, std::uint32_t flags = 0,
                 std::span<const HBITMAP> stateBitmaps = {});

    void SetSpeed(float speedKn);
    float GetSpeed() const { return m_speedKn; }
    bool FormatTexts(TValueTexts& texts) const override;
    void CalcExtraSize() override;

private:
    float m_speedKn = 0;
    const char* m_format;
};
