/*
 * Builds the full-screen main window and takes it down again, and turns commands into toggles of
 * dialogs. The constructor makes the docking layout the frame's client; SetupWindow then loads the
 * lamps, builds the zones and windows step by step, subscribes to navigation data, starts the
 * sector threads and lastly installs the host interfaces. CleanupWindow cuts those incoming paths
 * first, then closes dialogs and deletes windows. A null pointer means that a part is absent, so a
 * partly built screen can still run and be cleaned up. The sector threads and two of the windows
 * are globals, but their lifetime is managed here.
 */
#include "src/ECSDesktop.h"

#include "engine/chart/Pv50Db.h"
#include "platform/display/Display.h"
#include "platform/owl/Application.h"
#include "platform/win32/windows.h"
#include "src/AboutDialog.h"
#include "src/AppGlobals.h"
#include "src/DesktopCaption.h"
#include "src/DesktopDialogMakers.h"
#include "src/DesktopHosts.h"
#include "src/FontLoader.h"
#include "src/PaletteManager.h"
#include "src/StartupProbe.h"
#include "src/VirtKeyboard.h"
#include "src/ZevResources.h"
#include "src/framework/MessageServerView.h"
#include "src/framework/PVControlsZone.h"
#include "src/framework/PVDialogZone.h"
#include "src/framework/PVLayout.h"
#include "src/framework/ShowException.h"
#include "src/framework/ThrownText.h"
#include "src/apilot/AutoPilotDlg.h"
#include "src/log/LogBookHost.h"
#include "src/log/LogEventDlg.h"
#include "src/rps/Route.h"
#include "src/rps/RouteDialogsHost.h"
#include "src/rps/RouteDlg.h"
#include "src/rps/RouteTableToggle.h"
#include "src/tides/TideInfoDialog.h"
#include "src/zev/ChartLegendDlg.h"
#include "src/navigation/DRKPropertiesDlg.h"
#include "src/navigation/NavSensorsWin.h"
#include "src/navigation/NaviAidsProperties.h"
#include "src/navigation/NaviClientWindows.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviData.h"
#include "src/navigation/NaviWindows.h"
#include "src/navigation/NmeaNaviThread.h"
#include "src/navigation/OwnVessel.h"
#include "src/rps/NavRMWin.h"
#include "src/rps/VoyageAlarms.h"
#include "src/safety/CautionObjectsThread.h"
#include "src/safety/DangerSectorsThread.h"
#include "src/safety/SafetySectorsThread.h"
#include "src/safety/SectorsWindow.h"
#include "src/zev/ChartCatalog.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowList.h"
#include "src/zev/ObjectInfoWindow.h"
#include "src/zev/StoredMapView.h"

#include <exception>
#include <stdexcept>
#include <string>

// The three threads exist only between SetupWindow and CleanupWindow, and stay null when the chart
// database or the catalogue is absent.
TSafetySectorsThread* g_safetySectorsThread = nullptr;
TDangerSectorsThread* g_dangerSectorsThread = nullptr;
TCautionObjectsThread* g_cautionObjectsThread = nullptr;
// Owned by the controls zone once created: clean-up only clears this pointer and lets the zone
// delete the window.
TSectorsWindow* g_sectorsWindow = nullptr;
TWindow* g_navSensorsWindow = nullptr;
TNavRMWin* g_navRMWin = nullptr;

