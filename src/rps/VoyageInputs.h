// What the voyage plan reads of the world: the own vessel's fix, and the autopilot's state on
// its leg. Both are narrow interfaces installed process-wide (the navigation's own vessel and
// the one autopilot), so that the plan's arithmetic is tested with fixed inputs.
#pragma once

#include "engine/geo/GeoPoint.h"

#include <cstdint>

struct TVesselFix {
    bool positionValid = false; // valid and fresh: not marked lost
    bool courseValid = false;
    bool speedValid = false;
    GeoPoint position;
    double courseOverGroundRad = 0.0;
    double speedOverGroundKn = 0.0;
};

class IVesselFixSource {
public:
    virtual ~IVesselFixSource() = default;
    // A snapshot of the own vessel now.
    virtual TVesselFix CurrentFix() const = 0;
};

class IVoyageSteering {
public:
    virtual ~IVoyageSteering() = default;
    // The next way point is the route's end: no wheel-over point.
    virtual bool IsFinalLeg() const = 0;
    // The vessel has yet to join the route.
    virtual bool IsResetPending() const = 0;
    // Seconds the ship takes to answer the helm.
    virtual std::uint32_t GetShipConstant() const = 0;
};

struct TOwnVesselRecord;
// The fix of an own-vessel record: each item valid and not marked lost.
TVesselFix VesselFixOf(const TOwnVesselRecord& vessel);

// The own vessel as the navigation distributes it: the master record, copied under its lock.
class TOwnVesselFixSource final : public IVesselFixSource {
public:
    TVesselFix CurrentFix() const override;
};
