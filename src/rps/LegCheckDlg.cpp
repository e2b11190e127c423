/*
 * Runs the check as a loop of commands on the window's own thread. StartLevel sets the checking
 * thread to work on one chart level; the level-done command comes back to OnLevelDone, which
 * writes the outcome into the leg and then starts the next level, ends the walk, or posts the
 * First command so that OnWalk shows the dangers. The leg, the level and the danger list live in
 * the checking thread object, and m_current points into that list. A timer watches the map window
 * and the leg meanwhile, and CleanupWindow undoes what SetupWindow and OnWalk set up.
 */
#include "src/rps/LegCheckDlg.h"

#include "engine/chart/Pv50Db.h"
#include "engine/gdb/GdbObject.h"
#include "platform/owl/EventEntries.h"
#include "platform/win32/controls/RichEdit.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/framework/ShowException.h"
#include "src/framework/Sprite.h"
#include "src/rps/LegCheckView.h"
#include "src/rps/MapLegCheckView.h"
#include "src/rps/Route.h"
#include "src/rps/RouteDb.h"
#include "src/rps/RouteDialogTemplates.h"
#include "src/rps/RouteDialogsHost.h"
#include "src/rps/RouteText.h"
#include "src/rps/SelectedMarker.h"
#include "src/safety/DangerTexts.h"
#include "src/safety/LegCheckingThread.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kDescriptionId = 101;
constexpr int kProgressId = 102;
constexpr int kStopId = 103;
constexpr int kEditId = 104;
constexpr int kIgnoreId = 105;
constexpr int kFirstId = 106;
constexpr int kPreviousId = 107;
constexpr int kNextId = 108;
constexpr int kLastId = 109;
constexpr UINT kWatchTimerId = 1;

// The label for a scale denominator: 50000 gives "1 : 50000".
std::string ScaleText(long scale) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%lu", "1 : ", static_cast<unsigned long>(scale));
    return text;
}

} // namespace

// The four walk buttons share OnWalk, which gets the command id as its argument and tells them
// apart by it.
DEFINE_RESPONSE_TABLE1(TLegCheckDlg, TPVDockedDlg)
EV_COMMAND(kStopId, OnStop), EV_COMMAND(kEditId, OnEdit), EV_COMMAND(kIgnoreId, OnIgnore),
    EV_COMMAND_AND_ID(kFirstId, OnWalk), EV_COMMAND_AND_ID(kPreviousId, OnWalk),
    EV_COMMAND_AND_ID(kNextId, OnWalk), EV_COMMAND_AND_ID(kLastId, OnWalk),
    EV_COMMAND(TLegCheckingThread::LevelDoneCommand, OnLevelDone), EV_WM_TIMER, END_RESPONSE_TABLE;

TLegCheckDlg::TLegCheckDlg(TWindow* parent, const char* routeName, TLeg* leg, TLegCheckView* view,
                           TWindow* owner, UINT notifyId, const TFont& font, TModule* module)
    : TLegCheckDlg(parent, routeName, leg, nullptr, view, owner, notifyId, font, module) {}

TLegCheckDlg::TLegCheckDlg(TWindow* parent, const char* routeName, TLeg* leg, TMapWindow& map, TWindow* owner,
                           UINT notifyId, const TFont& font, TModule* module)
    : TLegCheckDlg(parent, routeName, leg, std::make_unique<TMapLegCheckView>(map), nullptr, owner, notifyId,
                   font, module) {}

// Both public constructors end here. The initializers lean on the order of the members in the
// class: m_ownView is filled first, m_view is chosen from it, and m_mapHandle is asked of m_view.
// They test m_ownView and not the parameter, which is empty after the move. Reordering the members
// would make these reads use values not yet set.
TLegCheckDlg::TLegCheckDlg(TWindow* parent, const char* routeName, TLeg* leg,
                           std::unique_ptr<TLegCheckView> ownView, TLegCheckView* view, TWindow* owner,
                           UINT notifyId, const TFont& font, TModule* module)
    : TPVDockedDlg(parent, kLegCheckDlgId, font, owner, notifyId, module), m_ownView(std::move(ownView)),
      m_handle(nullptr), m_leg(leg), m_view(m_ownView ? m_ownView.get() : view),
      m_mapHandle(m_view != nullptr ? m_view->GetMapHandle() : nullptr), m_thread(nullptr) {
    if (g_routeDb == nullptr || g_pv50Db == nullptr || m_view == nullptr)
        ThrowRouteText("The leg cannot be checked without charts and a map window");
    m_handle = g_routeDb->GetRoute(routeName);
    if (m_handle == nullptr)
        ThrowRouteText("Can't find the route named %s", routeName);
    // The destructor does not run for a constructor that throws, so the route reference taken
    // above must be given back by hand before the throw.
    if (!LegInRoute()) {
        g_routeDb->ReleaseHandle(m_handle);
        ThrowRouteText("The leg is not in the route %s", routeName);
    }
    // The thread object is obtained, not made, here, so an earlier check may still be under way:
    // it is stopped before its leg and level are replaced.
    m_thread = &TLegCheckingThread::Program(*g_pv50Db);
    m_thread->Stop();
    {
        // The read lock covers both the copy of the start position and SetLeg, so that no writer
        // changes the leg between the two.
        TRouteReadAccess access(*m_handle->route);
        m_legStart = leg->m_from != nullptr ? leg->m_from->m_position : GeoPoint{0, 0};
        m_thread->SetLeg(*leg);
    }
    // The map's level is forced into the range the check walks through: -1 becomes 0 and 9 becomes
    // 7.
    m_thread->SetLevel(std::clamp(m_view->GetMapLevel(), 0, kLastLevel));
}

