/*
 * Fills the route grid from a walk along the route. Fill collects the way points in the direction
 * of travel, then adds one row for each way point or leg, and the lookups repeat the same walk, so
 * a row number is also an index into it. The columns depend on the mode and must be in place
 * before the rows are filled. The grid holds a database handle to its route, taken in the
 * constructor or on a change of name and released in the destructor, while the plan is only
 * pointed to.
 */
#include "src/rps/PVRouteGrid.h"

#include "platform/win32/windows.h"
#include "src/framework/TimeTexts.h"
#include "src/rps/Route.h"
#include "src/rps/RouteDb.h"
#include "src/rps/RouteText.h"
#include "src/rps/VoyagePlan.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct TColumn {
    const char* title;
    int widthChars;
    TListWindColumn::TFormat how;
};

// The order here must match the cells built in AddWayPointRow, and that of kLegColumns the cells
// in AddLegRow. The first column is the text of the item itself.
constexpr TColumn kWayPointColumns[TPVRouteGrid::kColumns] = {
    {"#", 5, TListWindColumn::Left},
    {"Latitude", 12, TListWindColumn::Center},
    {"Longitude", 12, TListWindColumn::Center},
    {"Label", 10, TListWindColumn::Center},
    {"TTG", 14, TListWindColumn::Center},
    {"ETA", 18, TListWindColumn::Center},
    {"Turn.(m)", 10, TListWindColumn::Center},
    {"Remark", 128, TListWindColumn::Left},
};
constexpr TColumn kLegColumns[TPVRouteGrid::kColumns] = {
    {"Safety", 16, TListWindColumn::Left},       {"Start WP", 24, TListWindColumn::Center},
    {"Deviat.(m)", 12, TListWindColumn::Center}, {"Course", 10, TListWindColumn::Center},
    {"DTR(NM)", 12, TListWindColumn::Center},    {"Speed", 10, TListWindColumn::Center},
    {"TTG", 14, TListWindColumn::Center},        {"Label", 128, TListWindColumn::Left},
};

constexpr std::size_t kStartWpPartChars = 16;

// The handle returned must be given back with ReleaseHandle. A missing database is reported just
// like an unknown name, so callers never get null.
TRouteHandle* TakeRoute(const char* name) {
    TRouteHandle* handle = g_routeDb != nullptr ? g_routeDb->GetRoute(name) : nullptr;
    if (handle == nullptr)
        ThrowRouteText("Can't find the route named %s", name);
    return handle;
}

std::string EtaText(const TTime& time) {
    char text[kTimeTextSize] = {};
    FormatEtaText(time, text, sizeof text);
    return text;
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The way points along the selected way in the direction, read under the route's read lock.
std::vector<TWayPoint*> WayAlong(TRoute& route, bool reversed) {
    std::vector<TWayPoint*> way;
    TWayPoint* wayPoint = nullptr;
    TLeg* leg = nullptr;
    // The iterator sets wayPoint and leg to the start of the walk through its reference arguments.
    // If it finds no way point, the loop is skipped and the result is empty.
    TRoute::TRouteIterator walk(&route, wayPoint, leg, nullptr, reversed);
    for (; wayPoint != nullptr; wayPoint = walk.Next(leg, wayPoint))
        way.push_back(wayPoint);
    return way;
}

} // namespace

namespace RouteTableText {

std::string Safety(const TLeg& leg) {
    // Both conditions are needed: a leg with safe status whose checked scale is 0 or more falls
    // through to "Unknown".
    if (leg.m_checkStatus == LegCheckSafe && leg.m_checkedScale < 0.0)
        return "Safe";
    if (leg.m_checkStatus == LegCheckDanger)
        return "Danger.";
    return "Unknown";
}

std::string PositiveNumber(std::int32_t value) {
    return value >= 1 ? std::to_string(value) : kUnknown;
}

std::string TimeSpan(std::uint32_t seconds) {
    char text[kTimeTextSize] = {};
    const unsigned long span = seconds;
    FormatTimeSpanText(span, text, sizeof text);
    return text;
}

} // namespace RouteTableText

// If TakeRoute throws, the grid is never constructed and its destructor does not run, so there is
// no handle to give back.
TPVRouteGrid::TPVRouteGrid(const char* routeName, TVoyagePlan* plan, TFont* font, TWindow* parent, int id,
                           TMode mode, int initialRow, TModule* module)
    : TPVGrid(font, parent, id, initialRow, module), m_handle(TakeRoute(routeName)), m_plan(plan),
      m_mode(mode) {}

