// A right click on a map window over the real NOAA harbour cell with the whole application
// behind it: what lies under the click decides which layer takes it (a running command is only
// ended, a logbook event only with the track shown, a mariner object before the chart,
// a tide station while the stations are shown), else the chart objects there open in the
// desktop's information panel with their description. A pick that finds nothing leaves the
// panel, which no longer reaches the deleted objects: its next click shows nothing.
#include "engine/chart/Pv50Db.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/geo/Angles.h"
#include "engine/geo/GeoPolygone.h"
#include "engine/tide/TideData.h"
#include "platform/display/Inject.h"
#include "platform/owl/Menu.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/ECSDesktop.h"
#include "src/ZevApplication.h"
#include "src/ZevResources.h"
#include "src/framework/PvUIObj.h"
#include "src/log/LogBook.h"
#include "src/log/LogEvent.h"
#include "src/log/LogEventType.h"
#include "src/mob/GeoDataSet.h"
#include "src/mob/GeoDatabase.h"
#include "src/mob/GeoEditUI.h"
#include "src/mob/GeoMetrics.h"
#include "src/mob/GeoObject.h"
#include "src/mob/GeoPointUI.h"
#include "src/mob/MarinerClasses.h"
#include "src/tides/TidePorts.h"
#include "src/zev/ChartLegendDlg.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapFrame.h"
#include "src/zev/MapUIObject.h"
#include "src/zev/MapWindow.h"
#include "src/zev/ObjectInfoWindow.h"
#include "src/zev/PvRichEdit.h"
#include "src/zev/ShadowPainter.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/app/StartupWorkspace.h"
#include "tests/support/SharedData.h"
#include "tests/support/WindowTest.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

constexpr int kScreenW = 1024, kScreenH = 768;
constexpr int kMapW = 400, kMapH = 300;
constexpr POINT kClick{kMapW / 2, kMapH / 2};

// Stands in the picked list to show whether the chart pick ran (it empties the list).
class TSentinel : public TMapUIObject {
public:
    TSentinel() : TMapUIObject(nullptr, nullptr) { Name = "sentinel"; }
};

// An object whose command runs until it is ended.
class TRunning : public TPvUIObj {
public:
    TRunning() : TPvUIObj(0, "Running", nullptr) {}
    bool BeginCommand(int) override { return true; }
};

class MapPickOnDesktop : public ::testing::Test {
protected:
    MapPickOnDesktop() {
        InstallZevResources();
        m_previousHook = SetMessageBoxHook([](const MessageBoxRecord&) { return IDOK; });
    }
    ~MapPickOnDesktop() override {
        m_window.reset();
        m_db.reset();
        if (m_application) {
            m_application->SetMainWindow(nullptr);
            delete m_desktop;
        }
        m_application.reset();
        SetMessageBoxHook(m_previousHook);
    }

