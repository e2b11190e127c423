// The map window over a real NOAA harbour cell, kept as PNG files for a person to look at: a
// range and bearing band with every part and a label and a past track of 50 positions, and a
// blinking ring in both of its phases, a course-up follow of the emulated own ship, and the
// range and bearing line with two fix points and the cursor indicators reading them out.
#include "engine/chart/Pv50Db.h"
#include "engine/geo/Angles.h"
#include "engine/pres/ColorsMap.h"
#include "platform/display/Inject.h"
#include "src/MainSettings.h"
#include "src/ZevResources.h"
#include "src/framework/RubberBand.h"
#include "src/framework/Track.h"
#include "src/navigation/NaviAid.h"
#include "src/navigation/NaviData.h"
#include "src/navigation/OwnVessel.h"
#include "src/navigation/VesselEmulThread.h"
#include "src/navigation/Vessel.h"
#include "src/zev/CursorIndicators.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowSpriteStack.h"
#include "src/zev/ShadowPainter.h"
#include "tests/src/zev/ChartPresentation.h"
#include "tests/support/SharedData.h"
#include "tests/support/WindowTest.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr const char* kCell = "US5MD1MC";

class MapWindowArtefactsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's settings measure the screen: millimetres per pixel for the range ring.
        InitMainSettings(ZEV_SOURCE_DIR "/data/VIZARUDUZA.INI");
        InstallZevResources();
        m_chart = std::make_unique<TChartPresentation>(kWidth, kHeight);
        ASSERT_NE(m_chart->Dictionary(), nullptr);
    }
    void TearDown() override {
        m_window.reset();
        TSpriteStack::ReleaseAllCachedDCs();
        m_db.reset();
        m_chart.reset();
    }

    bool OpenNoaa() {
        const TImportedCharts& charts = ImportedCharts();
        if (!charts.Available)
            return false;
        auto db = TPv50Db::Create(*m_chart->Dictionary(), charts.Root, 0);
        EXPECT_FALSE(db.IsError()) << db.ErrorMessage();
        if (db.IsError())
            return false;
        m_db = db.ReleaseValue();
        return true;
    }
    // A full-screen map window at 1:12,000 over the middle of the cell, its first frame shown.
    TMapWindow& ShowHarbour() {
        GeoCover cover;
        EXPECT_TRUE(m_db->getCover(kCell, cover));
        const GeoRect bounds = cover.bounds();
        const GeoPoint centre{
            static_cast<std::int32_t>((static_cast<std::int64_t>(bounds.min.lon) + bounds.max.lon) / 2),
            static_cast<std::int32_t>((static_cast<std::int64_t>(bounds.min.lat) + bounds.max.lat) / 2)};
        m_window = std::make_unique<TMapWindow>(nullptr, 12000ul, &centre, m_db.get());
        m_window->Attr.Style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        m_window->Attr.W = kWidth;
        m_window->Attr.H = kHeight;
        m_window->Create();
        EXPECT_TRUE(m_system.PumpUntil([&] { return m_window->FrontIndex == 1; })) << "the first chart frame was shown";
        return *m_window;
    }
    // The geographic point of a client pixel.
    GeoPoint At(int x, int y) const {
        GeoPoint geo;
        EXPECT_TRUE(m_window->ClientToGeo(POINT{x, y}, geo));
        return geo;
    }
    void Keep(const char* name) {
        std::filesystem::create_directories("build/artefacts");
        EXPECT_TRUE(m_system.Screenshot(std::string("build/artefacts/") + name));
    }
    int ChangedPixels(const std::vector<int>& before, const TRect& area) const {
        int changed = 0, i = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                changed += m_system.PixelAt(x, y) != before[i++];
        return changed;
    }
    std::vector<int> Pixels(const TRect& area) const {
        std::vector<int> pixels;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                pixels.push_back(m_system.PixelAt(x, y));
        return pixels;
    }

    TestWindowSystem m_system{kWidth, kHeight};
    std::unique_ptr<TChartPresentation> m_chart;
    std::unique_ptr<TPv50Db> m_db;
    std::unique_ptr<TMapWindow> m_window;
};

