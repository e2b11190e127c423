// The map window's own vessel and targets: the sprites made, updated and released from the
// navigation server's posts ("NAVIGATION SERVER MESSAGE": wParam 1 the own vessel, 2 a target,
// 0x7fff a reset of the navigation network).
#include "src/navigation/AniTarget.h"
#include "src/navigation/OwnVessel.h"
#include "src/navigation/Vessel.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowSpriteStack.h"
#include "src/zev/ShadowPainter.h"
#include "src/zev/VesselZoneCalculator.h"

namespace {

constexpr WPARAM kOwnVesselPost = 1;
constexpr WPARAM kTargetPost = 2;
constexpr WPARAM kResetPost = 0x7fff;
constexpr LPARAM kTargetRemoved = static_cast<LPARAM>(0x80000000u);
constexpr DWORD kFixItems = OV_POSITION | OV_COURSE | OV_SPEED;

// Position, course and speed all present and none of them lost in the master.
bool MasterHasAFix() {
    TOwnVessel copy;
    copy.Update();
    return (copy.flags & kFixItems) == kFixItems && (copy.flags & (kFixItems << OV_LOST_SHIFT)) == 0;
}

bool MasterHasLostThePosition() {
    TOwnVessel copy;
    copy.Update();
    return (copy.flags & (OV_POSITION << OV_LOST_SHIFT)) != 0;
}

} // namespace

LRESULT TMapWindow::EvNavigationServerMessage(WPARAM wParam, LPARAM lParam) {
    if (!Map)
        return 0;
    switch (wParam) {
    case kOwnVesselPost:
        OnOwnVesselPost(lParam);
        break;
    case kTargetPost:
        OnTargetPost(lParam);
        break;
    case kResetPost:
        ReleaseNavigationSprites();
        break;
    default:
        break;
    }
    return 0;
}

void TMapWindow::OnOwnVesselPost(LPARAM lParam) {
    const DWORD state = static_cast<DWORD>(lParam) >> 28;
    // A position reported lost goes from the chart at once, as from the sensors window, not
    // with the staleness post that follows it.
    if (state == 2 || (state == 1 && Vessel && MasterHasLostThePosition())) {
        // Position, course or speed went stale: the next fix starts a new sprite and track.
        if (!Vessel)
            return;
        if (!Painter) {
            std::exchange(Vessel, nullptr)->Release();
            return;
        }
        TCriticalSection::Lock lock(*Painter);
        std::exchange(Vessel, nullptr)->Release();
        return;
    }
    // Some items lost (1) changes nothing on the chart; other states are not the map's.
    if (state != 0 && state != 3)
        return;
    if (!ZoneCalculator)
        ZoneCalculator = new TVesselZoneCalculator(this);
    if (!Vessel) {
        if (!MasterHasAFix())
            return;
        Vessel = new TVessel(*this, *this, this);
        SpriteStack->Add(Vessel);
        SpriteStack->Add(&Vessel->Track());
    }
    Vessel->SetArpaCircles((Mode & MapMode::Circles) != 0);
    Vessel->UpdateFromOwnVessel();
    const bool recentred = (Mode & MapMode::Follow) && FollowVessel();
    // In relative motion the new frame's adoption puts the sprites at their new places.
    if (!Vessel || (recentred && (Mode & MapMode::RelativeMotion)))
        return;
    SpriteStack->UpdateSprite(Vessel);
    if (Vessel->Track().Stack)
        SpriteStack->UpdateSprite(&Vessel->Track());
    ReanchorToVessel(true);
}

void TMapWindow::OnTargetPost(LPARAM lParam) {
    if (lParam == kTargetRemoved) {
        ReleaseTargetSprites();
        return;
    }
    const bool removed = (lParam & kTargetRemoved) != 0;
    const DWORD id = static_cast<DWORD>(lParam) & 0x7FFFFFFFu;
    TGMDList<TAniTarget>::TLink* link = Targets.Head();
    while (link && link->item->Id() != id)
        link = link->next;
    const bool shown = (Mode & MapMode::TargetsShown) != 0;
    if (!link) {
        if (removed)
            return;
        TAniTarget* target = TAniTarget::Create(*this, *this, id);
        if (!target)
            return;
        Targets.Append(target);
        if (shown) {
            SpriteStack->Add(target);
            SpriteStack->Add(&target->Track());
        }
        return;
    }
    TAniTarget* target = link->item;
    if (removed) {
        Targets.DetachLink(link);
        target->Release();
        return;
    }
    target->UpdateFromTarget();
    if (!shown)
        return;
    if (target->Stack)
        SpriteStack->UpdateSprite(target);
    if (target->Track().Stack)
        SpriteStack->UpdateSprite(&target->Track());
}

void TMapWindow::ReleaseTargetSprites() {
    while (TAniTarget* target = Targets.Head() ? Targets.DetachLink(Targets.Head()) : nullptr)
        target->Release();
}

void TMapWindow::ReleaseNavigationSprites() {
    if (Vessel)
        std::exchange(Vessel, nullptr)->Release();
    ReleaseTargetSprites();
}