namespace {

constexpr UINT CM_ABOUT = 999;
// An id such as this one is both the command that opens the dialog and the notification it sends
// back, so the response table and the OpenOrClose call must use the same value.
constexpr UINT CM_NAVI_AIDS = 1006;
constexpr UINT CM_DEAD_RECK = 1061;
constexpr UINT CM_OBJECT_INFO_NEXT = 5001;
constexpr UINT CM_OBJECT_INFO_NOTHING = 5002;
constexpr UINT CM_OBJECT_INFO_CLOSE = 5003;

// Both keys are registered with the same callback, which receives the key and can tell the two
// subscriptions apart by it.
constexpr DWORD kNaviResetKey = 0x7fff;
constexpr DWORD kNaviNetworkKey = 0x7ffe;
// The three sector threads are given the same window and the same message, so these values must
// stay distinct for their results to be told apart.
constexpr WPARAM kSafetySectorsResult = 0x7f00;
constexpr WPARAM kDangerSectorsResult = 0x7f01;
constexpr WPARAM kCautionObjectsResult = 0x7f02;

// The voyage, logbook, route, map and tide commands the desktop and the caption bar take.
constexpr UINT CM_LOG_QUICK_EVENT = 1001;
constexpr UINT CM_LOG_EVENT_DIALOG = 1002;
constexpr UINT CM_ROUTE_DIALOG = 1005;
constexpr UINT CM_LOGBOOK = 1011;
constexpr UINT CM_MAN_OVERBOARD = 1012;
constexpr UINT CM_LOGBOOK_CHOOSER = 1014;
constexpr UINT CM_OLD_LOGBOOK_VIEWER = 1015;
constexpr UINT CM_AUTOPILOT_DIALOG = 1016;
constexpr UINT CM_START_VOYAGE = 1031;
constexpr UINT CM_END_VOYAGE = 1032;
constexpr UINT CM_ROUTE_TABLE = 1054;
constexpr UINT CM_TIDE_INFO = 1055;
constexpr UINT CM_SECOND_MAP = 1081;
constexpr UINT CM_LEGEND = 2004;

constexpr int kControlsZoneThickness = 100;
// The message server's first size: four indicators of 50 x 20 pixels in two rows, which also
// gives the controls zone its width while no wider control (the caption bar) is in it.
constexpr int kMessageServerWidth = 200;
constexpr int kMessageServerHeight = 40;
// A control's place in the zone follows its order number and not the time it was added: the
// message server with 5 stands above the caption bar with 10, although it is added later.
constexpr int kMessageServerOrder = 5;
constexpr int kSectorsWindowOrder = 10;
constexpr int kCaptionOrder = 10; // below the message server, above the sensors window
constexpr int kKeyboardOrder = 10; // the zone's second list: at its bottom

// The event is a pointer to a member function, so one helper serves Creating, Created and Deleted.
// With no probe installed it does nothing.
void Probe(void (IStartupProbe::*event)(const char*), const char* name) {
    if (IStartupProbe* probe = GetStartupProbe())
        (probe->*event)(name);
}

// The window is destroyed first, so that its clean-up (and its children's) runs while the
// objects are whole.
template <class T> void DeleteWindow(T*& window, const char* name) {
    if (window == nullptr)
        return;
    // The caller's pointer is null before Destroy runs, so code reached from the window's clean-up
    // finds no window there and cannot delete it a second time.
    T* going = std::exchange(window, nullptr);
    going->Destroy();
    delete going;
    Probe(&IStartupProbe::Deleted, name);
}

// The leading ".\" makes Windows look in the current directory; a bare file name would be sought
// in the Windows directory. A missing file, section or key gives the empty default and so false. A
// value longer than the buffer is cut, which does no harm as only its first character is tested.
bool NaviIniNamesEmulatedVessel() {
    char value[64] = "";
    GetPrivateProfileStringA("EMUL_VESSEL", "1", "", value, sizeof value, ".\\NAVI.INI");
    return value[0] != '\0';
}

} // namespace

