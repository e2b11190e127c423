// TECSDesktop: the one main window of the system, a full-screen popup frame whose client window is
// the docking layout. Its set-up builds the whole screen: the controls zone on the right with the
// message server and the sectors window, the first map window in the layout's client zone, the
// subscriptions to the navigation server and the three sector threads. It opens and closes every
// non-modal dialog through one toggle per dialog kind (OpenOrClose), docks the message server's
// viewer and properties dialog, shows picked chart objects in an overlay zone at the bottom and
// places the free-floating route dialogs over the controls zone.
//
// Set-up runs in a fixed order; a text thrown while the screen is built is shown titled
// "ZEV Desktop" and the rest of the set-up goes on with what exists. Clean-up first closes every
// docked dialog the usual way (each tells its owner, whose toggle deletes the host), and only then
// deletes the threads, windows and zones those dialogs would have told.
//
// Set-up steps and windows report to the start-up probe (StartupProbe.h) by name, for tests.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "platform/owl/FrameWindow.h"
#include "platform/owl/GdiObject.h"
#include "src/SectorFeeds.h"
#include "src/framework/MessageServer.h"
#include "src/navigation/FixStates.h"
#include "src/zev/MapUIObjectList.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <utility>

struct ChartLegend;
class IDesktopDialog;
class ILogbookWindow;
class IStartVoyageDialog;
class TAutoPilotDialog;
class TDeadReckDialog;
class TLogBookHost;
class TLogEventDialog;
class TRouteDialogsHost;
class TRouteDlg;
class TRouteTableToggle;
class TLegendDialog;
class TTideInfoDialog;
class TDialog;
class TLogEvent;
class TRoute;
class TVoyagePlan;
class TMapWindow;
class TMessageServerPropDlg;
class TNaviAidsDialog;
class TObjectInfoWindow;
class TOwnVessel;
class TPVControlsZone;
class TPVDialogZone;
class TPVLayout;
class TSectorsWindow;

namespace NVS {
struct TData;
}

class TECSDesktop : public TFrameWindow {
public:
    class TCaption;      // the caption bar of the controls zone
    class TVirtKeyboard; // the on-screen keyboard at the bottom of the controls zone
    class TPropertiesDlg; // the configuration dialog: palette and sector functions

    static constexpr int kLampCount = 5; // grey, green, red, yellow, cyan
    static constexpr int kPaletteCount = 4;
    static constexpr const char* kPaletteNames[kPaletteCount] = {"Day", "Twilight", "Dusk", "Night"};
    static constexpr const char* kBoxTitle = "ZEV Desktop";
    static constexpr long kFirstMapScale = 50000;

    explicit TECSDesktop(TWindow* parent = nullptr, TModule* module = nullptr);
    ~TECSDesktop() override;

    TPVLayout* GetLayout() const { return m_layout; }
    TPVControlsZone* GetControlsZone() const { return m_controlsZone; }
    const TFont& GetSmallFont() const { return *m_fonts[0]; }
    const TFont& GetNormalFont() const { return *m_fonts[1]; }
    const TFont& GetLargeFont() const { return *m_fonts[2]; }
    const TFont& GetDialogFont() const { return GetLargeFont(); }
    std::span<const HBITMAP> GetLampBitmaps() const { return m_lampBitmaps; }
    TMapUIObjectList& GetPickedObjects() { return m_pickedObjects; }
    int GetPaletteIndex() const { return m_paletteIndex; }
    bool IsOwnShipEmulated() const { return m_ownShipEmulated; }
    TMapWindow* GetFirstMapWindow() const { return m_firstMap; }
    TObjectInfoWindow* GetObjectInfoPanel() const { return m_objectInfoPanel; }
    TPVControlsZone* GetObjectInfoZone() const { return m_objectInfoZone; }

    // The desktop of the application's main window, or null when the main window is another.
    static TECSDesktop* Current();

    // The toggle of one kind of docked dialog: deletes an open host and clears the pointer, or
    // makes the host with the desktop's layout, the dialog font, the owner and the notification
    // id, creates its window and keeps it. A host that throws leaves the pointer null and the
    // text goes to the caller. The owner's handler of the id calls the same toggle.
    template <class THost> void OpenOrClose(THost*& host, TWindow* owner, UINT notifyId) {
        OpenOrCloseWith(host, [&] { return new THost(m_layout, GetDialogFont(), owner, notifyId); });
    }
    // The same for a host made otherwise (more arguments, another font).
    template <class THost, class TMake> void OpenOrCloseWith(THost*& host, TMake make) {
        if (host != nullptr) {
            THost* open = std::exchange(host, nullptr);
            delete open;
            return;
        }
        std::unique_ptr<THost> made(make());
        made->Create();
        host = made.release();
    }

