// The desktop's route and map actions: the route manager and route table, deleting a route, the
// main map's centre and navigation mode, the second map window, and the route dialogs' host.
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/DesktopHosts.h"
#include "src/ECSDesktop.h"
#include "src/framework/PVLayout.h"
#include "src/framework/ShowException.h"
#include "src/rps/Route.h"
#include "src/rps/RouteContext.h"
#include "src/rps/RouteDb.h"
#include "src/rps/RouteDialogsHost.h"
#include "src/rps/RouteDlg.h"
#include "src/rps/RouteTableToggle.h"
#include "src/rps/VoyagePlan.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowList.h"
#include "src/zev/ObjectInfoStream.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UINT kRouteDialogNotifyId = 1005;

// Null both when there is no main map and when it has no caption, so callers need one test only.
TMapCaption* MainCaption() {
    TMapWindow* main = TMapWindow::TMWList::Main();
    return main != nullptr ? main->Caption : nullptr;
}
constexpr const char* kDeletingTitle = "Route deleting...";

// The second map window: no frame of the layout, its own sizing frame, over the others.
constexpr DWORD kSecondMapStyle = WS_THICKFRAME;
constexpr DWORD kSecondMapExStyle = WS_EX_TOPMOST;

// Lets the route dialogs reach the main map and the desktop through an interface. The main map is
// looked up on each call and not kept, so it may come and go between calls. The desktop is held by
// reference and must outlive this object. Without a main caption EditRoute throws, while SaveRoute
// and ShowRoute answer false.
class TDesktopRouteDialogsHost final : public TRouteDialogsHost {
public:
    explicit TDesktopRouteDialogsHost(TECSDesktop& desktop) : m_desktop(desktop) {}

    bool HasMainMap() override { return TMapWindow::TMWList::Main() != nullptr; }
    // The names are copied from a snapshot of the map's route contexts, so the list stays usable
    // when the map's routes change. Without a main map it is empty.
    std::vector<std::string> MainMapRoutes() override {
        std::vector<std::string> names;
        if (TMapWindow* main = TMapWindow::TMWList::Main())
            for (const TRouteContext& context : main->RouteContexts.Snapshot())
                names.push_back(context.RouteName);
        return names;
    }
    // The main map caption's route commands.
    void EditRoute(const char* name) override {
        TMapCaption* caption = MainCaption();
        // The thrown value is a plain const char*, which a handler for std::exception does not
        // catch.
        if (caption == nullptr)
            throw "Can't edit this route";
        caption->EditRoute(name);
    }
    // The caption's save, with the database's answer for the route dialog's report.
    bool SaveRoute(const char* name) override {
        TMapCaption* caption = MainCaption();
        return caption != nullptr && caption->SaveRoute(name);
    }
    bool ShowRoute(const char* name) override {
        TMapCaption* caption = MainCaption();
        if (caption == nullptr || g_routeDb == nullptr || !g_routeDb->IsRouteName(name))
            return false;
        // True says that the database knows the name and the caption was asked; the caption itself
        // reports nothing back.
        caption->ShowRoute(name);
        return true;
    }
    void HideRoute(const char* name) override {
        if (TMapWindow* main = TMapWindow::TMWList::Main())
            main->HideRoute(name);
    }
    void ShowRouteInAllWindows(const char* name) override {
        TMapWindow::ShowRouteInAllWindows(name, TRouteContext(name, false));
    }
    void SetNavigationMode() override { m_desktop.SetMainWorkMode(TECSDesktop::kNavigationWork); }
    bool DeleteRoute(const char* name) override { return m_desktop.DeleteRoute(name); }
    void ToggleRouteTable(const char* name) override { m_desktop.ToggleRouteTable(name); }
    void CentreMainMap(const GeoPoint& position) override { m_desktop.CentreMainMap(position); }
    void PlaceDialog(TWindow& dialog) override { m_desktop.PlaceDialog(&dialog); }
    // The object's description comes with the object information panel.
    void FillObjectRichEdit(TGdbObject& object, HWND richEdit) override { ::FillObjectRichEdit(&object, richEdit); }

private:
    TECSDesktop& m_desktop;
};

} // namespace

std::unique_ptr<TRouteDialogsHost> MakeDesktopRouteDialogsHost(TECSDesktop& desktop) {
    return std::make_unique<TDesktopRouteDialogsHost>(desktop);
}

// The route manager floats over the desktop, placed over the controls zone.
void TECSDesktop::ToggleRouteDialog() {
    if (m_routeDialog != nullptr) {
        // The member is cleared before the window goes, so that an UpdateRouteDialog or another
        // toggle arriving meanwhile does not touch a dialog on its way out.
        TRouteDlg* going = std::exchange(m_routeDialog, nullptr);
        going->Destroy();
        delete going;
        return;
    }
    try {
        // The pointer keeps the dialog until it is created and placed. If either step throws, the
        // dialog is deleted and the member stays null, so the next toggle opens a new one.
        auto dialog = std::make_unique<TRouteDlg>(this, GetDialogFont(), this, kRouteDialogNotifyId);
        dialog->Create();
        PlaceDialog(dialog.get());
        m_routeDialog = dialog.release();
    } catch (...) {
        ShowCaughtException(GetHandle(), "Error", "Cannot create dialog window");
    }
}

