/*
 * Builds a voyage plan step by step from the dialog's controls. Choosing a route creates the plan,
 * the order buttons turn it round, and typed or picked way points reach it through SetStart and
 * SetLast, which then show what the plan holds rather than what was entered. m_pickMode tells
 * which edit a pick on the chart will fill, and m_heldRoute keeps the plan's route referenced
 * until ForgetPlan releases both. CmOk takes over the edits and notifies the owner, while CmCancel
 * drops the plan first.
 */
#include "src/rps/StartVoyageDlg.h"

#include "platform/classlib/TTime.h"
#include "platform/owl/ComboBox.h"
#include "platform/owl/EventEntries.h"
#include "platform/win32/windows.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/framework/ShowException.h"
#include "src/framework/TimeTexts.h"
#include "src/rps/Route.h"
#include "src/rps/RouteContext.h"
#include "src/rps/RouteDb.h"
#include "src/rps/SelectRouteObjectUI.h"
#include "src/rps/UnreadableRoutes.h"
#include "src/rps/VoyagePlan.h"
#include "src/zev/MapWindow.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace {

// When the planned times were last computed, for every dialog.
std::uint32_t s_timesRefreshed = 0;

constexpr int kTypedWayPointLimit = 32;
// Room for the longest text a way point edit shows: its number and the whole name.
constexpr int kShownWayPointLimit = 300;
constexpr int kRouteNameLimit = 260;
constexpr const char* kNoStartWayPoint = "Choose the start way point of the voyage";
constexpr const char* kWayPointNotFound = "Way point not found";

// "%d  " and the name: how the start and last edits show a way point.
std::string WayPointText(const TWayPoint& wayPoint) {
    // Way point 3 named Alpha reads "3  Alpha", with two blanks between.
    char number[16];
    std::snprintf(number, sizeof number, "%d  ", wayPoint.m_sequenceNumber);
    return number + wayPoint.m_name;
}

// Why OK starts nothing when an edit names no way point of the route: the field, what it holds,
// and what the route offers (the selected way numbered from 1 in the travel direction).
std::string NotFoundReason(const char* field, const std::string& typed, const TVoyagePlan& plan) {
    const TWayPoint* end = plan.m_route->WayEnd(plan.IsReversed());
    // The last way point's number serves as the count: 7 gives "7 way points (1 to 7)", and 1
    // gives the singular form.
    const int count = end != nullptr ? end->m_sequenceNumber : 0;
    const std::string offered =
        count == 1 ? "1 way point (1)"
                   : std::to_string(count) + " way points (1 to " + std::to_string(count) + ")";
    return std::string("Can't start the voyage\nReason: ") + kWayPointNotFound + "\n" + field + " \"" +
           typed + "\": the route has " + offered + " and none of that name";
}

// Takes no exception argument, so it belongs inside a catch block, where the current exception can
// still be read.
void ShowPlanFailure(HWND owner) {
    ShowCaughtException(owner, "", "Cannot start monitoring");
}

} // namespace

TWPOrderGroupBox::TWPOrderGroupBox(TStartVoyageDlg* dialog, int id) : TGroupBox(dialog, id), m_dialog(dialog) {}

void TWPOrderGroupBox::SelectionChanged(int controlId) {
    // Every id but DirectId counts as the reversed direction.
    m_dialog->OrderChanged(controlId != TStartVoyageDlg::DirectId);
}

DEFINE_RESPONSE_TABLE1(TStartVoyageDlg, TPVDockedDlg)
EV_COMMAND(IDOK, CmOk),
EV_COMMAND(IDCANCEL, CmCancel),
EV_WM_CLOSE,
EV_CBN_SELCHANGE(TStartVoyageDlg::RoutesId, CbnRouteChosen),
EV_EN_SETFOCUS(TStartVoyageDlg::StartWayPointId, EnStartSetFocus),
EV_EN_SETFOCUS(TStartVoyageDlg::LastWayPointId, EnLastSetFocus),
EV_EN_KILLFOCUS(TStartVoyageDlg::StartWayPointId, EnStartKillFocus),
EV_EN_KILLFOCUS(TStartVoyageDlg::LastWayPointId, EnLastKillFocus),
EV_BN_CLICKED(TStartVoyageDlg::DirectId, BnDirect),
EV_BN_CLICKED(TStartVoyageDlg::IndirectId, BnIndirect),
EV_MESSAGE(TSelectRouteObjectUI::kPickAnswer, EvPickAnswer),
END_RESPONSE_TABLE;