// The route database may have been taken down before the dialog, hence the second test.
TLegCheckDlg::~TLegCheckDlg() {
    if (m_handle != nullptr && g_routeDb != nullptr)
        g_routeDb->ReleaseHandle(m_handle);
}

bool TLegCheckDlg::LegInRoute() const {
    // Compares the pointer only: a leg that left the route may be deleted already.
    return m_handle != nullptr && !m_handle->deleted && m_handle->route->IndexOf(m_leg) >= 0;
}

// Tests the window handle saved by the constructor and never calls the view to find out, because
// the view may have gone together with its window. A null result means that the map must be left
// alone.
TLegCheckView* TLegCheckDlg::View() const {
    return m_mapHandle != nullptr && ::IsWindow(m_mapHandle) ? m_view : nullptr;
}

long TLegCheckDlg::ScaleOf(int level) const {
    return g_pv50Db->getScale(level);
}

void TLegCheckDlg::Enable(int id, bool enable) {
    ::EnableWindow(GetDlgItem(id), enable ? TRUE : FALSE);
}

void TLegCheckDlg::SetButtonText(int id, const char* text) {
    ::SetWindowTextA(GetDlgItem(id), text);
}

// Appends the scales collected so far in m_notSearched. With 50000 and 100000 in it, "Finished" is
// shown as "Finished; no chart on 1 : 50000, 1 : 100000".
void TLegCheckDlg::SetProgress(const std::string& text) {
    std::string shown = text;
    if (!m_notSearched.empty()) {
        shown += "; no chart on";
        for (std::size_t i = 0; i < m_notSearched.size(); ++i)
            shown += (i == 0 ? " " : ", ") + ScaleText(m_notSearched[i]);
    }
    ::SetWindowTextA(GetDlgItem(kProgressId), shown.c_str());
}

void TLegCheckDlg::SetupWindow() {
    TPVDockedDlg::SetupWindow();
    SendDlgItemMessage(kDescriptionId, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(::GetSysColor(COLOR_3DFACE)));
    // There is no danger to edit or walk through until OnLevelDone reports one.
    for (int id : {kEditId, kFirstId, kPreviousId, kNextId, kLastId})
        Enable(id, false);
    // The window handle exists only from here on, and the thread must know it before StartLevel,
    // or the first level would end without telling this dialog.
    m_thread->SetNotifyWindow(GetHandle());
    ::SetTimer(GetHandle(), kWatchTimerId, WatchPeriodMs, nullptr);
    StartLevel();
}

// The thread loses the window handle before it is stopped, so no further notification is aimed at
// a window being destroyed. The marker is taken off the map before it is released; when the map
// window is already gone, only the release is done. The base class cleans up last.
void TLegCheckDlg::CleanupWindow() {
    ::KillTimer(GetHandle(), kWatchTimerId);
    m_thread->SetNotifyWindow(nullptr);
    m_thread->Stop();
    if (m_marker != nullptr) {
        if (TLegCheckView* view = View())
            view->RemoveBlinkingSprite(m_marker);
        m_marker->Release();
        m_marker = nullptr;
    }
    m_current = nullptr;
    TPVDockedDlg::CleanupWindow();
}

// Checks the level now set in the thread. The lock keeps the level shown and the start of the
// check together. OnLevelDone calls this with the same lock already held, so the lock has to let
// its own thread enter twice.
void TLegCheckDlg::StartLevel() {
    TCriticalSection::Lock lock(m_thread->GetLock());
    SetButtonText(kIgnoreId, "Cancel");
    SetProgress("Checking on scale " + ScaleText(ScaleOf(m_thread->GetLevel())));
    Enable(kStopId, true);
    m_thread->StartCheck();
}

