/*
 * Cuts a sentence into comma-separated fields and converts each to a typed value. The single-field
 * parsers first take their text through NextField, by way of a shared prologue that settles
 * missing, skipped and empty fields, and then convert it. Position instead reads four fields on a
 * copy of the cursor and commits the copy only on success. The cursor's offset and its exhausted
 * flag are the only state, so fields must be read in sentence order.
 */
#include "src/navigation/NmeaFields.h"

#include "engine/geo/Angles.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace NVS {

bool ParseNmeaNumber(std::string_view text, double& value) {
    if (text.empty())
        return false;
    // This filter runs before from_chars, which alone would also take "1e5", "inf" or "nan".
    // Requiring a digit refuses "-" and ".".
    std::size_t digits = 0, points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else if (!(c == '-' && i == 0))
            return false;
    }
    if (digits == 0 || points > 1)
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool TNmeaFieldCursor::NextField(std::string_view& field) {
    if (m_exhausted)
        return false;
    std::size_t comma = m_text.find(',', m_at);
    // The last field has no comma and sets the exhausted flag. "A," therefore yields "A", then one
    // empty field, and only the third call fails.
    if (comma == std::string_view::npos) {
        field = m_text.substr(m_at);
        m_at = m_text.size();
        m_exhausted = true;
    } else {
        field = m_text.substr(m_at, comma - m_at);
        m_at = comma + 1;
    }
    return true;
}

int TNmeaFieldCursor::SkipFields(int n) {
    int passed = 0;
    std::string_view field;
    while (passed < n && !m_exhausted) {
        NextField(field);
        // A field that ends the text is consumed but not counted: on "1,2,3", asking for 3 returns
        // 2 and leaves the cursor exhausted.
        if (!m_exhausted)
            ++passed;
    }
    return passed;
}

// Declares `field` in the calling parser and may return from it. The field is taken before `skip`
// is looked at, so a skipped field still moves the cursor, and a missing one is bad even when
// skipping.
#define ZEV_NMEA_FIELD_PROLOGUE                                                                              \
    std::string_view field;                                                                                  \
    if (!NextField(field))                                                                                   \
        return FIELD_BAD;                                                                                    \
    if (skip == FieldSkip::Yes || field.empty())                                                             \
        return FIELD_EMPTY;

int TNmeaFieldCursor::Status(bool& value, FieldSkip skip) {
    ZEV_NMEA_FIELD_PROLOGUE
    if (field.size() != 1)
        return FIELD_BAD;
    // Any other single character gives false with FIELD_OK; only a longer field is bad.
    value = field[0] == 'A';
    return FIELD_OK;
}

int TNmeaFieldCursor::Character(char& value, FieldSkip skip) {
    ZEV_NMEA_FIELD_PROLOGUE
    if (field.size() != 1)
        return FIELD_BAD;
    value = field[0];
    return FIELD_OK;
}

int TNmeaFieldCursor::Text(char* buffer, std::size_t size, FieldSkip skip) {
    ZEV_NMEA_FIELD_PROLOGUE
    if (size == 0)
        return FIELD_BAD;
    // A field too long for the buffer is cut to leave room for the terminating zero, and still
    // counts as FIELD_OK.
    std::size_t n = std::min(field.size(), size - 1);
    std::memcpy(buffer, field.data(), n);
    buffer[n] = 0;
    return FIELD_OK;
}

int TNmeaFieldCursor::Unsigned(DWORD& value, FieldSkip skip) {
    ZEV_NMEA_FIELD_PROLOGUE
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value, 10);
    // The whole field must be used up: "12x" is bad although 12 has already been stored, so
    // callers must go by the result code.
    return error == std::errc() && end == field.data() + field.size() ? FIELD_OK : FIELD_BAD;
}

int TNmeaFieldCursor::Integer(long& value, FieldSkip skip) {
    ZEV_NMEA_FIELD_PROLOGUE
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value, 10);
    return error == std::errc() && end == field.data() + field.size() ? FIELD_OK : FIELD_BAD;
}

int TNmeaFieldCursor::Double(double& value, FieldSkip skip) {
    ZEV_NMEA_FIELD_PROLOGUE
    return ParseNmeaNumber(field, value) ? FIELD_OK : FIELD_BAD;
}

int TNmeaFieldCursor::Float(float& value, FieldSkip skip) {
    ZEV_NMEA_FIELD_PROLOGUE
    double number;
    if (!ParseNmeaNumber(field, number) || !std::isfinite(static_cast<float>(number)))
        return FIELD_BAD; // also a number too large for the record's floats
    value = static_cast<float>(number);
    return FIELD_OK;
}

