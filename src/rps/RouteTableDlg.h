// TRouteTableDlg: the route table, a docked dialog with the grid of one route and, below it,
// the distance to run, the time to go and the ETA of the route (or of the voyage on it); "Go
// to..." centres the main map on the current row. TRouteTableDialog docks it at the bottom of
// the desktop.
//
// While it shows the current voyage it follows the own vessel: on own-vessel updates, at most
// every RefreshPeriodMs, it computes summary and rows afresh, so that times to go and ETAs do
// not go stale as the vessel moves.
#pragma once

#include "src/framework/DialogHost.h"
#include "src/framework/DockedDlg.h"
#include "src/rps/PVRouteGrid.h"

class TStatic;

class TRouteTableDlg : public TPVDockedDlg {
public:
    static constexpr DWORD RefreshPeriodMs = 10000;

    TRouteTableDlg(TWindow* parent, const char* routeName, TVoyagePlan* plan, const TFont& font,
                   TWindow* owner, UINT notifyId, TPVRouteGrid::TMode mode, int initialRow,
                   TModule* module = nullptr);
    ~TRouteTableDlg() override;

    void SetupWindow() override;
    void CleanupWindow() override;

    TPVRouteGrid& Grid() const { return *m_grid; }
    void SelectWayPoint(const TWayPoint* wayPoint) { m_grid->SelectWayPoint(wayPoint); }
    void SelectLeg(const TLeg* leg) { m_grid->SelectLeg(leg); }
    // Refills the grid and the summary (the desktop's refresh after the route changed).
    void Refresh();

    void CmToggleMode();
    void CmGoTo();
    void NmDblClk(NMHDR& header);
    LRESULT EvNavigationServerMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_RESPONSE_TABLE(TRouteTableDlg);

private:
    void ShowSummary();
    bool ShowsCurrentVoyage() const;

    TPVRouteGrid* m_grid;
    TFont m_gridFont;
    DWORD m_lastRefreshTick = 0;
    bool m_subscribed = false;
};

class TRouteTableDialog : public TPVDialogHost<TRouteTableDlg> {
public:
    // Throws "Cannot create dialog window" when the dialog cannot be made (an unknown route).
    TRouteTableDialog(const char* routeName, TVoyagePlan* plan, TPVLayout* layout, const TFont& font,
                      TWindow* owner, UINT notifyId, TPVRouteGrid::TMode mode = TPVRouteGrid::WayPointRows,
                      int initialRow = 0);
};
