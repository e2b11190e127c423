// The sentence handlers of the NMEA input: one object per formatter and talker entry, reused
// for every sentence, turning a sentence into values of its talker's source.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "platform/win32/WinTypes.h"

#include <memory>
#include <string_view>

namespace NVS {

class TNaviSource;
class TNmeaFieldCursor;

// The magnetic variation last received from RMC or RMA, shared by the handlers of one NMEA
// input (they all run in its navigation thread), so that a magnetic compass on another talker
// can be turned true. Degrees, east positive.
struct TMagneticVariation {
    bool known = false;
    float degrees = 0;

    void Set(float variationDeg) {
        degrees = variationDeg;
        known = true;
    }
};

// Parse results.
constexpr int NMEA_PARSED = 0;
constexpr int NMEA_BAD = 1;
constexpr int NMEA_LAST_EMPTY = 2;

class TNmeaData {
public:
    TNmeaData(DWORD formatter, TNaviSource* source) : formatter(formatter), source(source) {}
    virtual ~TNmeaData() = default;

    // `text` is the whole sentence from "$", without the checksum part. The base checks the
    // formatter (characters four to six) and returns NMEA_BAD when it is not this handler's.
    virtual int Parse(std::string_view text);

    DWORD formatter; // three letters packed little-endian ("RMC" = 0x434D52)
    DWORD mask = 0;  // fields parsed from the last sentence: the handler's k...Field bits
    DWORD tick = 0;  // reception tick of the last sentence, milliseconds (GetTickCount)
    TNaviSource* source;
    TMagneticVariation* variation = nullptr; // the input's, not owned; none: not shared

protected:
    // The items a sentence delivers, written into the source in one locked step.
    struct TItems {
        DWORD bits = 0;       // TNaviParams item bits (NP_*) of the values given
        GeoPoint position{};  // engine angle units
        float courseRad = 0;  // over ground, true, radians
        float speedKn = 0;    // over ground, knots
        float headingRad = 0; // true, radians
        float logSpeedKn = 0; // through the water, knots
    };
    // Writes the items with the reception tick (valid, updated, not lost) after clearing the
    // low byte of the updated mask, then publishes the source. Nothing without a source or
    // with an empty field mask.
    void Store(const TItems& items);
    // Stores position, course and speed of a sentence with a status field, only while the
    // status is valid; the field bits name the fields of the mask that carry them.
    // A fix's variation becomes the input's while its status is valid and the field was given.
    void KeepVariation(bool valid, DWORD variationField, float variationDeg);
    // Turns a magnetic heading true by the input's variation into `items`; false while none is known.
    bool TrueHeading(float magneticDeg, TItems& items) const;
    void StoreFix(bool valid, const GeoPoint& position, float courseDeg, float speedKn, DWORD positionField,
                  DWORD courseField, DWORD speedField);
    // The fields after "$ttfff,".
    static std::string_view Fields(std::string_view text) { return text.substr(7); }
};

// The handler for a formatter name ("RMC", case-insensitive), or null for one not handled.
// The handlers given one `variation` share the magnetic variation the fixes bring.
std::unique_ptr<TNmeaData> CreateNmeaHandler(std::string_view formatterName, TNaviSource* source,
                                             TMagneticVariation* variation = nullptr);

} // namespace NVS
