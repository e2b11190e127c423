// The popup menus of the way point (#6000) and leg (#6100) objects on the chart, and the pruning
// of a menu copy to the items its object offers in its mode: viewing a route offers what reads
// it, editing what changes it.
#pragma once

#include "platform/win32/resources/MenuTemplate.h"

#include <initializer_list>

class TMenu;
class ResourceTable;

namespace RouteUIMenus {

constexpr int kWayPointMenuId = 6000;
constexpr int kLegMenuId = 6100;

MenuSpec WayPointMenu();
MenuSpec LegMenu();
// Both menus into the program's resources.
void Add(ResourceTable& table);

// Removes the items whose position (in the menu as loaded) is not kept. keep has one entry per
// item.
void KeepItems(TMenu& menu, std::initializer_list<bool> keep);

} // namespace RouteUIMenus
