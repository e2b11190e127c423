// The caption's route commands: edit, save, show and hide a route of its map window, with the
// route choice dialogs when they come from the caption, straight by name when the route dialog
// calls them. All of them need the desktop as main window (the dialogs take its font).
#include "platform/win32/windows.h"
#include "src/ECSDesktop.h"
#include "src/framework/ThrownText.h"
#include "src/rps/Route.h"
#include "src/rps/RouteChoiceDlgs.h"
#include "src/rps/RouteContext.h"
#include "src/rps/RouteDb.h"
#include "src/rps/RouteObjectUI.h"
#include "src/rps/RouteText.h"
#include "src/rps/RouteUI.h"
#include "src/rps/UnreadableRoutes.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"

#include <exception>
#include <memory>
#include <string>

namespace {

constexpr const char* kCantEdit = "Can't edit this route";
constexpr const char* kCantSave = "Can't save this route";

// The route choice of a dialog over names, empty unless OK with a name.
template <class TDialogClass> std::string Choose(TDialogClass& dialog) {
    if (dialog.Execute() != IDOK)
        return {};
    return dialog.GetRouteName();
}

} // namespace

void TMapCaption::EditRoute(const char* routeName) {
    TRouteHandle* handle = g_routeDb ? g_routeDb->GetRoute(routeName) : nullptr;
    if (!handle && g_routeDb)
        handle = g_routeDb->CreateRoute(routeName);
    if (!handle || !handle->route)
        ThrowRouteText(kCantEdit);
    // The reference taken here stays with the route while it is edited.
    handle->route->m_state = TRoute::StateEditing;
    MapWindow->ShowRoute(routeName, TRouteContext(routeName, true), 2);
    auto routeUI = std::make_unique<TRouteUI>(handle->route, MapWindow, nullptr);
    SetWorkMode(RoutePlanning);
    TPvUIObj* object = routeUI.release();
    SetActiveUIObj(object, TRouteUI::CmAppend);
    if (GetActiveUIObj() == object)
        object->RepeatCommand();
}

void TMapCaption::SaveRoute(const char* routeName) {
    if (!g_routeDb || !g_routeDb->SaveRoute(routeName))
        return;
    // Saving completes the editing: a command still running on the route (appending, with its
    // rubber leg on the pointer) could place nothing more, so it ends with its rubber.
    const auto* active = dynamic_cast<const TRouteObjectUI*>(GetActiveUIObj());
    if (active && active->Route() && active->Route()->m_name == routeName)
        SetActiveUIObj(nullptr, -1);
    MapWindow->ShowRoute(routeName, TRouteContext(routeName, false), 0);
}

void TMapCaption::ShowRoute(const char* routeName) {
    TRouteContext context(routeName, false);
    context.Detail = 1;
    MapWindow->ShowRoute(routeName, context, 1);
}

std::vector<std::string> TMapCaption::ShownRouteNames(bool editing) const {
    std::vector<std::string> names;
    if (!g_routeDb)
        return names;
    for (const TRouteContext& context : MapWindow->RouteContexts.Snapshot()) {
        const char* name = context.RouteName.c_str();
        TRouteHandle* handle = g_routeDb->GetRoute(name);
        if (!handle)
            continue;
        const bool beingEdited = handle->route && handle->route->m_state == TRoute::StateEditing;
        const bool wanted = editing ? beingEdited : !beingEdited && !g_routeDb->GetVoyageOfRoute(name);
        g_routeDb->ReleaseRoute(name);
        if (wanted)
            names.push_back(context.RouteName);
    }
    return names;
}

void TMapCaption::CmEditRouteChoice() {
    TECSDesktop* desktop = TECSDesktop::Current();
    if (!desktop || !g_routeDb)
        return;
    try {
        TSelectRouteDlg dialog(this, g_routeDb->GetRouteNames(), desktop->GetDialogFont());
        const std::string name = Choose(dialog);
        if (!name.empty())
            EditRoute(name.c_str());
    } catch (...) {
        ::MessageBox(GetHandle(), kCantEdit, nullptr, MB_OK);
    }
    TellUnreadableRoutes(GetHandle());
    desktop->UpdateRouteDialog();
}

void TMapCaption::CmSaveRouteChoice() {
    TECSDesktop* desktop = TECSDesktop::Current();
    if (!desktop || !g_routeDb)
        return;
    try {
        TSelectRouteDlg dialog(this, ShownRouteNames(true), desktop->GetDialogFont());
        const std::string name = Choose(dialog);
        if (!name.empty())
            SaveRoute(name.c_str());
    } catch (...) {
        std::string text;
        if (!ThrownText<TRouteFailure>(std::current_exception(), text))
            text = kCantSave;
        ::MessageBox(GetHandle(), text.c_str(), nullptr, MB_OK);
    }
    desktop->UpdateRouteDialog();
}

void TMapCaption::CmShowRouteChoice() {
    TECSDesktop* desktop = TECSDesktop::Current();
    if (!desktop || !g_routeDb)
        return;
    TShowRouteDlg dialog(this, g_routeDb->GetRouteNames(), desktop->GetDialogFont());
    const std::string name = Choose(dialog);
    if (!name.empty())
        MapWindow->ShowRoute(name.c_str(), TRouteContext::WithDetail(name.c_str(), dialog.GetDetail()), 1);
    TellUnreadableRoutes(GetHandle());
    desktop->UpdateRouteDialog();
}

void TMapCaption::CmHideRouteChoice() {
    TECSDesktop* desktop = TECSDesktop::Current();
    if (!desktop || !g_routeDb)
        return;
    TSelectRouteDlg dialog(this, ShownRouteNames(false), desktop->GetDialogFont());
    const std::string name = Choose(dialog);
    if (!name.empty())
        MapWindow->HideRoute(name.c_str());
    desktop->UpdateRouteDialog();
}
