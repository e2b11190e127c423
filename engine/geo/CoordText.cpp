/*
 * Writes angles as coordinate text and reads such text back, using integer arithmetic throughout
 * so that no floating-point error enters. For writing, parseFormat first breaks the format into a
 * Layout, then _crd2str scales the angle to whole units of the last field, splits that total into
 * parts and fills the layout. For reading, _str2crd ignores the format and scans the text once,
 * gathering up to three numbers and a sign before it converts them. Both check their arguments
 * with argumentsUsable and deliver a result only once everything has succeeded.
 */
#include "engine/geo/CoordText.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

// The null entry ends the table. A hex digit placed straight after \xB0 would be taken into the
// escape, so the character that follows it matters when a format is edited.
const char* const _apszgpFormat[] = {
    "%0*lu %02lu.%06lu \\",           // stored positions: exact
    "%3lu\xB0%02lu.%03lu'\\",         // display: thousandths of a minute
    "%3lu\xB0%02lu'%02lu\"\\",        // display: seconds
    nullptr,
};

namespace {

using u128 = unsigned __int128;

constexpr u128 kHalfTurnUnits = u128{1} << 31;

struct Field {
    bool zeroPad = false;
    bool degreeWidth = false; // "*"
    int width = 0;            // 0: none
};

// The parsed format: text with fields marked by '\1', '\2', '\3' and the letter by '\4'.
struct Layout {
    std::string pieces;
    Field fields[3];
    int fieldCount = 0;
};

// Needs an empty Layout, since pieces and fields are appended. It fails on a fourth field, an
// unknown conversion or a format without fields.
bool parseFormat(const char* format, Layout& layout) {
    for (const char* p = format; *p; ++p) {
        if (*p == '\\') {
            layout.pieces.push_back('\4');
            continue;
        }
        if (*p != '%') {
            // These byte values are the markers in pieces, so a literal one would later be taken
            // for a field or the letter.
            if (*p >= '\1' && *p <= '\4')
                return false;
            layout.pieces.push_back(*p);
            continue;
        }
        ++p;
        if (*p == '%') {
            layout.pieces.push_back('%');
            continue;
        }
        if (layout.fieldCount == 3)
            return false;
        Field& field = layout.fields[layout.fieldCount];
        if (*p == '0') {
            field.zeroPad = true;
            ++p;
        }
        if (*p == '*') {
            field.degreeWidth = true;
            ++p;
        } else {
            while (std::isdigit(static_cast<unsigned char>(*p))) {
                field.width = field.width * 10 + (*p - '0');
                // The limit stops the width from overflowing and keeps the printed field within
                // the 32-byte number buffer of _crd2str.
                if (field.width > 20)
                    return false;
                ++p;
            }
        }
        while (*p == 'l')
            ++p;
        // A lone % at the end of the format fails here, before the loop could step past the
        // terminating zero.
        if (*p != 'u' && *p != 'd' && *p != 'i')
            return false;
        layout.pieces.push_back(static_cast<char>('\1' + layout.fieldCount));
        ++layout.fieldCount;
    }
    return layout.fieldCount > 0;
}

int digitsOf(long value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// Decimals of a power-of-ten divisor, or -1.
int decimalsOfDivisor(long divisor) {
    int decimals = 0;
    for (; divisor > 1; divisor /= 10, ++decimals)
        if (divisor % 10 != 0)
            return -1;
    return divisor == 1 ? decimals : -1;
}

std::uint64_t pow10(int exponent) {
    std::uint64_t result = 1;
    while (exponent-- > 0)
        result *= 10;
    return result;
}

// The letters are masked to single bytes, which keeps the isalpha calls within their defined
// range.
bool argumentsUsable(unsigned letters, std::uint32_t range, int degreeDigits, int latitudeLimitDeg,
                     int minutesPerDegree) {
    const unsigned low = letters & 0xFF, high = (letters >> 8) & 0xFF;
    return std::isalpha(static_cast<int>(low)) && std::isalpha(static_cast<int>(high)) && range != 0 &&
           degreeDigits >= 1 && degreeDigits <= 3 && latitudeLimitDeg >= 1 && latitudeLimitDeg <= 180 &&
           minutesPerDegree == 60;
}

} // namespace

int _crd2str(std::int32_t value, char* buffer, const char* format, unsigned letters, std::uint32_t range,
             int degreeDigits, int latitudeLimitDeg, int minutesPerDegree, long subMinuteDivisor) {
    if (!buffer)
        return 0;
    // Emptied at once, and filled only at the very end, so each later failure leaves an empty
    // text.
    buffer[0] = '\0';
    Layout layout;
    if (!format || !parseFormat(format, layout) ||
        !argumentsUsable(letters, range, degreeDigits, latitudeLimitDeg, minutesPerDegree))
        return 0;
    // Units of the last field per degree.
    const bool seconds = layout.fieldCount == 3 && subMinuteDivisor == 60;
    std::uint64_t subPerMinute = 1;
    if (layout.fieldCount == 3 && !seconds) {
        // The field's width wins over the divisor: a width of 3 gives thousandths whatever the
        // divisor, except 60, which has already selected seconds.
        int decimals = layout.fields[2].width;
        if (decimals == 0)
            decimals = decimalsOfDivisor(subMinuteDivisor);
        if (decimals < 0 || decimals > 9)
            return 0;
        subPerMinute = pow10(decimals);
    } else if (seconds) {
        subPerMinute = 60;
    }
    const std::uint64_t perDegree = layout.fieldCount == 1 ? 1 : layout.fieldCount == 2 ? 60 : 60 * subPerMinute;
    const bool negative = value < 0;
    // Negated in 64 bits, because the magnitude of -2^31 does not fit an int32. The product below
    // needs 128 bits: 180 degrees with six decimals reaches about 2.3e19, beyond an unsigned
    // 64-bit value.
    const u128 magnitude = negative ? u128(-static_cast<std::int64_t>(value)) : u128(value);
    // Nearest unit of the last field, halves up: magnitude x 180 x perDegree / 2^31.
    const u128 total = (magnitude * 180u * perDegree + kHalfTurnUnits / 2) / kHalfTurnUnits;
    std::uint64_t parts[3];
    if (layout.fieldCount == 1) {
        parts[0] = static_cast<std::uint64_t>(total);
    } else if (layout.fieldCount == 2) {
        parts[0] = static_cast<std::uint64_t>(total / 60);
        parts[1] = static_cast<std::uint64_t>(total % 60);
    } else {
        // Splitting the rounded total carries into minutes and degrees by itself. With six
        // decimals, 3197364000 gives 364000, then 3197 minutes, which are 53 degrees and 17
        // minutes.
        parts[2] = static_cast<std::uint64_t>(total % subPerMinute);
        const u128 minutes = total / subPerMinute;
        parts[1] = static_cast<std::uint64_t>(minutes % 60);
        parts[0] = static_cast<std::uint64_t>(minutes / 60);
    }
    const int degreeWidth = range >= kLongitudeRange ? degreeDigits : digitsOf(latitudeLimitDeg);
    // Zero takes the positive letter, while a small negative value that rounds to zero keeps the
    // negative one.
    const char letter = static_cast<char>(negative ? (letters & 0xFF) : ((letters >> 8) & 0xFF));
    std::string text;
    for (char piece : layout.pieces) {
        if (piece == '\4') {
            text.push_back(letter);
        } else if (piece >= '\1' && piece <= '\3') {
            const Field& field = layout.fields[piece - '\1'];
            const int width = field.degreeWidth ? degreeWidth : field.width;
            char number[32];
            // A "*" field is padded with zeros even without the 0 flag.
            std::snprintf(number, sizeof number, field.zeroPad || field.degreeWidth ? "%0*llu" : "%*llu", width,
                          static_cast<unsigned long long>(parts[piece - '\1']));
            text += number;
        } else {
            text.push_back(piece);
        }
        // Checked after each piece, so the final copy with its terminating zero fits the
        // kCoordTextMax + 1 bytes the caller provides.
        if (text.size() > static_cast<std::size_t>(kCoordTextMax))
            return 0;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

namespace {

struct Number {
    std::uint64_t mantissa = 0; // the digits, decimals included
    int decimals = 0;
};

bool isBlank(unsigned char c) { return c == ' ' || c == '\t'; }

// Reads digits with an optional decimal point and fraction.
bool readNumber(const unsigned char*& p, Number& number) {
    int digits = 0;
    bool point = false;
    while (std::isdigit(*p) || (*p == '.' && !point)) {
        if (*p == '.') {
            point = true;
        } else {
            // Eighteen digits, leading zeros included, always fit the 64-bit mantissa.
            if (++digits > 18)
                return false;
            number.mantissa = number.mantissa * 10 + static_cast<unsigned>(*p - '0');
            if (point)
                ++number.decimals;
        }
        ++p;
    }
    // A point must be followed by a digit: "17.364" gives mantissa 17364 with 3 decimals, but
    // "17." is refused.
    return digits > 0 && !(point && number.decimals == 0);
}

} // namespace

int _str2crd(std::int32_t* value, const char* text, const char* /*format*/, unsigned letters, std::uint32_t range,
             int degreeDigits, int latitudeLimitDeg, int minutesPerDegree, long /*subMinuteDivisor*/) {
    if (!value || !text || !argumentsUsable(letters, range, degreeDigits, latitudeLimitDeg, minutesPerDegree))
        return 0;
    if (std::strlen(text) > static_cast<std::size_t>(kCoordTextMax))
        return 0;
    const int negativeLetter = std::toupper(static_cast<int>(letters & 0xFF));
    const int positiveLetter = std::toupper(static_cast<int>((letters >> 8) & 0xFF));
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    int sign = 0;   // from a letter or a minus: -1, +1
    bool minus = false;
    bool letterSeen = false;
    Number numbers[3];
    int count = 0;
    // Consumes one hemisphere letter and sets the sign from it. It fails on a letter outside the
    // pair and on a second letter, so "N 53 N" is refused.
    auto readLetter = [&]() -> bool {
        const int c = std::toupper(*p);
        if (c != negativeLetter && c != positiveLetter)
            return false;
        if (letterSeen)
            return false;
        letterSeen = true;
        sign = c == negativeLetter ? -1 : 1;
        ++p;
        return true;
    };
    while (isBlank(*p))
        ++p;
    if (*p == '-' || *p == '+') {
        minus = *p == '-';
        ++p;
        while (isBlank(*p))
            ++p;
    } else if (std::isalpha(*p)) {
        if (!readLetter())
            return 0;
        while (isBlank(*p))
            ++p;
    }
    // Each pass reads a number, then its optional mark and blanks. A mark is accepted only after
    // its own number, so a misplaced one is left over and fails the end-of-text test.
    while (count < 3 && std::isdigit(*p)) {
        if (count > 0 && numbers[count - 1].decimals > 0)
            return 0; // only the last number may have decimals
        if (!readNumber(p, numbers[count]))
            return 0;
        ++count;
        while (isBlank(*p))
            ++p;
        // The mark of the number just read, when it has one.
        if (count == 1 && *p == 0xB0) {
            ++p;
        } else if (count == 1 && p[0] == 0xC2 && p[1] == 0xB0) {
            p += 2;
        } else if (count == 2 && *p == '\'') {
            ++p;
        } else if (count == 3 && *p == '"') {
            ++p;
        }
        while (isBlank(*p))
            ++p;
    }
    if (count == 0)
        return 0;
    if (std::isalpha(*p) && !readLetter())
        return 0;
    while (isBlank(*p))
        ++p;
    if (*p != '\0')
        return 0;
    if (minus && letterSeen)
        return 0;
    // Exact arithmetic in units of 1 / (3600 x 10^decimals) degree.
    const int decimals = numbers[count - 1].decimals;
    const std::uint64_t scale = pow10(decimals);
    const std::uint64_t perUnit[3] = {3600, 60, 1};
    u128 total = 0;
    for (int i = 0; i < count; ++i) {
        // Earlier numbers are whole, so this brings them to the scale of the last one. For "53
        // 17.364" the scale is 1000, and 53000 x 3600 + 17364 x 60 = 191841840, which is 53.2894
        // degrees in units of 1/3600000.
        const std::uint64_t wholeScale = pow10(decimals - numbers[i].decimals);
        const u128 scaled = u128(numbers[i].mantissa) * wholeScale; // in units of 10^-decimals
        // Degrees are exempt here; the half-turn limit on the total bounds them.
        if (i > 0 && scaled >= u128(60) * scale)
            return 0; // minutes and seconds below 60
        total += scaled * perUnit[i];
    }
    const u128 halfTurn = u128(180) * 3600 * scale;
    if (total > halfTurn)
        return 0;
    const u128 magnitude = (total * kHalfTurnUnits + halfTurn / 2) / halfTurn;
    const bool negative = minus || sign < 0;
    std::int64_t result = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    // Rounding can also lead here: 179.99999999 east is less than half a unit short of 180
    // degrees. The positive half turn does not fit an int32, so a longitude takes the equal
    // negative value and a latitude is refused.
    if (result == (std::int64_t{1} << 31)) {
        if (range < kLongitudeRange)
            return 0;
        result = -(std::int64_t{1} << 31); // 180 east is 180 west
    }
    *value = static_cast<std::int32_t>(result);
    return 1;
}