    // Picked chart objects: the overlay zone at the bottom with the panel of one object.
    void ShowObjectInfo();
    // Deletes the picked objects; an open panel keeps its text but no longer reaches its object.
    void FlushPickedObjects();
    void OnObjectInfoNext();
    void OnObjectInfoClose();

    // Places a free-floating dialog over the controls zone, below the route monitoring window or
    // else the sensors window, on the screen, without resizing it.
    void PlaceDialog(TWindow* dialog);
    // The mariner object dialog has closed: marking may start again.
    void MarkFinished();
    bool IsMarking() const { return m_marking; }

    // The message server's dialogs, docked in a plain dialog zone at the bottom of the layout.
    // Each Show is false when the dialog cannot be shown (the properties dialog: when it is open
    // already). Closed is called when the dialog is destroyed: with deleteDialog it deletes the
    // dialog and then its zone; in any case the pointer is cleared.
    bool ShowViewer(TMessageServer& server);
    bool ShowPropertiesDialog(TMessageServer& server);
    void ViewerClosed(bool deleteDialog);
    void PropertiesDialogClosed(bool deleteDialog);
    TMessageServer::TView* GetMessageViewer() const { return m_messageViewer; }
    TMessageServerPropDlg* GetMessageProperties() const { return m_messageProperties; }

    const char* GetClassName() override;
    void SetupWindow() override;
    void CleanupWindow() override;
    void Destroy(int retVal = 0) override;

    LRESULT EvNavigationServerMessage(WPARAM wParam, LPARAM lParam);
    void NaviEventCallback(DWORD key, NVS::TData* record);
    LRESULT EvQueryNewPalette(WPARAM, LPARAM);
    LRESULT EvPaletteChanged(WPARAM wParam, LPARAM);
    void EvRButtonDown(UINT modKeys, const TPoint& point);
    void EvKillFocus(HWND hWndGetFocus);
    void EvClose();
    void CmAbout();
    // Zoom in or out (the command's id) on the main map window.
    void CmZoomMainMap(WPARAM id);
    void CmNothing() {}
    // The navigation aids (1006) and dead-reckoning (1061) dialogs, docked at the bottom; the
    // dead-reckoning dialog opens only while a dead-reckoning thread runs.
    void ToggleNavigationAids();
    void ToggleDeadReckoning();
    // The autopilot dialog (1016); its notification closes it.
    void ToggleAutoPilotDialog();
    void CloseAutoPilotDialog();
    // The free-floating route dialog (1005).
    void ToggleRouteDialog();

    // Voyage. EnableVoyage follows the fix (true on the first valid fix, false on its loss);
    // StartVoyage opens the start voyage dialog, acts on its closing (1031) or finishes a running
    // route-less log; SuspendVoyage stores a running voyage on the loss of fix (true when one ran);
    // RestoreVoyage takes a stored voyage back (true when one was restored).
    void EnableVoyage(bool on);
    void StartVoyage(TVoyagePlan* plan = nullptr);
    void EndVoyage();
    bool SuspendVoyage();
    bool RestoreVoyage();

    // Logbook.
    void LogQuickEvent();
    void LogManOverboard();
    void ToggleLogEventDialog();
    void ShowLogbook(int eventIndex); // negative: no event to select
    void ToggleLogbookChooser();
    void ToggleOldLogbookViewer();
    void ShowLogEvent(TLogEvent* event);
    void GetMainMapView(GeoPoint& centre, std::int32_t& scale, std::int32_t& level) const;
    void RepaintMaps();

    // Routes and maps.
    void ToggleRouteTable(const char* routeName = nullptr);
    // True when the route was deleted; the mariner's No throws an empty text.
    bool DeleteRoute(const char* routeName);
    void RefreshRouteTable(const TRoute& route);
    void UpdateRouteDialog();
    void CentreMainMap(const GeoPoint& point);
    void NavigationMode();
    void ToggleSecondMap();
    TMapWindow* GetSecondMapWindow() const { return m_secondMap; }

    // Tides and the chart legend: x = 0x7FFFFFFF, or no record, only closes.
    static constexpr int kCloseTideInfo = 0x7FFFFFFF;
    void ShowTideInfo(int x, int y);
    void ShowLegend(ChartLegend* legend);
    TLegendDialog* GetLegend() const { return m_legend; }
    bool IsNaviAidsOpen() const { return m_naviAids != nullptr; }
    bool IsDeadReckOpen() const { return m_deadReck != nullptr; }

    // The main map caption's work: navigation or the playback of a logbook event.
    enum : int { kNavigationWork = 0, kPlaybackWork = 2 };
    void SetMainWorkMode(int workMode);

    // The own vessel has a fix: position, course and speed over ground came and none is lost.
    bool HasFix() const { return m_hasFix; }

    TCaption* GetCaption() const { return m_caption; }
    TVirtKeyboard* GetKeyboard() const { return m_keyboard; }
    // Palette 0 to 3 becomes the desktop's when it differs and the switch succeeds.
    void ChoosePalette(int index);
    // The configuration dialog, owned by the caption bar (1999).
    void ToggleConfiguration();
    TPropertiesDlg* GetConfiguration() const { return m_configuration; }

