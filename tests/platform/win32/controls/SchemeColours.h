// What the gallery tests check a colour scheme by: the screen index of a system colour, and
// the pixels of each index a control shows.
#pragma once

#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>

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

// A control of a gallery by its id, with the ground and text colours (screen indices, -1 for a
// control without text) it must show.
struct ControlColours {
    int id;
    const char* name;
    int ground;
    int text;
};

// Each control's ground is the most frequent colour of its client area, and its text colour is
// on more than a few pixels; controls a gallery does not have yet are passed over.
inline void ExpectControlColours(const TestWindowSystem& system, HWND parent, std::span<const ControlColours> expects,
                                 const std::string& scheme) {
    for (const ControlColours& e : expects) {
        HWND control = GetDlgItem(parent, e.id);
        if (!control)
            continue;
        const std::map<int, int> counts = Histogram(system, control);
        EXPECT_EQ(MostFrequent(counts), e.ground) << scheme << ": ground of the " << e.name;
        if (e.text >= 0) {
            EXPECT_GT(counts.count(e.text) ? counts.at(e.text) : 0, 5) << scheme << ": text of the " << e.name;
        }
    }
}
