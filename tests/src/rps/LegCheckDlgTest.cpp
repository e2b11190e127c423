// The leg-check dialog with the program's leg checking thread on the imported NOAA cells, in a
// plain dialog zone: a leg in open water, a leg across the rocks off Annapolis on a real map
// window whose chart shows the blinking marker, a leg off every chart; the walk over the dangers,
// pause and continue, closing at once, the results kept in the route file, and a way point
// deleted or the map window closed while the check runs (the other cases on a stand-in map).
#include "src/rps/LegCheckDlg.h"

#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/pres/PresLib.h"
#include "src/AppGlobals.h"
#include "src/PaletteManager.h"
#include "src/framework/Sprite.h"
#include "src/framework/SpriteOwner.h"
#include "src/rps/LegCheckView.h"
#include "src/rps/SelectedMarker.h"
#include "src/safety/DangerObject.h"
#include "src/safety/LegCheckingThread.h"
#include "src/zev/MapDrawingContexts.h"
#include "src/zev/MapWindow.h"
#include "tests/src/rps/RouteDialogFixtures.h"
#include "tests/support/SharedData.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kNotifyId = 6108;

GeoPoint LonLat(double lonDeg, double latDeg) {
    return {deg2nrm(lonDeg), deg2nrm(latDeg)};
}

// The NOAA chart database of the whole test program (the program's leg checking thread keeps
// the first database it was given), with the presentation the stand-in map draws with.
TPv50Db* NoaaCharts() {
    static TPv50Db* db = [] {
        const TImportedCharts& charts = ImportedCharts();
        if (!charts.Available)
            return static_cast<TPv50Db*>(nullptr);
        auto dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
        if (!dictionary.HasValue())
            return static_cast<TPv50Db*>(nullptr);
        TPv50Dictionary* kept = dictionary.ReleaseValue().release();
        kept->SetPresentation(TPresLib::Create(*kept, "ROV1Pres", ZEV_SOURCE_DIR "/data"));
        auto opened = TPv50Db::Create(*kept, charts.Root, 0);
        return opened.HasValue() ? opened.ReleaseValue().release() : static_cast<TPv50Db*>(nullptr);
    }();
    return db;
}

// The map window as the dialog sees it: a window showing the chart of the stand-in view at
// 1:50,000, its level, where it was centred, and its sprite stack with the blinking sprites.
class TStandInMap : public TLegCheckView, public TSpriteOwner {
public:
    TStandInMap(int level, const GeoPoint& origin) : m_level(level), m_origin(origin), m_stack(*this) {
        window =
            CreateTestWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, kWidth, kHeight}, nullptr, {}, WS_EX_TOPMOST);
    }
    ~TStandInMap() override {
        if (::IsWindow(window))
            ::DestroyWindow(window);
    }
    HWND GetMapHandle() const override { return window; }
    int GetMapLevel() const override { return m_level; }
    void SetCentre(const GeoPoint& centre) override { centres.push_back(centre); }
    void SetScaleLevel(double scale, int level) override {
        scales.push_back(scale);
        m_level = level;
    }
    int AddBlinkingSprite(TSprite* sprite) override {
        blinking.push_back(sprite);
        return m_stack.Add(sprite);
    }
    int RemoveBlinkingSprite(TSprite* sprite) override {
        auto at = std::find(blinking.begin(), blinking.end(), sprite);
        if (at == blinking.end())
            return -1;
        blinking.erase(at);
        return 0;
    }
    TSpriteOwner& GetSpriteOwner() override { return *this; }

    bool HasChartMap() const override { return true; }
    bool MapContains(const GeoPoint&) const override { return true; }
    // About 1:50,000 around the origin.
    POINT GeoToWindow(const GeoPoint& point) const override {
        return {kWidth / 2 + (point.lon - m_origin.lon) / 2000,
                kHeight / 2 - (point.lat - m_origin.lat) / 2000};
    }
    void ProjectLine(const GeoPoint&, const GeoPoint&, std::vector<POINT>& points,
                     std::vector<int>& partSizes) const override {
        points.clear();
        partSizes.clear();
    }

    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 760;
    HWND window = nullptr;
    std::vector<GeoPoint> centres;
    std::vector<double> scales;
    std::vector<TSprite*> blinking;

private:
    class TStack : public TSpriteStack {
    public:
        explicit TStack(TStandInMap& map) : m_map(map) {}
        ~TStack() override { ReleaseCanvasDC(); }
        HDC CreateDC() override { return ::GetDC(m_map.window); }
        void ReleaseDC(HDC dc) override { ::ReleaseDC(m_map.window, dc); }

    private:
        TStandInMap& m_map;
    };

    int m_level;
    GeoPoint m_origin;
    TStack m_stack;
};

