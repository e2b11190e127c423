// The handlers of the eight formatters the NMEA input understands. Each keeps the fields of
// its last sentence; position, course, speed, heading and log speed go into the source.
//
// Each handler names the bits of its `mask` (the fields its last sentence gave) in sentence
// order. Angles are in degrees (courses and headings 0..360 clockwise from north, variation
// and deviation east positive), speeds in knots unless named in km/h, positions in the
// engine's angle units, times UTC.
#pragma once

#include "src/navigation/NmeaData.h"

namespace NVS {

// Position and motion: RMA, RMC and GLL.
class T__RMA final : public TNmeaData {
public:
    static constexpr DWORD kStatusField = 0x01;
    static constexpr DWORD kPositionField = 0x02;
    static constexpr DWORD kTimeDifferenceAField = 0x04;
    static constexpr DWORD kTimeDifferenceBField = 0x08;
    static constexpr DWORD kSpeedField = 0x10;
    static constexpr DWORD kCourseField = 0x20;
    static constexpr DWORD kVariationField = 0x40;

    explicit T__RMA(TNaviSource* source);
    int Parse(std::string_view text) override;
    bool status = false;                            // "A": data valid
    GeoPoint position{};                            // engine angle units
    float timeDifferenceA = 0, timeDifferenceB = 0; // Loran-C time differences, microseconds
    float speedKn = 0;                              // over ground, knots
    float courseDeg = 0;                            // over ground, true, degrees
    float variationDeg = 0;                         // magnetic variation, degrees, east positive
};

class T__RMC final : public TNmeaData {
public:
    static constexpr DWORD kStatusField = 0x01;
    static constexpr DWORD kPositionField = 0x02;
    static constexpr DWORD kSpeedField = 0x04;
    static constexpr DWORD kCourseField = 0x08;
    static constexpr DWORD kTimeField = 0x10; // the first field, though its bit is not the first
    static constexpr DWORD kDateField = 0x20;
    static constexpr DWORD kVariationField = 0x40;

    explicit T__RMC(TNaviSource* source);
    int Parse(std::string_view text) override;
    SYSTEMTIME time{};      // UTC date and time of the fix
    bool status = false;    // "A": data valid
    GeoPoint position{};    // engine angle units
    float speedKn = 0;      // over ground, knots
    float courseDeg = 0;    // over ground, true, degrees
    float variationDeg = 0; // magnetic variation, degrees, east positive
};

class T__GLL final : public TNmeaData {
public:
    static constexpr DWORD kStatusField = 0x01;
    static constexpr DWORD kPositionField = 0x02;
    static constexpr DWORD kTimeField = 0x04;

    explicit T__GLL(TNaviSource* source);
    int Parse(std::string_view text) override;
    GeoPoint position{}; // engine angle units
    SYSTEMTIME time{};   // UTC time of the fix, on the day of reception
    bool status = false; // "A": data valid
};

// Heading: HDG (sensor heading with deviation and variation), HDM (magnetic), HDT (true). Only
// a true heading goes into the source: HDG's by its own variation, or else, like HDM's, by the
// variation the input's RMC or RMA last gave; while no variation is known, none.
class T__HDG final : public TNmeaData {
public:
    static constexpr DWORD kHeadingField = 0x01;
    static constexpr DWORD kDeviationField = 0x02;
    static constexpr DWORD kVariationField = 0x04;

    explicit T__HDG(TNaviSource* source);
    int Parse(std::string_view text) override;
    float headingDeg = 0;   // magnetic sensor heading, degrees
    float deviationDeg = 0; // degrees, east positive
    float variationDeg = 0; // degrees, east positive
};

class T__HDM final : public TNmeaData {
public:
    static constexpr DWORD kHeadingField = 0x01;

    explicit T__HDM(TNaviSource* source);
    int Parse(std::string_view text) override;
    float headingDeg = 0; // magnetic, degrees
};

class T__HDT final : public TNmeaData {
public:
    static constexpr DWORD kHeadingField = 0x01;

    explicit T__HDT(TNaviSource* source);
    int Parse(std::string_view text) override;
    float headingDeg = 0; // true, degrees
};

// Course and speed over ground, and heading with speed through the water.
class T__VTG final : public TNmeaData {
public:
    static constexpr DWORD kCourseTrueField = 0x01;
    static constexpr DWORD kCourseMagneticField = 0x02;
    static constexpr DWORD kSpeedKnField = 0x04;
    static constexpr DWORD kSpeedKmhField = 0x08;

    explicit T__VTG(TNaviSource* source);
    int Parse(std::string_view text) override;
    float courseTrueDeg = 0, courseMagneticDeg = 0; // over ground, degrees
    float speedKn = 0, speedKmh = 0;                // over ground, knots and km/h
};

class T__VHW final : public TNmeaData {
public:
    static constexpr DWORD kHeadingTrueField = 0x01;
    static constexpr DWORD kHeadingMagneticField = 0x02;
    static constexpr DWORD kSpeedKnField = 0x04;
    static constexpr DWORD kSpeedKmhField = 0x08;

    explicit T__VHW(TNaviSource* source);
    int Parse(std::string_view text) override;
    float headingTrueDeg = 0, headingMagneticDeg = 0; // degrees
    float speedKn = 0, speedKmh = 0;                  // through the water, knots and km/h
};

} // namespace NVS
