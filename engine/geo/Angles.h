// The engine's angle units and conversions. A normalized angle ("nrm") is an int32 with 2^31 units
// = 180 degrees, signed and wrapping, the unit of GeoPoint: one unit is 8.38e-8 degrees.
#pragma once

#include <cstdint>

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kNrmPerDeg = 2147483648.0 / 180.0;
inline constexpr double kNrmPerRad = 2147483648.0 / kPi;
inline constexpr std::int32_t kNrm90Deg = 0x40000000;

constexpr double deg2rad(double deg) { return deg * (kPi / 180.0); }
constexpr double rad2deg(double rad) { return rad * (180.0 / kPi); }

// Degrees, radians or minutes of arc to the nearest normalized angle, wrapped (180 degrees gives
// 0x80000000, 270 degrees gives -90). Not-a-number gives 0.
std::int32_t deg2nrm(double deg);
std::int32_t rad2nrm(double rad);
std::int32_t min2nrm(double minutes);
// Normalized angle to degrees, radians or minutes, in [-180, 180) degrees.
constexpr double nrm2deg(std::int32_t nrm) { return nrm / kNrmPerDeg; }
constexpr double nrm2rad(std::int32_t nrm) { return nrm / kNrmPerRad; }
constexpr double nrm2min(std::int32_t nrm) { return nrm / kNrmPerDeg * 60.0; }

// Rounding modes of round(), the rounding-control values of the x87 control word.
enum ERoundMode : int {
    RoundNearest = 0,     // to the nearest integer, halves to even
    RoundDown = 1024,     // toward minus infinity
    RoundUp = 2048,       // toward plus infinity
    RoundTruncate = 3072, // toward zero
};

// value rounded to an int32 by mode (an unknown mode rounds to nearest); values beyond the int32
// range give INT32_MIN or INT32_MAX, not-a-number gives 0.
std::int32_t round(double value, int mode);

// a x b / c with a 64-bit product and an unsigned, truncating division; a result beyond 32 bits
// or a zero divisor gives 0xFFFFFFFF.
std::uint32_t dwMulDiv(std::uint32_t a, std::uint32_t b, std::uint32_t c);

// a - b in radians, wrapped into (-pi, pi].
double radDiff(double a, double b);
// An angle in radians reduced to [0, 2 pi).
double radNormalized(double rad);