TStartVoyageDlg::TStartVoyageDlg(TWindow* parent, TVoyagePlan* plan, const TFont& font, TWindow* owner,
                                 UINT notifyId, TModule* module)
    : TPVDockedDlg(parent, kResourceId, font, owner, notifyId, module), m_plan(plan),
      m_choosesRoute(plan == nullptr), m_routes(new TComboBox(this, RoutesId, 0, module)),
      m_order(new TWPOrderGroupBox(this, OrderId)) {
    // The name is kept only when GetRoute succeeded, so that ForgetPlan releases exactly the
    // reference taken here.
    if (m_plan && m_plan->m_route && g_routeDb && g_routeDb->GetRoute(m_plan->m_route->m_name.c_str()))
        m_heldRoute = m_plan->m_route->m_name;
}

TStartVoyageDlg::~TStartVoyageDlg() {
    // Picks hold a bare pointer to the plan's route, so they end before the plan and its route are
    // let go.
    EndPicks();
    ForgetPlan();
}

DialogSpec TStartVoyageDlg::Template() {
    constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD kTime = SS_LEFT | SS_SUNKEN;
    DialogSpec dialog = TemplateDialog(WS_CHILD | WS_VISIBLE, 420, 50);
    auto label = [](const char* text, short x, short y, short cx) {
        return TemplateItem("STATIC", text, -1, SS_LEFT, x, y, cx, 8);
    };
    // The route list and the route name text share one place; SetupWindow hides whichever the
    // dialog does not need.
    dialog.items = {
        label("Routes", 4, 6, 28),
        TemplateItem("COMBOBOX", "", RoutesId, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 34, 4, 110,
                     80),
        TemplateItem("STATIC", "", RouteNameId, SS_LEFT | SS_SUNKEN, 34, 5, 110, 10),
        TemplateItem("BUTTON", "Order", OrderId, BS_GROUPBOX, 150, 0, 96, 22),
        TemplateItem("BUTTON", "Direct", DirectId, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 156, 10, 40, 9),
        TemplateItem("BUTTON", "Indirect", IndirectId, BS_AUTORADIOBUTTON, 198, 10, 44, 9),
        label("Departure", 252, 3, 60),
        TemplateItem("STATIC", "", DepartureId, kTime, 252, 11, 76, 10),
        label("Planned arrival", 334, 3, 60),
        TemplateItem("STATIC", "", ArrivalId, kTime, 334, 11, 80, 10),
        label("Start WP", 4, 28, 30),
        TemplateItem("EDIT", "", StartWayPointId, kEdit, 34, 26, 70, 12),
        label("Last WP", 110, 28, 28),
        TemplateItem("EDIT", "", LastWayPointId, kEdit, 140, 26, 70, 12),
        label("Remark", 216, 28, 28),
        TemplateItem("EDIT", "", RemarkId, kEdit, 246, 26, 82, 12),
        TemplateItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 334, 25, 38, 14),
        TemplateItem("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 376, 25, 38, 14),
    };
    return dialog;
}

void TStartVoyageDlg::SetupWindow() {
    TPVDockedDlg::SetupWindow();
    // 127 characters and the terminating null make up the 128 of kRemarkLimit.
    SendDlgItemMessage(RemarkId, EM_LIMITTEXT, kRemarkLimit - 1, 0);
    if (m_choosesRoute) {
        ::ShowWindow(GetDlgItem(RouteNameId), SW_HIDE);
        FillRoutes();
        TellUnreadableRoutes(GetHandle());
    } else {
        ::ShowWindow(GetDlgItem(RoutesId), SW_HIDE);
    }
    FillFields();
}

void TStartVoyageDlg::FillRoutes() {
    if (g_routeDb == nullptr)
        return;
    for (const std::string& name : g_routeDb->GetRouteNames()) {
        TRouteHandle* handle = g_routeDb->GetRoute(name.c_str());
        if (handle == nullptr)
            continue;
        // The state is copied while the handle is still held; the reference was taken only to read
        // it.
        const bool completed = handle->route->m_state == TRoute::StateCompleted;
        g_routeDb->ReleaseRoute(name.c_str());
        if (completed)
            m_routes->AddString(name.c_str());
    }
}

