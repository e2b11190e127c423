/*
 * Keeps at most one docked route table and owns it through m_table. Toggle closes an open table
 * whatever route it shows, so changing to another route takes two calls.
 */
#include "src/rps/RouteTableToggle.h"

#include "src/rps/RouteDb.h"
#include "src/rps/RouteTableDlg.h"
#include "src/rps/VoyagePlan.h"

#include <memory>

TRouteTableToggle::~TRouteTableToggle() {
    Close();
}

void TRouteTableToggle::Close() {
    delete m_table;
    m_table = nullptr;
}

// Matches by route name, and is false while the table has no hosted dialog or its grid no route.
bool TRouteTableToggle::Shows(const char* routeName) const {
    if (m_table == nullptr || routeName == nullptr || m_table->GetHostedDialog() == nullptr)
        return false;
    const TRoute* route = m_table->GetHostedDialog()->Grid().GetRoute();
    return route != nullptr && route->m_name == routeName;
}

void TRouteTableToggle::Toggle(const char* routeName) {
    if (m_table != nullptr) {
        Close();
        return;
    }
    if (routeName == nullptr || g_routeDb == nullptr)
        return;
    // The handle is held only while the table is being made and is released on both paths, before
    // the exception goes on to the caller.
    TRouteHandle* handle = g_routeDb->GetRoute(routeName);
    if (handle == nullptr)
        return;
    try {
        auto table = std::make_unique<TRouteTableDialog>(routeName, g_routeDb->GetVoyageOfRoute(routeName),
                                                         m_layout, m_font, m_owner, kNotifyId);
        table->Create();
        // Stored only after Create succeeds, so a failure leaves the toggle closed.
        m_table = table.release();
    } catch (...) {
        g_routeDb->ReleaseHandle(handle);
        throw;
    }
    g_routeDb->ReleaseHandle(handle);
}

void TRouteTableToggle::RefreshRouteTable(const TRoute& route) {
    if (Shows(route.m_name.c_str()))
        m_table->GetHostedDialog()->Refresh();
}