// The navigation message is registered by name because its number is known only at run time. Both
// zoom ids share one handler, which therefore takes the id as an argument.
DEFINE_RESPONSE_TABLE1(TECSDesktop, TFrameWindow)
EV_COMMAND(CM_ABOUT, CmAbout), EV_COMMAND(CM_OBJECT_INFO_NEXT, OnObjectInfoNext),
    EV_COMMAND(CM_OBJECT_INFO_NOTHING, CmNothing), EV_COMMAND(CM_NAVI_AIDS, ToggleNavigationAids),
    EV_COMMAND(CM_DEAD_RECK, ToggleDeadReckoning), EV_COMMAND(CM_START_VOYAGE, CmStartVoyage),
    EV_COMMAND(CM_END_VOYAGE, EndVoyage), EV_COMMAND(CM_ROUTE_TABLE, CmCloseRouteTable),
    EV_COMMAND(CM_ROUTE_DIALOG, ToggleRouteDialog), EV_COMMAND(CM_AUTOPILOT_DIALOG, CloseAutoPilotDialog),
    EV_COMMAND(CM_LOG_QUICK_EVENT, LogQuickEvent), EV_COMMAND(CM_LOG_EVENT_DIALOG, ToggleLogEventDialog),
    EV_COMMAND(CM_LOGBOOK, CmShowLogbook), EV_COMMAND(CM_MAN_OVERBOARD, LogManOverboard),
    EV_COMMAND(CM_LOGBOOK_CHOOSER, ToggleLogbookChooser), EV_COMMAND(CM_OLD_LOGBOOK_VIEWER, ToggleOldLogbookViewer),
    EV_COMMAND(CM_TIDE_INFO, CmCloseTideInfo), EV_COMMAND(CM_LEGEND, CmCloseLegend),
    EV_COMMAND(CM_SECOND_MAP, ToggleSecondMap), EV_COMMAND_AND_ID(TMapWindow::kZoomInCommand, CmZoomMainMap),
    EV_COMMAND_AND_ID(TMapWindow::kZoomOutCommand, CmZoomMainMap),
    EV_COMMAND(CM_OBJECT_INFO_CLOSE, OnObjectInfoClose), EV_WM_RBUTTONDOWN, EV_WM_KILLFOCUS,
    EV_MESSAGE(WM_QUERYNEWPALETTE, EvQueryNewPalette), EV_MESSAGE(WM_PALETTECHANGED, EvPaletteChanged),
    EV_REGISTERED("NAVIGATION SERVER MESSAGE", EvNavigationServerMessage), EV_WM_CLOSE, END_RESPONSE_TABLE;

// The layout is handed to the base class as the client window and fetched back through a cast, so
// m_layout is null if the client is of another type. Construction still completes after the
// message box, and SetupWindow then skips building the screen.
TECSDesktop::TECSDesktop(TWindow* parent, TModule* module)
    : TFrameWindow(parent, "Pelvant ZEV", new TPVLayout(module, 0, 0, 3), false, module),
      m_layout(dynamic_cast<TPVLayout*>(GetClientWindow())), m_vessel(std::make_unique<TOwnVessel>()) {
    // WS_CLIPCHILDREN keeps the frame from painting over its zones, and a popup without caption or
    // border lets the client area fill the given rectangle, here the primary screen.
    Attr.Style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = GetSystemMetrics(SM_CXSCREEN);
    Attr.H = GetSystemMetrics(SM_CYSCREEN);
    SetIcon(LoadIconA(ModuleInstance(module), kZevIconName));
    m_fonts[0] = std::make_unique<TFont>(GetAppFont(SMALL_FONT));
    m_fonts[1] = std::make_unique<TFont>(GetAppFont(NORMAL_FONT));
    m_fonts[2] = std::make_unique<TFont>(GetAppFont(LARGE_FONT));
    g_logBook = nullptr;
    m_ownShipEmulated = NaviIniNamesEmulatedVessel();
    if (m_layout == nullptr)
        MessageBoxA(nullptr, "Desktop has not been created", kBoxTitle, MB_OK | MB_ICONSTOP);
}

TECSDesktop::~TECSDesktop() {
    // After this body only the base class's virtual functions are reachable, so a Destroy left to
    // the base destructor would miss the CleanupWindow override.
    Destroy(); // the clean-up runs while the desktop is whole
    m_vessel.reset();
    m_pickedObjects.Flush();
    // The sensors window was given this array, so the bitmaps are freed only after Destroy has
    // deleted that window.
    for (HBITMAP& lamp : m_lampBitmaps)
        if (lamp != nullptr)
            DeleteObject(std::exchange(lamp, nullptr));
}