TPVRouteGrid::~TPVRouteGrid() {
    // The database may already be gone when the grid is destroyed, and then there is nothing to
    // release the handle to.
    if (g_routeDb != nullptr && m_handle != nullptr)
        g_routeDb->ReleaseHandle(m_handle);
}

TRoute* TPVRouteGrid::GetRoute() const {
    return m_handle != nullptr ? m_handle->route : nullptr;
}

bool TPVRouteGrid::IsReversed() const {
    return m_plan != nullptr && m_plan->IsReversed();
}

void TPVRouteGrid::SetupWindow() {
    // Saved before the base class sets up the window and applied after Fill, when the row exists.
    const int initialRow = GetCurrentRow();
    TPVGrid::SetupWindow();
    if (GetRoute() == nullptr)
        return;
    SetColumns(m_mode);
    Fill(nullptr, nullptr);
    SetCurrentRow(initialRow);
}

void TPVRouteGrid::SetColumns(TMode mode) {
    // No columns are defined at first, so the first call builds them even though m_columnsMode
    // already equals WayPointRows.
    if (m_definedColumns == kColumns && mode == m_columnsMode)
        return;
    DeleteAllItems();
    // Columns go from the last to the first, 7 down to 0, so the indexes of those still to be
    // deleted do not shift.
    while (m_definedColumns > 0)
        DeleteColumn(--m_definedColumns);
    const TColumn* columns = mode == WayPointRows ? kWayPointColumns : kLegColumns;
    // Without a usable character width 8 pixels are assumed, which makes the "#" column 5 * 8 = 40
    // wide.
    const int charWidth = GetCharWidth() > 0 ? GetCharWidth() : 8;
    for (int i = 0; i < kColumns; ++i) {
        TListWindColumn column(columns[i].title, columns[i].widthChars * charWidth, columns[i].how, i);
        InsertColumn(i, column);
    }
    m_definedColumns = kColumns;
    m_columnsMode = mode;
}

void TPVRouteGrid::SetMode(TMode mode) {
    // Fill reads m_mode to choose the kind of row, so it must be set, and the columns rebuilt,
    // before the rows are filled.
    m_mode = mode;
    SetColumns(mode);
    Fill(nullptr, nullptr);
}

void TPVRouteGrid::Fill(const char* routeName, TVoyagePlan* plan) {
    if (routeName != nullptr && (GetRoute() == nullptr || GetRoute()->m_name != routeName)) {
        // The new handle is taken before the old one is released: if the name is unknown, the
        // exception leaves m_handle untouched.
        TRouteHandle* handle = TakeRoute(routeName);
        if (m_handle != nullptr)
            g_routeDb->ReleaseHandle(m_handle);
        m_handle = handle;
    }
    if (plan != nullptr)
        m_plan = plan;
    // Read before the rows are deleted, so that a refill keeps the user's place.
    const int current = GetCurrentRow();
    DeleteAllItems();
    TRoute* route = GetRoute();
    // Before the window exists only the route and plan are changed; SetupWindow fills the rows
    // later.
    if (route == nullptr || GetHandle() == nullptr)
        return;
    const bool reversed = IsReversed();
    const std::vector<TWayPoint*> way = WayAlong(*route, reversed);
    // One repaint for the whole fill, not one of the scroll bars for every row.
    SendMessage(WM_SETREDRAW, FALSE);
    int row = 0;
    // Without a plan, the passage time from the start, summed along as the route sums it, so
    // that a fill stays linear in the number of way points.
    std::uint64_t fromStart = 0;
    for (TWayPoint* wayPoint : way) {
        // Adds the leg that leads to this way point, found from the previous one. Legs of 600 s
        // and 900 s give 0, 600 and 1500. One leg of unknown time makes this and all later rows
        // unknown. The 64-bit sum cannot wrap, and it is capped at UnknownTime before it is
        // narrowed.
        if (row > 0 && fromStart < TRoute::UnknownTime) {
            const std::uint32_t seconds =
                TRoute::NextLeg(way[static_cast<std::size_t>(row) - 1], reversed)->GetPassageTime(0.0);
            fromStart = seconds >= TRoute::UnknownTime ? TRoute::UnknownTime : fromStart + seconds;
        }
        // In leg mode the last way point gets no row, so five way points give four leg rows.
        if (m_mode == WayPointRows)
            AddWayPointRow(
                row++, wayPoint,
                static_cast<std::uint32_t>(std::min<std::uint64_t>(fromStart, TRoute::UnknownTime)));
        else if (TLeg* leg = TRoute::NextLeg(wayPoint, reversed); leg != nullptr && wayPoint != way.back())
            AddLegRow(row++, leg);
    }
    SendMessage(WM_SETREDRAW, TRUE);
    SetCurrentRow(current);
}

