// The tide stations of the Debian tide data on chart frames drawn by the map painter: the glyph
// of each scale, nothing without tide data, the pick under a click opening the station's
// dialog, and the stations of the Chesapeake over the imported NOAA cell US4MD81M.
#include "src/tides/TidePorts.h"

#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/geo/Angles.h"
#include "engine/pres/ColorsMap.h"
#include "engine/pres/GdText.h"
#include "engine/pres/PresLib.h"
#include "engine/tide/TideData.h"
#include "platform/display/Screenshot.h"
#include "src/zev/MapDrawingContexts.h"
#include "src/zev/MapFrame.h"
#include "tests/engine/tide/TideTestFiles.h"
#include "tests/src/tides/TideDialogFixture.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/support/SharedData.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// A frame has one byte per pixel and no padding: GetBitmapBits pads rows to an even number of
// bytes, and the width is even. An odd width would break the indexing by y * kWidth + x.
constexpr int kWidth = 640, kHeight = 480;

// A frame of the map painter, its pixels and the view it was drawn on.
struct TFrame {
    std::vector<std::uint8_t> pixels;
    std::unique_ptr<TMapWindowCore> core;

    std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
    // The frame pixel of a geographic point.
    POINT PixelOf(const GeoPoint& point) const {
        POINT device{};
        core->Map->geoToDevice(&point, &device, 1);
        // Device coordinates start at the middle of the frame with y upwards, pixels at the top
        // left with y downwards; a device point of (0, 0) is pixel (320, 240).
        return POINT{kWidth / 2 + device.x, kHeight / 2 - device.y};
    }
};

// Draws one frame off screen with the map painter: a view core for the scale, centre and options,
// a map over it, then an 8-bit bitmap whose bits are copied out. The core goes back with the
// pixels, because PixelOf and the picks need its Map; the painter and the bitmap end here.
TFrame DrawFrame(TGeoDb& db, const GeoPoint& centre, double scale, int level, std::uint32_t options) {
    TFrame frame;
    frame.core = std::make_unique<TMapWindowCore>(scale, centre, level, 0.0f, GeoPoint{}, &db);
    frame.core->Options = options;
    // Half the frame's size, which integer division would cut short, so 1 is added: 640 * 1000 /
    // 3780 is 169, half of it 84, and 85 covers the exact 84.7. The height gives 64 for 63.5.
    const long halfXmm = kWidth * 1000 / 3780 / 2 + 1, halfYmm = kHeight * 1000 / 3780 / 2 + 1;
    frame.core->Map = Geo::newMap(Geo::TMap::RegisterProjection("TPv50Map", nullptr), static_cast<long>(scale),
                                  centre, halfXmm, halfYmm, 3780, 3780, frame.core.get());
    HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 8, nullptr);
    TMapFrameLayers layers;
    TMapFrame painter(db, layers);
    std::atomic<std::uint32_t> flags{0};
    {
        // The block ends the memory DC before the bits are read and the bitmap is deleted, as a
        // bitmap still selected into a DC cannot be deleted.
        TMapWindow::TMemoryDC dc(TScreenDC(), bitmap);
        EXPECT_TRUE(painter.Draw(*frame.core, dc, TMapFrameTarget{TRect(0, 0, kWidth, kHeight), POINT{kWidth / 2, kHeight / 2}},
                                 flags));
    }
    frame.pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
    GetBitmapBits(bitmap, static_cast<LONG>(frame.pixels.size()), frame.pixels.data());
    DeleteObject(bitmap);
    return frame;
}

// The offsets from its point of the pixels a glyph of the symbol font covers.
std::set<std::pair<int, int>> GlyphPixels(char glyph) {
    // The reference for Covered: the glyph drawn alone on a cleared bitmap, where any pixel that
    // is not 0 belongs to it.
    HBITMAP bitmap = CreateBitmap(64, 64, 1, 8, nullptr);
    std::vector<std::uint8_t> pixels(64 * 64);
    {
        TMapWindow::TMemoryDC dc(TScreenDC(), bitmap);
        // A new bitmap's contents are undefined, so it is cleared first. The DC's origin is the
        // bitmap's centre, and -40 to 40 reaches past the 64 pixels on both sides.
        PatBlt(dc, -40, -40, 80, 80, BLACKNESS);
        HGDIOBJ oldFont = SelectObject(dc, GD_GetFont(kGdSymbolFont));
        SetTextAlign(dc, TA_CENTER | TA_BASELINE);
        DrawTidePortGlyph(dc, 255, 0, 0, glyph);
        SelectObject(dc, oldFont);
    }
    GetBitmapBits(bitmap, 64 * 64, pixels.data());
    DeleteObject(bitmap);
    std::set<std::pair<int, int>> offsets;
    // Pixel (32, 32) is the glyph's point, so (33, 30) becomes the offset (1, -2), right and up. y
    // runs downwards here as in TFrame::At, so Covered can add the offsets directly.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (pixels[static_cast<std::size_t>(y * 64 + x)] != 0)
                offsets.insert({x - 32, y - 32});
    return offsets;
}

