#include "src/rps/RouteUI.h"

#include "platform/owl/EventEntries.h"
#include "platform/win32/resources/MenuTemplate.h"
#include "src/rps/Route.h"

DEFINE_RESPONSE_TABLE1(TRouteUI, TPvUIObj)
END_RESPONSE_TABLE;

TRouteUI::TRouteUI(TRoute* route, TMapWindow* mapWindow, TVoyagePlan* plan)
    : TPvUIObj(kMenuId, "Route", nullptr), Route(route), VoyagePlan(plan), MapWindow(mapWindow) {
    State = route != nullptr && route->m_state == TRoute::StateEditing ? 1 : 0;
}

TRouteUI::~TRouteUI() = default;

MenuSpec TRouteUI::MenuTemplate() {
    MenuSpec menu;
    menu.items = {
        {"Append", CmAppend, 0, {}},
        {"Info", CmInfo, 0, {}},
        {"Start voyage", CmStartVoyage, 0, {}},
        {"Details", CmDetails, 0, {}},
        MenuItemSpec::Separator(),
        {"Start WP", CmStartWP, 0, {}},
        {"End WP", CmEndWP, 0, {}},
        MenuItemSpec::Separator(),
        {"Edit", CmEdit, 0, {}},
        {"Save", CmSave, 0, {}},
        {"Hide", CmHide, 0, {}},
        {"Check", CmCheck, 0, {}},
    };
    return menu;
}