// Relies on OnLevelDone having called LegInRoute first, since m_handle and m_leg are used here
// without a test. The write lock ends with the try block, so SetModified runs after it is
// released, and a failed write returns before the route is marked.
void TLegCheckDlg::WriteResult(std::uint32_t status, double scale) {
    TRoute& route = *m_handle->route;
    try {
        TRouteWriteAccess access(route);
        m_leg->m_checkStatus = status;
        m_leg->m_checkedScale = scale;
    } catch (...) {
        // The route stayed locked by another thread: the leg keeps its former result.
        ShowCaughtException(GetHandle(), nullptr, "Can't modify the route");
        return;
    }
    route.SetModified();
}

void TLegCheckDlg::CloseNow() {
    CmCancel();
}

// Takes one finished level. For a check begun at level 5 with charts and no dangers, levels 5 and
// 6 each write their scale and start the next; level 7 writes its scale, then -1 over it, and
// shows "Finished". A level with dangers stops this chain, and the user goes on from there.
void TLegCheckDlg::OnLevelDone() {
    if (m_paused || GetHandle() == nullptr)
        return;
    if (!LegInRoute()) {
        CloseNow();
        return;
    }
    bool dangers = false;
    {
        TCriticalSection::Lock lock(m_thread->GetLock());
        if (!m_thread->IsLevelDone())
            return; // stale: sent before a Stop
        const int level = m_thread->GetLevel();
        const long scale = ScaleOf(level);
        Enable(kStopId, false);
        const bool searched = m_thread->LastLevelSearch() == ELevelSearch::Searched;
        const bool unread = m_thread->LastLevelSearch() == ELevelSearch::Unread;
        // Gathered over all levels, because the verdict after the last one depends on whether at
        // least one of them was searched.
        m_searchedAny = m_searchedAny || searched;
        if (!searched && !unread)
            m_notSearched.push_back(scale);
        dangers = m_thread->Dangers().head() != nullptr;
        // A level with unread cells that still yielded dangers does not end here: it goes on to
        // the danger branch below like a fully searched one.
        if (unread && !dangers) {
            // Water the check could not read is never called safe: the walk ends here, the
            // leg's result unknown, and the progress names the cells.
            SetButtonText(kIgnoreId, "Cancel");
            for (int id : {kEditId, kFirstId, kPreviousId, kNextId, kLastId})
                Enable(id, false);
            WriteResult(LegCheckUnknown, static_cast<double>(scale));
            SetProgress(UnsearchedCellsText(m_thread->UnreadCells()) + " on scale " + ScaleText(scale));
            return;
        }
        if (!dangers) {
            SetButtonText(kIgnoreId, "Cancel");
            for (int id : {kEditId, kFirstId, kPreviousId, kNextId, kLastId})
                Enable(id, false);
            // A level without a chart writes nothing, so the leg keeps what the previous level
            // wrote, and the walk still moves on to the next level.
            if (searched)
                WriteResult(LegCheckSafe, static_cast<double>(scale));
            if (level < kLastLevel) {
                m_thread->SetLevel(level + 1);
                StartLevel();
            } else {
                // Safe on every level only when some chart was searched; else nothing is known.
                if (m_searchedAny)
                    WriteResult(LegCheckSafe, -1.0);
                else
                    WriteResult(LegCheckUnknown, -1.0);
                SetProgress("Finished");
            }
            return;
        }
        WriteResult(LegCheckDanger, static_cast<double>(scale));
        SetButtonText(kIgnoreId, "Ignore");
        m_current = m_thread->Dangers().head();
        Enable(kEditId, true);
        SetProgress("Dangers on scale " + ScaleText(scale));
    }
    // Posted rather than called, so that OnWalk runs after the lock has been left and this handler
    // has returned.
    PostMessage(WM_COMMAND, kFirstId, 0);
}

// m_paused is switched before the thread is stopped, so a level-done command already in the queue
// is dropped by OnLevelDone. One that is handled only after Continue meets the IsLevelDone test
// instead. Continue begins the level anew, as the thread's level was not changed.
void TLegCheckDlg::OnStop() {
    m_paused = !m_paused;
    if (m_paused) {
        m_thread->Stop();
        SetButtonText(kStopId, "Continue");
    } else {
        SetButtonText(kStopId, "Stop");
        StartLevel();
    }
}

