/*
 * Checks who owns GDI handles: wrappers that create an object delete it, wrappers around an
 * existing handle leave it alone, and copies get a handle of their own. It also covers region
 * operators and a memory DC that restores its earlier selections. The tests ask the system about
 * raw handles, since a wrapper cannot report on itself once destroyed.
 */
#include "platform/owl/DC.h"
#include "platform/owl/GdiObject.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(FrameworkGdi, OwnedObjectsAreDeletedAndBorrowedOnesAreNot) {
    TestWindowSystem system;
    HBRUSH made = nullptr;
    {
        TBrush brush(RGB(10, 20, 30));
        // The raw handle is kept outside the block so it can be queried after the brush is
        // destroyed; GetObjectType gives 0 for a handle that is no longer valid.
        made = brush;
        EXPECT_EQ(GetObjectType(made), OBJ_BRUSH);
    }
    EXPECT_EQ(GetObjectType(made), 0u);

    HBRUSH kept = CreateSolidBrush(RGB(1, 2, 3));
    { TBrush borrowed(kept); }
    EXPECT_EQ(GetObjectType(kept), OBJ_BRUSH);
    DeleteObject(kept);
}

TEST(FrameworkGdi, CopiesDescribeTheSameObjectWithANewHandle) {
    TestWindowSystem system;
    LOGFONTA description{};
    description.lfHeight = -13;
    description.lfWeight = 700;
    std::strcpy(description.lfFaceName, "Arial");
    TFont font(description);
    TFont copy(font);
    EXPECT_NE(copy.GetHandle(), font.GetHandle());
    EXPECT_EQ(copy.GetObject().lfHeight, -13);
    EXPECT_EQ(copy.GetObject().lfWeight, 700);

    TPen pen(RGB(255, 0, 0), 3);
    TPen penCopy(pen);
    LOGPEN penDescription{};
    // LOGPEN stores the width in a POINT of which only x is used.
    GetObject(penCopy, sizeof penDescription, &penDescription);
    EXPECT_EQ(penDescription.lopnWidth.x, 3);
    EXPECT_EQ(penDescription.lopnColor, RGB(255, 0, 0));

    const PALETTEENTRY entries[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    TPalette palette(entries, 3);
    TPalette paletteCopy(palette);
    PALETTEENTRY read[3]{};
    ASSERT_EQ(paletteCopy.GetPaletteEntries(0, 3, read), 3u);
    EXPECT_EQ(read[2].peRed, 7);
    EXPECT_EQ(paletteCopy.GetNumEntries(), 3);
}

TEST(FrameworkGdi, RegionsCombineWithTheirOperators) {
    TestWindowSystem system;
    TRegion region(TRect(0, 0, 10, 10));
    region |= TRegion(TRect(20, 0, 30, 10));
    EXPECT_EQ(region.GetRgnBox(), TRect(0, 0, 30, 10));
    // The box spans both squares, but the gap from 20 down to 10 is not part of the region itself.
    EXPECT_FALSE(region.Contains(TPoint(15, 5)));
    region -= TRegion(TRect(0, 0, 10, 10));
    EXPECT_EQ(region.GetRgnBox(), TRect(20, 0, 30, 10));
    TRegion copy(region);
    // Cutting 20..30 by 25..40 leaves 25..30, and 0..10 by 0..5 leaves 0..5. The original must
    // keep its box, as the copy has its own region.
    copy &= TRegion(TRect(25, 0, 40, 5));
    EXPECT_EQ(copy.GetRgnBox(), TRect(25, 0, 30, 5));
    EXPECT_EQ(region.GetRgnBox(), TRect(20, 0, 30, 10));
}

TEST(FrameworkGdi, MemoryDcPutsBackWhatItSelected) {
    TestWindowSystem system;
    TScreenDC screen;
    TBitmap bitmap(screen, 16, 16);
    EXPECT_EQ(bitmap.Size(), TSize(16, 16));
    HGDIOBJ originalBrush = nullptr;
    HDC hdc = nullptr;
    {
        TMemoryDC memory(bitmap, &screen);
        hdc = memory;
        originalBrush = GetCurrentObject(hdc, OBJ_BRUSH);
        TBrush brush(RGB(0, 0, 0));
        memory.SelectObject(brush);
        EXPECT_EQ(GetCurrentObject(hdc, OBJ_BRUSH), brush.GetHandle());
        // The brush is declared after the DC and so destroyed first; it has to be deselected
        // before that, because a GDI object should not be deleted while selected.
        memory.RestoreObjects();
        EXPECT_EQ(GetCurrentObject(hdc, OBJ_BRUSH), originalBrush);
    }
    // Deleting the memory DC deselected the bitmap, so it can be selected again.
    TMemoryDC again(bitmap, &screen);
    EXPECT_EQ(GetCurrentObject(again, OBJ_BITMAP), bitmap.GetHandle());
}
