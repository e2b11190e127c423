// The popup menus of the chart's mariner editing objects: #8090 of a point, #8190 of a segment
// and #8290 of a whole object.
#pragma once

#include "platform/win32/resources/MenuTemplate.h"

class ResourceTable;

namespace MarinerEditMenus {

MenuSpec PointMenu();
MenuSpec LineMenu();
MenuSpec ObjectMenu();
// The three menus into the program's resources.
void Add(ResourceTable& table);

} // namespace MarinerEditMenus
