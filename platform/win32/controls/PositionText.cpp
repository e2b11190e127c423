/*
 * Turns typed text into an angle and an angle back into text. Reading is one pass from left to
 * right: the helpers share the cursor at and move it past what they accept, so they must be called
 * in text order. The form is settled first, then the axis, then the ranges, and the sign is
 * applied last. A fault of form or axis ends the reading at once, while range faults are gathered
 * into one message. Formatting rounds once in integers and splits the result afterwards.
 */
#include "platform/win32/controls/PositionText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Held in 64 bits because 2^31 itself does not fit an int32.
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
        // Where char is signed the byte 0xB0 reads as a negative number, so the comparisons with
        // 0xB0 and 0xC2 need the unsigned value.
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

// "53.0" and "53" have the same value, but only the second may be followed by minutes, so the
// fraction is remembered separately.
struct Number {
    double value;
    bool hasFraction;
};

// Takes digits with an optional fraction and no sign. On refusal the cursor may already have
// moved, so the caller must give up and not retry from it.
std::optional<Number> ReadNumber(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    const std::size_t integerDigits = at - start;
    if (integerDigits == 0 || integerDigits > kMaxIntegerDigits)
        return std::nullopt;
    // The view is not zero-terminated and may hold a comma, so strtod gets a rebuilt copy:
    // "17,364" becomes "17.364".
    std::string digits(text.substr(start, integerDigits));
    bool hasFraction = false;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        const std::size_t fractionStart = ++at;
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        // A point with no digit after it, as in "17.", is refused.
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
// Meaningful only for a letter AxisOfLetter accepts; other letters answer false here.
bool IsNegativeLetter(char letter) {
    return letter == 'S' || letter == 's' || letter == 'W' || letter == 'w';
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// What a text that does not read at all should have been, with an example of the shown form.
const char* FormNeeded(GeoAxisChoice choice) {
    switch (choice) {
    case GeoAxisChoice::Latitude:
        return "type degrees and minutes with N or S, as in 53 17.364 N";
    case GeoAxisChoice::Longitude:
        return "type degrees and minutes with E or W, as in 002 34.345 W";
    case GeoAxisChoice::Either:
        break;
    }
    return "type degrees and minutes with N, S, E or W, as in 53 17.364 N";
}

} // namespace

ErrorOr<GeoCoordinate> ReadGeoCoordinate(std::string_view text, GeoAxisChoice choice) {
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    std::size_t end = text.size();
    while (end > at && IsBlank(text[end - 1]))
        --end;
    // Only the tail is cut, so the cursor found above still points at the same character.
    text = text.substr(0, end);
    if (at == text.size())
        return Error("nothing is typed");
    const auto unreadable = [choice] { return Error(FormNeeded(choice)); };

    // At most one of letter and minus is ever set: the start takes one or the other, and the loop
    // refuses a closing letter when either is there.
    char letter = 0;
    bool minus = false;
    if (IsLetter(text[at])) {
        letter = text[at++];
        while (at < text.size() && IsBlank(text[at]))
            ++at;
    } else if (text[at] == '-') {
        minus = true;
        ++at;
    }

    // Zero-filled, so minutes and seconds that were not typed add nothing to the sum.
    Number numbers[kMaxNumbers]{};
    int count = 0;
    // For "53 17.364 N" the first pass takes 53 and its blank, the second takes 17.364, its blank
    // and the closing N. Each pass consumes at least one digit or returns, so the loop ends.
    while (at < text.size()) {
        // Refuses a fourth number, and any number after one with a fraction, such as "53.5 10".
        if (count == kMaxNumbers || (count > 0 && numbers[count - 1].hasFraction))
            return unreadable();
        std::optional<Number> number = ReadNumber(text, at);
        if (!number)
            return unreadable();
        numbers[count++] = *number;
        const bool separated = SkipSeparators(text, at);
        // A letter after a number must be the last character; "53 N 17" is refused.
        if (at < text.size() && IsLetter(text[at])) {
            if (letter || minus || at + 1 != text.size())
                return unreadable();
            letter = text[at++];
        } else if (at < text.size() && !separated) {
            return unreadable();
        }
    }
    // Reached by a lone letter or a lone minus.
    if (count == 0)
        return unreadable();

    GeoAxis axis;
    if (letter) {
        std::optional<GeoAxis> lettered = AxisOfLetter(letter);
        if (!lettered)
            return unreadable();
        axis = *lettered;
        if (choice == GeoAxisChoice::Latitude && axis != GeoAxis::Latitude)
            return Error("a latitude takes N or S");
        if (choice == GeoAxisChoice::Longitude && axis != GeoAxis::Longitude)
            return Error("a longitude takes E or W");
    } else if (choice == GeoAxisChoice::Either) {
        return Error("the letter N, S, E or W is missing");
    } else {
        axis = choice == GeoAxisChoice::Latitude ? GeoAxis::Latitude : GeoAxis::Longitude;
    }

    // Every part out of range is named at once, so that one correction suffices. With a part of
    // 60 or more the sum means nothing: the degrees alone are checked against the axis then.
    std::string outOfRange;
    const auto name = [&outOfRange](const char* problem) {
        outOfRange += outOfRange.empty() ? "" : " and ";
        outOfRange += problem;
    };
    if (count > 1 && numbers[1].value >= 60.0)
        name("minutes must be below 60");
    if (count > 2 && numbers[2].value >= 60.0)
        name("seconds must be below 60");
    // 53 17.364 gives 53.2894 degrees and 635,767,306 units. Nine integer digits at most keep the
    // product near 1.2e16, well inside int64 for llround.
    const double degrees = outOfRange.empty()
                               ? numbers[0].value + numbers[1].value / 60.0 + numbers[2].value / 3600.0
                               : numbers[0].value;
    const auto units =
        static_cast<std::int64_t>(std::llround(degrees * (static_cast<double>(kUnitsPer180Deg) / 180.0)));
    const std::int64_t limit = axis == GeoAxis::Latitude ? kUnitsPer90Deg : kUnitsPer180Deg;
    if (units > limit)
        name(axis == GeoAxis::Latitude ? "a latitude is at most 90 degrees"
                                       : "a longitude is at most 180 degrees");
    if (!outOfRange.empty())
        return Error(outOfRange);

    const bool negative = minus || (letter && IsNegativeLetter(letter));
    // 180 degrees either way is the one meridian -2^31; the cast wraps +2^31 there.
    const std::int64_t signedUnits = negative ? -units : units;
    // +2^31 is the one value within the limits that an int32 cannot hold, so it is replaced before
    // the cast.
    const auto angle =
        static_cast<std::int32_t>(signedUnits == kUnitsPer180Deg ? -kUnitsPer180Deg : signedUnits);
    return GeoCoordinate{angle, axis};
}

std::optional<GeoCoordinate> ParseGeoCoordinate(std::string_view text, GeoAxisChoice choice) {
    ErrorOr<GeoCoordinate> read = ReadGeoCoordinate(text, choice);
    if (!read)
        return std::nullopt;
    return read.Value();
}

std::string FormatGeoCoordinate(std::int32_t angleNrm, GeoAxis axis) {
    // Widened first, because the magnitude of -2^31 does not fit an int32.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(angleNrm));
    if (axis == GeoAxis::Latitude && magnitude > kUnitsPer90Deg)
        return {};
    // Thousandths of a minute, rounded half up: 180 degrees are 10,800,000 of them.
    const std::int64_t thousandths = (magnitude * 10'800'000 + kUnitsPer180Deg / 2) / kUnitsPer180Deg;
    // The letter follows the rounded value: an angle of -1 rounds to zero and shows N or E, not a
    // southern or western zero.
    const char letter = thousandths == 0 || angleNrm > 0 ? (axis == GeoAxis::Latitude ? 'N' : 'E')
                                                         : (axis == GeoAxis::Latitude ? 'S' : 'W');
    // Splitting after the rounding carries 59.9996 minutes into the next degree instead of showing
    // 60.000. For example 3,197,364 thousandths give 53, 17 and 364.
    const int degrees = static_cast<int>(thousandths / 60'000);
    const int minutes = static_cast<int>(thousandths % 60'000 / 1000);
    const int fraction = static_cast<int>(thousandths % 1000);
    char text[32];
    std::snprintf(text, sizeof text, axis == GeoAxis::Latitude ? "%02d %02d.%03d %c" : "%03d %02d.%03d %c",
                  degrees, minutes, fraction, letter);
    return text;
}