void TPVRouteGrid::AddWayPointRow(int row, TWayPoint* wayPoint, std::uint32_t fromStartSeconds) {
    using namespace RouteTableText;
    TListWindItem item(wayPoint->m_sequenceNumber >= 0 ? std::to_string(wayPoint->m_sequenceNumber).c_str()
                                                       : "");
    item.SetIndex(row);
    InsertItem(item, row);
    std::string ttg = kUnknown;
    // The first way point keeps "unknown" with or without a plan.
    if (row > 0) {
        ttg = TimeSpan(m_plan != nullptr ? m_plan->GetTimeToGo(wayPoint) : fromStartSeconds);
    }
    const std::string cells[kColumns - 1] = {
        RouteGeo::LatitudeReadout(wayPoint->m_position.lat),
        RouteGeo::LongitudeReadout(wayPoint->m_position.lon),
        wayPoint->m_name,
        ttg,
        m_plan != nullptr ? EtaText(m_plan->GetETA(wayPoint)) : kUnknown,
        PositiveNumber(wayPoint->m_turnRadiusM),
        wayPoint->m_remark,
    };
    // The item text already fills column 0, so cell i goes to column i + 1.
    for (int i = 0; i < kColumns - 1; ++i)
        SetItemText(row, i + 1, cells[i].c_str());
}

void TPVRouteGrid::AddLegRow(int row, TLeg* leg) {
    using namespace RouteTableText;
    TListWindItem item(Safety(*leg).c_str());
    item.SetIndex(row);
    InsertItem(item, row);
    // A leg stores its ends in route order; on the reverse passage the vessel enters it at m_to.
    const TWayPoint* entry = IsReversed() ? leg->m_to : leg->m_from;
    std::string start;
    if (entry != nullptr)
        start = RouteGeo::LatitudeReadout(entry->m_position.lat).substr(0, kStartWpPartChars) + ":" +
                RouteGeo::LongitudeReadout(entry->m_position.lon).substr(0, kStartWpPartChars);
    double lengthNm = 0.0;
    const double courseRad = leg->GetCourse(lengthNm);
    // A speed below 1 counts as not set, so both the speed and the passage time read "unknown".
    const std::string cells[kColumns - 1] = {
        start,
        PositiveNumber(leg->m_halfWidthM),
        Format("%5.1f\xB0", courseRad * 180.0 / kPi),
        Format("%9.2f", lengthNm),
        PositiveNumber(leg->m_speedKn),
        leg->m_speedKn >= 1 ? TimeSpan(leg->GetPassageTime(0.0)) : std::string(kUnknown),
        leg->m_label,
    };
    for (int i = 0; i < kColumns - 1; ++i)
        SetItemText(row, i + 1, cells[i].c_str());
}

// Objects are compared by address only and never dereferenced as the caller's type. The last way
// point is left out for legs because it has no leg row.
int TPVRouteGrid::RowOf(const void* object, TMode mode) {
    TRoute* route = GetRoute();
    if (route == nullptr || object == nullptr)
        return -1;
    const bool reversed = IsReversed();
    const std::vector<TWayPoint*> way = WayAlong(*route, reversed);
    for (std::size_t i = 0; i < way.size(); ++i) {
        if (mode == WayPointRows && way[i] == object)
            return static_cast<int>(i);
        if (mode == LegRows && i + 1 < way.size() && TRoute::NextLeg(way[i], reversed) == object)
            return static_cast<int>(i);
    }
    return -1;
}

void TPVRouteGrid::SelectWayPoint(const TWayPoint* wayPoint) {
    // In the other mode, or for a way point that is not on the way, the current row stays as it
    // is. SelectLeg does the same.
    if (m_mode == WayPointRows)
        if (const int row = RowOf(wayPoint, WayPointRows); row >= 0)
            SetCurrentRow(row);
}

void TPVRouteGrid::SelectLeg(const TLeg* leg) {
    if (m_mode == LegRows)
        if (const int row = RowOf(leg, LegRows); row >= 0)
            SetCurrentRow(row);
}

TWayPoint* TPVRouteGrid::GetCurrentWayPoint() {
    TRoute* route = GetRoute();
    const int row = GetCurrentRow();
    if (route == nullptr || row < 0 || row >= GetItemCount())
        return nullptr;
    const bool reversed = IsReversed();
    const std::vector<TWayPoint*> way = WayAlong(*route, reversed);
    // The route is walked afresh, so it may be shorter than the rows last filled.
    if (static_cast<std::size_t>(row) >= way.size())
        return nullptr;
    // A leg row's entry way point is the way point its row starts from in the direction.
    return way[static_cast<std::size_t>(row)];
}