TECSDesktop* TECSDesktop::Current() {
    TApplication* application = TApplication::Current();
    return application ? dynamic_cast<TECSDesktop*>(application->GetMainWindow()) : nullptr;
}

const char* TECSDesktop::GetClassName() {
    return "TECSDesktop";
}

// A step that throws never reports Created, so the last Creating without its Created names the
// step that failed.
template <class TStep> void TECSDesktop::Step(const char* name, TStep step) {
    Probe(&IStartupProbe::Creating, name);
    step();
    Probe(&IStartupProbe::Created, name);
}

// The steps depend on each other: the zone comes before the controls made in it, and each window
// is created before it is added as a control. An exception skips all the steps that follow.
void TECSDesktop::BuildScreen(const GeoPoint& centre) {
    Step("controls zone", [&] {
        m_controlsZone = new TPVControlsZone(m_layout, 0, kControlsZoneThickness);
        m_layout->AddZone(m_controlsZone, pvSideRight);
    });
    Step("message server", [&] {
        auto* server = new TMessageServer(m_controlsZone);
        server->Attr.W = kMessageServerWidth;
        server->Attr.H = kMessageServerHeight;
        server->SetDockers(
            [](TMessageServer& shown, TMessageServer::TClass* cls) {
                // The callbacks capture nothing and look the desktop up when called, so they hold
                // no pointer that could outlive it. While another window is the main one they do
                // nothing.
                TECSDesktop* desktop = Current();
                if (desktop == nullptr)
                    return;
                // The viewer is opened on demand. When it cannot be shown, the class selection is
                // dropped.
                if (desktop->m_messageViewer == nullptr && !desktop->ShowViewer(shown))
                    return;
                if (desktop->m_messageViewer != nullptr)
                    desktop->m_messageViewer->SelectClass(cls);
            },
            [](TMessageServer& shown) {
                if (TECSDesktop* desktop = Current())
                    desktop->ShowPropertiesDialog(shown);
            });
    });
    Step("map window",
         [&] { m_firstMap = new TMapWindow(m_layout->GetClientZone(), kFirstMapScale, &centre); });
    Step("windows", [&] {
        // A child window needs its parent's handle, so the zone is created before the message
        // server inside it.
        m_controlsZone->Create();
        TheMessageServer->Create();
        m_firstMap->Create();
    });
    Step("caption bar", [&] {
        m_caption = new TCaption(this, m_controlsZone, GetModule());
        m_caption->Create();
        m_controlsZone->AddControl(m_caption, 0, kCaptionOrder);
    });
    // The main map's view as DESKTOP.INI kept it.
    Step("stored map view", [&] {
        if (m_firstMap->Caption)
            RestoreStoredMapView(*m_firstMap->Caption);
    });
    // The sensors window creates its own window in the zone and joins the zone's first list.
    Step("sensors window", [&] {
        // The lamp bitmaps must be loaded by now; SetupWindow does this before it builds the
        // screen.
        g_navSensorsWindow = new TNavSensorsWin(m_controlsZone, TNavSensorsWin::kMenuId, 0, m_lampBitmaps);
    });
    Step("controls", [&] { m_controlsZone->AddControl(TheMessageServer, 0, kMessageServerOrder); });
    Step("NMEA messages", [] { NVS::RegisterNmeaMessages(); });
    Step("sectors window", [&] {
        g_sectorsWindow = new TSectorsWindow(m_controlsZone);
        g_sectorsWindow->Create();
        m_controlsZone->AddControl(g_sectorsWindow, 0, kSectorsWindowOrder);
        g_sectorsWindow->SetHasPosition(false);
    });
    Step("keyboard", [&] {
        m_keyboard = new TVirtKeyboard(this, m_controlsZone, GetModule());
        m_keyboard->Create();
        m_controlsZone->AddControl(m_keyboard, 1, kKeyboardOrder);
    });
    // The map joins the layout only here, after the side zones and their controls. If an earlier
    // step throws, the map object can exist without having been added.
    Step("client window", [&] { m_layout->AddClientWindow(m_firstMap); });
}