// The nearest point is kept as a course and a distance from the leg's start, so its position is
// computed from m_legStart, the copy made in the constructor, without reading the leg.
GeoPoint TLegCheckDlg::DangerPosition(const TDangerObject& danger) const {
    const TDangerObject::TDistCourse* nearest = danger.Nearest();
    if (nearest == nullptr)
        return m_legStart; // an area that holds the leg's start
    return RouteGeo::Direct(m_legStart, nearest->course, nearest->distance);
}

void TLegCheckDlg::OnEdit() {
    if (TLegCheckView* view = View()) {
        const int level = m_thread->GetLevel();
        if (m_current != nullptr)
            view->SetCentre(DangerPosition(*m_current));
        view->SetScaleLevel(static_cast<double>(ScaleOf(level)), level);
    }
    PostMessage(WM_COMMAND, IDCANCEL, 0);
}

// Serves the button both as "Cancel" and as "Ignore". The result already written into the leg
// stays.
void TLegCheckDlg::OnIgnore() {
    PostMessage(WM_COMMAND, IDCANCEL, 0);
}

// Picks a danger and shows it on the map. In a list of A, B and C with B current, Next moves to C,
// leaves First and Previous enabled and disables Next and Last. At either end Previous and Next
// stay where they are.
void TLegCheckDlg::OnWalk(UINT id) {
    const TDangerObjectList& list = m_thread->Dangers();
    if (m_current == nullptr && list.head() == nullptr)
        return;
    switch (id) {
    case kFirstId:
        m_current = list.head();
        break;
    case kPreviousId:
        m_current = m_current != nullptr && TDangerObjectList::prev(m_current) != nullptr
                        ? TDangerObjectList::prev(m_current)
                        : list.head();
        break;
    case kNextId:
        m_current = m_current != nullptr && TDangerObjectList::next(m_current) != nullptr
                        ? TDangerObjectList::next(m_current)
                        : list.tail();
        break;
    // kLastId, the one remaining id that the response table sends here.
    default:
        m_current = list.tail();
        break;
    }
    if (m_current == nullptr)
        return;
    const bool hasPrevious = TDangerObjectList::prev(m_current) != nullptr;
    const bool hasNext = TDangerObjectList::next(m_current) != nullptr;
    Enable(kFirstId, hasPrevious);
    Enable(kPreviousId, hasPrevious);
    Enable(kNextId, hasNext);
    Enable(kLastId, hasNext);
    TLegCheckView* view = View();
    if (view == nullptr)
        return;
    const GeoPoint position = DangerPosition(*m_current);
    // One marker serves the whole walk: it is made for the first danger shown and afterwards only
    // moved.
    if (m_marker == nullptr) {
        m_marker = new TSelectedMarker(view->GetSpriteOwner(), position);
        view->AddBlinkingSprite(m_marker);
    } else if (!(m_marker->DrawnPoint() == position)) {
        m_marker->SetPoint(position);
    }
    // A marker that is on a sprite stack is redrawn there only if the move changed it.
    if (m_marker->Stack != nullptr && m_marker->IsChanged())
        m_marker->Stack->UpdateSprite(m_marker);
    const int level = m_thread->GetLevel();
    view->SetCentre(position);
    view->SetScaleLevel(static_cast<double>(ScaleOf(level)), level);
    if (m_current->object != nullptr)
        if (TRouteDialogsHost* host = RouteDialogsHost())
            host->FillObjectRichEdit(*m_current->object, GetDlgItem(kDescriptionId));
}

// Nothing may follow CloseNow here, since the dialog may be gone when it returns.
void TLegCheckDlg::EvTimer(UINT id) {
    if (id != kWatchTimerId)
        return;
    if (View() == nullptr || !LegInRoute())
        CloseNow();
}

TLegCheckDialog::TLegCheckDialog(TPVLayout* layout, const char* routeName, TLeg* leg, TLegCheckView* view,
                                 TWindow* owner, UINT notifyId, const TFont& font)
    : TPVDialogHost(layout, kCannotCreateDialogWindow, [&](TWindow* zone) {
          return new TLegCheckDlg(zone, routeName, leg, view, owner, notifyId, font);
      }) {}

TLegCheckDialog::TLegCheckDialog(TPVLayout* layout, const char* routeName, TLeg* leg, TMapWindow& map,
                                 TWindow* owner, UINT notifyId, const TFont& font)
    : TPVDialogHost(layout, kCannotCreateDialogWindow, [&](TWindow* zone) {
          return new TLegCheckDlg(zone, routeName, leg, map, owner, notifyId, font);
      }) {}

// Without a hosted dialog this is 0 as well, which TLegUI::OnCheck takes to mean that the check is
// still open.
int TLegCheckDialog::GetResult() const {
    return GetHostedDialog() != nullptr ? GetHostedDialog()->GetResult() : 0;
}
