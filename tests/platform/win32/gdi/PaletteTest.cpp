/*
 * Follows colours from a logical palette through realisation into the system palette and on to
 * stored pixels. A palette is created, selected into a DC and, for the screen, realised; only then
 * do its entries have system slots that PALETTEINDEX can resolve to. Pixels hold slot numbers, so
 * animating a palette changes what is shown without rewriting them. The screen is shared state,
 * which is why the fixture resets it around each test and palettes are deselected before deletion.
 */
#include "GdiFixture.h"

#include "platform/win32/gdi/Screen.h"

#include <memory>

namespace {

// LOGPALETTE ends in a one-element array, so the entries are allocated behind it in one malloc
// block that the returned pointer releases with free. Entry i is (i, 255 - i, i / 2), for example
// (40, 215, 20), which lets a test recognise an entry by its red value; this holds for counts up
// to 256.
std::unique_ptr<LOGPALETTE, void (*)(void*)> MakeLogPalette(int count, BYTE flags) {
    auto* raw = static_cast<LOGPALETTE*>(std::malloc(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count));
    raw->palVersion = 0x300;
    raw->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i)
        raw->palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), flags};
    return {raw, std::free};
}

class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::Reset(32, 32); }
    void TearDown() override { Screen::Reset(32, 32); }
};