std::string TStartVoyageDlg::Text(int id, int limit) const {
    // The size passed to GetDlgItemText includes the terminating null, so a longer text is cut to
    // limit characters.
    std::vector<char> text(static_cast<std::size_t>(limit) + 1, '\0');
    ::GetDlgItemText(GetHandle(), id, text.data(), limit + 1);
    return text.data();
}

void TStartVoyageDlg::SetText(int id, const std::string& text) {
    ::SetDlgItemText(GetHandle(), id, text.c_str());
}

void TStartVoyageDlg::ShowWayPoint(int id, const TWayPoint* wayPoint) {
    SetText(id, wayPoint != nullptr ? WayPointText(*wayPoint) : "");
}

void TStartVoyageDlg::FillFields() {
    if (m_plan && !m_choosesRoute && m_plan->m_route)
        SetText(RouteNameId, m_plan->m_route->m_name);
    TLeg* leg = nullptr;
    // Without a next way point there is nothing to show: the order goes back to Direct and the
    // three edits are emptied.
    if (!m_plan || m_plan->m_route == nullptr || m_plan->GetNextWayPoint(leg) == nullptr) {
        ::CheckRadioButton(GetHandle(), DirectId, IndirectId, DirectId);
        SetText(StartWayPointId, "");
        SetText(LastWayPointId, "");
        SetText(RemarkId, "");
        return;
    }
    // Setting the radio buttons by CheckRadioButton sends no click notification, so filling the
    // fields does not lead back into OrderChanged.
    const bool reversed = m_plan->IsReversed();
    ::CheckRadioButton(GetHandle(), DirectId, IndirectId, reversed ? IndirectId : DirectId);
    SetStart(m_plan->m_route->WayStart(reversed));
    // Read from the plan once more, so that after a refused start the edit shows the way point the
    // plan has.
    ShowWayPoint(StartWayPointId, m_plan->GetNextWayPoint(leg));
    SetLast(m_plan->m_route->WayEnd(reversed));
    if (!m_plan->m_remark.empty())
        SetText(RemarkId, m_plan->m_remark);
}

// Null asks for the automatic start, the way UpdateTimes calls it; otherwise the way point is the
// one chosen.
bool TStartVoyageDlg::SetStart(TWayPoint* wayPoint) {
    if (!m_plan)
        return false;
    try {
        m_plan->LocateCurrentLeg(wayPoint);
    } catch (...) {
        // The automatic start tries on every own-vessel update: one box for a failure in a row.
        const std::string text = CaughtExceptionText("Cannot start monitoring");
        // A chosen way point always reports its failure. An automatic start reports only a text
        // that differs from the last one: failures A, A, B show a box for the first A and one for
        // B.
        if (wayPoint != nullptr || text != m_lastAutomaticFailure)
            ShowPlanFailure(GetHandle());
        if (wayPoint == nullptr)
            m_lastAutomaticFailure = text;
        return false;
    }
    // A success ends the row, so the same failure is reported again if it comes back later.
    if (wayPoint == nullptr)
        m_lastAutomaticFailure.clear();
    TLeg* leg = nullptr;
    if (TWayPoint* next = m_plan->GetNextWayPoint(leg)) {
        // The automatic start lasts only until the plan has a next way point; from then on
        // UpdateTimes leaves the start alone.
        m_automaticStart = false;
        ShowWayPoint(StartWayPointId, next);
    }
    return true;
}

bool TStartVoyageDlg::SetLast(TWayPoint* wayPoint) {
    if (!m_plan)
        return false;
    bool set = true;
    try {
        m_plan->SetEndWayPoint(wayPoint);
    } catch (...) {
        ShowPlanFailure(GetHandle());
        set = false;
    }
    // Shown after a refusal too, which puts the plan's own end way point back in place of the
    // refused text.
    ShowWayPoint(LastWayPointId, m_plan->m_endWayPoint);
    return set;
}

void TStartVoyageDlg::EndPicks() {
    TSelectRouteObjectUI::EndPicksOf(this);
}

