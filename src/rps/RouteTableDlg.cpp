/*
 * Wraps a TPVRouteGrid, which holds the route, plan, direction and row mode, and derives the
 * labels around it from that state. SetupWindow fills the labels and registers the window for
 * navigation messages if the plan is the current voyage. Each such message may lead to Refresh,
 * which refills grid and summary together, and CleanupWindow withdraws the registration.
 */
#include "src/rps/RouteTableDlg.h"

#include "platform/owl/EventEntries.h"
#include "platform/owl/Static.h"
#include "platform/win32/windows.h"
#include "src/framework/MiddleElision.h"
#include "src/framework/TimeTexts.h"
#include "src/navigation/NaviClientWindows.h"
#include "src/rps/Route.h"
#include "src/rps/RouteDb.h"
#include "src/rps/RouteDialogTemplates.h"
#include "src/rps/RouteDialogsHost.h"
#include "src/rps/VoyagePlan.h"

#include <cstdio>

namespace {

constexpr int kGridId = 101;
constexpr int kGoToId = 102;
constexpr int kNameId = 103;
constexpr int kDistanceId = 104;
constexpr int kTimeToGoId = 105;
constexpr int kEtaId = 106;
constexpr int kModeId = 108;
constexpr std::size_t kNameChars = 128;
constexpr std::size_t kSummaryChars = 64;
constexpr WPARAM kOwnVesselUpdate = 1;

// Cuts the text to the limit in bytes and does nothing when the dialog lacks the control.
void SetText(const TWindow& dialog, int id, std::string text, std::size_t limit) {
    if (text.size() > limit)
        text.resize(limit);
    if (HWND item = ::GetDlgItem(dialog.GetHandle(), id))
        ::SetWindowTextA(item, text.c_str());
}

// The name on its one-line label: whole when it fits, else shortened in its middle, so that its
// start and its end (a number telling two routes apart) both show.
void FitName(const TWindow& dialog, int id) {
    HWND label = ::GetDlgItem(dialog.GetHandle(), id);
    if (label == nullptr)
        return;
    // One byte more than kNameChars for the terminator, so a name that SetText cut to 128
    // characters is read back whole.
    char text[kNameChars + 1] = {};
    ::GetWindowTextA(label, text, sizeof text);
    RECT client{};
    ::GetClientRect(label, &client);
    HDC dc = ::GetDC(label);
    // Text is measured in the font selected into the device context, so the label's own font goes
    // in first; otherwise the widths would not match what the label draws. The old font goes back
    // before the context is released.
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(label, WM_GETFONT, 0, 0)));
    const std::string shown = ElideMiddle(text, 0, [&](const std::string& candidate) {
        SIZE extent{};
        ::GetTextExtentPoint32A(dc, candidate.c_str(), static_cast<int>(candidate.size()), &extent);
        // A client rectangle starts at 0, so its right edge is the width available.
        return extent.cx <= client.right;
    });
    ::SelectObject(dc, old);
    ::ReleaseDC(label, dc);
    if (shown != text)
        ::SetWindowTextA(label, shown.c_str());
}

} // namespace

DEFINE_RESPONSE_TABLE1(TRouteTableDlg, TPVDockedDlg)
EV_COMMAND(kModeId, CmToggleMode), EV_COMMAND(kGoToId, CmGoTo), EV_NM_DBLCLK(kGridId, NmDblClk),
    EV_REGISTERED("NAVIGATION SERVER MESSAGE", EvNavigationServerMessage), END_RESPONSE_TABLE;

TRouteTableDlg::TRouteTableDlg(TWindow* parent, const char* routeName, TVoyagePlan* plan, const TFont& font,
                               TWindow* owner, UINT notifyId, TPVRouteGrid::TMode mode, int initialRow,
                               TModule* module)
    : TPVDockedDlg(parent, kRouteTableDlgId, font, owner, notifyId, module), m_gridFont(font) {
    // Made in the body, not in the initializer list: the grid is given the address of m_gridFont,
    // which is declared after m_grid and so is constructed later.
    m_grid = new TPVRouteGrid(routeName, plan, &m_gridFont, this, kGridId, mode, initialRow, module);
}

TRouteTableDlg::~TRouteTableDlg() = default;

// Compares the plan objects themselves, not route names. The null test matters: without it a table
// with no plan could match a database with no voyage.
bool TRouteTableDlg::ShowsCurrentVoyage() const {
    return m_grid->GetPlan() != nullptr && g_routeDb != nullptr &&
           m_grid->GetPlan() == g_routeDb->GetVoyage();
}

