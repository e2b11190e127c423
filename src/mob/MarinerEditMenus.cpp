/*
 * Builds the popup menus of the chart's editing objects and registers them, taking command codes
 * and menu ids from the UI classes.
 */
#include "src/mob/MarinerEditMenus.h"

#include "platform/win32/resources/ResourceTable.h"
#include "src/mob/GeoLineUI.h"
#include "src/mob/GeoObjectUI.h"
#include "src/mob/GeoPointUI.h"

namespace MarinerEditMenus {

MenuSpec PointMenu() {
    MenuSpec menu;
    menu.items = {{"Info", TGeoPointUI::CmInfo, 0, {}},
                  MenuItemSpec::Separator(),
                  {"Move", TGeoPointUI::CmMove, 0, {}},
                  {"Delete", TGeoPointUI::CmDelete, 0, {}}};
    return menu;
}

// Offers no deletion: that command is in the point and object menus.
MenuSpec LineMenu() {
    MenuSpec menu;
    menu.items = {{"Info", TGeoLineUI::CmInfo, 0, {}},
                  MenuItemSpec::Separator(),
                  {"Insert", TGeoLineUI::CmInsert, 0, {}}};
    return menu;
}

MenuSpec ObjectMenu() {
    MenuSpec menu;
    menu.items = {{"Delete", TGeoObjectUI::CmDelete, 0, {}}};
    return menu;
}

// Each menu must go in under the id of the same UI class whose command codes it carries.
void Add(ResourceTable& table) {
    table.Menu(TGeoPointUI::kMenuId, PointMenu());
    table.Menu(TGeoLineUI::kMenuId, LineMenu());
    table.Menu(TGeoObjectUI::kMenuId, ObjectMenu());
}

} // namespace MarinerEditMenus
