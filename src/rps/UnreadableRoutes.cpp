/*
 * Takes the list of unread route files from the route database and shows them all in one modal
 * box; with no database or an empty list nothing appears.
 */
#include "src/rps/UnreadableRoutes.h"

#include "platform/win32/windows.h"
#include "src/rps/RouteDb.h"

#include <string>

void TellUnreadableRoutes(HWND owner) {
    if (g_routeDb == nullptr)
        return;
    std::string text;
    for (const TRouteDb::TUnreadableRoute& route : g_routeDb->TakeUnreadableRoutes()) {
        if (!text.empty())
            text += "\n\n";
        text += "Route \"" + route.name + "\" could not be read:\n" + route.reason;
    }
    if (!text.empty())
        ::MessageBox(owner, text.c_str(), "Routes", MB_OK | MB_ICONEXCLAMATION);
}