#define REQUIRE_NOAA()                                                                                       \
    if (!OpenNoaa())                                                                                         \
    ZEV_SHARED_DATA_ABSENT() << "the NOAA cells of ../shared/data/s57 are absent"

TEST_F(MapWindowArtefactsTest, RubberBandAndTrackOverAHarbourCell) {
    REQUIRE_NOAA();
    TMapWindow& window = ShowHarbour();
    const std::vector<int> chart = Pixels(TRect(0, 0, kWidth, kHeight));
    TRubberBand band(window, At(512, 384), At(512, 384), 0x1F);
    band.SetLabel("1");
    SetCursorPos(760, 230);
    ASSERT_EQ(window.AddRubberObject(&band), 0);
    TTrack track(window, 50, _anSp57ColorsMap[0]);
    for (int i = 0; i < 60; ++i)
        track.AddPoint(At(250 + i * 5, 600 - i * 3 - (i % 7)));
    window.SpriteStack->Add(&track);
    window.Invalidate(false);
    window.UpdateWindow();
    EXPECT_EQ(track.DrawnCount(), 50);
    EXPECT_GT(ChangedPixels(chart, TRect(0, 0, kWidth, kHeight)), 1000) << "ring, lines, label and squares";
    Keep("map-window-rubber.png");
    // The label "1" halfway between the ends: its box inverted, its text showing the chart.
    int text = 0, inverted = 0;
    for (int y = 299; y < 315; ++y)
        for (int x = 632; x < 640; ++x)
            (m_system.PixelAt(x, y) == chart[y * kWidth + x] ? text : inverted) += 1;
    EXPECT_GE(text, 12);
    EXPECT_GE(inverted, 60);
    window.SpriteStack->Remove(&track);
    window.RemoveRubberObject(&band);
    EXPECT_EQ(Pixels(TRect(0, 0, kWidth, kHeight)), chart) << "XOR sprites leave the chart as it was";
}

TEST_F(MapWindowArtefactsTest, ABlinkingRingInBothPhases) {
    REQUIRE_NOAA();
    TMapWindow& window = ShowHarbour();
    const TRect around(412, 284, 612, 484);
    const std::vector<int> chart = Pixels(around);
    TRubberBand ring(window, At(560, 384), At(512, 384), TRubberBand::kRangeRing | TRubberBand::kCircle);
    ASSERT_EQ(window.AddBlinkingSprite(&ring), 0);
    m_system.Advance(TMapWindow::kBlinkPeriodMs);
    m_system.PumpUntilIdle();
    ASSERT_TRUE(ring.IsDrawn());
    EXPECT_GT(ChangedPixels(chart, around), 100);
    Keep("map-window-blink-on.png");
    while (ring.IsDrawn()) {
        m_system.Advance(TMapWindow::kBlinkPeriodMs);
        m_system.PumpUntilIdle();
    }
    EXPECT_EQ(Pixels(around), chart);
    Keep("map-window-blink-off.png");
    window.RemoveBlinkingSprite(&ring);
    window.SpriteStack->Remove(&ring);
}


// The own-ship emulator sailing its circle through the harbour with the chart following course
// up: four screenshots a few minutes apart, each after the chart re-centred ahead of the vessel.
TEST_F(MapWindowArtefactsTest, ACourseUpFollowOfTheEmulatedOwnShip) {
    REQUIRE_NOAA();
    NVS::StartDistribution();
    {
        TMapWindow& window = ShowHarbour();
        const GeoPoint start = At(kWidth / 2, kHeight / 2);
        auto created = NVS::TVesselEmulThread::Create(nrm2deg(start.lat), nrm2deg(start.lon), 12, 1.5, 45,
                                                       NVS::TThreadStart::Manual);
        ASSERT_TRUE(created.HasValue());
        auto ship = created.ReleaseValue();
        window.Mode = MapMode::Follow | MapMode::RelativeMotion | MapMode::CourseUp;
        float lastRotation = -1;
        for (int shot = 1; shot <= 4; ++shot) {
            m_system.Advance(150000); // two and a half minutes: the ship leaves its zone
            ship->Step(GetTickCount());
            auto shown = [&] {
                const auto& painter = *window.Painter;
                return !(painter.Flags.load() & MapFrameFlags::ViewChanged) && !painter.FramePending() &&
                       window.Centre == painter.Centre && window.Rotation == painter.Rotation;
            };
            ASSERT_TRUE(m_system.PumpUntil(shown)) << "shot " << shot;
            ASSERT_NE(window.Vessel, nullptr);
            EXPECT_NE(window.Rotation, lastRotation) << "the chart turned with the ship's heading";
            lastRotation = window.Rotation;
            const POINT vessel = window.GeoToWindow(window.Vessel->position.value);
            EXPECT_NEAR(vessel.x, 0, 3) << "the ship sits below the centre, heading up";
            EXPECT_LT(vessel.y, 0);
            Keep(("map-course-up-" + std::to_string(shot) + ".png").c_str());
        }
    }
    NVS::StopDistribution();
}