void TRouteTableDlg::SetupWindow() {
    // The route's name is in place before the base lays the dialog out, so that the layout
    // gives it its whole line; a name longer than the screen allows is shortened after.
    const TRoute* route = m_grid->GetRoute();
    SetText(*this, kNameId, route != nullptr ? route->m_name : "unknown", kNameChars);
    TPVDockedDlg::SetupWindow();
    FitName(*this, kNameId);
    // The button names the rows it switches to, not those on show: "Legs" while way points are
    // listed.
    SetText(*this, kModeId, m_grid->GetMode() == TPVRouteGrid::WayPointRows ? "Legs" : "WPs", kSummaryChars);
    ShowSummary();
    m_lastRefreshTick = ::GetTickCount();
    if (ShowsCurrentVoyage())
        m_subscribed = TOVClientsList::Register(GetHandle());
}

// Unregisters before the base class cleans up, while the handle is still at hand, and only if
// SetupWindow registered it.
void TRouteTableDlg::CleanupWindow() {
    if (m_subscribed)
        TOVClientsList::Unregister(GetHandle());
    m_subscribed = false;
    TPVDockedDlg::CleanupWindow();
}

// Without a route the labels stay as they are. Without a plan both ends are null, which asks for
// the figures of the route itself, and the ETA shows the unknown text.
void TRouteTableDlg::ShowSummary() {
    TRoute* route = m_grid->GetRoute();
    TVoyagePlan* plan = m_grid->GetPlan();
    if (route == nullptr)
        return;
    const bool reversed = m_grid->IsReversed();
    TWayPoint* from = plan != nullptr ? plan->m_nextWayPoint : nullptr;
    TWayPoint* to = plan != nullptr ? plan->m_endWayPoint : nullptr;
    std::string distance = RouteTableText::kUnknown;
    try {
        char text[kSummaryChars];
        // One decimal, padded on the left to nine characters: 12.34 becomes five spaces and
        // "12.3".
        std::snprintf(text, sizeof text, "%9.1f", route->GetDistance(from, to, reversed));
        distance = text;
    } catch (const std::exception&) {
        // A stretch that does not lie ahead (a plan whose next way point is past its end).
    }
    SetText(*this, kDistanceId, distance, kSummaryChars);
    SetText(*this, kTimeToGoId, RouteTableText::TimeSpan(route->GetPassageTime(from, to, reversed, 0.0)),
            kSummaryChars);
    std::string eta = RouteTableText::kUnknown;
    if (plan != nullptr) {
        char text[kTimeTextSize] = {};
        FormatEtaText(plan->GetETA(nullptr), text, sizeof text);
        eta = text;
    }
    SetText(*this, kEtaId, eta, kSummaryChars);
}

// Restarting the period here means that a refresh asked for by other code also puts off the next
// automatic one.
void TRouteTableDlg::Refresh() {
    m_grid->Fill(nullptr, nullptr);
    ShowSummary();
    m_lastRefreshTick = ::GetTickCount();
}

LRESULT TRouteTableDlg::EvNavigationServerMessage(WPARAM wParam, LPARAM) {
    // The voyage is checked again at each message, since it may have changed after registration.
    // The unsigned difference survives the tick counter's wrap: from 0xFFFFF000 to 0x1800 it is
    // 10240, which is past the 10000 of the period.
    if (wParam == kOwnVesselUpdate && ShowsCurrentVoyage() &&
        ::GetTickCount() - m_lastRefreshTick >= RefreshPeriodMs)
        Refresh();
    return 0;
}

// The mode is read once before it changes; the new label then names the way back, "WPs" after
// switching to legs.
void TRouteTableDlg::CmToggleMode() {
    const bool toLegs = m_grid->GetMode() == TPVRouteGrid::WayPointRows;
    m_grid->SetMode(toLegs ? TPVRouteGrid::LegRows : TPVRouteGrid::WayPointRows);
    SetText(*this, kModeId, toLegs ? "WPs" : "Legs", kSummaryChars);
}

// Does nothing without a host or when the grid has no current way point. A double click on the
// grid comes here too.
void TRouteTableDlg::CmGoTo() {
    TRouteDialogsHost* host = RouteDialogsHost();
    if (host == nullptr)
        return;
    if (const TWayPoint* wayPoint = m_grid->GetCurrentWayPoint())
        host->CentreMainMap(wayPoint->m_position);
}

void TRouteTableDlg::NmDblClk(NMHDR&) {
    CmGoTo();
}

TRouteTableDialog::TRouteTableDialog(const char* routeName, TVoyagePlan* plan, TPVLayout* layout,
                                     const TFont& font, TWindow* owner, UINT notifyId,
                                     TPVRouteGrid::TMode mode, int initialRow)
    : TPVDialogHost(layout, kCannotCreateDialogWindow, [&](TWindow* zone) {
          return new TRouteTableDlg(zone, routeName, plan, font, owner, notifyId, mode, initialRow);
      }) {}