    bool Open() {
        const TImportedCharts& charts = ImportedCharts();
        if (!charts.Available)
            return false;
        m_application = std::make_unique<TZevApplication>();
        m_desktop = new TECSDesktop;
        m_application->SetMainWindow(m_desktop);
        m_desktop->Create();
        m_windows.PumpUntilIdle();
        auto db = TPv50Db::Create(*g_pv50Dictionary, charts.Root, 0);
        EXPECT_FALSE(db.IsError()) << db.ErrorMessage();
        if (db.IsError())
            return false;
        m_db = db.ReleaseValue();
        return true;
    }
    // The first point of the first part of the harbour cell's first object of the class.
    GeoPoint PositionOf(std::uint32_t classCode) {
        TChartQueryFormula formula;
        formula.ClassCount = 1;
        formula.Classes = &classCode;
        TGdbQuery query(*m_db);
        query.open(std::vector<std::string>{"US5MD1MC"}, &formula);
        while (const TGdbObject* object = query.next()) {
            const TGdbObject* part = object->FirstChild();
            TGeoPolygone points;
            if ((part ? part : object)->GetMetrics(points) != 0 && points.head())
                return points.head()->point;
        }
        ADD_FAILURE() << "no object of class " << classCode;
        return {};
    }
    TMapWindow& ShowAt(const GeoPoint& centre) {
        m_window = std::make_unique<TMapWindow>(m_desktop, 12000ul, &centre, m_db.get());
        m_window->Attr.Style = WS_POPUP | WS_VISIBLE;
        m_window->Attr.W = kMapW;
        m_window->Attr.H = kMapH;
        m_window->Create();
        PumpUntil([&] { return m_window->FrontIndex == 1; });
        // The caption's best scale reads the application's catalogue (the demo chart): keep to
        // the harbour cell's level and stay put.
        m_window->ClearModeBits(MapMode::Follow | MapMode::BestScale);
        const int level = m_db->getLevel(12000);
        m_window->SetScaleLevel(12000, level);
        PumpUntil([&] { return m_window->Level == level && m_window->Painter->Level == level; });
        return *m_window;
    }
    void MoveTo(const GeoPoint& centre) {
        m_window->SetCentre(centre);
        PumpUntil([&] { return m_window->Centre == m_window->Painter->Centre && m_window->Map; });
    }
    void PumpUntil(const std::function<bool()>& done) { EXPECT_TRUE(m_windows.PumpUntil(done)); }
    // The map window lies at the screen's top left corner, over the desktop. The clock moves
    // on between clicks, so that no two make a double click.
    // keys: those that work a popup menu the click shows.
    void RightClick(const POINT& client, std::initializer_list<int> keys = {}) {
        m_windows.Advance(1000);
        Inject::Click(client.x, client.y, MouseButton::Right);
        for (int key : keys)
            Inject::KeyPress(key);
        m_windows.PumpUntilIdle();
    }
    GeoPoint At(const POINT& client) {
        GeoPoint geo{};
        EXPECT_TRUE(m_window->ClientToGeo(client, geo));
        return geo;
    }
    // Whether a right click at the centre reached the chart objects.
    bool ChartPickRan(std::initializer_list<int> keys = {}) {
        TMapUIObjectList& picked = m_desktop->GetPickedObjects();
        m_desktop->FlushPickedObjects();
        picked.Insert(std::make_unique<TSentinel>());
        RightClick(kClick, keys);
        return !(picked.Count() == 1 && picked.At(0)->Name == "sentinel");
    }

    TestWindowSystem m_windows{kScreenW, kScreenH};
    StartupWorkspace m_workspace;
    MessageBoxHook m_previousHook;
    std::unique_ptr<TZevApplication> m_application;
    TECSDesktop* m_desktop = nullptr;
    std::unique_ptr<TPv50Db> m_db;
    std::unique_ptr<TMapWindow> m_window;
};

