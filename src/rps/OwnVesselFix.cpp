/*
 * Turns the own vessel's record into the fix that the monitoring works on, refreshing a local copy
 * of the vessel first.
 */
#include "src/navigation/OwnVessel.h"
#include "src/rps/VoyageInputs.h"

namespace {

// Valid and not marked lost by the staleness timer.
bool Fresh(DWORD flags, DWORD item) {
    return (flags & item) && !(flags & (item << OV_LOST_SHIFT));
}

} // namespace

TVesselFix VesselFixOf(const TOwnVesselRecord& vessel) {
    TVesselFix fix;
    fix.positionValid = Fresh(vessel.flags, OV_POSITION);
    fix.courseValid = Fresh(vessel.flags, OV_COURSE);
    fix.speedValid = Fresh(vessel.flags, OV_SPEED);
    // Values are copied even when stale or invalid, so a reader must test the matching flag first.
    fix.position = vessel.position.value;
    fix.courseOverGroundRad = vessel.course.value;
    fix.speedOverGroundKn = vessel.speed.value;
    return fix;
}

TVesselFix TOwnVesselFixSource::CurrentFix() const {
    if (!TOwnVessel::Master())
        return TVesselFix{};
    TOwnVessel copy;
    copy.Update();
    return VesselFixOf(copy);
}
