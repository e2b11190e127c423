/*
 * Supplies navigation data for a new event through a source that can be swapped. The live source
 * reads the server's objects at each call and keeps nothing between calls. The installed source is
 * held by a plain pointer and not owned, so it must outlive its use here.
 */
#include "src/log/LogNavigation.h"

#include "src/log/LogEvent.h"
#include "src/navigation/Target.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>

namespace {

std::int32_t AidCode(NVS::TNaviSource* aid) {
    if (!aid)
        return -1;
    std::lock_guard guard(aid->Locker());
    return static_cast<std::int32_t>(aid->id.code);
}

class TLiveLogNavigation final : public TLogNavigation {
public:
    bool CopyOwnVessel(TOwnVesselRecord& copy) override {
        if (!TOwnVessel::Master())
            return false;
        // A local vessel is updated and only then copied, so the caller's record is untouched when
        // there is no master.
        TOwnVessel vessel;
        vessel.Update();
        copy = vessel;
        return true;
    }
    std::int32_t PrimarySource() override { return AidCode(NVS::PrimaryAid()); }
    std::int32_t SecondarySource() override { return AidCode(NVS::SecondaryAid()); }
    void AppendTargets(TLogTargetList& targets) override {
        TTarget::TList::TIterator it;
        while (TTarget* target = it.Next()) {
            auto info = std::make_unique<TLogTargetInfo>();
            info->position = target->params.position;
            // Tenths of a degree and of a knot, fraction cut off: 1 rad gives 572, 12.34 kn gives
            // 123.
            info->course = static_cast<std::int32_t>(target->params.courseRad * 180.0 / std::numbers::pi * 10.0);
            info->speed = static_cast<std::int32_t>(target->params.speedKn * 10.0);
            targets.addTail(info.release());
        }
    }
};

TLiveLogNavigation s_live;
TLogNavigation* s_navigation = &s_live;

} // namespace

TLogNavigation& LogNavigation() {
    return *s_navigation;
}

void SetLogNavigation(TLogNavigation* navigation) {
    s_navigation = navigation ? navigation : &s_live;
}
