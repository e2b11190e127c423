// The field parsers of the NMEA 0183 sentence handlers. A cursor walks the comma-separated
// fields of one sentence (text from after the formatter's comma, without the checksum part).
// Every parser returns FIELD_OK (stored; cursor after the field's comma), FIELD_BAD (malformed
// field, or the text ended where a field was expected) or FIELD_EMPTY (empty field or skip
// asked; cursor after its comma).
#pragma once

#include "engine/geo/GeoPoint.h"
#include "platform/win32/WinTypes.h"

#include <string_view>

namespace NVS {

constexpr int FIELD_OK = 0;
constexpr int FIELD_BAD = 1;
constexpr int FIELD_EMPTY = 2;
enum class FieldSkip { No, Yes };

class TNmeaFieldCursor {
public:
    explicit TNmeaFieldCursor(std::string_view fields) : m_text(fields) {}

    // True once a field ended at the end of the text (no comma after it).
    bool Exhausted() const { return m_exhausted; }

    // Advances past n commas (or to the end) and returns the number passed.
    int SkipFields(int n);

    int Status(bool& value, FieldSkip skip = FieldSkip::No);
    int Character(char& value, FieldSkip skip = FieldSkip::No);
    int Text(char* buffer, std::size_t size, FieldSkip skip = FieldSkip::No);
    int Unsigned(DWORD& value, FieldSkip skip = FieldSkip::No);
    int Integer(long& value, FieldSkip skip = FieldSkip::No);
    int Float(float& value, FieldSkip skip = FieldSkip::No);
    int Double(double& value, FieldSkip skip = FieldSkip::No);
    // hhmmss.sss into hours, minutes, seconds and milliseconds (the date is kept).
    int Time(SYSTEMTIME& value, FieldSkip skip = FieldSkip::No);
    // ddmmyy; years below 90 are 20yy, others 19yy.
    int Date(SYSTEMTIME& value, FieldSkip skip = FieldSkip::No);
    // Four fields ddmm.mm,N|S,dddmm.mm,E|W. Latitudes above 90 degrees, longitudes above 180
    // and minutes of 60 or more are bad fields.
    int Position(GeoPoint& value, FieldSkip skip = FieldSkip::No);

private:
    // Takes the next field's text, moving past its comma; false when the text had ended.
    bool NextField(std::string_view& field);

    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_exhausted = false;
};

// Parses a whole decimal number (digits, one optional point, an optional leading minus), the
// form NMEA fields use; no exponents, blanks, infinities or NaN.
bool ParseNmeaNumber(std::string_view text, double& value);

} // namespace NVS