TEST_F(MapPickOnDesktop, TheLayerUnderTheClickTakesItAndTheChartObjectsOpenInThePanel) {
    if (!Open())
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells of ../shared/data/s57 are absent";
    TMapWindow& window = ShowAt(PositionOf(187));
    ASSERT_TRUE(window.Map);
    ASSERT_NE(window.Caption, nullptr);

    EXPECT_TRUE(ChartPickRan()) << "nothing of the system's own under the click";

    // A right click during a command only ends it.
    window.Caption->SetActiveUIObj(new TRunning, 7);
    ASSERT_NE(window.Caption->GetActiveUIObj(), nullptr);
    EXPECT_FALSE(ChartPickRan());
    EXPECT_EQ(window.Caption->GetActiveUIObj(), nullptr);

    // A logbook event under the click takes it only while the window shows the track.
    {
        TempDirectory dir;
        TLogBook book(*g_logBookDictionary, (dir.Path() + "\\logs").c_str(), 0, 0);
        auto* event = new TLogEvent(kLogEvent, TTime(1797501930), "");
        event->position = At(POINT{kClick.x + 2, kClick.y});
        book.Events()->Add(event);
        TLogBook* previous = g_logBook;
        g_logBook = &book;
        window.Options &= ~MapOptions::LogbookTrack;
        EXPECT_TRUE(ChartPickRan()) << "the track not shown";
        window.Options |= MapOptions::LogbookTrack;
        EXPECT_FALSE(ChartPickRan()) << "the track shown";
        window.Options &= ~MapOptions::LogbookTrack;
        m_desktop->ShowLogbook(-1); // closes the logbook window the pick opened, before its logbook goes
        g_logBook = previous;
    }

    // The chart objects open in the panel, the first described in a rich edit.
    m_desktop->FlushPickedObjects();
    RightClick(kClick);
    ASSERT_GT(m_desktop->GetPickedObjects().Count(), 1u);
    TObjectInfoWindow* panel = m_desktop->GetObjectInfoPanel();
    ASSERT_NE(panel, nullptr);
    auto* shown = dynamic_cast<TPV50UIObject*>(panel->GetUIObject());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, m_desktop->GetPickedObjects().At(0));
    EXPECT_EQ(shown->Rtf.rfind("{\\rtf1", 0), 0u) << shown->Rtf;
    HWND view = GetWindow(panel->GetHandle(), GW_CHILD);
    ASSERT_NE(view, nullptr);
    EXPECT_GT(GetWindowTextLengthA(view), 0) << "the description is shown";
    std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
    EXPECT_TRUE(m_windows.Screenshot(ZEV_SOURCE_DIR "/build/artefacts/map-pick-info.png"));

    // Off the chart nothing is picked: the panel stays with its text, without its object, and
    // its next click shows nothing.
    const GeoPoint buoy = window.Centre;
    MoveTo(GeoPoint{deg2nrm(-40.0), deg2nrm(30.0)});
    RightClick(kClick);
    EXPECT_EQ(m_desktop->GetPickedObjects().Count(), 0u);
    ASSERT_EQ(m_desktop->GetObjectInfoPanel(), panel) << "the panel of the earlier pick stays";
    EXPECT_EQ(panel->GetUIObject(), nullptr);
    const TRect onScreen = panel->GetWindowRect();
    m_windows.Advance(1000);
    Inject::Click((onScreen.left + onScreen.right) / 2, (onScreen.top + onScreen.bottom) / 2);
    m_windows.PumpUntilIdle();
    EXPECT_EQ(m_desktop->GetObjectInfoPanel(), nullptr) << "nothing left to show";

    // A mariner object under the click comes before the chart.
    MoveTo(buoy);
    ASSERT_TRUE(g_marinerDb->CreateDataSet("picked"));
    TGeoDataSet* marks = g_marinerDb->GetDataSet("picked");
    ASSERT_NE(marks, nullptr);
    TGeoObject* mark = nullptr;
    {
        TGeoDataSet::TEditBracket edit(*marks);
        mark = TGeoObject::Create(marks, 1, MarinerClasses::GeometryPoint);
        mark->AppendPoint(At(POINT{kClick.x + 1, kClick.y - 1}));
        marks->AddObject(mark);
    }
    EXPECT_FALSE(ChartPickRan({VK_ESCAPE})) << "a mariner point at the click";
    ASSERT_NE(window.Caption->GetActiveUIObj(), nullptr);
    EXPECT_EQ(window.Caption->GetActiveUIObj()->Name, "GeoPoint") << "with its menu";
    // "Move" from the menu docks the properties dialog in the desktop and takes the next click.
    RightClick(kClick, {VK_DOWN, VK_DOWN, VK_RETURN});
    auto* move = dynamic_cast<TGeoEditUI*>(window.Caption->GetActiveUIObj());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->Command, static_cast<int>(TGeoPointUI::CmMove));
    EXPECT_NE(move->Dialog(), nullptr);
    const POINT target{kClick.x + 40, kClick.y + 30};
    m_windows.Advance(1000);
    Inject::MouseMove(target.x, target.y);
    m_windows.PumpUntilIdle();
    Inject::Click(target.x, target.y);
    m_windows.PumpUntilIdle();
    EXPECT_EQ(mark->Metrics().GetPoints().head()->point, At(target));
    EXPECT_EQ(window.Caption->GetActiveUIObj(), nullptr);
    g_marinerDb->RemoveDataSet(marks);
    EXPECT_TRUE(ChartPickRan()) << "the mariner set gone";
}