void TECSDesktop::SetupWindow() {
    const HINSTANCE instance = ModuleInstance(GetModule());
    // The bitmaps have consecutive resource ids in the order of the lamps: with five lamps, i = 2
    // loads kFirstLampBitmap + 2, the red one. Renumbering the resources would change the colours
    // shown.
    for (int i = 0; i < kLampCount; ++i)
        m_lampBitmaps[i] = LoadBitmap(instance, MAKEINTRESOURCE(kFirstLampBitmap + i));
    TFrameWindow::SetupWindow();
    Display::SetMainWindow(GetHandle());

    // The vessel is updated first because its position becomes the centre of the first map.
    m_vessel->Update();
    const GeoPoint centre = m_vessel->position.value;

    if (m_layout != nullptr) {
        // Windows made before the failure are kept. If the "caption bar" step throws, for example,
        // the map window exists but the sensors window, the sectors window and the keyboard stay
        // null, which is why later code tests those pointers. An exception that yields no text is
        // passed on.
        try {
            BuildScreen(centre);
        } catch (...) {
            std::string text;
            if (!ThrownText(std::current_exception(), text))
                throw;
            MessageBoxA(GetHandle(), text.c_str(), kBoxTitle, MB_OK | MB_ICONSTOP);
        }
    }

    TOVClientsList::Register(GetHandle());
    // Clean-up unregisters by building the same binding again from method, object and key, so a
    // change here must be repeated there.
    NVS::RegisterClient(NVS::BindClient<&TECSDesktop::NaviEventCallback>(this), kNaviResetKey);
    NVS::RegisterClient(NVS::BindClient<&TECSDesktop::NaviEventCallback>(this), kNaviNetworkKey);
    Probe(&IStartupProbe::Created, "subscriptions");

    // Both objects are dereferenced to fill the chart set, so without either of them no sector
    // thread is made. The mariner database is passed on as a pointer and is not a condition.
    if (g_pv50Db != nullptr && g_chartCatalog != nullptr) {
        const TSectorCharts charts{*g_pv50Db, *g_chartCatalog, g_marinerDb};
        const UINT message = NVS::NavigationServerMessage();
        g_safetySectorsThread =
            new TSafetySectorsThread(charts, GetHandle(), message, kSafetySectorsResult, 0);
        g_dangerSectorsThread =
            new TDangerSectorsThread(charts, GetHandle(), message, kDangerSectorsResult, 0);
        g_cautionObjectsThread =
            new TCautionObjectsThread(charts, GetHandle(), message, kCautionObjectsResult, 0);
        Probe(&IStartupProbe::Created, "sector threads");
    }
    RegisterVoyageAlarms();
    Probe(&IStartupProbe::Created, "voyage alarms");
    // Installed last, so that a call arriving through a host meets a desktop whose windows and
    // threads have been set up.
    InstallHosts();
}

// Each host is made before its raw pointer is published. The desktop keeps ownership, so the
// receivers must let go of these pointers before the objects are deleted.
void TECSDesktop::InstallHosts() {
    m_routeTable = std::make_unique<TRouteTableToggle>(m_layout, GetDialogFont(), this);
    TRoute::SetRouteTableRefresh(m_routeTable.get());
    m_logBookHost = MakeDesktopLogBookHost(*this);
    SetLogBookHost(m_logBookHost.get());
    m_routeDialogsHost = MakeDesktopRouteDialogsHost(*this);
    SetRouteDialogsHost(m_routeDialogsHost.get());
    Probe(&IStartupProbe::Created, "desktop hosts");
}

