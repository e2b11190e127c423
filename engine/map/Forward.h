// Forward declarations of the engine's maps and device geometry.
#pragma once

namespace Geo {
class TMap;
class MapObject;
enum EProjection : int;
} // namespace Geo