// A tide station under the click takes it while the window shows the stations.
TEST_F(MapPickOnDesktop, ATideStationTakesTheClickWhileTheStationsAreShown) {
    if (!std::filesystem::exists("/usr/share/xtide/harmonics-dwf-20191229-free.tcd"))
        GTEST_SKIP() << "xtide-data is not installed";
    if (!Open())
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells of ../shared/data/s57 are absent";
    GeoCover cover;
    ASSERT_TRUE(m_db->getCover("US5MD1MC", cover));
    const GeoRect cell = cover.bounds();
    std::optional<GeoPoint> station;
    for (int i = 0; i < TD_GetNumPorts() && !station; ++i) {
        IndexFileStruct record{};
        if (TD_GetTidePoint(i, &record) == 0 && (TidePortPosition(record) & cell))
            station = TidePortPosition(record);
    }
    ASSERT_TRUE(station) << "a station on the harbour cell";
    TMapWindow& window = ShowAt(*station);
    ASSERT_TRUE(window.Map);
    window.Options &= ~MapOptions::TideStations;
    EXPECT_TRUE(ChartPickRan()) << "the stations not shown";
    window.Options |= MapOptions::TideStations;
    EXPECT_FALSE(ChartPickRan()) << "the stations shown";
}

// The mariner's way to the legend: "Legend" chosen from the caption's menu arms it, and the next
// right click on the chart shows the harbour cell's legend docked at the bottom of the desktop.
WNDPROC s_captionProc = nullptr;
std::function<void()> s_whileMenuOpen;

LRESULT CALLBACK CaptionWhileTheMenuIsOpen(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE && s_whileMenuOpen)
        std::exchange(s_whileMenuOpen, nullptr)();
    return CallWindowProc(s_captionProc, hwnd, message, wParam, lParam);
}

TEST_F(MapPickOnDesktop, LegendFromTheCaptionsMenuThenARightClickShowsTheChartsLegend) {
    if (!Open())
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells of ../shared/data/s57 are absent";
    TMapWindow& window = ShowAt(PositionOf(187));
    ASSERT_TRUE(window.Map);
    TMapCaption& caption = *window.Caption;
    ASSERT_FALSE(caption.LegendPick);

    // "Legend" is reached with the arrow keys: one step per item before it.
    int steps = 0;
    {
        const std::unique_ptr<TPopupMenu> menu = caption.GetPopupMenu();
        int position = 0;
        for (; position < menu->GetMenuItemCount() && menu->GetMenuItemID(position) != TMapCaption::CmLegend;
             ++position)
            if (!(menu->GetMenuState(static_cast<UINT>(position), MF_BYPOSITION) & MF_SEPARATOR))
                ++steps;
        ASSERT_LT(position, menu->GetMenuItemCount());
    }
    s_captionProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(caption.GetHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CaptionWhileTheMenuIsOpen)));
    bool shown = false;
    s_whileMenuOpen = [&] {
        shown = true;
        for (int i = 0; i <= steps; ++i)
            Inject::KeyPress(VK_DOWN);
        Inject::KeyPress(VK_RETURN);
    };
    const TRect area = caption.GetWindowRect();
    m_windows.Advance(1000);
    Inject::Click(area.left + 4, area.top + 3, MouseButton::Right);
    m_windows.PumpUntilIdle();
    SetWindowLongPtr(caption.GetHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_captionProc));
    ASSERT_TRUE(shown);
    ASSERT_TRUE(caption.LegendPick);

    RightClick(kClick);
    TLegendDialog* legend = m_desktop->GetLegend();
    ASSERT_NE(legend, nullptr);
    HWND dialog = legend->GetHostedDialog()->GetHandle();
    char scale[32] = "";
    ::GetDlgItemTextA(dialog, 7220, scale, sizeof scale);
    EXPECT_STREQ(scale, "12000");
    char units[32] = "";
    ::GetDlgItemTextA(dialog, 7200, units, sizeof units);
    EXPECT_STRNE(units, "Unknown") << "the cell gives its depth units";
    EXPECT_EQ(legend->GetWindowRect().bottom, kScreenH);
    m_desktop->ShowLegend(nullptr);
}

} // namespace
