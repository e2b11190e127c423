// The stand-in chart view of the program's entry: the vessel's mark lands on the vessel's
// pixel, the frame stays put while the vessel is in its middle half and is drawn again
// centred on the vessel once it leaves it.
#include "src/DemoChartView.h"

#include "engine/chart/Pv50Dictionary.h"
#include "engine/pres/PresLib.h"

#include "engine/geo/Angles.h"
#include "platform/win32/gdi/Bitmaps.h"
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/windows.h"
#include "src/PaletteManager.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tools/demo-chart/DemoChart.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// The offsets in the tests come from this size. The middle half of a 200 by 160 frame is columns
// 50 to 150 and rows 40 to 120, so 20 pixels from the centre stays inside it and 60 does not.
constexpr int kWidth = 200, kHeight = 160;
constexpr std::uint8_t kChartColourZeroPixel = 10; // chart colour c shows as system entry c + 10

// 1 pixel at 1:50,000 on 3780 pixels per metre is 13.2 m; a degree of longitude at 45 N is 78.7 km.
GeoPoint EastOf(double lonDeg, double latDeg, double pixels) {
    // Pixels become metres, then degrees: 20 pixels are about 264.6 m, or 0.00336 degrees. A
    // negative count goes west. The latitude is untouched, so the expected row stays the centre
    // row.
    return {deg2nrm(lonDeg + pixels * 50000.0 / 3780.0 / 78700.0), deg2nrm(latDeg)};
}

class DemoChartViewTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves this method early and TearDown still runs, so TearDown has to cope
    // with members that were never set.
    void SetUp() override {
        Screen::Reset(640, 480);
        InitPalette(ZEV_SOURCE_DIR "/data");
        ASSERT_NE(GetApplicationPalette(), nullptr);
        m_screen = GetDC(nullptr);
        // This must come before RealizePalette: it frees most of the static system entries, so
        // that the application palette can claim them.
        SetSystemPaletteUse(m_screen, SYSPAL_NOSTATIC);
        m_oldPalette = SelectPalette(m_screen, GetApplicationPalette(), FALSE);
        RealizePalette(m_screen);
        {
            // The root is written with a dictionary of its own, which is gone before the fixture
            // creates the one it reads with.
            auto dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
            ASSERT_FALSE(dictionary.IsError()) << dictionary.ErrorMessage();
            auto written = WriteDemoChartRoot(m_root.Path(), *dictionary.ReleaseValue());
            ASSERT_FALSE(written.IsError()) << written.ErrorMessage();
        }
        auto dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
        ASSERT_FALSE(dictionary.IsError()) << dictionary.ErrorMessage();
        m_dictionary = dictionary.ReleaseValue();
        m_presentation.reset(TPresLib::Create(*m_dictionary, "ROV1Pres", ZEV_SOURCE_DIR "/data"));
        // The dictionary gets a plain pointer; the fixture keeps ownership of the presentation.
        m_dictionary->SetPresentation(m_presentation.get());
        auto db = TPv50Db::Create(*m_dictionary, m_root.Path(), 0);
        ASSERT_FALSE(db.IsError()) << db.ErrorMessage();
        m_db = db.ReleaseValue();
        m_view = std::make_unique<TDemoChartView>(*m_db);
        m_dc = CreateCompatibleDC(nullptr);
        // At 8 bits per pixel each byte of the bitmap is a palette index, which is what At
        // compares.
        m_bitmap = CreateBitmap(kWidth, kHeight, 1, 8, nullptr);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        m_oldDcPalette = SelectPalette(m_dc, GetApplicationPalette(), TRUE);
    }
    void TearDown() override {
        // Without a device context there is nothing to undo here. Otherwise the old palette and
        // bitmap go back first, since a bitmap still selected into a context cannot be deleted.
        if (m_dc) {
            SelectPalette(m_dc, m_oldDcPalette, TRUE);
            SelectObject(m_dc, m_oldBitmap);
            DeleteObject(m_bitmap);
            DeleteDC(m_dc);
        }
        // Users go before what they use: the view refers to the database, and the database and the
        // presentation were created from the dictionary, which goes last.
        m_view.reset();
        m_db.reset();
        m_presentation.reset();
        m_dictionary.reset();
        SelectPalette(m_screen, m_oldPalette, FALSE);
        SetSystemPaletteUse(m_screen, SYSPAL_STATIC);
        ReleaseDC(nullptr, m_screen);
        DonePalette();
        Screen::Reset(64, 64);
    }
    // Reads the bitmap's memory directly, so the result is the stored index and not a colour. The
    // caller keeps column and row within the bitmap.
    std::uint8_t At(int column, int row) const {
        auto object = HandleTable::LookupAs<BitmapObject>(m_bitmap, HandleKind::Bitmap);
        return object->GetSurface().Row(row)[column];
    }

    HDC m_screen = nullptr;
    HPALETTE m_oldPalette = nullptr;
    TempDirectory m_root;
    std::unique_ptr<TPv50Dictionary> m_dictionary;
    std::unique_ptr<TPresLib> m_presentation;
    std::unique_ptr<TPv50Db> m_db;
    std::unique_ptr<TDemoChartView> m_view;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    HPALETTE m_oldDcPalette = nullptr;
};

TEST_F(DemoChartViewTest, MarkAndCourseLineSitOnTheVesselsPixel) {
    const GeoPoint start = EastOf(-30.03, 44.98, 0);
    ASSERT_TRUE(m_view->Follow(start, kWidth, kHeight));
    // Twenty pixels east stays in the middle half: the frame keeps its centre.
    const GeoPoint moved = EastOf(-30.03, 44.98, 20);
    ASSERT_TRUE(m_view->Follow(moved, kWidth, kHeight));
    int x = 0, y = 0;
    ASSERT_TRUE(m_view->PixelOf(moved, x, y));
    // One pixel of tolerance, because the metres per degree in EastOf are rounded: the mark is
    // expected at column 120, give or take one.
    EXPECT_NEAR(x, kWidth / 2 + 20, 1);
    EXPECT_EQ(y, kHeight / 2);
    // Course east; the inner dot, the ring and the course line in chart colour 0.
    m_view->Paint(m_dc, moved, static_cast<float>(std::numbers::pi / 2));
    EXPECT_EQ(At(x, y - 2), kChartColourZeroPixel) << "inner dot";
    EXPECT_EQ(At(x, y - 7), kChartColourZeroPixel) << "ring, north";
    EXPECT_EQ(At(x - 7, y), kChartColourZeroPixel) << "ring, west";
    EXPECT_EQ(At(x + 30, y), kChartColourZeroPixel) << "course line, east";
    EXPECT_NE(At(x, y + 30), kChartColourZeroPixel) << "nothing drawn south";
}

TEST_F(DemoChartViewTest, LeavingTheMiddleHalfCentresTheFrameOnTheVessel) {
    const GeoPoint start = EastOf(-30.03, 44.98, 0);
    ASSERT_TRUE(m_view->Follow(start, kWidth, kHeight));
    for (double pixels : {60.0, -60.0}) {
        const GeoPoint away = EastOf(-30.03, 44.98, pixels);
        // The first step would put the vessel at column 160, past the middle half. The second
        // starts from that new centre, so it is 120 pixels west and would fall outside the frame
        // altogether.
        ASSERT_TRUE(m_view->Follow(away, kWidth, kHeight));
        int x = 0, y = 0;
        ASSERT_TRUE(m_view->PixelOf(away, x, y));
        EXPECT_EQ(x, kWidth / 2) << pixels;
        EXPECT_EQ(y, kHeight / 2) << pixels;
    }
}

} // namespace