struct LegCheckFixture : RouteDialogFixture {
    LegCheckFixture() { g_pv50Db = NoaaCharts(); }
    ~LegCheckFixture() {
        Close();
        if (map)
            map.reset();
        if (handle != nullptr)
            db->ReleaseHandle(handle);
        g_pv50Db = nullptr;
    }

    // A route "Check" of one leg with a channel of 150 m each side.
    void MakeLeg(const GeoPoint& from, const GeoPoint& to) {
        handle = db->CreateRoute("Check");
        const TLeg channel(0, 150, 10, "");
        handle->route->AppendWayPoint(new TWayPoint(from, 0, "From"), &channel, nullptr, true);
        handle->route->AppendWayPoint(new TWayPoint(to, 0, "To"), &channel, nullptr, true);
        db->SaveRoute("Check");
        handle->route->m_modified = false;
        leg = handle->route->Legs().front();
    }
    void Open(int mapLevel) {
        map = std::make_unique<TStandInMap>(mapLevel, leg->m_from->m_position);
        Open(new TLegCheckDialog(layout, "Check", leg, map.get(), &owner, kNotifyId, *font));
    }
    void Open(TLegCheckDialog* made) {
        dialogHost = made;
        owner.onNotify = [this](UINT) { result = dialogHost->GetResult(); };
        dialogHost->Create();
    }
    // Pumps until the map window's painter has put a frame that meets `shown` on the screen.
    void WaitForFrame(const std::function<bool()>& shown) {
        ASSERT_TRUE(system.PumpUntil(shown)) << "the map window drew no such frame";
    }
    void Close() {
        delete dialogHost;
        dialogHost = nullptr;
    }
    TLegCheckDlg& Dlg() const { return *dialogHost->GetHostedDialog(); }
    std::string Text(int id) const {
        char text[256] = {};
        ::GetWindowTextA(Dlg().GetDlgItem(id), text, sizeof text);
        return text;
    }
    bool Enabled(int id) const { return ::IsWindowEnabled(Dlg().GetDlgItem(id)) != FALSE; }
    // Dispatches one message at a time until `done`, recording each new progress text.
    void PumpUntil(const std::function<bool()>& done) {
        if (dialogHost != nullptr && Dlg().GetHandle() != nullptr && progress.empty())
            progress.push_back(Text(102));
        while (!done()) {
            MSG msg;
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
                if (dialogHost != nullptr && Dlg().GetHandle() != nullptr) {
                    const std::string text = Text(102);
                    if (progress.empty() || progress.back() != text)
                        progress.push_back(text);
                }
                continue;
            }
            // The checking thread's progress posts wake it.
            ::WaitMessage();
        }
    }
    bool Over() const { return Text(102).rfind("Finished", 0) == 0 || Text(105) == "Ignore"; }

    TRouteHandle* handle = nullptr;
    TLeg* leg = nullptr;
    std::unique_ptr<TStandInMap> map;
    TLegCheckDialog* dialogHost = nullptr;
    std::vector<std::string> progress;
    int result = 0;
};

#define REQUIRE_NOAA_CHARTS()                                                                                \
    if (NoaaCharts() == nullptr)                                                                             \
    ZEV_SHARED_DATA_ABSENT() << "the NOAA cells are not in ../shared/data/s57"

// Levels of the imported cells: 5 US4MD81M (1:50,000), 6 US5MD1MC (1:15,000), none at 7 here.
TEST(LegCheckDlg, OpenWaterChecksEveryLevelUpToSevenAndEndsSafe) {
    REQUIRE_NOAA_CHARTS();
    LegCheckFixture f;
    f.MakeLeg(LonLat(-76.40, 38.95), LonLat(-76.39, 38.96));
    f.Open(5);
    EXPECT_EQ(f.Text(105), "Cancel");
    f.PumpUntil([&] { return f.Over(); });
    EXPECT_EQ(f.progress,
              (std::vector<std::string>{"Checking on scale 1 : 50000", "Checking on scale 1 : 15000",
                                        "Checking on scale 1 : 5000; no chart on 1 : 15000",
                                        "Finished; no chart on 1 : 15000, 1 : 5000"}));
    EXPECT_EQ(f.leg->m_checkStatus, LegCheckSafe);
    EXPECT_EQ(f.leg->m_checkedScale, -1.0);
    EXPECT_TRUE(f.handle->route->m_modified);
    EXPECT_FALSE(f.Enabled(104));

    // The results go into the route file.
    f.Close();
    ASSERT_TRUE(f.db->SaveRoute("Check"));
    TRouteDb reread(f.dictionary, f.directory.Path().c_str());
    TRouteHandle* back = reread.GetRoute("Check");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->route->Legs().front()->m_checkStatus, LegCheckSafe);
    EXPECT_EQ(back->route->Legs().front()->m_checkedScale, -1.0);
    reread.ReleaseHandle(back);
}

