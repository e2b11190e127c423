// The dialog templates of the route dialogs, for the program's resources (and the tests').
#pragma once

class ResourceTable;

// Template ids.
inline constexpr int kSelectRouteDlgId = 6001;
inline constexpr int kShowRouteDlgId = 6002;
inline constexpr int kRouteDetailsDlgId = 6010;
inline constexpr int kRouteDlgId = 6099;
inline constexpr int kWayPointPropertiesDlgId = 6101;
inline constexpr int kRouteTableDlgId = 6201;
inline constexpr int kLegCheckDlgId = 6301;

void AddRouteDialogTemplates(ResourceTable& table);