    DECLARE_RESPONSE_TABLE(TECSDesktop);

private:
    // The navigation messages: an own-vessel post, the navigation reset, a network status event
    // and the safety sectors' result.
    void OnOwnVesselPost(LPARAM lParam);
    void OnNavigationReset();
    void OnNetworkStatus(LPARAM status);
    void OnSafetySectorsResult();
    void FeedSectorThreads(DWORD now);
    void MonitorVoyage(DWORD now);

    // The voyage's parts: the start voyage dialog's closing, the route monitoring window, the
    // logbook made for a voyage, and the keyboard's voyage buttons.
    void OnStartVoyageClosed();
    void CreateMonitoringWindow();
    void DeleteMonitoringWindow();
    // A new current logbook (watch 1, archive 10 minutes) started or continued for the route;
    // failures are shown and leave the voyage going without a working log.
    void OpenVoyageLogbook(const char* routeName, const std::string* remark, bool continueLog);
    void DeleteLogbook();
    void CloseLogbookWindow();
    // Opens the logbook chooser with the notification id, or closes it.
    void OpenOrCloseLogbookChooser(UINT notifyId);
    void EnableKeys(std::initializer_list<int> ids, bool enabled);
    void SetVoyageKeyText(const char* text);
    // The owner of the docked dialogs: the caption bar, or the desktop while there is none.
    TWindow* DialogOwner();
    void LogEventOfType(int type);
    // Stops every map window's painter and marks its view changed; invalidate asks for a frame.
    void RestartPainters(bool invalidate);
    // The map properties dialog on the second map window: true to keep it.
    bool ExecuteSecondMapProperties();
    void CmStartVoyage();
    void CmShowLogbook();
    void CmCloseRouteTable();
    void CmCloseTideInfo();
    void CmCloseLegend();
    // The narrow interfaces the route model, the logbook and the route dialogs reach the desktop
    // through: installed at set-up, removed at clean-up.
    void InstallHosts();
    void RemoveHosts();
    void CloseActionDialogs();
    // Runs one sub-step of the screen's building under its probe name.
    template <class TStep> void Step(const char* name, TStep step);
    void BuildScreen(const GeoPoint& centre);
    void CloseDockedDialogs();
    void DeleteWindows();
    // True when realising the palette changed system palette entries.
    bool RealizeApplicationPalette();

    TCaption* m_caption = nullptr;
    TNaviAidsDialog* m_naviAids = nullptr;
    TDeadReckDialog* m_deadReck = nullptr;
    TPVLayout* m_layout;
    TPVControlsZone* m_controlsZone = nullptr;
    TPVControlsZone* m_objectInfoZone = nullptr;
    TObjectInfoWindow* m_objectInfoPanel = nullptr;
    TVirtKeyboard* m_keyboard = nullptr;
    TPropertiesDlg* m_configuration = nullptr;
    std::unique_ptr<TFont> m_fonts[3]; // SMALL, NORMAL, LARGE; the fonts are the application's
    TMapUIObjectList m_pickedObjects;
    int m_paletteIndex = 0;
    std::unique_ptr<TOwnVessel> m_vessel;
    HBITMAP m_lampBitmaps[kLampCount] = {};
    bool m_ownShipEmulated = false;
    bool m_marking = false;
    bool m_hasFix = false;
    TFixStates m_fixStates; // the fix's states in the message server
    TSectorFeeds m_sectorFeeds;
    DWORD m_lastMonitoring = 0; // GetTickCount of the last monitoring step

    TMapWindow* m_firstMap = nullptr; // the main map window, the layout's first client
    TMapWindow* m_secondMap = nullptr;

    IStartVoyageDialog* m_startVoyage = nullptr;
    TAutoPilotDialog* m_autoPilotDialog = nullptr;
    TLogEventDialog* m_logEventDialog = nullptr;
    ILogbookWindow* m_logbookWindow = nullptr;
    IDesktopDialog* m_logbookChooser = nullptr;
    IDesktopDialog* m_oldLogbookViewer = nullptr;
    TLegendDialog* m_legend = nullptr;
    TTideInfoDialog* m_tideInfo = nullptr;
    TRouteDlg* m_routeDialog = nullptr;
    std::unique_ptr<TRouteTableToggle> m_routeTable;
    std::unique_ptr<TLogBookHost> m_logBookHost;
    std::unique_ptr<TRouteDialogsHost> m_routeDialogsHost;
    TMessageServer::TView* m_messageViewer = nullptr;
    TPVDialogZone* m_messageViewerZone = nullptr;
    TMessageServerPropDlg* m_messageProperties = nullptr;
    TPVDialogZone* m_messagePropertiesZone = nullptr;
};
