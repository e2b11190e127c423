/*
 * Runs a way point pick on the chart, with one object for each map window that shows the route.
 * Once BeginCommand has turned an object on, cursor moves go to TrackCursor and clicks to CmPick,
 * and both place the mark through MarkAt. The mark on the chart is remembered in m_marked and
 * m_kind, and Unmark takes it off with those same values before another is drawn.
 */
#include "src/rps/SelectRouteObjectUI.h"

#include "platform/owl/EventEntries.h"
#include "platform/win32/windows.h"
#include "src/rps/Route.h"
#include "src/rps/RouteDrawing.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapCursors.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowList.h"

DEFINE_RESPONSE_TABLE1(TSelectRouteObjectUI, TPvUIObj)
EV_COMMAND(kPropertiesCommand, CmPick),
END_RESPONSE_TABLE;

namespace {

constexpr int kPickHalfSizePx = 5;

} // namespace

TSelectRouteObjectUI::TSelectRouteObjectUI(TRoute* route, TMapWindow* mapWindow, TWindow* dialog, int pickMask)
    : TPvUIObj(0, "Select route object", mapWindow ? mapWindow->Caption : nullptr), m_route(route),
      m_window(mapWindow), m_dialog(dialog), m_dialogHandle(dialog ? dialog->GetHandle() : nullptr),
      m_pickMask(pickMask) {}

TSelectRouteObjectUI::~TSelectRouteObjectUI() {
    EndCommand();
}

void TSelectRouteObjectUI::StartInAllWindows(TRoute* route, TWindow* dialog, int pickMask) {
    if (route == nullptr)
        return;
    for (TMapWindow::TMWListI i; i; i.Next()) {
        TMapWindow* window = i.Current();
        if (window->Caption == nullptr || !window->RouteContexts.Find(route->m_name))
            continue;
        window->Caption->SetActiveUIObj(new TSelectRouteObjectUI(route, window, dialog, pickMask),
                                        kPropertiesCommand);
    }
}

void TSelectRouteObjectUI::EndPicksOf(const TWindow* dialog) {
    for (TMapWindow::TMWListI i; i; i.Next()) {
        TMapCaption* caption = i.Current()->Caption;
        auto* pick = caption ? dynamic_cast<TSelectRouteObjectUI*>(caption->GetActiveUIObj()) : nullptr;
        // The dialog pointer is only compared, so picks that answer another dialog go on.
        if (pick != nullptr && pick->m_dialog == dialog)
            caption->SetActiveUIObj(nullptr, -1);
    }
}

bool TSelectRouteObjectUI::BeginCommand(int command) {
    if (command != kPropertiesCommand || m_active || m_window == nullptr)
        return false;
    m_window->SetCursor(nullptr, IDC_ARROW);
    m_active = true;
    // Until the cursor moves, the pick looks where it stands.
    POINT cursor{};
    // The screen position becomes the centre-origin point that TrackCursor compares with; if
    // either call fails, m_lastPoint stays as it was.
    if (::GetCursorPos(&cursor) && ::ScreenToClient(m_window->GetHandle(), &cursor))
        m_lastPoint = m_window->ClientToCentre(cursor);
    return true;
}

void TSelectRouteObjectUI::EndCommand() {
    // A second call does nothing, so the destructor can follow an explicit end.
    if (!m_active)
        return;
    Unmark();
    m_active = false;
    if (m_window != nullptr && m_window->GetHandle() != nullptr)
        m_window->SetCursor(m_window->GetModule(), kMapMoveCursor);
}

void TSelectRouteObjectUI::TrackCursor(const TPoint& point) {
    if (!m_active || (point.x == m_lastPoint.x && point.y == m_lastPoint.y))
        return;
    m_lastPoint = point;
    // The way point bit wins: a mask of 1 or 3 gives kind 1, 2 gives kind 2, and 0 gives -1, with
    // which MarkAt only erases.
    MarkAt(point, (m_pickMask & kPickWayPoint) ? 1 : (m_pickMask & kPickOther) ? 2 : -1);
}

void TSelectRouteObjectUI::CmPick() {
    if (!m_active) {
        BeginCommand(kPropertiesCommand);
        return;
    }
    if (m_marked == nullptr) {
        MarkAt(m_lastPoint, 1);
        return;
    }
    // Copied to locals because the start-voyage dialog ends its picks while SendMessage is still
    // running; the posted message, in contrast, waits in the queue.
    const WPARAM kind = static_cast<WPARAM>(m_kind);
    const LPARAM wayPoint = reinterpret_cast<LPARAM>(m_marked);
    const HWND dialog = m_dialogHandle;
    TWindow* handler = Handler;
    // The dialog's answer may end this pick itself (and delete it): nothing of it is touched after.
    if (handler != nullptr && handler->GetHandle() != nullptr)
        handler->PostMessage(kActivateUIObjMessage, static_cast<WPARAM>(0xFFFFFFFF), 0);
    if (dialog != nullptr && ::IsWindow(dialog))
        ::SendMessage(dialog, kPickAnswer, kind, wayPoint);
}

void TSelectRouteObjectUI::MarkAt(const POINT& point, int kind) {
    // The old mark goes first, so each early return below leaves nothing marked.
    Unmark();
    if (kind < 0 || m_route == nullptr || m_window == nullptr || !m_window->Map)
        return;
    // Around x = 100 the box runs from 95 to 105.
    RECT box{point.x - kPickHalfSizePx, point.y - kPickHalfSizePx, point.x + kPickHalfSizePx,
             point.y + kPickHalfSizePx};
    POINT plane = point;
    GeoRect area;
    GeoPoint position{};
    if (!m_window->DeviceRectToMap(&box, &box, 1) || !m_window->Map->planeRectsToGeo(&box, &area, 1) ||
        !m_window->DeviceToMap(&plane, &plane, 1) || !m_window->Map->planeToGeo(&plane, &position, 1))
        return;
    TWayPoint* found = nullptr;
    try {
        found = m_route->FindNearestWayPoint(position, area, false);
    } catch (...) {
        return; // the route is locked by an edit: nothing marked this time
    }
    if (found == nullptr)
        return;
    m_marked = found;
    m_kind = kind;
    DrawWayPointPickMark(m_window, m_marked, m_kind, true);
}

void TSelectRouteObjectUI::Unmark() {
    // Needs the way point and kind the mark was drawn with, so the fields are reset only
    // afterwards.
    if (m_marked != nullptr)
        DrawWayPointPickMark(m_window, m_marked, m_kind, false);
    m_marked = nullptr;
    m_kind = -1;
}