// Nothing reaches the desktop through them once it starts going.
void TECSDesktop::RemoveHosts() {
    // When nothing was installed the method leaves early, so the probe gets no report of a
    // deletion that did not happen.
    if (m_routeDialogsHost == nullptr && m_logBookHost == nullptr && m_routeTable == nullptr)
        return;
    // All published pointers are cleared before the first object is deleted, so no caller can
    // reach a deleted host.
    SetRouteDialogsHost(nullptr);
    SetLogBookHost(nullptr);
    TRoute::SetRouteTableRefresh(nullptr);
    m_routeDialogsHost.reset();
    m_logBookHost.reset();
    m_routeTable.reset();
    Probe(&IStartupProbe::Deleted, "desktop hosts");
}

// The dialogs of the voyage, logbook, route and tide actions that are not docked in a zone
// CloseDockedDialogs finds, or whose objects the desktop keeps.
void TECSDesktop::CloseActionDialogs() {
    delete std::exchange(m_startVoyage, nullptr);
    // A toggle opens the dialog when there is none, so every toggle here stands behind a null
    // test; without it the clean-up would open new windows. The plain deletes need no test, since
    // deleting null does nothing.
    if (m_routeDialog != nullptr)
        ToggleRouteDialog();
    if (m_secondMap != nullptr)
        ToggleSecondMap();
    CloseLogbookWindow();
    delete std::exchange(m_logbookChooser, nullptr);
    if (m_oldLogbookViewer != nullptr)
        ToggleOldLogbookViewer();
    delete std::exchange(m_legend, nullptr);
    // With the closing value as coordinates, ShowTideInfo closes the dialog without opening
    // another.
    if (m_tideInfo != nullptr)
        ShowTideInfo(kCloseTideInfo, kCloseTideInfo);
    if (m_logEventDialog != nullptr)
        ToggleLogEventDialog();
    CloseAutoPilotDialog();
}

// Every docked dialog closes the usual way first, while everything it tells still exists: the
// owner's toggle (or the message server's docking) deletes its host from inside the dialog's
// own handler, and the zone leaves the layout.
void TECSDesktop::CloseDockedDialogs() {
    if (m_layout == nullptr)
        return;
    // Closing a dialog can remove its zone from the list being walked, so each round closes one
    // dialog and starts the search again from side 0. The loop ends when a full pass finds none.
    for (;;) {
        HWND dialog = nullptr;
        for (int side = 0; side < 4 && dialog == nullptr; ++side)
            for (auto* link = m_layout->GetZones(side).Head(); link != nullptr; link = link->next) {
                auto* dialogZone = dynamic_cast<TPVDialogZone*>(link->item);
                // A zone whose dialog has no window is passed over. Otherwise the search would
                // keep finding it and never end.
                if (dialogZone != nullptr && dialogZone->GetDialog() != nullptr &&
                    dialogZone->GetDialog()->GetHandle() != nullptr) {
                    dialog = dialogZone->GetDialog()->GetHandle();
                    // This leaves only the list of one side; the outer loop stops through its own
                    // test of dialog.
                    break;
                }
            }
        if (dialog == nullptr)
            return;
        ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        // A dialog that stays open (its zone kept by an owner that ignored the notification)
        // must not hold the clean-up in a loop: its window goes with the zone's.
        if (::IsWindow(dialog))
            ::DestroyWindow(dialog);
    }
}

// The docked dialogs close before the desktop's window starts going, while every window they
// notify is whole; the clean-up closes any that is still open.
void TECSDesktop::Destroy(int retVal) {
    // The destructor calls Destroy too, possibly after the window has gone. The dialogs are then
    // not searched again, as clean-up has already dealt with them.
    if (GetHandle() != nullptr)
        CloseDockedDialogs();
    TFrameWindow::Destroy(retVal);
}