// The range and bearing line from the own vessel and two fixed fix points over the harbour,
// with the cursor indicators reading them out at the bottom right corner.
TEST_F(MapWindowArtefactsTest, TheRangeAndBearingLineAndTwoFixPoints) {
    REQUIRE_NOAA();
    NVS::TNaviSource gps{NVS::TalkerCode("GP"), "GPS", true};
    NVS::StartDistribution();
    {
        ASSERT_EQ(NVS::SetPrimaryAidByName("GPS"), 0);
        TMapWindow& window = ShowHarbour();
        window.Mode = 0;
        const std::vector<int> chart = Pixels(TRect(0, 0, kWidth, kHeight));
        gps.params.valid = NVS::NP_POSITION | NVS::NP_COURSE | NVS::NP_SPEED;
        gps.params.position = At(512, 384);
        gps.params.courseRad = 0.6f;
        gps.params.speedKn = 6;
        gps.params.positionTick = gps.params.courseTick = gps.params.speedTick = GetTickCount();
        NVS::PublishSource(&gps);
        m_system.PumpUntilIdle();
        ASSERT_NE(window.Vessel, nullptr);
        TMapWindow::TCursorIndicators& indicators = *window.CursorIndicators;
        // The idle processing shows the indicators while the cursor is over the map.
        auto at = [&](int x, int y) {
            Inject::MouseMove(x, y);
            m_system.PumpUntilIdle();
            indicators.IdleAction(0);
            m_system.PumpUntilIdle();
        };
        auto command = [&](UINT id) {
            indicators.SendMessage(WM_COMMAND, id, 0);
            m_system.PumpUntilIdle();
        };
        at(760, 230);
        command(TMapWindow::TCursorIndicators::kFirstFixPointCommand);
        Inject::Click(760, 230);
        at(300, 250);
        command(TMapWindow::TCursorIndicators::kFirstFixPointCommand + 1);
        Inject::Click(300, 250);
        at(640, 560);
        command(TMapWindow::TCursorIndicators::kErblCommand);
        at(700, 600);
        ASSERT_NE(window.Erbl, nullptr);
        EXPECT_EQ(window.Erbl->Origin(), window.Vessel->position.value) << "the line starts at the vessel in view";
        EXPECT_EQ(indicators.IndicatorFlags & TMapWindow::TCursorIndicators::kFixPointsFixed, 0x30u);
        EXPECT_EQ(indicators.Gadgets().size(), 6u) << "position, two fix points, range and two bearings";
        ASSERT_TRUE(IsWindowVisible(indicators.GetHandle()));
        const TRect corner = indicators.GetWindowRect();
        EXPECT_EQ(corner.right, kWidth);
        EXPECT_EQ(corner.bottom, kHeight);
        EXPECT_GT(ChangedPixels(chart, TRect(0, 0, kWidth, corner.top)), 1000) << "the bands and the vessel";
        Keep("map-erbl.png");
        // Close to the vessel: below a tenth of a mile the range gets four decimals.
        at(530, 360);
        Keep("cursor-indicators.png");
    }
    NVS::StopDistribution();
}

} // namespace
