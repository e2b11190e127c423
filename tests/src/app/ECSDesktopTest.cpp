// The desktop on the demo chart with the whole application behind it: the screen its set-up
// builds, failures thrown into that set-up, the toggles of docked dialogs, the clean-up closing
// every docked dialog before the zones go, the object information panel and the placing of
// free-floating dialogs.
#include "src/ECSDesktop.h"

#include "engine/geo/Angles.h"
#include "platform/display/Inject.h"
#include "platform/win32/resources/DialogTemplate.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/ZevApplication.h"
#include "src/ZevResources.h"
#include "src/framework/DialogHost.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/framework/DockedDlg.h"
#include "src/framework/MessageServerPropDlg.h"
#include "src/framework/MessageServerView.h"
#include "src/framework/MessageSink.h"
#include "src/framework/PVControlsZone.h"
#include "src/framework/PVLayout.h"
#include "src/navigation/DRKPropertiesDlg.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/OwnVessel.h"
#include "src/safety/SectorsWindow.h"
#include "src/zev/MapUIObject.h"
#include "src/zev/MapWindow.h"
#include "src/zev/ObjectInfoWindow.h"
#include "tests/src/app/DesktopFixture.h"
#include "tests/src/app/StartupWorkspace.h"
#include "tests/support/WindowTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The desktop's layout is checked on a smaller screen than the bridge display.
constexpr int kLayoutScreenW = 1024;
constexpr int kLayoutScreenH = 768;
constexpr int kTestTemplate = 7300;
constexpr UINT kFirstNotifyId = 1002;

// The program's resources with a docked test dialog: a child template with OK and Cancel.
void InstallResourcesWithTestDialog() {
    ResourceTable table = ZevResourceTable();
    DialogSpec dialog = TemplateDialog(WS_CHILD | WS_VISIBLE, 160, 30);
    constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;
    dialog.items = {TemplateItem("BUTTON", "OK", IDOK, kButton, 100, 2, 50, 12),
                    TemplateItem("BUTTON", "Cancel", IDCANCEL, kButton, 100, 16, 50, 12)};
    table.Dialog(kTestTemplate, dialog);
    InstallResources(nullptr, std::move(table));
}

class TTestDlg : public TPVDockedDlg {
public:
    TTestDlg(TWindow* parent, const TFont& font, TWindow* owner, UINT notifyId)
        : TPVDockedDlg(parent, kTestTemplate, font, owner, notifyId) {}
};

// A host as the later docked dialogs make them: (layout, font, owner, notification id).
class TTestDialog : public TPVDialogHost<TTestDlg> {
public:
    TTestDialog(TPVLayout* layout, const TFont& font, TWindow* owner, UINT notifyId)
        : TPVDialogHost(layout, kCannotCreateDialogWindow,
                        [&](TWindow* zone) { return new TTestDlg(zone, font, owner, notifyId); }) {}
};

class TThrowingDialog : public TPVDialogZone {
public:
    TThrowingDialog(TPVLayout* layout, const TFont&, TWindow*, UINT) : TPVDialogZone(layout) {
        throw kCannotCreateDialogWindow;
    }
};

// The owner of three kinds of test dialog, as the caption bar will be: its handler of each
// notification id calls the kind's toggle. It notes what of the desktop still stood then.
class TDialogOwner : public TWindow {
public:
    static constexpr int kKinds = 3;

    explicit TDialogOwner(TECSDesktop& desktop) : TWindow(nullptr, "Owner"), m_desktop(desktop) {
        Attr.Style = WS_POPUP;
    }
    void Toggle(int kind) { m_desktop.OpenOrClose(hosts[kind], this, kFirstNotifyId + kind); }
    LRESULT EvCommand(UINT id, HWND control, UINT code) override {
        const int kind = static_cast<int>(id) - static_cast<int>(kFirstNotifyId);
        if (kind < 0 || kind >= kKinds)
            return TWindow::EvCommand(id, control, code);
        ++notified[kind];
        zonesStoodAtNotice[kind] = m_desktop.GetControlsZone() != nullptr && TheMessageServer != nullptr;
        Toggle(kind);
        return 0;
    }

    TTestDialog* hosts[kKinds] = {};
    int notified[kKinds] = {};
    bool zonesStoodAtNotice[kKinds] = {};

private:
    TECSDesktop& m_desktop;
};

class TPickedObject : public TMapUIObject {
public:
    explicit TPickedObject(const char* name) : TMapUIObject(nullptr, nullptr) { Name = name; }
};

