// TLegCheckDlg: checks one route leg against the chart dangers for the vessel's draught, chart
// level after chart level, through the program's leg checking thread. The check starts at the
// level the map window shows; each level free of dangers marks the leg safe at that level's
// scale and starts the next, up to level 7 ("Finished", checked scale -1: safe on every level).
// The first level with dangers marks the leg dangerous at its scale, and the dialog shows the
// dangers one at a time: the description, a blinking circle at the danger's nearest point, the
// map centred on it at the level where it was found. "Edit" leaves the map there and closes.
//
// States: Checking (103 "Stop", 105 "Cancel", walk and Edit disabled) -> Paused (103
// "Continue"; the level's results dropped; 1000 ignored) -> Checking again on the same level;
// Checking -> Dangers shown (103 disabled, 105 "Ignore", Edit and the walk enabled) or
// Finished; any -> Closed (result 2). A notification 1000 that arrives while the thread has no
// finished level (a stale one, after Stop) is ignored.
//
// The results are written into the leg under the route's write lock and mark the route
// modified, so that they are saved and painters never read a half-written leg. Nothing is
// written before a level has been checked. A level that no chart covers is not searched: the
// progress text names it, and a leg none of whose levels could be searched ends unknown, not
// safe. The dialog holds a reference to the route, and closes when its map window is gone or
// its leg has left the route (a way point deleted under it); it never reads a leg that left.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "src/framework/DialogHost.h"
#include "src/framework/DockedDlg.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TLeg;
class TLegCheckView;
class TMapWindow;
class TLegCheckingThread;
class TRoute;
class TSelectedMarker;
struct TDangerObject;
struct TRouteHandle;

class TLegCheckDlg : public TPVDockedDlg {
public:
    static constexpr int kLastLevel = 7;
    // How often the dialog looks whether its map window and its leg are still there.
    static constexpr UINT WatchPeriodMs = 500;

    // Throws a text when the route, the leg in it or the chart database is missing. The view
    // is the caller's; the map window's view is the dialog's own.
    TLegCheckDlg(TWindow* parent, const char* routeName, TLeg* leg, TLegCheckView* view, TWindow* owner,
                 UINT notifyId, const TFont& font, TModule* module = nullptr);
    TLegCheckDlg(TWindow* parent, const char* routeName, TLeg* leg, TMapWindow& map, TWindow* owner,
                 UINT notifyId, const TFont& font, TModule* module = nullptr);
    ~TLegCheckDlg() override;

    void SetupWindow() override;
    void CleanupWindow() override;

    const TDangerObject* CurrentDanger() const { return m_current; }
    bool IsPaused() const { return m_paused; }
    TSelectedMarker* Marker() const { return m_marker; }

    void OnLevelDone();
    void OnStop();
    void OnEdit();
    void OnIgnore();
    void OnWalk(UINT id);
    void EvTimer(UINT id);

    DECLARE_RESPONSE_TABLE(TLegCheckDlg);

private:
    TLegCheckDlg(TWindow* parent, const char* routeName, TLeg* leg, std::unique_ptr<TLegCheckView> ownView,
                 TLegCheckView* view, TWindow* owner, UINT notifyId, const TFont& font, TModule* module);
    bool LegInRoute() const;
    TLegCheckView* View() const;
    void WriteResult(std::uint32_t status, double scale);
    void StartLevel();
    void SetProgress(const std::string& text);
    void Enable(int id, bool enable);
    void SetButtonText(int id, const char* text);
    long ScaleOf(int level) const;
    GeoPoint DangerPosition(const TDangerObject& danger) const;
    // Closes the dialog as Cancel does; nothing of it may be touched afterwards.
    void CloseNow();

    std::unique_ptr<TLegCheckView> m_ownView;
    TRouteHandle* m_handle;
    TLeg* m_leg;
    TLegCheckView* m_view;
    HWND m_mapHandle;
    TLegCheckingThread* m_thread;
    GeoPoint m_legStart;
    const TDangerObject* m_current = nullptr;
    bool m_paused = false;
    bool m_searchedAny = false;
    std::vector<long> m_notSearched; // the scales of the levels no chart covered
    TSelectedMarker* m_marker = nullptr;
};

class TLegCheckDialog : public TPVDialogHost<TLegCheckDlg> {
public:
    // Throws "Cannot create dialog window" when the dialog cannot be made.
    TLegCheckDialog(TPVLayout* layout, const char* routeName, TLeg* leg, TMapWindow& map, TWindow* owner,
                    UINT notifyId, const TFont& font);
    TLegCheckDialog(TPVLayout* layout, const char* routeName, TLeg* leg, TLegCheckView* view, TWindow* owner,
                    UINT notifyId, const TFont& font);
    // 0 while the dialog is open, 2 once it closed.
    int GetResult() const;
};