void TECSDesktop::DeleteWindows() {
    if (g_navRMWin != nullptr) {
        DeleteMonitoringWindow();
        Probe(&IStartupProbe::Deleted, "route monitoring window");
    }
    // The sensors window and the keyboard live in the controls zone but are deleted on their own
    // first. After the zone, their pointers could refer to windows it had already taken with it.
    DeleteWindow(g_navSensorsWindow, "sensors window");
    DeleteWindow(m_keyboard, "keyboard");
    // The controls zone takes its child windows with it: the message server, the caption bar,
    // the sectors window.
    m_caption = nullptr;
    if (m_controlsZone != nullptr) {
        // Noted beforehand because the zone's deletion takes both windows with it, and the probe
        // should hear only of those that existed.
        const bool withServer = TheMessageServer != nullptr;
        const bool withSectors = g_sectorsWindow != nullptr;
        g_sectorsWindow = nullptr;
        DeleteWindow(m_controlsZone, "controls zone");
        if (withServer)
            Probe(&IStartupProbe::Deleted, "message server");
        if (withSectors)
            Probe(&IStartupProbe::Deleted, "sectors window");
    }
    // The panel goes before the zone that holds it, for the same reason as the controls above.
    DeleteWindow(m_objectInfoPanel, "object information panel");
    DeleteWindow(m_objectInfoZone, "object information zone");
    // The map leaves the layout before it is deleted, so the layout is not left with a pointer to
    // a deleted client.
    if (m_firstMap != nullptr && m_layout != nullptr)
        m_layout->RemoveClientWindow(m_firstMap);
    DeleteWindow(m_firstMap, "map window");
}

// The order matters: first the routes by which others call in, then the threads and subscriptions
// that know this window's handle, then the dialogs, then the windows they notify. The base class
// comes last, while the handle is still needed until then.
void TECSDesktop::CleanupWindow() {
    RemoveHosts();
    UnregisterVoyageAlarms();
    NVS::UnregisterNmeaMessages();

    if (g_safetySectorsThread != nullptr || g_dangerSectorsThread != nullptr ||
        g_cautionObjectsThread != nullptr) {
        delete std::exchange(g_safetySectorsThread, nullptr);
        delete std::exchange(g_dangerSectorsThread, nullptr);
        delete std::exchange(g_cautionObjectsThread, nullptr);
        Probe(&IStartupProbe::Deleted, "sector threads");
    }
    // Key and binding must equal those used at registration; the subscriptions are removed in
    // reverse order.
    NVS::UnregisterClient(NVS::BindClient<&TECSDesktop::NaviEventCallback>(this), kNaviNetworkKey);
    NVS::UnregisterClient(NVS::BindClient<&TECSDesktop::NaviEventCallback>(this), kNaviResetKey);
    TOVClientsList::Unregister(GetHandle());
    Probe(&IStartupProbe::Deleted, "subscriptions");

    CloseActionDialogs();
    CloseDockedDialogs();
    DeleteWindows();
    TFrameWindow::CleanupWindow();
}

void TECSDesktop::MarkFinished() {
    // The flag is cleared even without a keyboard, so marking can start again by any other way.
    m_marking = false;
    if (m_keyboard != nullptr)
        m_keyboard->EnableButton(TVirtKeyboard::MarkId, true);
}

void TECSDesktop::EvRButtonDown(UINT, const TPoint&) {
    DefaultProcessing();
}

void TECSDesktop::EvKillFocus(HWND) {
    DefaultProcessing();
}

bool TECSDesktop::RealizeApplicationPalette() {
    HPALETTE palette = GetApplicationPalette();
    if (!palette)
        return false;
    HDC dc = GetDC(GetHandle());
    // FALSE selects the palette as a foreground palette, which may claim system palette entries
    // when realised.
    HPALETTE old = SelectPalette(dc, palette, FALSE);
    const UINT changed = RealizePalette(dc);
    // The former palette is put back before the device context is released, so the application's
    // palette does not stay selected in it.
    SelectPalette(dc, old, FALSE);
    ReleaseDC(GetHandle(), dc);
    return changed != 0;
}

