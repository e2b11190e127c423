// The desktop's route and map actions: the route dialog and route table, deleting a route, the
// main map's centre and navigation mode, and the second map window.
#include "src/ECSDesktop.h"

void TECSDesktop::ToggleRouteDialog() {}

void TECSDesktop::ToggleRouteTable(const char*) {}

void TECSDesktop::DeleteRoute(const char*) {}

void TECSDesktop::RefreshRouteTable(const TRoute&) {}

void TECSDesktop::UpdateRouteDialog() {}

void TECSDesktop::CentreMainMap(const GeoPoint&) {}

void TECSDesktop::NavigationMode() {}

void TECSDesktop::ToggleSecondMap() {}
