/*
 * Checks image lists through what they draw: pictures are added from 8-bit memory bitmaps, drawn
 * into another such bitmap and read back pixel by pixel. The values read are palette indices and
 * not RGB colours, so an expected value comes from a Canvas filled with the colour in question.
 * The tests cover the index bookkeeping, masks and background colours, the selected look with
 * clipping, and icons scaled to the list's size. A TestWindowSystem is set up first in each test,
 * ahead of any drawing object.
 */
#include "platform/win32/controls/CommonControls.h"

#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An 8-bit memory bitmap and its DC, filled with one colour.
struct Canvas {
    // The bitmap must be selected into the DC before Fill can paint on it. The object selected
    // before it is kept, because the destructor needs it to free the bitmap again.
    Canvas(int width, int height, COLORREF color) : width(width), height(height) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(width, height, 1, 8, nullptr);
        old = SelectObject(dc, bitmap);
        Fill({0, 0, width, height}, color);
    }
    // A bitmap cannot be deleted while a DC has it selected, so the old object goes back in first.
    ~Canvas() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // FillRect leaves out the right and bottom edges, so {0, 0, 1, 4} paints a single column four
    // pixels high.
    void Fill(RECT rect, COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
    // Returns the palette index at a point, which must lie inside the bitmap. GetBitmapBits pads
    // its rows to an even number of bytes: a width of 3 takes 4 bytes and a width of 1 takes 2. In
    // a bitmap 3 wide, pixel (1, 2) is therefore byte 2 * 4 + 1 = 9. The whole bitmap is copied on
    // each call, which is fine at these sizes.
    int At(int x, int y) const {
        std::vector<BYTE> bits(static_cast<std::size_t>((width + 1) / 2 * 2) * height);
        GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
        return bits[static_cast<std::size_t>(y) * ((width + 1) / 2 * 2) + x];
    }
    int width;
    int height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// The mask colour handed to ImageList_AddMasked: pixels of this colour become transparent.
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

} // namespace

TEST(ImageList, AddsAStripAsSeveralImagesAndRemovesThem) {
    TestWindowSystem system;
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLORDDB | ILC_MASK, 2, 1);
    ASSERT_NE(list, nullptr);
    // The strip is three images wide, 12 / 4, and one call adds them all and answers with the
    // index of the first. The list was created with room for two, so this also makes it grow.
    Canvas strip(12, 4, kRed);
    EXPECT_EQ(ImageList_Add(list, strip.bitmap, nullptr), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    // The strip has no pixel in the mask colour, but it is cut up in the same way: three more
    // images, starting at index 3.
    EXPECT_EQ(ImageList_AddMasked(list, strip.bitmap, kKey), 3);
    EXPECT_EQ(ImageList_GetImageCount(list), 6);
    // Removal closes the gap, so the five images left have indices 0 to 4 and index 5 is refused.
    EXPECT_TRUE(ImageList_Remove(list, 1));
    EXPECT_EQ(ImageList_GetImageCount(list), 5);
    EXPECT_FALSE(ImageList_Remove(list, 5));
    EXPECT_TRUE(ImageList_RemoveAll(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    int cx = 0, cy = 0;
    // Emptying the list does not touch the image size, which was fixed at creation.
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 4);
    EXPECT_EQ(ImageList_Add(list, nullptr, nullptr), -1);
    EXPECT_TRUE(ImageList_Destroy(list));
    // The handle is stale by now. Destroying it again and counting its images must fail quietly,
    // with FALSE and 0.
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR8, 1, 1), nullptr);
}

// A 4 x 4 red image whose left column is the mask colour, drawn over blue.
TEST(ImageList, MaskedPixelsShowTheBackgroundOrTheListColour) {
    TestWindowSystem system;
    Canvas source(4, 4, kRed);
    source.Fill({0, 0, 1, 4}, kKey);
    // Canvases of one pixel translate a colour into the palette index that the drawn pixels are
    // compared with.
    Canvas reference(1, 1, kRed);
    Canvas blue(1, 1, kBlue);
    Canvas white(1, 1, kWhite);
    int red = reference.At(0, 0);
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR8 | ILC_MASK, 1, 1);
    ASSERT_EQ(ImageList_AddMasked(list, source.bitmap, kKey), 0);

    // The cases differ in the list's background colour and the drawing style; transparentPixel is
    // the index expected where the image is masked.
    struct Case {
        const char* name;
        COLORREF listBackground;
        UINT style;
        int transparentPixel;
    } cases[] = {
        {"no list colour: transparent", CLR_NONE, ILD_NORMAL, blue.At(0, 0)},
        {"list colour fills the mask", kWhite, ILD_NORMAL, white.At(0, 0)},
        {"ILD_TRANSPARENT ignores the list colour", kWhite, ILD_TRANSPARENT, blue.At(0, 0)},
    };
    for (const Case& c : cases) {
        // A fresh blue target for each case keeps one drawing from showing through in the next.
        // Drawn at (1, 1), the image covers 1 to 4 both ways: (1, 2) is in its masked column, (2,
        // 2) and (4, 4) are red, and (5, 5) lies just outside.
        Canvas target(6, 6, kBlue);
        // The background colour stays with the list between draws, so each case sets it, CLR_NONE
        // included.
        ImageList_SetBkColor(list, c.listBackground);
        ASSERT_TRUE(ImageList_Draw(list, 0, target.dc, 1, 1, c.style)) << c.name;
        EXPECT_EQ(target.At(1, 2), c.transparentPixel) << c.name;
        EXPECT_EQ(target.At(2, 2), red) << c.name;
        EXPECT_EQ(target.At(4, 4), red) << c.name;
        EXPECT_EQ(target.At(5, 5), blue.At(0, 0)) << c.name << ": outside the image";
    }
    ImageList_Destroy(list);
}