class DesktopTest : public DesktopFixture {
protected:
    DesktopTest() : DesktopFixture(kLayoutScreenW, kLayoutScreenH) { InstallResourcesWithTestDialog(); }

    int DialogZones() const { return static_cast<int>(desktop->GetLayout()->GetZones(pvSideBottom).Count()); }

    RecordingProbe probe;
};

TRect RectOf(const TWindow& window) {
    return window.GetWindowRect();
}

} // namespace

TEST_F(DesktopTest, SetUpBuildsTheControlsZoneOnTheRightAndTheChartInTheClientZone) {
    // The own vessel on the demo chart's approach, where the emulated vessel starts.
    NVS::StartDistribution();
    TOwnVessel* master = TOwnVessel::Master();
    ASSERT_NE(master, nullptr);
    const int clientsBefore = NVS::ClientCount();
    master->position.value = GeoPoint{deg2nrm(-30.03), deg2nrm(44.98)};
    master->flags = (master->flags & ~(OV_POSITION << OV_LOST_SHIFT)) | OV_POSITION;
    TECSDesktop& d = OpenDesktop();
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(d.GetControlsZone(), nullptr);
    EXPECT_EQ(d.GetLayout()->FindZoneSide(d.GetControlsZone()), pvSideRight);
    const TRect zone = RectOf(*d.GetControlsZone());
    EXPECT_EQ(zone.right, kLayoutScreenW);
    EXPECT_EQ(zone.top, 0);
    ASSERT_NE(TheMessageServer, nullptr);
    ASSERT_NE(g_sectorsWindow, nullptr);
    EXPECT_TRUE(IsMessageSinkInstalled());
    const TRect server = RectOf(*TheMessageServer), sectors = RectOf(*g_sectorsWindow);
    EXPECT_LT(server.bottom, sectors.top) << "the message server at the top, the sectors window below";
    EXPECT_EQ(server.Width(), sectors.Width());
    EXPECT_FALSE(g_sectorsWindow->HasPosition()) << "NO POSITION until the first fix";

    ASSERT_NE(d.GetFirstMapWindow(), nullptr);
    EXPECT_NE(d.GetLayout()->FindClientWindow(d.GetFirstMapWindow()), nullptr);
    const TRect map = RectOf(*d.GetFirstMapWindow());
    EXPECT_EQ(map.left, 0);
    EXPECT_EQ(map.right, zone.left) << "the map fills what the controls zone leaves";
    EXPECT_EQ(map.Height(), kLayoutScreenH);
    EXPECT_TRUE(windows.PumpUntil([&] { return d.GetFirstMapWindow()->FrontIndex == 1; }))
        << "the first chart frame was adopted";
    windows.PumpUntilIdle();
    std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
    EXPECT_TRUE(windows.Screenshot(ZEV_SOURCE_DIR "/build/artefacts/desktop.png"));

    for (HBITMAP lamp : d.GetLampBitmaps()) {
        BITMAP picture{};
        ASSERT_NE(lamp, nullptr);
        ASSERT_NE(GetObjectA(lamp, sizeof picture, &picture), 0);
        EXPECT_EQ(picture.bmWidth, 13);
        EXPECT_EQ(picture.bmHeight, 13);
    }
    EXPECT_NE(g_safetySectorsThread, nullptr);
    EXPECT_NE(g_dangerSectorsThread, nullptr);
    EXPECT_NE(g_cautionObjectsThread, nullptr);
    EXPECT_EQ(NVS::ClientCount(), clientsBefore + 2) << "navigation reset and network status";

    SendMessageA(d.GetHandle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(d.GetHandle(), nullptr);
    EXPECT_EQ(TheMessageServer, nullptr);
    EXPECT_FALSE(IsMessageSinkInstalled());
    EXPECT_EQ(g_sectorsWindow, nullptr);
    EXPECT_EQ(g_safetySectorsThread, nullptr);
    CloseDesktop();
    NVS::StopDistribution();
    EXPECT_EQ(NVS::ClientCount(), 0);
}

// A text thrown in any sub-step of the screen's building is shown titled "ZEV Desktop"; the
// subscriptions, the sector threads and the voyage alarms are set up all the same, and the
// clean-up takes down what exists.
TEST_F(DesktopTest, AFailureWhileTheScreenIsBuiltIsShownAndTheRestOfTheSetUpRuns) {
    const char* const steps[] = {"controls zone", "message server", "map window",
                                 "windows",       "caption bar",    "sensors window", "controls",
                                 "NMEA messages", "sectors window", "keyboard", "client window"};
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        boxes.clear();
        const std::string text = std::string("Cannot build the ") + step;
        probe.Fail(step, [text] { throw text; });
        TECSDesktop& d = OpenDesktop();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "ZEV Desktop");
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
        EXPECT_EQ(boxes[0].owner, d.GetHandle());
        EXPECT_NE(g_safetySectorsThread, nullptr);
        EXPECT_EQ(NVS::ClientCount(), 2);
        d.PlaceDialog(nullptr);
        d.ShowObjectInfo();
        d.OnObjectInfoClose();
        CloseDesktop();
        probe.Fail(step, [] {});
        EXPECT_EQ(TheMessageServer, nullptr);
        EXPECT_EQ(g_sectorsWindow, nullptr);
        EXPECT_EQ(g_safetySectorsThread, nullptr);
        EXPECT_EQ(NVS::ClientCount(), 0);
    }
}

