// The coordinate text: a latitude or longitude (normalized angle, 2^31 units = 180 degrees) as
// degrees, minutes and a part of a minute with its hemisphere letter, and back.
//
// A format is printf-like: up to three unsigned fields, in order degrees, minutes, and the part of a
// minute ("%lu", "%02lu", "%3lu"; a width of "*" takes the degree width of the coordinate: the digits
// of a longitude's degrees, one fewer for a latitude); "\" stands for the hemisphere letter, "%%" for
// "%", every other byte (the degree sign 0xB0, the minute and second marks) is itself. The part of
// a minute is seconds when the divisor is 60, else a decimal fraction with as many digits as its
// field's width (without a width, as many as the divisor, a power of ten, has zeros). The value is
// rounded to the last field, so 0.9999999 minutes below a whole degree shows as the next degree.
//
// Entry 0 of _apszgpFormat is the form of stored positions, "53 17.364000 N", "002 34.345000 W":
// zero-padded degrees, minutes with six decimals, which is finer than one unit (5.03e-6 minutes),
// so that every value reads back to exactly itself.
#pragma once

#include <cstdint>

// Hemisphere letters packed in one word: the letter of negative values in the low byte, of positive
// values in the high byte.
inline constexpr unsigned kLatitudeLetters = 0x4E53;  // 'S', 'N'
inline constexpr unsigned kLongitudeLetters = 0x4557; // 'W', 'E'
// The ranges that tell a latitude from a longitude.
inline constexpr std::uint32_t kLatitudeRange = 0x40000000u;
inline constexpr std::uint32_t kLongitudeRange = 0x80000000u;
// The longest coordinate text, without its terminating zero.
inline constexpr int kCoordTextMax = 31;

extern const char* const _apszgpFormat[];

// Writes the text of value into buffer (room for kCoordTextMax + 1 bytes) by format. letters and
// range as above; degreeDigits is the width of a longitude's degrees (3), latitudeLimitDeg the
// latitude's limit in degrees (90; its digits are the width of a latitude's degrees),
// minutesPerDegree must be 60, subMinuteDivisor as above (60 for seconds). Values beyond the range
// (a latitude past a pole, the no-position mark 0x41000000) are written as they are. Returns
// non-zero on success; 0 for a bad format or argument or a text over kCoordTextMax characters
// (buffer then holds an empty text when it is not null).
int _crd2str(std::int32_t value, char* buffer, const char* format, unsigned letters, std::uint32_t range,
             int degreeDigits, int latitudeLimitDeg, int minutesPerDegree, long subMinuteDivisor);

// Reads a coordinate text into *value. It takes what _crd2str writes with any format and what people
// type: degrees alone (decimals allowed), degrees and minutes, or degrees, minutes and seconds,
// separated by blanks or by the degree sign (0xB0, or its UTF-8 form) and the marks ' and "; only the
// last number may have decimals; the hemisphere letter of the pair (either case) before or after the
// numbers, or a leading minus for the south or west; blanks around. Minutes and seconds must be
// below 60 and the angle at most 180 degrees (180 east is the same meridian as 180 west); longer
// than kCoordTextMax characters, empty, a letter of the other coordinate, a sign together with a
// letter, or anything else is refused. The other arguments as for _crd2str (the format is not needed
// to read). Returns non-zero on success; *value is untouched on failure.
int _str2crd(std::int32_t* value, const char* text, const char* format, unsigned letters, std::uint32_t range,
             int degreeDigits, int latitudeLimitDeg, int minutesPerDegree, long subMinuteDivisor);
