// The fixed table of mariner object classes: class numbers 0 to 7 are the class field of a
// mariner object; any other number is the class "Unknown", which allows no geometry.
//
// Display priority orders drawing and the query: priority 0 (danger highlights) first, the
// point symbols (2) last; levels 3 and 4 exist and hold no class. The category is the number of
// the chart query formula's display category a class belongs to: 8 dangers, 16 cautions, 0 none.
#pragma once

#include <cstdint>

namespace MarinerClasses {

constexpr std::int32_t kClassCount = 8;
constexpr std::int32_t kPriorityCount = 5;

// Geometry types of a mariner object.
enum : std::uint32_t { GeometryNone = 0, GeometryArea = 1, GeometryLine = 2, GeometryPoint = 4 };
// The chart engine's device geometry type of a geometry type (Geo::MapObject::Area, Line or
// Point); Geo::MapObject::None for any other.
std::int32_t EngineGeometry(std::uint32_t geometryType);

const char* Name(std::int32_t classCode);
// "A" area, "L" line, "P" point, in that order; "N" for an unknown class.
const char* Primitives(std::int32_t classCode);
std::int32_t Priority(std::int32_t classCode);
std::int32_t Category(std::int32_t classCode);

} // namespace MarinerClasses
