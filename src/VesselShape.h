// The own vessel's dimensions and outline, read once at start-up from VESSEL.INI [SHAPE] and read
// by every subsystem afterwards (the own-vessel drawing, the leg speed control, the draught of
// the safety checks). Written before any thread starts; never changed afterwards.
#pragma once

#include <cstdint>

// A point of the outline: its distance from the reference point (metres) and its bearing from the
// ship's head (radians, positive to starboard).
struct TVesselOutlinePoint {
    float distM;
    float angleRad;
};

enum EVesselOutlinePoint : int {
    kOutlineBow = 0,
    kOutlineStarboardShoulder = 1,
    kOutlineStarboardQuarter = 2,
    kOutlinePortQuarter = 3,
    kOutlinePortShoulder = 4,
    kOutlinePointCount = 5,
};

// All lengths in metres from the vessel's reference point.
struct TVesselShape {
    std::int32_t MaxSpeed = 30; // knots: the upper bound of a leg's speed
    float Stem = 15.0f;         // to the bow
    float Port = 7.0f;          // to the port side
    float Starboard = 7.0f;     // to the starboard side
    float Stern = 25.0f;        // to the stern
    float Draft = 10.0f;        // draught
    TVesselOutlinePoint Outline[kOutlinePointCount] = {};
};

// The shape of the file's [SHAPE] section: a missing file or key, a value that is not a number or
// one outside (0, 2000) metres gives that key's default.
TVesselShape ReadVesselShape(const char* fileName);
// The outline from the five lengths: bow, shoulders a quarter of the length behind the stem,
// quarters at the stern.
void BuildVesselOutline(TVesselShape& shape);

// The process-wide shape (the defaults until InitVesselShape).
const TVesselShape& GetVesselShape();
void InitVesselShape(const char* fileName = "VESSEL.INI");
