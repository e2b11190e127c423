#include "src/navigation/OwnVessel.h"
#include "src/rps/VoyageInputs.h"

namespace {

// Valid and not marked lost by the staleness timer.
bool Fresh(DWORD flags, DWORD item) {
    return (flags & item) && !(flags & (item << OV_LOST_SHIFT));
}

} // namespace

TVesselFix TOwnVesselFixSource::CurrentFix() const {
    TVesselFix fix;
    if (!TOwnVessel::Master())
        return fix;
    TOwnVessel copy;
    copy.Update();
    fix.positionValid = Fresh(copy.flags, OV_POSITION);
    fix.courseValid = Fresh(copy.flags, OV_COURSE);
    fix.speedValid = Fresh(copy.flags, OV_SPEED);
    fix.position = copy.position.value;
    fix.courseOverGroundRad = copy.course.value;
    fix.speedOverGroundKn = copy.speed.value;
    return fix;
}