int TNmeaFieldCursor::Time(SYSTEMTIME& value, FieldSkip skip) {
    ZEV_NMEA_FIELD_PROLOGUE
    double number;
    if (!ParseNmeaNumber(field, number) || number < 0 || number >= 1000000)
        return FIELD_BAD;
    // 123519.25 splits into 123519, giving 12, 35 and 19, and a rest of 250 ms. The cap at 999
    // keeps a rest such as .9996 from rounding to 1000 ms, since nothing carries into the seconds.
    double whole = std::floor(number);
    auto n = static_cast<unsigned>(whole);
    value.wHour = static_cast<WORD>(n / 10000);
    value.wMinute = static_cast<WORD>(n / 100 % 100);
    value.wSecond = static_cast<WORD>(n % 100);
    value.wMilliseconds = static_cast<WORD>(std::min(999.0, std::round((number - whole) * 1000)));
    return FIELD_OK;
}

int TNmeaFieldCursor::Date(SYSTEMTIME& value, FieldSkip skip) {
    ZEV_NMEA_FIELD_PROLOGUE
    DWORD n;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), n, 10);
    if (error != std::errc() || end != field.data() + field.size() || n > 999999)
        return FIELD_BAD;
    // Leading zeros vanish in the number without harm: "010125" becomes 10125, which gives day 1,
    // month 1 and year 2025.
    unsigned yy = n % 100;
    value.wDay = static_cast<WORD>(n / 10000);
    value.wMonth = static_cast<WORD>(n / 100 % 100);
    value.wYear = static_cast<WORD>(yy < 90 ? 2000 + yy : 1900 + yy);
    value.wDayOfWeek = 0;
    return FIELD_OK;
}

namespace {
// ddmm.mm or dddmm.mm into total minutes; false for malformed text or minutes of 60 or more.
bool AngleMinutes(std::string_view text, double maxDegrees, double& minutes) {
    double number;
    // A minus is refused here because the hemisphere letter carries the sign, while
    // ParseNmeaNumber would let it through.
    if (text.empty() || text[0] == '-' || !ParseNmeaNumber(text, number))
        return false;
    // 4807.038 gives 48 degrees and 7.038 minutes, together 2887.038. At the maximum degree only
    // zero minutes pass: 9000.00 is a latitude, 9000.01 is not.
    double degrees = std::floor(number / 100);
    double rest = number - degrees * 100;
    if (rest >= 60 || degrees > maxDegrees || (degrees == maxDegrees && rest > 0))
        return false;
    minutes = degrees * 60 + rest;
    return true;
}
} // namespace

int TNmeaFieldCursor::Position(GeoPoint& value, FieldSkip skip) {
    // The four fields are looked at before any is consumed, so that an unusable position can
    // be skipped as a whole.
    TNmeaFieldCursor probe = *this;
    std::string_view latText, latLetter, lonText, lonLetter;
    bool four = probe.NextField(latText) && probe.NextField(latLetter) && probe.NextField(lonText) &&
                probe.NextField(lonLetter);
    // Four commas passed is the plain case. When the longitude letter ends the text, SkipFields
    // returns 3, and the exhausted flag with `four` still makes it an empty position. With fewer
    // than four fields the result is bad.
    auto skipFour = [&] { return SkipFields(4) == 4 || (four && m_exhausted) ? FIELD_EMPTY : FIELD_BAD; };
    if (skip == FieldSkip::Yes || !four)
        return skipFour();
    bool north = latLetter == "N", south = latLetter == "S";
    bool east = lonLetter == "E", west = lonLetter == "W";
    // Texts shorter than "ddmm" or "dddmm", or a missing or unknown letter, count as no position
    // given: the result is empty, not bad, and the fields after it can still be read.
    if (latText.size() < 4 || lonText.size() < 5 || !(north || south) || !(east || west))
        return skipFour();
    double latMinutes, lonMinutes;
    // Returning before the copy is committed leaves the cursor on the latitude field, unlike a bad
    // field in the other parsers.
    if (!AngleMinutes(latText, 90, latMinutes) || !AngleMinutes(lonText, 180, lonMinutes))
        return FIELD_BAD;
    *this = probe;
    // South and west become negative minutes before the conversion to engine angle units.
    value.lat = min2nrm(south ? -latMinutes : latMinutes);
    value.lon = min2nrm(west ? -lonMinutes : lonMinutes);
    return FIELD_OK;
}

} // namespace NVS
