/*
 * Reads the vessel's lengths from an INI file and derives a five-point polar outline from them.
 * ReadVesselShape fills a fresh shape and builds its outline last; InitVesselShape stores the
 * result in the one process-wide copy that GetVesselShape hands out by reference. The outline is
 * not recomputed on reading, so BuildVesselOutline must follow a change of a length.
 */
#include "src/VesselShape.h"

#include "platform/win32/kernel/Profile.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* kShapeSection = "SHAPE";
constexpr double kMaxLengthM = 2000.0;

// Outline starts zeroed, so the default lengths need it built too.
TVesselShape s_vesselShape = [] {
    TVesselShape shape;
    BuildVesselOutline(shape);
    return shape;
}();

// The key's value when it is a number inside (0, 2000) metres, otherwise the default.
float ReadLength(const char* key, float defaultM, const char* fileName) {
    char text[256] = "";
    GetPrivateProfileString(kShapeSection, key, "", text, sizeof text, fileName);
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // An empty or missing value leaves end at text and so gives the default; 0 and 2000 themselves
    // are refused.
    if (end == text || !std::isfinite(value) || value <= 0.0 || value >= kMaxLengthM)
        return defaultM;
    return static_cast<float>(value);
}

TVesselOutlinePoint Polar(double starboardM, double aheadM) {
    // The sideways part goes first so that the angle counts from ahead: (7, 5) gives about 8.6 m
    // at 0.95 rad.
    return {static_cast<float>(std::hypot(starboardM, aheadM)),
            static_cast<float>(std::atan2(starboardM, aheadM))};
}

} // namespace

void BuildVesselOutline(TVesselShape& shape) {
    // With the defaults this is 15 - (15 + 25) * 0.25 = 5 m ahead; it turns negative once Stern
    // exceeds three times Stem.
    const double shoulderAheadM = shape.Stem - (shape.Stem + shape.Stern) * 0.25;
    shape.Outline[kOutlineBow] = {shape.Stem, 0.0f};
    shape.Outline[kOutlineStarboardShoulder] = Polar(shape.Starboard, shoulderAheadM);
    shape.Outline[kOutlineStarboardQuarter] = Polar(shape.Starboard, -shape.Stern);
    shape.Outline[kOutlinePortQuarter] = Polar(-shape.Port, -shape.Stern);
    shape.Outline[kOutlinePortShoulder] = Polar(-shape.Port, shoulderAheadM);
}

TVesselShape ReadVesselShape(const char* fileName) {
    TVesselShape shape;
    shape.MaxSpeed = 30;
    shape.Stem = ReadLength("Stem", 15.0f, fileName);
    shape.Port = ReadLength("Port", 7.0f, fileName);
    shape.Starboard = ReadLength("Starboard", 7.0f, fileName);
    shape.Stern = ReadLength("Stern", 25.0f, fileName);
    shape.Draft = ReadLength("Draft", 10.0f, fileName);
    BuildVesselOutline(shape);
    return shape;
}

const TVesselShape& GetVesselShape() {
    return s_vesselShape;
}

void InitVesselShape(const char* fileName) {
    s_vesselShape = ReadVesselShape(fileName);
}