TEST_F(DesktopTest, EveryToggleAlternatesHowEverItsDialogCloses) {
    TECSDesktop& d = OpenDesktop();
    TDialogOwner owner(d);
    owner.Create();
    const int zonesBefore = DialogZones();

    owner.Toggle(0);
    ASSERT_NE(owner.hosts[0], nullptr);
    EXPECT_EQ(DialogZones(), zonesBefore + 1);
    // Opened by hand, the second notification closes it.
    owner.SendMessage(WM_COMMAND, kFirstNotifyId, 0);
    EXPECT_EQ(owner.hosts[0], nullptr);
    EXPECT_EQ(DialogZones(), zonesBefore);

    // Its Cancel button: the dialog tells its owner, whose toggle deletes the host.
    owner.Toggle(0);
    ASSERT_NE(owner.hosts[0], nullptr);
    HWND cancel = owner.hosts[0]->GetHostedDialog()->GetDlgItem(IDCANCEL);
    RECT button{};
    GetWindowRect(cancel, &button);
    Inject::Click((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    windows.PumpUntilIdle();
    EXPECT_EQ(owner.notified[0], 2);
    EXPECT_EQ(owner.hosts[0], nullptr);
    EXPECT_EQ(DialogZones(), zonesBefore);

    // A host that cannot be made leaves the pointer null and its text reaches the caller.
    TThrowingDialog* throwing = nullptr;
    EXPECT_THROW(d.OpenOrClose(throwing, &owner, 1999), const char*);
    EXPECT_EQ(throwing, nullptr);
    EXPECT_EQ(DialogZones(), zonesBefore);
}

// Clean-up closes every docked dialog the usual way while their owners, the message server and
// the zones still stand; then the windows and zones go.
TEST_F(DesktopTest, CleanUpClosesEveryDockedDialogBeforeTheZonesGo) {
    const struct {
        const char* what;
        void (*destroy)(TECSDesktop&);
    } ways[] = {
        {"closed (WM_CLOSE, Destroy)", [](TECSDesktop& d) { d.Destroy(); }},
        // Here the viewer's drop-down list, a popup the desktop owns, goes before the viewer.
        {"its window destroyed by the window system", [](TECSDesktop& d) { DestroyWindow(d.GetHandle()); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        TECSDesktop& d = OpenDesktop();
        TDialogOwner owner(d);
        owner.Create();
        for (int kind = 0; kind < TDialogOwner::kKinds; ++kind)
            owner.Toggle(kind);
        ASSERT_TRUE(d.ShowViewer(*TheMessageServer));
        d.GetPickedObjects().Insert(std::make_unique<TPickedObject>("Wreck"));
        d.ShowObjectInfo();
        ASSERT_NE(d.GetObjectInfoPanel(), nullptr);
        windows.PumpUntilIdle();
        const std::size_t deletedBefore = probe.Deleted().size();

        way.destroy(d);
        for (int kind = 0; kind < TDialogOwner::kKinds; ++kind) {
            SCOPED_TRACE(kind);
            EXPECT_EQ(owner.notified[kind], 1);
            EXPECT_TRUE(owner.zonesStoodAtNotice[kind]);
            EXPECT_EQ(owner.hosts[kind], nullptr) << "the toggle deleted the host";
        }
        EXPECT_EQ(d.GetMessageViewer(), nullptr) << "the viewer and its zone were deleted";
        EXPECT_EQ(d.GetObjectInfoZone(), nullptr);
        EXPECT_EQ(d.GetControlsZone(), nullptr);
        EXPECT_EQ(TheMessageServer, nullptr);
        const std::vector<std::string> deleted = probe.Deleted();
        const std::vector<std::string> expected = {
            "desktop hosts",  "sector threads", "subscriptions",  "sensors window",           "keyboard", "controls zone",
            "message server", "sectors window", "object information panel", "object information zone",
            "map window"};
        EXPECT_EQ(std::vector<std::string>(deleted.begin() + static_cast<std::ptrdiff_t>(deletedBefore),
                                           deleted.end()),
                  expected);
        CloseDesktop();
    }
}

// The viewer opens on an indicator click and the properties dialog on request, each in a dialog
// zone at the bottom; "Done" (Cancel) deletes the dialog and its zone.
TEST_F(DesktopTest, TheMessageServersDialogsDockAtTheBottomAndGoWithDone) {
    TECSDesktop& d = OpenDesktop();
    const int zones = DialogZones();
    const TMessageServer::TMessageDescriptor descriptor{"Test", "Test", 0};
    const int cls = TheMessageServer->RegisterClass(&descriptor, -1);
    const int index = TheMessageServer->AttachIndicator(cls, true, -1);
    ASSERT_GE(index, 0);
    for (int click = 0; click < 2; ++click) {
        TheMessageServer->SendMessage(WM_COMMAND, static_cast<WPARAM>(100 + index), 0);
        windows.PumpUntilIdle();
        ASSERT_NE(d.GetMessageViewer(), nullptr);
        EXPECT_EQ(DialogZones(), zones + 1) << "one viewer however often it is asked for";
    }
    d.GetMessageViewer()->SendMessage(WM_COMMAND, IDCANCEL, 0);
    windows.PumpUntilIdle();
    EXPECT_EQ(d.GetMessageViewer(), nullptr);
    EXPECT_EQ(DialogZones(), zones);

    EXPECT_TRUE(d.ShowPropertiesDialog(*TheMessageServer));
    EXPECT_FALSE(d.ShowPropertiesDialog(*TheMessageServer)) << "open already";
    ASSERT_NE(d.GetMessageProperties(), nullptr);
    EXPECT_EQ(DialogZones(), zones + 1);
    d.GetMessageProperties()->SendMessage(WM_COMMAND, IDCANCEL, 0);
    windows.PumpUntilIdle();
    EXPECT_EQ(d.GetMessageProperties(), nullptr);
    EXPECT_EQ(DialogZones(), zones);
    TheMessageServer->DetachIndicator(index);
    TheMessageServer->UnregisterClass(cls);
}

TEST_F(DesktopTest, TheObjectPanelStepsThroughThePickedObjectsAndStartsAgainAfterTheLast) {
    TECSDesktop& d = OpenDesktop();
    d.OnObjectInfoNext(); // no zone: nothing
    EXPECT_EQ(d.GetObjectInfoPanel(), nullptr);
    TMapUIObjectList& picked = d.GetPickedObjects();
    for (const char* name : {"Buoy", "Light", "Wreck"})
        picked.Insert(std::make_unique<TPickedObject>(name));
    d.ShowObjectInfo();
    ASSERT_NE(d.GetObjectInfoZone(), nullptr);
    EXPECT_EQ(d.GetLayout()->FindZoneSide(d.GetObjectInfoZone()), pvSideBottom);
    EXPECT_TRUE(d.GetObjectInfoZone()->IsWindowVisible());
    std::vector<std::string> shown{d.GetObjectInfoPanel()->GetUIObject()->Name};
    for (int i = 0; i < 2; ++i) {
        d.SendMessage(WM_COMMAND, 5001, 0);
        shown.push_back(d.GetObjectInfoPanel()->GetUIObject()->Name);
    }
    // A left click on the panel shows the next one: after the last, the first again.
    const TRect panel = RectOf(*d.GetObjectInfoPanel());
    Inject::Click((panel.left + panel.right) / 2, (panel.top + panel.bottom) / 2);
    windows.PumpUntilIdle();
    shown.push_back(d.GetObjectInfoPanel()->GetUIObject()->Name);
    EXPECT_EQ(shown, (std::vector<std::string>{"Wreck", "Light", "Buoy", "Wreck"}));

    // A right click closes the panel and takes its zone out of the layout.
    Inject::Click((panel.left + panel.right) / 2, (panel.top + panel.bottom) / 2, MouseButton::Right);
    windows.PumpUntilIdle();
    EXPECT_EQ(d.GetObjectInfoPanel(), nullptr);
    EXPECT_EQ(d.GetObjectInfoZone(), nullptr);
    EXPECT_EQ(d.GetLayout()->GetZones(pvSideBottom).Count(), 0u);
}

TEST_F(DesktopTest, PlaceDialogPutsADialogOverTheControlsZoneBelowTheSensorsOnTheScreen) {
    TECSDesktop& d = OpenDesktop();
    const TRect zone = RectOf(*d.GetControlsZone());
    TWindow sensors(d.GetControlsZone(), "Sensors stand-in");
    sensors.Attr.Style = WS_CHILD | WS_VISIBLE;
    sensors.Attr.X = 0;
    sensors.Attr.Y = 300;
    sensors.Attr.W = 50;
    sensors.Attr.H = 40;
    sensors.Create();
    const int frame = GetSystemMetrics(SM_CYFIXEDFRAME);
    TWindow* const realSensors = g_navSensorsWindow;
    const struct {
        const char* what;
        int width, height;
        bool belowSensors;
        int x, y;
    } cases[] = {
        {"narrower than the zone: centred", 100, 50, false, zone.left + (zone.Width() - 100) / 2, zone.top},
        {"wider than the zone: right edges aligned", 400, 50, false, zone.right - 400, zone.top},
        {"below the sensors window", 100, 50, true, zone.left + (zone.Width() - 100) / 2,
         RectOf(sensors).bottom + 2 * frame},
        {"taller than the room below: kept on the screen", 100, 700, true,
         zone.left + (zone.Width() - 100) / 2, kLayoutScreenH - 700},
        {"wider than the screen: at its left edge", 1200, 50, false, 0, zone.top},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_navSensorsWindow = c.belowSensors ? &sensors : nullptr;
        TWindow dialog(nullptr, "Route dialog");
        dialog.Attr.Style = WS_POPUP | WS_VISIBLE;
        dialog.Attr.X = dialog.Attr.Y = 5;
        dialog.Attr.W = c.width;
        dialog.Attr.H = c.height;
        dialog.Create();
        d.PlaceDialog(&dialog);
        const TRect placed = RectOf(dialog);
        EXPECT_EQ(placed.left, c.x);
        EXPECT_EQ(placed.top, c.y);
        EXPECT_EQ(placed.Width(), c.width) << "never resized";
        EXPECT_EQ(placed.Height(), c.height);
    }
    g_navSensorsWindow = realSensors;

    // Without a controls zone nothing moves.
    TECSDesktop bare;
    TWindow dialog(nullptr, "Route dialog");
    dialog.Attr.Style = WS_POPUP;
    dialog.Attr.X = dialog.Attr.Y = 5;
    dialog.Attr.W = dialog.Attr.H = 20;
    dialog.Create();
    bare.PlaceDialog(&dialog);
    EXPECT_EQ(RectOf(dialog).left, 5);
}

// Until the caption bar exists the desktop owns the navigation aids and dead-reckoning dialogs:
// the command opens, the same command or the dialog's own Cancel closes, and the clean-up closes
// one left open (LeakSanitizer sees a host left behind).
TEST_F(DesktopTest, NavigationAidsAndDeadReckoningCommandsOpenAndCloseTheirDialogs) {
    TECSDesktop& d = OpenDesktop();
    const int zones = DialogZones();
    const auto command = [&](WPARAM id) {
        ::SendMessageA(d.GetHandle(), WM_COMMAND, id, 0);
        windows.PumpUntilIdle();
    };
    command(1006);
    ASSERT_TRUE(d.IsNaviAidsOpen());
    EXPECT_EQ(DialogZones(), zones + 1);
    command(1006);
    EXPECT_FALSE(d.IsNaviAidsOpen());
    EXPECT_EQ(DialogZones(), zones);

    command(1006);
    ASSERT_TRUE(d.IsNaviAidsOpen());
    TPVDialogZone* zone = nullptr;
    for (auto* link = d.GetLayout()->GetZones(pvSideBottom).Head(); link != nullptr; link = link->next)
        if (auto* dialogZone = dynamic_cast<TPVDialogZone*>(link->item))
            zone = dialogZone;
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(zone->GetDialog(), nullptr);
    ::SendMessageA(zone->GetDialog()->GetHandle(), WM_COMMAND, IDCANCEL, 0);
    windows.PumpUntilIdle();
    EXPECT_FALSE(d.IsNaviAidsOpen()) << "the dialog's Cancel comes back as its command and closes it";
    EXPECT_EQ(DialogZones(), zones);

    command(1061);
    EXPECT_EQ(d.IsDeadReckOpen(), TDeadReckDialog::CanOpen()) << "no dialog without a dead-reckoning thread";
    command(1006);
    EXPECT_TRUE(d.IsNaviAidsOpen());
    EXPECT_TRUE(boxes.empty());
    CloseDesktop();
}