void TStartVoyageDlg::BeginPick(TPickMode mode) {
    if (!m_plan || m_plan->m_route == nullptr)
        return;
    // The answer carries only a way point, so the edit it is meant for has to be remembered here.
    m_pickMode = mode;
    TSelectRouteObjectUI::StartInAllWindows(m_plan->m_route, this, TSelectRouteObjectUI::kPickWayPoint);
}

LRESULT TStartVoyageDlg::EvPickAnswer(WPARAM wParam, LPARAM lParam) {
    if (!m_plan)
        return 1;
    // Only kind 1 is read as a way point; with another kind the picks end and the plan stays
    // unchanged.
    TWayPoint* wayPoint = wParam == 1 ? reinterpret_cast<TWayPoint*>(lParam) : nullptr;
    EndPicks();
    if (wayPoint != nullptr) {
        if (m_pickMode == PickStart)
            SetStart(wayPoint);
        else if (m_pickMode == PickLast)
            SetLast(wayPoint);
    }
    // Cleared only after the choice above has used it. From then on the start edit can lose the
    // focus without its text being looked up again.
    m_pickMode = PickNone;
    return 0;
}

TStartVoyageDlg::TTyped TStartVoyageDlg::FindTyped(int id) {
    TTyped typed;
    if (!m_plan || m_plan->m_route == nullptr)
        return typed;
    typed.text = Text(id, kTypedWayPointLimit);
    // For a text of blanks only, find_first_not_of returns npos and the whole string is erased, so
    // it counts as nothing typed.
    typed.text.erase(0, typed.text.find_first_not_of(' '));
    // Nothing typed: nothing to look for.
    if (typed.text.empty())
        return typed;
    TRoute& route = *m_plan->m_route;
    try {
        // A leading digit is tried as a number first. "12  Buoy" gives 12 because atoi stops at
        // the blank, so a text in the form the edit shows can be looked up as well.
        if (std::isdigit(static_cast<unsigned char>(typed.text[0]))) {
            const int number = std::atoi(typed.text.c_str());
            if (number != 0)
                typed.wayPoint = route.FindWayPoint(number, true);
        }
        // Also reached when the number is 0 or matches no way point, so a name that begins with a
        // digit can still be found.
        if (typed.wayPoint == nullptr)
            typed.wayPoint = route.FindWayPoint(typed.text, false);
    } catch (...) {
        // Reported at once, while the exception is current; LookupFailed then tells both callers
        // to show no second message.
        ShowPlanFailure(GetHandle());
        typed.found = TTyped::LookupFailed;
        return typed;
    }
    typed.found = typed.wayPoint != nullptr ? TTyped::Found : TTyped::NotFound;
    return typed;
}

TWayPoint* TStartVoyageDlg::LookUp(int id) {
    const TTyped typed = FindTyped(id);
    // An empty edit gives null without a message, and a failed lookup has already been reported.
    if (typed.found == TTyped::NotFound)
        ::MessageBox(GetHandle(), kWayPointNotFound, "Start voyage", MB_OK);
    return typed.wayPoint;
}

bool TStartVoyageDlg::TakeTyped(int id, TPickMode picking) {
    const bool start = id == StartWayPointId;
    TLeg* leg = nullptr;
    // Uses m_plan unchecked: the caller must make sure that there is a plan with a route, as CmOk
    // does.
    const TWayPoint* planned = start ? m_plan->GetNextWayPoint(leg) : m_plan->m_endWayPoint;
    const TPickMode mode = start ? PickStart : PickLast;
    // An edit that still reads as the dialog wrote it, such as "3  Alpha", is accepted without a
    // lookup. The longer limit matters here: a long name cut to 32 characters would never compare
    // equal.
    if (picking != mode && planned != nullptr && Text(id, kShownWayPointLimit) == WayPointText(*planned))
        return true;
    const TTyped typed = FindTyped(id);
    switch (typed.found) {
    case TTyped::NothingTyped:
        return true;
    case TTyped::Found:
        return start ? SetStart(typed.wayPoint) : SetLast(typed.wayPoint);
    case TTyped::NotFound:
        ::MessageBox(GetHandle(), NotFoundReason(start ? "Start WP" : "Last WP", typed.text, *m_plan).c_str(),
                     "Start voyage", MB_OK | MB_ICONSTOP);
        return false;
    case TTyped::LookupFailed:
        return false;
    }
    return false;
}