TEST_F(PaletteTest, NoStaticForegroundPlacesEntryKAtSystemKPlusOne) {
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(SetSystemPaletteUse(screen, SYSPAL_NOSTATIC), SYSPAL_STATIC);
    // Without the static colours only black at 0 and white at 255 stay fixed, leaving 254 slots.
    // PC_RESERVED keeps entries from being matched to existing colours, so each takes a slot of
    // its own.
    auto log = MakeLogPalette(254, PC_RESERVED);
    HPALETTE palette = CreatePalette(log.get());
    ASSERT_NE(palette, nullptr);
    // The hook is a lambda without captures, so it can reach these only because they are static.
    // The counter is therefore reset on each run.
    static HWND notified;
    static int notifications;
    notifications = 0;
    auto previous = SetSystemPaletteChangedHook([](HWND cause) {
        notified = cause;
        ++notifications;
    });
    SelectPalette(screen, palette, FALSE);
    EXPECT_EQ(RealizePalette(screen), 254u);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(notified, nullptr) << "a DC without a window";
    PALETTEENTRY system[256];
    ASSERT_EQ(GetSystemPaletteEntries(screen, 0, 256, system), 256u);
    EXPECT_EQ(system[0].peRed, 0);
    EXPECT_EQ(system[255].peRed, 255);
    EXPECT_EQ(system[255].peBlue, 255);
    for (int k = 0; k < 254; ++k) {
        ASSERT_EQ(system[k + 1].peRed, k) << k;
        ASSERT_EQ(system[k + 1].peGreen, 255 - k) << k;
    }
    // PALETTEINDEX goes through the selected palette.
    MemorySurface m(2, 1);
    // This DC never calls RealizePalette; entry 40 still lands on 41, the slot it was given on the
    // screen.
    SelectPalette(m.dc(), palette, TRUE);
    SetPixelV(m.dc(), 0, 0, PALETTEINDEX(40));
    EXPECT_EQ(m.At(0, 0), 41);
    // Realising again changes nothing.
    EXPECT_EQ(RealizePalette(screen), 0u);
    EXPECT_EQ(notifications, 1);
    // The stock palette goes back in before the deletion below, as a palette should not be deleted
    // while a DC has it selected.
    SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    SetSystemPaletteUse(screen, SYSPAL_STATIC);
    SetSystemPaletteChangedHook(previous);
    ReleaseDC(nullptr, screen);
    SelectPalette(m.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
    DeleteObject(palette);
}

TEST_F(PaletteTest, StaticUseLeavesTheTwentyColoursAndAnimateChangesOnlyThePalette) {
    HDC screen = GetDC(nullptr);
    // Static colours hold ten slots at each end, so these 8 entries fill slots 10 to 17 and entry
    // k sits at 10 + k.
    auto log = MakeLogPalette(8, PC_RESERVED);
    HPALETTE palette = CreatePalette(log.get());
    SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
    PALETTEENTRY system[256];
    GetSystemPaletteEntries(screen, 0, 256, system);
    EXPECT_EQ(system[10].peRed, 0);
    EXPECT_EQ(system[17].peRed, 7);
    EXPECT_EQ(system[7].peRed, 192) << "static colours stay";
    // Copied now because the array is filled again after the animation.
    const PALETTEENTRY beyond = system[18];
    // Draw with entry 3, then animate it: the pixel keeps its index, the screen shows the new colour.
    SetPixelV(screen, 5, 5, PALETTEINDEX(3));
    EXPECT_EQ(Screen::Instance().GetSurface().Row(5)[5], 13);
    std::uint64_t before = Screen::Instance().ChangeCount();
    PALETTEENTRY replacement[256];
    for (auto& e : replacement)
        e = {200, 100, 50, PC_RESERVED};
    // 256 entries on an 8-entry palette are clamped to its size.
    EXPECT_TRUE(AnimatePalette(palette, 0, 256, replacement));
    EXPECT_EQ(Screen::Instance().GetSurface().Row(5)[5], 13);
    EXPECT_GT(Screen::Instance().ChangeCount(), before);
    auto rgb = Screen::Instance().ToRgb();
    // Three bytes per pixel and 32 pixels per row put pixel (5, 5) at byte (5 * 32 + 5) * 3 = 495.
    const std::size_t at = (5 * 32 + 5) * 3;
    EXPECT_EQ(rgb[at], 200);
    EXPECT_EQ(rgb[at + 1], 100);
    EXPECT_EQ(rgb[at + 2], 50);
    GetSystemPaletteEntries(screen, 0, 256, system);
    EXPECT_EQ(system[18].peRed, beyond.peRed) << "beyond the palette nothing changed";
    EXPECT_EQ(system[17].peRed, 200);
    SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    ReleaseDC(nullptr, screen);
    DeleteObject(palette);
}

TEST_F(PaletteTest, ExplicitEntriesAddressSystemEntries) {
    auto log = MakeLogPalette(256, PC_EXPLICIT);
    for (int i = 0; i < 256; ++i)
        log->palPalEntry[i] = {static_cast<BYTE>(i), 0, 0, PC_EXPLICIT};
    HPALETTE identity = CreatePalette(log.get());
    MemorySurface m(1, 1);
    SelectPalette(m.dc(), identity, FALSE);
    SetPixelV(m.dc(), 0, 0, PALETTEINDEX(249));
    EXPECT_EQ(m.At(0, 0), 249);
    SetPixelV(m.dc(), 0, 0, PALETTEINDEX(3));
    EXPECT_EQ(m.At(0, 0), 3);
    SelectPalette(m.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(identity);
}

TEST_F(PaletteTest, NearestIndexAndBadInput) {
    auto log = MakeLogPalette(4, 0);
    HPALETTE palette = CreatePalette(log.get());
    // Entry 3 is (3, 252, 1), only 2 away in green; entry 2, (2, 253, 1), is further off.
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(3, 250, 1)), 3u);
    PALETTEENTRY e[4];
    // Only entries 2 and 3 remain from the start index, so the count is cut to 2; a start past the
    // end yields 0.
    EXPECT_EQ(GetPaletteEntries(palette, 2, 10, e), 2u);
    EXPECT_EQ(GetPaletteEntries(palette, 9, 1, e), 0u);
    auto bad = MakeLogPalette(4, 0);
    bad->palVersion = 0x200;
    EXPECT_EQ(CreatePalette(bad.get()), nullptr);
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
    DeleteObject(palette);
    EXPECT_FALSE(AnimatePalette(palette, 0, 1, e)) << "stale handle";
}

} // namespace
