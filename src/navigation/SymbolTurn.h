// The turn of the own-vessel and target symbols: a point of the symbol's frame (+y ahead, +x to
// starboard, pixels) turned clockwise on the y-up device by the angle whose sine and cosine are
// given, rounded to the nearest pixel, then moved by `offset`.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cmath>

inline POINT TurnedSymbolPoint(POINT p, double sinA, double cosA, POINT offset) {
    return {static_cast<LONG>(std::lround(p.y * sinA + p.x * cosA)) + offset.x,
            static_cast<LONG>(std::lround(p.y * cosA - p.x * sinA)) + offset.y};
}