// The pixel value a chart colour gets in a frame of the painter (which selects the palette).
std::uint8_t PixelOfChartColour(int colour) {
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 8, nullptr);
    std::uint8_t pixels[16] = {};
    {
        TMapWindow::TMemoryDC dc(TScreenDC(), bitmap);
        // The pixel value depends on the palette selected into the DC, so this one has to be the
        // palette the painter uses, and InitPalette must have run before.
        HPALETTE old = SelectPalette(dc, GetApplicationPalette(), TRUE);
        SetPixel(dc, 0, 0, Sp57Color(colour));
        SelectPalette(dc, old, TRUE);
    }
    GetBitmapBits(bitmap, 16, pixels);
    DeleteObject(bitmap);
    return pixels[2 * 4 + 2]; // logical (0, 0): the centre

}

// The station of the tide data whose name begins with `name`.
int StationNamed(const std::string& name, IndexFileStruct& station) {
    // Takes the first match in index order. Every candidate is read into station, so its contents
    // mean something only when the result is not -1; callers assert that.
    for (int i = 0; i < TD_GetNumPorts(); ++i)
        if (TD_GetTidePoint(i, &station) == 0 && std::string(station.name).rfind(name, 0) == 0)
            return i;
    return -1;
}

class TidePortsTest : public ::testing::Test {
protected:
    // The order matters: the palette has to exist and be realised before the glyph colour can be
    // read from a bitmap, and the stations can be looked up only once the data is loaded.
    void SetUp() override {
        ZEV_SKIP_WITHOUT_TIDE_DATA();
        ASSERT_EQ(TD_LoadDataFiles(tide::testing::writeDictionary(m_folder).c_str()), 0);
        InitPalette(ZEV_SOURCE_DIR "/data");
        m_screen = GetDC(nullptr);
        SetSystemPaletteUse(m_screen, SYSPAL_NOSTATIC);
        m_oldPalette = SelectPalette(m_screen, GetApplicationPalette(), FALSE);
        RealizePalette(m_screen);
        GD_InstallSymbolFont(ZEV_SOURCE_DIR "/data");
        m_glyphColour = PixelOfChartColour(kTidePortChartColour);
        ASSERT_GE(StationNamed("Annapolis", m_annapolis), 0);
        ASSERT_GE(StationNamed("Baltimore", m_baltimore), 0);
    }
    void TearDown() override {
        TD_DoneTides();
        // googletest calls TearDown even when SetUp was skipped, and then there is no screen DC to
        // restore.
        if (m_screen != nullptr) {
            SelectPalette(m_screen, m_oldPalette, FALSE);
            SetSystemPaletteUse(m_screen, SYSPAL_STATIC);
            ReleaseDC(nullptr, m_screen);
        }
        DonePalette();
    }

    // The glyph's pixels all lie on the point of the frame in the glyph colour.
    bool Covered(const TFrame& frame, const GeoPoint& point, char glyph) const {
        // One-sided: it asks that the glyph's own pixels have the colour and allows more coloured
        // pixels around them, so a glyph contained in another one is covered as well.
        const POINT at = frame.PixelOf(point);
        for (const auto& [dx, dy] : GlyphPixels(glyph))
            if (frame.At(at.x + dx, at.y + dy) != m_glyphColour)
                return false;
        return true;
    }

    TestWindowSystem m_system{kWidth, kHeight};
    tide::testing::TempFolder m_folder;
    HeldChartDb m_emptyChart;
    IndexFileStruct m_annapolis{}, m_baltimore{};
    HDC m_screen = nullptr;
    HPALETTE m_oldPalette = nullptr;
    std::uint8_t m_glyphColour = 0;
};