// The focus leaving a way point field for OK or Cancel leaves the text to that button: OK takes it
// or says why not, Cancel throws it away. A box shown here would take the button's press.
bool TStartVoyageDlg::FocusGoesToAButton() const {
    const HWND to = ::GetFocus();
    // GetFocus gives null when the focus has gone to a window of another thread; that is not a
    // button, so the edit's text is then looked up.
    return to != nullptr && (to == GetDlgItem(IDOK) || to == GetDlgItem(IDCANCEL));
}

void TStartVoyageDlg::EnStartKillFocus() {
    // A pick answer, a change of order or a new route resets the mode, and the text is then left
    // alone.
    if (m_pickMode != PickStart || FocusGoesToAButton())
        return;
    m_pickMode = PickNone;
    if (TWayPoint* wayPoint = LookUp(StartWayPointId))
        SetStart(wayPoint);
}

void TStartVoyageDlg::EnLastKillFocus() {
    if (FocusGoesToAButton())
        return;
    if (TWayPoint* wayPoint = LookUp(LastWayPointId))
        SetLast(wayPoint);
}

// Order matters: the picks end first because they point into the route, then the plan goes, and
// only then the reference that kept its route. Calling it again releases nothing twice, since the
// plan and the name are empty by then.
void TStartVoyageDlg::ForgetPlan() {
    EndPicks();
    m_pickMode = PickNone;
    // The route database owns the plan once it is the active voyage.
    if (m_plan && g_routeDb != nullptr && g_routeDb->GetVoyage() == m_plan.get())
        static_cast<void>(m_plan.release());
    m_plan.reset();
    if (!m_heldRoute.empty() && g_routeDb != nullptr)
        g_routeDb->ReleaseRoute(m_heldRoute.c_str());
    m_heldRoute.clear();
}

void TStartVoyageDlg::CbnRouteChosen() {
    const int selected = m_routes->GetSelIndex();
    if (m_plan) {
        EndPicks();
        m_pickMode = PickNone;
        // Takes the name from the old plan's route, so it has to run before ForgetPlan.
        TMapWindow::HideRouteInAllWindows(m_plan->m_route ? m_plan->m_route->m_name.c_str() : "");
        m_shownRoute.clear();
    }
    ForgetPlan();
    if (selected < 0)
        return;
    const std::string name = m_routes->GetString(selected).substr(0, kRouteNameLimit);
    TRouteHandle* handle = g_routeDb ? g_routeDb->GetRoute(name.c_str()) : nullptr;
    // A route without a plan is not left shown as chosen: OK would start a voyage without it.
    if (handle == nullptr) {
        ::MessageBox(GetHandle(), "Route not found", "", MB_OK);
        m_routes->SetSelIndex(-1);
        return;
    }
    // Recorded before the plan is built, so that ForgetPlan in the catch block below releases the
    // route if the constructor throws.
    m_heldRoute = name;
    const bool reversed = ::IsDlgButtonChecked(GetHandle(), DirectId) != BST_CHECKED;
    try {
        m_plan = std::make_unique<TVoyagePlan>(handle->route, TTime(), reversed ? 1 : 0, nullptr, nullptr);
    } catch (...) {
        ShowPlanFailure(GetHandle());
        ForgetPlan();
        m_routes->SetSelIndex(-1);
        return;
    }
    // Must come before FillFields, whose SetStart turns it off again as soon as the plan has a
    // next way point.
    m_automaticStart = true;
    TMapWindow::ShowRouteInAllWindows(name.c_str(), TRouteContext(name.c_str(), false));
    m_shownRoute = name;
    FillFields();
}

void TStartVoyageDlg::OrderChanged(bool reversed) {
    if (!m_plan || m_plan->m_route == nullptr)
        return;
    EndPicks();
    m_pickMode = PickNone;
    m_automaticStart = true;
    // A copy of the name, needed again to show the route after the plan has changed.
    const std::string name = m_plan->m_route->m_name;
    // The route is hidden during the change and shown again at the end, also when SetOrder throws.
    TMapWindow::HideRouteInAllWindows(name.c_str());
    try {
        m_plan->SetOrder(reversed ? 1 : 0, nullptr);
    } catch (...) {
        ShowPlanFailure(GetHandle());
    }
    // Runs after a failure too, so the radio buttons and edits are set again from the plan.
    FillFields();
    TMapWindow::ShowRouteInAllWindows(name.c_str(), TRouteContext(name.c_str(), false));
}

