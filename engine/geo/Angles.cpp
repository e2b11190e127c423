/*
 * Turns degrees, radians and minutes into wrapping 32-bit angles and supplies rounding, scaling
 * and radian helpers. The three converters only scale their input; unitsToNrm does the wrapping
 * and rounding for them. No function keeps state, so calls can come in any order.
 */
#include "engine/geo/Angles.h"

#include <cmath>
#include <limits>

namespace {

std::int32_t unitsToNrm(double units) {
    if (!std::isfinite(units))
        return 0;
    // Reduce to within half a turn, then round to nearest; the cast wraps 2^31 to -2^31.
    double reduced = std::remainder(units, 4294967296.0);
    auto rounded = static_cast<std::int64_t>(std::nearbyint(reduced));
    // Going through unsigned types makes the wrap well defined: +2^31, which an int32 cannot hold,
    // becomes -2^31.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(rounded)));
}

} // namespace

std::int32_t deg2nrm(double deg) { return unitsToNrm(deg * kNrmPerDeg); }
std::int32_t rad2nrm(double rad) { return unitsToNrm(rad * kNrmPerRad); }
std::int32_t min2nrm(double minutes) { return unitsToNrm(minutes * (kNrmPerDeg / 60.0)); }

std::int32_t round(double value, int mode) {
    if (std::isnan(value))
        return 0;
    double rounded;
    switch (mode) {
    case RoundDown:
        rounded = std::floor(value);
        break;
    case RoundUp:
        rounded = std::ceil(value);
        break;
    case RoundTruncate:
        rounded = std::trunc(value);
        break;
    default:
        // Halves to even, independent of the thread's floating-point rounding mode.
        rounded = std::floor(value);
        // 2.5 has the even floor 2 and stays there; 3.5 has the odd floor 3 and goes to 4; -2.5
        // has the floor -3 and goes to -2.
        if (value - rounded > 0.5 || (value - rounded == 0.5 && std::fmod(rounded, 2.0) != 0.0))
            rounded += 1.0;
        break;
    }
    // The limits come before the cast because converting an out-of-range double to an integer is
    // undefined; infinities end here too.
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

std::uint32_t dwMulDiv(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (c == 0)
        return 0xFFFFFFFFu;
    // Widening a first keeps the product exact, as two 32-bit factors always fit in 64 bits.
    const std::uint64_t result = static_cast<std::uint64_t>(a) * b / c;
    return result > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(result);
}

double radDiff(double a, double b) {
    // remainder can return either end of the half turn, so -pi is moved to +pi.
    double d = std::remainder(a - b, 2.0 * kPi);
    return d <= -kPi ? d + 2.0 * kPi : d;
}

double radNormalized(double rad) {
    double r = std::fmod(rad, 2.0 * kPi);
    if (r < 0.0)
        r += 2.0 * kPi;
    // -0 and a remainder that rounds up to a full turn both mean north.
    return r == 0.0 || r >= 2.0 * kPi ? 0.0 : r;
}