TEST(LegCheckDlg, ALegOffEveryChartEndsUnknownWithItsLevelsNamed) {
    REQUIRE_NOAA_CHARTS();
    LegCheckFixture f;
    f.MakeLeg(LonLat(-40.0, 30.0), LonLat(-39.99, 30.01));
    f.Open(5);
    f.PumpUntil([&] { return f.Over(); });
    EXPECT_EQ(f.progress.back(), "Finished; no chart on 1 : 50000, 1 : 15000, 1 : 5000");
    EXPECT_EQ(f.leg->m_checkStatus, LegCheckUnknown);
}

TEST(LegCheckDlg, RocksMakeTheLegDangerousAndAreWalkedWithoutWrap) {
    REQUIRE_NOAA_CHARTS();
    LegCheckFixture f;
    InitPalette(ZEV_SOURCE_DIR "/data");
    f.MakeLeg(LonLat(-76.490, 38.9925), LonLat(-76.433, 38.9963));
    // The main map at the harbour cell's scale over the leg's start, in the desktop's client zone.
    const GeoPoint start = f.leg->m_from->m_position;
    auto window = std::make_unique<TMapWindow>(f.layout->GetClientZone(), 15000ul, &start, NoaaCharts());
    window->Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    window->Attr.X = window->Attr.Y = 0;
    window->Attr.W = 1280;
    window->Attr.H = 760;
    window->Create();
    f.WaitForFrame([&] { return window->FrontIndex == 1; });
    ASSERT_EQ(window->Level, 6);
    f.Open(new TLegCheckDialog(f.layout, "Check", f.leg, *window, &f.owner, kNotifyId, *f.font));
    f.PumpUntil(
        [&] { return f.Over() && f.Dlg().CurrentDanger() != nullptr && f.Dlg().Marker() != nullptr; });
    f.system.PumpUntilIdle();
    EXPECT_EQ(f.leg->m_checkStatus, LegCheckDanger);
    EXPECT_EQ(f.leg->m_checkedScale, 15000.0);
    EXPECT_EQ(f.Text(105), "Ignore");
    EXPECT_TRUE(f.Enabled(104));
    EXPECT_FALSE(f.Enabled(103));
    // The first danger: described, marked, the map centred on it at the level it was found.
    const TDangerObject* first = f.Dlg().CurrentDanger();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(f.host->described.size(), 1u);
    EXPECT_EQ(f.host->described[0], first->object);
    EXPECT_TRUE(window->BlinkSprites.Contains(f.Dlg().Marker()));
    EXPECT_EQ(window->Level, 6);
    EXPECT_FALSE(f.Enabled(106));
    EXPECT_FALSE(f.Enabled(107));
    EXPECT_TRUE(f.Enabled(108));

    // Previous on the first changes nothing; Last, then Next on the last, neither.
    f.Dlg().OnWalk(107);
    EXPECT_EQ(f.Dlg().CurrentDanger(), first);
    f.Dlg().OnWalk(109);
    const TDangerObject* last = f.Dlg().CurrentDanger();
    EXPECT_EQ(TDangerObjectList::next(last), nullptr);
    f.Dlg().OnWalk(108);
    EXPECT_EQ(f.Dlg().CurrentDanger(), last);
    EXPECT_FALSE(f.Enabled(109));
    EXPECT_TRUE(f.Enabled(106));
    // The marker stands at the last danger's nearest point, the map centred there.
    ASSERT_NE(last->Nearest(), nullptr);
    const GeoPoint at = RouteGeo::Direct(start, last->Nearest()->course, last->Nearest()->distance);
    EXPECT_EQ(f.Dlg().Marker()->NewPoint(), at);

    // The frame on the danger, and the marker in its shown phase.
    f.WaitForFrame([&] { return window->Centre == at; });
    f.system.AdvanceAndPump(400, 200);
    ASSERT_TRUE(f.Dlg().Marker()->IsShown());
    // The circle in XOR: drawn, its ring differs from the chart beneath; erased, the chart is back.
    const POINT centre = window->GeoToWindow(f.Dlg().Marker()->DrawnPoint());
    POINT ring{centre.x + TSelectedMarker::kRadiusPx - 1, centre.y};
    TMapWindow::TClientDC dc(*window);
    ::LPtoDP(dc, &ring, 1);
    ::ClientToScreen(window->GetHandle(), &ring);
    const int drawn = f.system.PixelAt(ring.x, ring.y);
    f.Dlg().Marker()->Erase();
    const int beneath = f.system.PixelAt(ring.x, ring.y);
    f.Dlg().Marker()->Draw();
    EXPECT_NE(drawn, beneath);
    EXPECT_EQ(f.system.PixelAt(ring.x, ring.y), drawn);
    f.Artefact("leg-check-danger.png");

    // Edit leaves the map on the danger and closes; the marker goes.
    f.Dlg().OnEdit();
    f.system.PumpUntilIdle();
    EXPECT_EQ(f.result, 2);
    EXPECT_EQ(window->Centre, at);
    EXPECT_TRUE(window->BlinkSprites.IsEmpty());
    f.Close();
    window.reset();
    DonePalette();
}

