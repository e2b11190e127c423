/*
 * Checks where popups and sub-menus land on the screen, as plain rectangle arithmetic. Table rows
 * feed a point or a parent rectangle, a size and flags to the placement functions and compare the
 * returned RECT with the expected one. The two operators at the top let the gtest macros compare
 * and print RECT values. The screen is passed in as an argument, so no window is created and the
 * rows do not depend on one another.
 */
#include "platform/win32/menus/PopupPlacement.h"

#include "platform/win32/menus/MenuFlags.h"

#include <gtest/gtest.h>
#include <ostream>

// Found by argument lookup from inside the test macros.
static bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// gtest picks this up to print both rectangles when a comparison fails; without it the message
// would show raw bytes.
static std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// Right and bottom are exclusive, so a popup may end at 640 or 480 but not pass them.
constexpr RECT kScreen{0, 0, 640, 480};

struct PlacementRow {
    const char* name;
    POINT point;
    // Zero means left and top aligned, since TPM_LEFTALIGN and TPM_TOPALIGN are both 0.
    UINT flags;
    RECT excluded; // empty: none
    SIZE size;
    // Has the same width and height as size in every row: placement moves a popup but does not
    // shrink it, even when it is taller than the screen.
    RECT expected;
};

TEST(PopupPlacement, KeepsClearOfTheExcludedRectangleAndOnTheScreen) {
    const PlacementRow rows[] = {
        // The placements the chart objects use around a 5-pixel pick square (100, 100, 111, 111).
        {"left-top at the area's top right",
         {112, 101},
         0,
         {100, 100, 111, 111},
         {100, 60},
         {112, 101, 212, 161}},
        {"top centre below the area",
         {106, 112},
         TPM_CENTERALIGN | TPM_VERTICAL,
         {100, 100, 111, 111},
         {100, 60},
         {56, 112, 156, 172}},
        {"centred over the area moves below it",
         {106, 101},
         TPM_CENTERALIGN | TPM_VERTICAL,
         {100, 100, 111, 111},
         {100, 60},
         {56, 111, 156, 171}},
        {"right aligned moves left of the area",
         {101, 101},
         TPM_RIGHTALIGN,
         {100, 100, 111, 111},
         {100, 60},
         {0, 101, 100, 161}},
        // Near the edges.
        {"right edge: opens left, clear of the area",
         {612, 101},
         0,
         {600, 100, 611, 111},
         {100, 60},
         {500, 101, 600, 161}},
        {"bottom edge: opens above the point",
         {112, 451},
         0,
         {100, 450, 111, 461},
         {100, 60},
         {112, 391, 212, 451}},
        {"bottom edge, vertical: above the area",
         {106, 462},
         TPM_CENTERALIGN | TPM_VERTICAL,
         {100, 450, 111, 461},
         {100, 60},
         {56, 390, 156, 450}},
        {"left edge, right aligned: opens right of the area",
         {6, 101},
         TPM_RIGHTALIGN,
         {5, 100, 16, 111},
         {100, 60},
         {16, 101, 116, 161}},
        {"top edge, bottom aligned: opens below",
         {300, 20},
         TPM_BOTTOMALIGN,
         {},
         {100, 60},
         {300, 20, 400, 80}},
        {"centred at the left edge opens right",
         {20, 200},
         TPM_CENTERALIGN,
         {},
         {100, 60},
         {20, 200, 120, 260}},
        {"vertically centred", {300, 300}, TPM_VCENTERALIGN, {}, {100, 60}, {300, 270, 400, 330}},
        {"bottom aligned, vertical: above the area first",
         {300, 300},
         TPM_BOTTOMALIGN | TPM_VERTICAL,
         {290, 250, 310, 310},
         {100, 60},
         {300, 190, 400, 250}},
        {"bottom aligned, vertical: below when above does not fit",
         {300, 70},
         TPM_BOTTOMALIGN | TPM_VERTICAL,
         {290, 40, 310, 80},
         {100, 60},
         {300, 80, 400, 140}},
        {"neither side fits: keeps its place",
         {320, 200},
         TPM_VERTICAL,
         {0, 30, 640, 450},
         {100, 60},
         {320, 200, 420, 260}},
        {"taller than the screen: from the top", {10, 10}, 0, {}, {100, 600}, {10, 0, 110, 600}},
        {"point off the screen: pulled on", {700, -50}, 0, {}, {100, 60}, {540, 0, 640, 60}},
    };
    for (const PlacementRow& row : rows) {
        // Only the width decides. A row with {} gives 0 > 0, so the call gets a null pointer
        // instead of an empty rectangle at the origin.
        bool hasExcluded = row.excluded.right > row.excluded.left;
        RECT placed =
            PlacePopupMenu(row.point, row.size, row.flags, hasExcluded ? &row.excluded : nullptr, kScreen);
        EXPECT_EQ(placed, row.expected) << row.name;
    }
}

// The overlap passed is 3 and the size 100 x 60. Beside a parent ending at 200 the sub-menu starts
// at 200 - 3 = 197. With the parent at 500 to 600 the right side would reach 697, so it ends at
// 500 + 3 = 503 instead.
TEST(PopupPlacement, SubMenusOpenBesideTheirParent) {
    struct Row {
        const char* name;
        RECT parent;
        // In screen coordinates, like the parent: it becomes the top of the sub-menu unless that
        // would run past the bottom, as 450 + 60 = 510 does.
        int itemTop;
        RECT expected;
    } rows[] = {
        {"right of the parent, over its frame", {100, 100, 200, 200}, 103, {197, 103, 297, 163}},
        {"left of the parent at the right edge", {500, 100, 600, 200}, 103, {403, 103, 503, 163}},
        {"raised to end at the bottom edge", {100, 400, 200, 480}, 450, {197, 420, 297, 480}},
        {"pushed on when neither side fits", {-10, 0, 630, 100}, 3, {540, 3, 640, 63}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PlaceSubMenu(row.parent, row.itemTop, {100, 60}, 3, kScreen), row.expected) << row.name;
}

} // namespace