void TECSDesktop::ToggleRouteTable(const char* routeName) {
    if (m_routeTable == nullptr)
        return;
    try {
        m_routeTable->Toggle(routeName);
    } catch (...) {
        ShowCaughtException(GetHandle(), "Error", "Cannot create dialog window");
    }
}

// True only when the database has deleted the route. False covers a missing name or database, a
// route in use by the voyage and a failed deletion; the mariner's No leaves by an exception
// instead.
bool TECSDesktop::DeleteRoute(const char* routeName) {
    if (routeName == nullptr || routeName[0] == '\0' || g_routeDb == nullptr)
        return false;
    // Checked before the question, so the mariner is not asked about a route that the current
    // voyage keeps in use.
    if (g_routeDb->GetVoyageOfRoute(routeName) != nullptr) {
        MessageBeep(MB_ICONSTOP);
        MessageBoxA(nullptr, "Can't delete this route because it is using by the current voyage", kDeletingTitle,
                    MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // Anything but Yes throws a const char*, so every caller has to be ready to catch it.
    if (MessageBoxA(GetHandle(), "Do you really want to delete this route?", routeName, MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        throw "";
    // The route table and the maps let go of the route before the database deletes it, so that
    // neither goes on showing a deleted route.
    if (m_routeTable != nullptr && m_routeTable->Shows(routeName))
        m_routeTable->Close();
    TMapWindow::HideRouteInAllWindows(routeName);
    bool deleted = false;
    // An exception counts as a refusal: both end in the same message below, and the exception's
    // own text is not shown.
    try {
        deleted = g_routeDb->DeleteRoute(routeName);
    } catch (...) {
        deleted = false;
    }
    if (!deleted) {
        MessageBeep(MB_ICONSTOP);
        MessageBoxA(nullptr, "Can't delete this route", kDeletingTitle, MB_OK | MB_ICONSTOP);
    }
    return deleted;
}

void TECSDesktop::RefreshRouteTable(const TRoute& route) {
    if (m_routeTable != nullptr)
        m_routeTable->RefreshRouteTable(route);
}

void TECSDesktop::UpdateRouteDialog() {
    // The voyage actions call this whether or not the route manager is open, and the dialog object
    // can exist without a window; the buttons are updated only when both are there.
    if (m_routeDialog != nullptr && m_routeDialog->GetHandle() != nullptr)
        m_routeDialog->UpdateButtons();
}

void TECSDesktop::CentreMainMap(const GeoPoint& point) {
    TMapWindow* main = TMapWindow::TMWList::Main();
    if (main == nullptr)
        return;
    // Follow goes first: a map still following the vessel would not stay at the chosen point.
    main->ClearModeBits(MapMode::Follow);
    main->SetCentre(point);
}

void TECSDesktop::NavigationMode() {
    if (m_routeDialog != nullptr && m_routeDialog->GetHandle() != nullptr)
        m_routeDialog->CloseSavingRoutes();
    // The test is needed because the toggle would otherwise open a second map instead of closing
    // it.
    if (m_secondMap != nullptr)
        ToggleSecondMap();
    if (TMapCaption* caption = MainCaption())
        caption->OnCentreOnVessel();
    SetMainWorkMode(kNavigationWork);
}

void TECSDesktop::ToggleSecondMap() {
    TMapWindow* main = TMapWindow::TMWList::Main();
    if (m_secondMap != nullptr) {
        // The layout drops the window before it is destroyed, so it is not left with a pointer to
        // a deleted map. This branch comes before the check for a main map, so the second map can
        // be closed without one.
        TMapWindow* going = std::exchange(m_secondMap, nullptr);
        if (m_layout != nullptr)
            m_layout->RemoveClientWindow(going);
        going->Destroy();
        delete going;
        return;
    }
    if (main == nullptr || m_layout == nullptr)
        return;
    // The new map starts from the main map's centre and its scale rounded to the nearest whole
    // number: 24999.6 becomes 25000.
    const GeoPoint centre = main->Centre;
    auto map = std::make_unique<TMapWindow>(m_layout->GetClientZone(),
                                            static_cast<unsigned long>(std::lround(main->Scale)), &centre);
    // The styles must be set before Create, which makes the window with them. WS_VISIBLE is taken
    // out so that the map stays hidden until its properties are accepted.
    map->Attr.Style = (map->Attr.Style & ~WS_VISIBLE) | kSecondMapStyle;
    map->Attr.ExStyle |= kSecondMapExStyle;
    // Without Follow the second map stays where it was opened instead of going with the vessel.
    map->Mode &= ~MapMode::Follow;
    map->Create();
    m_layout->AddClientWindow(map.get());
    // The member must be set before the properties dialog, which is reached through it. On a
    // refusal it also makes the toggle below take its closing branch, which removes and deletes
    // the new map.
    m_secondMap = map.release();
    if (ExecuteSecondMapProperties())
        m_secondMap->Show(SW_SHOW);
    else
        ToggleSecondMap();
}

void TECSDesktop::SetMainWorkMode(int workMode) {
    if (TMapCaption* caption = MainCaption())
        caption->SetWorkMode(workMode, nullptr, nullptr);
}

// The second map is kept only when its properties dialog ends with OK.
bool TECSDesktop::ExecuteSecondMapProperties() {
    // A map without a caption has no properties to ask for and is kept; otherwise only the result
    // 1, IDOK, keeps it.
    return m_secondMap->Caption == nullptr || m_secondMap->Caption->ExecuteProperties() == 1;
}