TEST(LegCheckDlg, PauseAbandonsTheLevelAndContinueChecksItAgain) {
    REQUIRE_NOAA_CHARTS();
    LegCheckFixture f;
    f.MakeLeg(LonLat(-76.40, 38.95), LonLat(-76.39, 38.96));
    f.Open(5);
    f.Dlg().OnStop();
    EXPECT_EQ(f.Text(103), "Continue");
    EXPECT_TRUE(f.Dlg().IsPaused());
    // Whatever the abandoned check posted is ignored: nothing is written.
    f.Dlg().HandleMessage(WM_COMMAND, TLegCheckingThread::LevelDoneCommand, 0);
    f.system.PumpUntilIdle();
    EXPECT_EQ(f.leg->m_checkStatus, LegCheckUnknown);
    EXPECT_FALSE(f.handle->route->m_modified);
    f.Dlg().OnStop();
    EXPECT_EQ(f.Text(103), "Stop");
    EXPECT_EQ(f.Text(102), "Checking on scale 1 : 50000");
    f.PumpUntil([&] { return f.Over(); });
    EXPECT_EQ(f.leg->m_checkStatus, LegCheckSafe);
}

TEST(LegCheckDlg, ClosingAtOnceLeavesTheLegAsItWas) {
    REQUIRE_NOAA_CHARTS();
    for (int level : {0, 5}) {
        SCOPED_TRACE(level);
        LegCheckFixture f;
        f.MakeLeg(LonLat(-76.40, 38.95), LonLat(-76.39, 38.96));
        f.leg->m_checkStatus = LegCheckDanger;
        f.leg->m_checkedScale = 22000.0;
        f.Open(level);
        // Closed before the first level is handed back: "Cancel" itself only posts IDCANCEL, behind
        // whatever the thread has already posted, so the close is sent here directly.
        ::SendMessage(f.Dlg().GetHandle(), WM_COMMAND, IDCANCEL, 0);
        f.system.PumpUntilIdle();
        EXPECT_EQ(f.result, 2);
        EXPECT_EQ(f.leg->m_checkStatus, LegCheckDanger);
        EXPECT_EQ(f.leg->m_checkedScale, 22000.0);
        EXPECT_EQ(TLegCheckingThread::ProgramThread()->IsLevelDone(), false);
    }
}

TEST(LegCheckDlg, AWayPointDeletedUnderTheCheckClosesTheDialog) {
    REQUIRE_NOAA_CHARTS();
    LegCheckFixture f;
    f.MakeLeg(LonLat(-76.490, 38.9925), LonLat(-76.433, 38.9963));
    // A third way point, so that deleting the first leaves a route.
    f.handle->route->AppendWayPoint(new TWayPoint(LonLat(-76.42, 38.999), 0, "Third"),
                                    &RouteFixtures::Template(), nullptr, true);
    f.leg = f.handle->route->Legs().front();
    f.Open(6);
    TLeg* kept = nullptr;
    f.handle->route->DeleteWayPoint(f.handle->route->WayPointAt(0), &kept);
    ASSERT_LT(f.handle->route->IndexOf(f.leg), 0); // gone, and deleted with its way point
    f.system.AdvanceAndPump(TLegCheckDlg::WatchPeriodMs + 10);
    EXPECT_EQ(f.result, 2);
    EXPECT_EQ(f.owner.notifications, std::vector<UINT>{kNotifyId});
    f.Close();
    f.system.PumpUntilIdle(); // what the thread may still have posted reaches no one
}

TEST(LegCheckDlg, ItsMapWindowClosingClosesIt) {
    REQUIRE_NOAA_CHARTS();
    LegCheckFixture f;
    f.MakeLeg(LonLat(-76.40, 38.95), LonLat(-76.39, 38.96));
    f.Open(5);
    ::DestroyWindow(f.map->window);
    f.system.AdvanceAndPump(TLegCheckDlg::WatchPeriodMs + 10);
    EXPECT_EQ(f.result, 2);
}

} // namespace
