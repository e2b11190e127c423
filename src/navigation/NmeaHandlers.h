// The handlers of the eight formatters the NMEA input understands. Each keeps the fields of
// its last sentence; position, course, speed, heading and log speed go into the source.
#pragma once

#include "src/navigation/NmeaData.h"

namespace NVS {

// Position and motion: RMA, RMC and GLL.
class T__RMA final : public TNmeaData {
public:
    explicit T__RMA(TNaviSource* source);
    int Parse(std::string_view text) override;
    bool status = false;
    GeoPoint position{};
    float timeDifferenceA = 0, timeDifferenceB = 0;
    float speedKn = 0, courseDeg = 0, variationDeg = 0; // variation east positive
};

class T__RMC final : public TNmeaData {
public:
    explicit T__RMC(TNaviSource* source);
    int Parse(std::string_view text) override;
    SYSTEMTIME time{};
    bool status = false;
    GeoPoint position{};
    float speedKn = 0, courseDeg = 0, variationDeg = 0; // variation east positive
};

class T__GLL final : public TNmeaData {
public:
    explicit T__GLL(TNaviSource* source);
    int Parse(std::string_view text) override;
    GeoPoint position{};
    SYSTEMTIME time{};
    bool status = false;
};

// Heading: HDG (sensor heading with deviation and variation), HDM (magnetic), HDT (true). Only
// a true heading goes into the source: HDG's once its variation is known, HDM's never.
class T__HDG final : public TNmeaData {
public:
    explicit T__HDG(TNaviSource* source);
    int Parse(std::string_view text) override;
    float headingDeg = 0, deviationDeg = 0, variationDeg = 0; // east positive
};

class T__HDM final : public TNmeaData {
public:
    explicit T__HDM(TNaviSource* source);
    int Parse(std::string_view text) override;
    float headingDeg = 0; // magnetic
};

class T__HDT final : public TNmeaData {
public:
    explicit T__HDT(TNaviSource* source);
    int Parse(std::string_view text) override;
    float headingDeg = 0;
};

// Course and speed over ground, and heading with speed through the water.
class T__VTG final : public TNmeaData {
public:
    explicit T__VTG(TNaviSource* source);
    int Parse(std::string_view text) override;
    float courseTrueDeg = 0, courseMagneticDeg = 0, speedKn = 0, speedKmh = 0;
};

class T__VHW final : public TNmeaData {
public:
    explicit T__VHW(TNaviSource* source);
    int Parse(std::string_view text) override;
    float headingTrueDeg = 0, headingMagneticDeg = 0, speedKn = 0, speedKmh = 0;
};

} // namespace NVS
