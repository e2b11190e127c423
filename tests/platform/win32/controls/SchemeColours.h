// What the gallery tests check a colour scheme by: the screen index of a system colour, and
// the pixels of each index a control shows.
#pragma once

#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <algorithm>
#include <map>

// The screen index of a system colour: the scheme's colours are static ones, the first ten of
// the default palette at the bottom of the system palette and the last ten at its top.
inline int IndexOf(COLORREF colour) {
    const auto entry = static_cast<int>(
        GetNearestPaletteIndex(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), colour));
    return entry < 10 ? entry : entry + 236;
}

// How many pixels of each palette index a control's client area shows.
inline std::map<int, int> Histogram(const TestWindowSystem& system, HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    std::map<int, int> counts;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            ++counts[system.PixelAt(origin.x + x, origin.y + y)];
    return counts;
}

inline int MostFrequent(const std::map<int, int>& counts) {
    return std::max_element(counts.begin(), counts.end(),
                            [](auto& a, auto& b) { return a.second < b.second; })
        ->first;
}