TEST(ImageList, SelectedImagesAreDitheredWithTheHighlightAndClipped) {
    TestWindowSystem system;
    Canvas source(4, 4, kRed);
    Canvas highlight(1, 1, GetSysColor(COLOR_HIGHLIGHT));
    int red = source.At(0, 0);
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR8, 1, 1);
    ASSERT_EQ(ImageList_Add(list, source.bitmap, nullptr), 0);
    Canvas target(4, 4, kBlue);
    ASSERT_TRUE(ImageList_Draw(list, 0, target.dc, 0, 0, ILD_SELECTED));
    // The selected look mixes the image half and half with the highlight colour. Any pixel must be
    // one of the two, and of the 16 exactly 8 must be the highlight; where they lie is left open.
    int highlighted = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            int pixel = target.At(x, y);
            EXPECT_TRUE(pixel == red || pixel == highlight.At(0, 0));
            highlighted += pixel == highlight.At(0, 0);
        }
    EXPECT_EQ(highlighted, 8);

    // Partly off the bitmap: only the part inside is drawn (and nothing written outside).
    Canvas small(3, 3, kBlue);
    // At (-2, 1) the image's two left columns and two lower rows fall off the bitmap. Its columns
    // 2 and 3 land on 0 and 1, its rows 0 and 1 on 1 and 2, so (2, 1) and (0, 0) must keep their
    // blue.
    ASSERT_TRUE(ImageList_Draw(list, 0, small.dc, -2, 1, ILD_NORMAL));
    EXPECT_EQ(small.At(0, 1), red);
    EXPECT_EQ(small.At(1, 2), red);
    EXPECT_NE(small.At(2, 1), red);
    EXPECT_NE(small.At(0, 0), red);
    // The list holds one image, so index 1 is past the end and drawing reports failure.
    EXPECT_FALSE(ImageList_Draw(list, 1, small.dc, 0, 0, ILD_NORMAL));
    ImageList_Destroy(list);
}

// An icon's transparent pixels stay transparent in the list; a larger icon is scaled down.
TEST(ImageList, IconsKeepTheirMaskAndAreScaledToTheListSize) {
    TestWindowSystem system;
    HIMAGELIST list = ImageList_Create(8, 8, ILC_COLORDDB | ILC_MASK, 1, 1);
    // This is a stock icon of the system and shared, so the test does not destroy it.
    HICON icon = LoadIconA(nullptr, IDI_HAND);
    ASSERT_NE(icon, nullptr);
    IconPicture picture;
    ASSERT_TRUE(GetIconPicture(icon, picture));
    EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
    EXPECT_EQ(ImageList_AddIcon(list, icon), 1);
    // Replacing answers with the index it was given. An index past the end is an error and does
    // not append, so the count stays at 2.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 0, icon), 0);
    EXPECT_EQ(ImageList_ReplaceIcon(list, 5, icon), -1);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);

    Canvas target(8, 8, kBlue);
    Canvas blue(1, 1, kBlue);
    ASSERT_TRUE(ImageList_Draw(list, 1, target.dc, 0, 0, ILD_TRANSPARENT));
    int kept = 0, covered = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Finds the icon pixel that lands on this target pixel when the icon is scaled by
            // picking the nearest sample. For an icon 32 wide, x = 3 takes column 3 * 32 / 8 = 12;
            // multiplying first keeps the integer division from losing the fraction. The mask is
            // stored row by row without padding, and nonzero means transparent.
            bool clear = picture.mask[static_cast<std::size_t>(y * picture.height / 8) * picture.width + x * picture.width / 8] != 0;
            if (clear) {
                EXPECT_EQ(target.At(x, y), blue.At(0, 0)) << x << "," << y;
                ++kept;
            } else {
                ++covered;
            }
        }
    // Both kinds of pixel must occur, otherwise an icon with an empty or a full mask would let the
    // loop pass without proving anything.
    EXPECT_GT(kept, 0);
    EXPECT_GT(covered, 0);
    ImageList_Destroy(list);
}
