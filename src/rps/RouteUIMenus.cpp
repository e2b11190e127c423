/*
 * Lists the items of both menus, registers them under their ids and deletes unwanted items from a
 * menu copy. Positions count the separators too, so a change of order affects the callers' keep
 * lists.
 */
#include "src/rps/RouteUIMenus.h"

#include "platform/owl/Menu.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/windows.h"

#include <vector>

namespace RouteUIMenus {

MenuSpec WayPointMenu() {
    MenuSpec menu;
    menu.items = {{"Append", 6001, 0, {}},       {"Info", 6099, 0, {}},     {"Move", 6002, 0, {}},
                  {"Delete", 6003, 0, {}},       MenuItemSpec::Separator(), {"Next", 6004, 0, {}},
                  {"Previous", 6005, 0, {}},     MenuItemSpec::Separator(), {"Alter. way", 6006, 0, {}},
                  MenuItemSpec::Separator(),     {"Properties...", 6999, 0, {}}};
    return menu;
}

MenuSpec LegMenu() {
    MenuSpec menu;
    menu.items = {{"Info", 6199, 0, {}},          {"Insert", 6102, 0, {}},     {"Deviation...", 6103, 0, {}},
                  {"Check", 6108, 0, {}},         MenuItemSpec::Separator(),   {"Select way", 6106, 0, {}},
                  {"Delete way", 6107, 0, {}},    MenuItemSpec::Separator(),   {"Properties...", 6999, 0, {}},
                  MenuItemSpec::Separator(),      {"Check...", 6108, 0, {}}};
    return menu;
}

void Add(ResourceTable& table) {
    table.Menu(kWayPointMenuId, WayPointMenu());
    table.Menu(kLegMenuId, LegMenu());
}

void KeepItems(TMenu& menu, std::initializer_list<bool> keep) {
    const std::vector<bool> kept(keep);
    // Goes from the last position down, because deleting an item moves the later ones up: with 2
    // and 3 to go, deleting 2 first would put the old 3 at 2, and the old 4 would be deleted
    // instead. Positions beyond the menu's end are skipped.
    for (int position = static_cast<int>(kept.size()) - 1; position >= 0; --position)
        if (!kept[static_cast<std::size_t>(position)] && position < menu.GetMenuItemCount())
            menu.DeleteMenu(static_cast<UINT>(position), MF_BYPOSITION);
}

} // namespace RouteUIMenus