// The limits belong to the glyph of the coarser scales: 5,000,000 is still 'w' and 4,999,999 is
// '[', 1,000,000 is still '[' and 999,999 is 'y'.
TEST(TidePortGlyph, ByScale) {
    struct Case {
        std::int32_t scale;
        char glyph;
    } cases[] = {{5'000'000, 'w'}, {40'000'000, 'w'}, {4'999'999, '['}, {1'000'000, '['},
                 {999'999, 'y'},   {50'000, 'y'},     {1'000, 'y'}};
    for (const Case& c : cases)
        EXPECT_EQ(TidePortGlyph(c.scale), c.glyph) << c.scale;
}

TEST_F(TidePortsTest, EachStationIsDrawnWithTheGlyphOfTheScale) {
    const char glyphs[] = {'w', '[', 'y'};
    for (const auto& [scale, glyph] : {std::pair{5'000'000.0, 'w'}, {1'000'000.0, '['}, {50'000.0, 'y'}}) {
        SCOPED_TRACE(scale);
        const GeoPoint annapolis = TidePortPosition(m_annapolis);
        const TFrame frame = DrawFrame(m_emptyChart, annapolis, scale, 5, MapOptions::TideStations);
        auto covered = [&](char g) { return Covered(frame, annapolis, g); };
        EXPECT_TRUE(covered(glyph)) << "the glyph '" << glyph << "' on Annapolis";
        const auto own = GlyphPixels(glyph);
        for (char other : glyphs) {
            const auto pixels = GlyphPixels(other);
            // Covered cannot tell a glyph apart whose pixels all lie within the drawn one, so such
            // a glyph is not tested for absence. std::includes needs sorted ranges, which std::set
            // gives.
            if (!std::includes(own.begin(), own.end(), pixels.begin(), pixels.end())) {
                EXPECT_FALSE(covered(other)) << "no glyph '" << other << "' on Annapolis";
            }
        }
        // Nothing but the background and the glyphs.
        for (std::uint8_t pixel : frame.pixels)
            ASSERT_TRUE(pixel == frame.pixels[0] || pixel == m_glyphColour) << int(pixel);
    }
}

TEST_F(TidePortsTest, WithoutTideDataNothingIsDrawnOrPicked) {
    const GeoPoint annapolis = TidePortPosition(m_annapolis);
    const TFrame with = DrawFrame(m_emptyChart, annapolis, 50'000, 5, MapOptions::TideStations);
    const TFrame without = DrawFrame(m_emptyChart, annapolis, 50'000, 5, 0);
    EXPECT_NE(with.pixels, without.pixels) << "the layer draws with tide data";
    // The frame is centred on the station, so in device coordinates it lies at (0, 0), in the
    // middle of this box.
    const RECT box{-5, -5, 5, 5};
    EXPECT_GE(FindTidePort(*with.core->Map, box, nullptr), 0);

    TD_DoneTides();
    const TFrame unloaded = DrawFrame(m_emptyChart, annapolis, 50'000, 5, MapOptions::TideStations);
    EXPECT_EQ(unloaded.pixels, without.pixels);
    EXPECT_EQ(FindTidePort(*unloaded.core->Map, box, nullptr), -1);
}

TEST_F(TidePortsTest, ThePickFindsTheStationUnderTheClick) {
    const GeoPoint annapolis = TidePortPosition(m_annapolis);
    // The centre is moved 0.01 degrees east, so the station is not at device (0, 0) and a pick
    // that ignored the box's position would fail.
    const TFrame frame = DrawFrame(m_emptyChart, GeoPoint{annapolis.lon + deg2nrm(0.01), annapolis.lat}, 50'000, 5,
                                   MapOptions::TideStations);
    POINT device{};
    frame.core->Map->geoToDevice(&annapolis, &device, 1);
    // The edges count as inside: a box ending at device.x finds the station, one starting at
    // device.x + 1 does not. The third box has its right side left of its left side, so the pick
    // has to cope with swapped corners.
    struct Case {
        const char* name;
        RECT box;
        bool found;
    } cases[] = {
        {"on the station", {device.x - 5, device.y - 5, device.x + 5, device.y + 5}, true},
        {"the station on the box's edge", {device.x - 10, device.y - 5, device.x, device.y + 5}, true},
        {"corners in any order", {device.x + 5, device.y + 5, device.x - 5, device.y - 5}, true},
        {"one pixel beside it", {device.x + 1, device.y - 5, device.x + 11, device.y + 5}, false},
    };
    for (const Case& c : cases) {
        IndexFileStruct picked{};
        const int index = FindTidePort(*frame.core->Map, c.box, &picked);
        EXPECT_EQ(index >= 0, c.found) << c.name;
        if (c.found) {
            EXPECT_STREQ(picked.name, m_annapolis.name) << c.name;
        }
    }
}

TEST_F(TidePortsTest, ChesapeakeStationsOverTheNoaaCell) {
    const TImportedCharts& charts = ImportedCharts();
    if (!charts.Available)
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells of ../shared/data/s57 are absent";
    auto dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
    ASSERT_FALSE(dictionary.IsError()) << dictionary.ErrorMessage();
    std::unique_ptr<TPv50Dictionary> chartDictionary = dictionary.ReleaseValue();
    std::unique_ptr<TPresLib> presentation(TPresLib::Create(*chartDictionary, "ROV1Pres", ZEV_SOURCE_DIR "/data"));
    chartDictionary->SetPresentation(presentation.get());
    auto opened = TPv50Db::Create(*chartDictionary, charts.Root, 0);
    ASSERT_FALSE(opened.IsError()) << opened.ErrorMessage();
    std::unique_ptr<TPv50Db> db = opened.ReleaseValue();
    const TCellFile* cell = db->FindCell("US4MD81M");
    ASSERT_NE(cell, nullptr);

    const GeoPoint annapolis = TidePortPosition(m_annapolis), baltimore = TidePortPosition(m_baltimore);
    // Midway between the stations both fall inside the frame at the largest scale used here,
    // 1:300,000, and so at the smaller ones; Covered reads pixels around both.
    const GeoPoint between{(annapolis.lon + baltimore.lon) / 2, (annapolis.lat + baltimore.lat) / 2};
    for (const auto& [scale, glyph] : {std::pair{300'000.0, 'y'}, {1'000'000.0, '['}, {5'000'000.0, 'w'}}) {
        SCOPED_TRACE(scale);
        const TFrame frame = DrawFrame(*db, between, scale, cell->Level(), MapOptions::TideStations);
        EXPECT_TRUE(Covered(frame, annapolis, glyph)) << "Annapolis";
        EXPECT_TRUE(Covered(frame, baltimore, glyph)) << "Baltimore";
    }
    // The artefact: the stations of the approach cell's water around Annapolis at 1:300,000.
    const TFrame frame =
        DrawFrame(*db, GeoPoint{deg2nrm(-76.40), deg2nrm(38.85)}, 300'000, cell->Level(), MapOptions::TideStations);
    EXPECT_TRUE(Covered(frame, annapolis, 'y'));
    const TFrame chartOnly = DrawFrame(*db, GeoPoint{deg2nrm(-76.40), deg2nrm(38.85)}, 300'000, cell->Level(), 0);
    EXPECT_GT(std::set<std::uint8_t>(chartOnly.pixels.begin(), chartOnly.pixels.end()).size(), 4u)
        << "the chart lies below the stations";
    const auto palette = Screen::Instance().Palette();
    std::vector<std::uint8_t> rgb;
    for (std::uint8_t pixel : frame.pixels)
        rgb.insert(rgb.end(), {palette[pixel].peRed, palette[pixel].peGreen, palette[pixel].peBlue});
    std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
    const auto written = WritePng(ZEV_SOURCE_DIR "/build/artefacts/tide-stations.png", kWidth, kHeight, rgb);
    EXPECT_FALSE(written.IsError()) << written.ErrorMessage();
    // presentation is declared after chartDictionary and so destroyed before it; the dictionary
    // drops its pointer first.
    chartDictionary->SetPresentation(nullptr);
}

// What the desktop does with a pick: the station's dialog, docked at the bottom, and "Done".
TEST(TidePortPick, OpensThePickedStationsDialogUntilDone) {
    ZEV_SKIP_WITHOUT_TIDE_DATA();
    TideDialogFixture fixture;
    tide::testing::TempFolder folder;
    ASSERT_EQ(TD_LoadDataFiles(tide::testing::writeDictionary(folder).c_str()), 0);
    IndexFileStruct annapolis{};
    ASSERT_GE(StationNamed("Annapolis", annapolis), 0);
    HeldChartDb chart;
    const TFrame frame = DrawFrame(chart, TidePortPosition(annapolis), 50'000, 5, MapOptions::TideStations);
    IndexFileStruct picked{};
    ASSERT_GE(FindTidePort(*frame.core->Map, RECT{-5, -5, 5, 5}, &picked), 0);

    // The dialog finds its station by position in whole minutes of arc, not by index, so the
    // picked record has to lead back to the same station.
    ToggleTideInfo(fixture.owner.open, fixture.layout, picked.latArcMin, picked.lonArcMin, fixture.font, &fixture.owner);
    ASSERT_NE(fixture.owner.open, nullptr);
    fixture.system.PumpUntilIdle();
    fixture.dialog = fixture.owner.open->GetHostedDialog();
    EXPECT_EQ(fixture.Text(TTideInfoDlg::kNameId).rfind("Annapolis", 0), 0u) << fixture.Text(TTideInfoDlg::kNameId);
    EXPECT_EQ(fixture.layout->GetZones(pvSideBottom).Count(), 1);
    fixture.Click(IDOK);
    // Done has closed the dialog, so the fixture must not go on holding a pointer to it.
    fixture.dialog = nullptr;
    EXPECT_EQ(fixture.owner.closings, 1);
    EXPECT_EQ(fixture.owner.open, nullptr);
    EXPECT_EQ(fixture.layout->GetZones(pvSideBottom).Count(), 0);
    EXPECT_TRUE(fixture.boxes.empty());
    TD_DoneTides();
}

} // namespace
