#include "platform/win32/controls/PositionText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::int64_t kUnitsPer180Deg = std::int64_t{1} << 31;
constexpr std::int64_t kUnitsPer90Deg = std::int64_t{1} << 30;
constexpr int kMaxNumbers = 3;       // degrees, minutes, seconds
constexpr int kMaxIntegerDigits = 9; // keeps the integer part exact and far from overflow

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips the marks that may stand between and after the numbers; returns whether any was there.
bool SkipSeparators(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size()) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (IsBlank(text[at]) || c == 0xB0 || text[at] == '\'' || text[at] == '"')
            ++at;
        else if (c == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0xB0)
            at += 2;
        else
            break;
    }
    return at > start;
}

struct Number {
    double value;
    bool hasFraction;
};

std::optional<Number> ReadNumber(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    const std::size_t integerDigits = at - start;
    if (integerDigits == 0 || integerDigits > kMaxIntegerDigits)
        return std::nullopt;
    std::string digits(text.substr(start, integerDigits));
    bool hasFraction = false;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        const std::size_t fractionStart = ++at;
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        if (at == fractionStart)
            return std::nullopt;
        digits += '.';
        digits += text.substr(fractionStart, at - fractionStart);
        hasFraction = true;
    }
    return Number{std::strtod(digits.c_str(), nullptr), hasFraction};
}

std::optional<GeoAxis> AxisOfLetter(char letter) {
    switch (letter) {
    case 'N':
    case 'n':
    case 'S':
    case 's':
        return GeoAxis::Latitude;
    case 'E':
    case 'e':
    case 'W':
    case 'w':
        return GeoAxis::Longitude;
    default:
        return std::nullopt;
    }
}
bool IsNegativeLetter(char letter) {
    return letter == 'S' || letter == 's' || letter == 'W' || letter == 'w';
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::optional<GeoCoordinate> ParseGeoCoordinate(std::string_view text, GeoAxisChoice choice) {
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    std::size_t end = text.size();
    while (end > at && IsBlank(text[end - 1]))
        --end;
    text = text.substr(0, end);

    char letter = 0;
    bool minus = false;
    if (at < text.size() && IsLetter(text[at])) {
        letter = text[at++];
        while (at < text.size() && IsBlank(text[at]))
            ++at;
    } else if (at < text.size() && text[at] == '-') {
        minus = true;
        ++at;
    }

    Number numbers[kMaxNumbers]{};
    int count = 0;
    while (at < text.size()) {
        if (count == kMaxNumbers || (count > 0 && numbers[count - 1].hasFraction))
            return std::nullopt;
        std::optional<Number> number = ReadNumber(text, at);
        if (!number)
            return std::nullopt;
        numbers[count++] = *number;
        const bool separated = SkipSeparators(text, at);
        if (at < text.size() && IsLetter(text[at])) {
            if (letter || minus || at + 1 != text.size())
                return std::nullopt;
            letter = text[at++];
        } else if (at < text.size() && !separated) {
            return std::nullopt;
        }
    }
    if (count == 0)
        return std::nullopt;

    GeoAxis axis;
    if (letter) {
        std::optional<GeoAxis> lettered = AxisOfLetter(letter);
        if (!lettered)
            return std::nullopt;
        axis = *lettered;
        if ((choice == GeoAxisChoice::Latitude && axis != GeoAxis::Latitude) ||
            (choice == GeoAxisChoice::Longitude && axis != GeoAxis::Longitude))
            return std::nullopt;
    } else if (choice == GeoAxisChoice::Either) {
        return std::nullopt;
    } else {
        axis = choice == GeoAxisChoice::Latitude ? GeoAxis::Latitude : GeoAxis::Longitude;
    }

    for (int i = 1; i < count; ++i)
        if (numbers[i].value >= 60.0)
            return std::nullopt;
    const double degrees = numbers[0].value + numbers[1].value / 60.0 + numbers[2].value / 3600.0;
    const auto units =
        static_cast<std::int64_t>(std::llround(degrees * (static_cast<double>(kUnitsPer180Deg) / 180.0)));
    const std::int64_t limit = axis == GeoAxis::Latitude ? kUnitsPer90Deg : kUnitsPer180Deg;
    if (units > limit)
        return std::nullopt;
    const bool negative = minus || (letter && IsNegativeLetter(letter));
    // 180 degrees either way is the one meridian -2^31; the cast wraps +2^31 there.
    const std::int64_t signedUnits = negative ? -units : units;
    const auto angle =
        static_cast<std::int32_t>(signedUnits == kUnitsPer180Deg ? -kUnitsPer180Deg : signedUnits);
    return GeoCoordinate{angle, axis};
}

std::string FormatGeoCoordinate(std::int32_t angleNrm, GeoAxis axis) {
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(angleNrm));
    if (axis == GeoAxis::Latitude && magnitude > kUnitsPer90Deg)
        return {};
    // Thousandths of a minute, rounded half up: 180 degrees are 10,800,000 of them.
    const std::int64_t thousandths = (magnitude * 10'800'000 + kUnitsPer180Deg / 2) / kUnitsPer180Deg;
    const char letter = thousandths == 0 || angleNrm > 0 ? (axis == GeoAxis::Latitude ? 'N' : 'E')
                                                         : (axis == GeoAxis::Latitude ? 'S' : 'W');
    const int degrees = static_cast<int>(thousandths / 60'000);
    const int minutes = static_cast<int>(thousandths % 60'000 / 1000);
    const int fraction = static_cast<int>(thousandths % 1000);
    char text[32];
    std::snprintf(text, sizeof text, axis == GeoAxis::Latitude ? "%02d %02d.%03d %c" : "%03d %02d.%03d %c",
                  degrees, minutes, fraction, letter);
    return text;
}