void TStartVoyageDlg::UpdateTimes() {
    TLeg* leg = nullptr;
    if (!m_plan || m_plan->m_route == nullptr || m_plan->GetNextWayPoint(leg) == nullptr)
        return;
    if (m_automaticStart)
        SetStart(nullptr);
    const std::uint32_t now = TTime().Seconds();
    // With the last refresh at 100, a call at 103 gives 3 and returns, while one at 105 gives 5
    // and goes on. If the clock is set back, the unsigned difference becomes huge and the times
    // are refreshed at once.
    if (static_cast<std::uint32_t>(now - s_timesRefreshed) < kTimesRefreshSeconds)
        return;
    s_timesRefreshed = now;
    // Until the voyage starts, the departure moves along with the clock.
    m_plan->m_startTime = TTime(now);
    m_plan->m_eta = m_plan->GetETA(nullptr);
    char departure[kTimeTextSize] = "";
    char arrival[kTimeTextSize] = "";
    // When the departure gives no text, both fields keep what they showed before.
    if (FormatEtaText(m_plan->m_startTime, departure, kTimeTextSize) > 0) {
        SetText(DepartureId, departure);
        FormatEtaText(m_plan->m_eta, arrival, kTimeTextSize);
        SetText(ArrivalId, arrival);
    }
}

// The typed way points are taken before anything else: an edit that names no way point of the
// route, or one the plan cannot start from, keeps the dialog open with every choice it has, so
// that no voyage runs from a way point other than the one the mariner sees in the dialog.
void TStartVoyageDlg::CmOk() {
    // Saved before it is cleared, because TakeTyped has to know which edit was being picked into.
    const auto picking = static_cast<TPickMode>(m_pickMode);
    m_pickMode = PickNone;
    EndPicks();
    // Kept in the dialog as well as in the plan, since a voyage without route has no plan to carry
    // it.
    m_remark = Text(RemarkId, kRemarkLimit - 1);
    // The start is taken first, and if it is refused the last way point is not tried, so the user
    // gets one message at a time. Without a plan both are skipped.
    if (m_plan && m_plan->m_route != nullptr &&
        !(TakeTyped(StartWayPointId, picking) && TakeTyped(LastWayPointId, picking)))
        return;
    TLeg* leg = nullptr;
    if (m_plan && m_plan->GetNextWayPoint(leg) == nullptr) {
        ::MessageBox(GetHandle(), kNoStartWayPoint, "Start voyage", MB_OK);
        return;
    }
    if (m_plan)
        m_plan->m_remark = m_remark;
    // The result is set before the owner is told, because the owner reads it in answer. The owner
    // may also delete the dialog's host during that call, so nothing may follow NotifyOwner.
    SetResult(kResultOk);
    NotifyOwner();
}

void TStartVoyageDlg::TakeBack(TVoyagePlan* plan) {
    // TakePlan left m_heldRoute in place, so the returned plan's route is still referenced and
    // ForgetPlan will release it as usual.
    m_plan.reset(plan);
    SetResult(0);
}

void TStartVoyageDlg::CmCancel() {
    m_routes->SetSelIndex(-1);
    EndPicks();
    m_pickMode = PickNone;
    // Filled only by a choice from the list, so the route of a plan the dialog was opened with is
    // not hidden here.
    if (!m_shownRoute.empty())
        TMapWindow::HideRouteInAllWindows(m_shownRoute.c_str());
    m_shownRoute.clear();
    // Comes before the base class's cancel, so the plan and its route are gone by the time that
    // runs.
    ForgetPlan();
    TPVDockedDlg::CmCancel();
}

void TStartVoyageDlg::EvClose() {
    CmCancel();
}

TStartVoyageDialog::TStartVoyageDialog(TPVLayout* layout, TVoyagePlan* plan, const TFont& font, TWindow* owner,
                                       UINT notifyId)
    : TPVDialogHost(layout, kCannotCreateDialogWindow, [&](TWindow* zone) {
          // The host supplies the zone that becomes the dialog's parent, and the new dialog takes
          // over the plan.
          return new TStartVoyageDlg(zone, plan, font, owner, notifyId);
      }) {}
