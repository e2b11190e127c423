/*
 * Answers every question about a class from one constant table, so that lookups need no lock and
 * the returned texts last as long as the program.
 */
#include "src/mob/MarinerClasses.h"

#include "engine/map/MapObject.h"

namespace MarinerClasses {

namespace {

struct ClassRow {
    const char* name;
    const char* primitives;
    std::int32_t priority;
    std::int32_t category;
};

// The position of a row is its class number, so a row put in the middle would renumber those after
// it. Class 2 is "Mariner's Note": points only, priority 2, category 16.
constexpr ClassRow kClasses[kClassCount] = {
    {"Danger Highlight", "AP", 0, 8},   {"Mariners' Feature", "ALP", 1, 0}, {"Mariner's Note", "P", 2, 16},
    {"Anchorage place", "P", 2, 0},     {"Parking for boats", "P", 2, 0},  {"Public telefone", "P", 2, 0},
    {"Refuse bin", "P", 2, 0},          {"Water tap", "P", 2, 0},
};

constexpr ClassRow kUnknown = {"Unknown", "N", 0, 0};

// Any number may be asked for: -1 and 8 lie just outside the table and both give kUnknown.
const ClassRow& Row(std::int32_t classCode) {
    return classCode >= 0 && classCode < kClassCount ? kClasses[classCode] : kUnknown;
}

} // namespace

const char* Name(std::int32_t classCode) {
    return Row(classCode).name;
}

const char* Primitives(std::int32_t classCode) {
    return Row(classCode).primitives;
}

std::int32_t Priority(std::int32_t classCode) {
    return Row(classCode).priority;
}

std::int32_t Category(std::int32_t classCode) {
    return Row(classCode).category;
}

std::int32_t EngineGeometry(std::uint32_t geometryType) {
    switch (geometryType) {
    case GeometryArea: return Geo::MapObject::Area;
    case GeometryLine: return Geo::MapObject::Line;
    case GeometryPoint: return Geo::MapObject::Point;
    default: return Geo::MapObject::None;
    }
}

} // namespace MarinerClasses