LRESULT TECSDesktop::EvQueryNewPalette(WPARAM, LPARAM) {
    const bool changed = RealizeApplicationPalette();
    // A repaint is needed only when entries changed, since pixels already drawn may then show
    // other colours. The background is not erased, which avoids flicker.
    if (changed)
        Invalidate(false);
    return changed ? TRUE : FALSE;
}

LRESULT TECSDesktop::EvPaletteChanged(WPARAM wParam, LPARAM) {
    // Windows sends this message to the window that caused the change as well. Realising again in
    // answer to its own change could start an endless exchange of palette messages.
    if (reinterpret_cast<HWND>(wParam) != GetHandle())
        RealizeApplicationPalette();
    return 0;
}

void TECSDesktop::EvClose() {
    // Taken before the base class handles the close, because that can destroy the window and the
    // picture with it.
    Display::WriteExitScreenshot();
    TFrameWindow::EvClose();
}

void TECSDesktop::CmAbout() {
    // Execute runs the dialog modally, so the temporary object lives until the user has closed it.
    TAboutDialog(this, GetApplication()).Execute();
}

// The frame routes F4 and F5 from the focus window up: a map window on that way takes them
// itself; with the focus anywhere else they zoom the main map.
void TECSDesktop::CmZoomMainMap(WPARAM id) {
    TMapWindow* main = TMapWindow::TMWList::Main();
    // The id is passed on unchanged, so the map window itself decides between zooming in and out.
    // Without a main map, or before its window exists, the key does nothing.
    if (main != nullptr && main->GetHandle() != nullptr)
        main->SendMessage(WM_COMMAND, id, 0);
}

// Until the caption bar exists the desktop owns these two dialogs: their notification comes
// back here and closes them.
void TECSDesktop::ToggleNavigationAids() {
    try {
        OpenOrClose(m_naviAids, this, CM_NAVI_AIDS);
    } catch (...) {
        ShowCaughtException(GetHandle(), "Error", "Cannot create dialog window");
    }
}

void TECSDesktop::ToggleDeadReckoning() {
    // The condition is asked only for opening. An open dialog can still be closed after it has
    // ceased to hold.
    if (m_deadReck == nullptr && !TDeadReckDialog::CanOpen())
        return;
    try {
        OpenOrClose(m_deadReck, this, CM_DEAD_RECK);
    } catch (...) {
        ShowCaughtException(GetHandle(), "Error", "Cannot create dialog window");
    }
}

TWindow* TECSDesktop::DialogOwner() {
    return this;
}

// Without a keyboard the request is dropped and not remembered, so a keyboard made later does not
// receive it.
void TECSDesktop::EnableKeys(std::initializer_list<int> ids, bool enabled) {
    if (m_keyboard != nullptr)
        for (int id : ids)
            m_keyboard->EnableButton(id, enabled);
}

void TECSDesktop::SetVoyageKeyText(const char* text) {
    if (m_keyboard != nullptr)
        m_keyboard->SetButtonText(TVirtKeyboard::VoyageId, text);
}

// Response table commands call handlers without arguments, so this and the next few methods supply
// the argument for the full versions.
void TECSDesktop::CmStartVoyage() {
    StartVoyage(nullptr);
}

// Index 0 still selects an event; only a negative index means none.
void TECSDesktop::CmShowLogbook() {
    ShowLogbook(0);
}

void TECSDesktop::CmCloseRouteTable() {
    ToggleRouteTable(nullptr);
}

void TECSDesktop::CmCloseTideInfo() {
    // Serves as the tide dialog's closing notification, so it asks only for closing and never
    // gives a real position.
    ShowTideInfo(kCloseTideInfo, kCloseTideInfo);
}

void TECSDesktop::CmCloseLegend() {
    // No legend record means close, which makes this the answer to the legend dialog's own
    // notification.
    ShowLegend(nullptr);
}
