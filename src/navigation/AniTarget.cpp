/*
 * Shows one listed target from a private copy of its record. UpdateFromTarget compares the live
 * record with the copy, may add a track point and raises the changed flag; Update later clears the
 * flag and refreshes the copy. Draw takes the target's data from the copy alone, so drawing again
 * in XOR removes the figure only while the copy is unchanged.
 */
#include "src/navigation/AniTarget.h"

#include "engine/map/Map.h"
#include "engine/pres/ColorsMap.h"
#include "platform/win32/windows.h"
#include "src/navigation/SymbolTurn.h"
#include "src/zev/MapWindowCore.h"

#include <cmath>
#include <mutex>

bool TargetDataDiffers(const TTarget& a, const TTarget& b) {
    return !(a == b);
}

TAniTarget* TAniTarget::Create(TMapWindowCore& view, TSpriteOwner& trackOwner, DWORD id) {
    // Held through the constructor too, since that reads the node by reference.
    std::lock_guard guard(TTarget::TList::Lock());
    const TTarget* live = TTarget::TList::Find(id);
    return live ? new TAniTarget(view, trackOwner, *live) : nullptr;
}

TAniTarget::TAniTarget(TMapWindowCore& view, TSpriteOwner& trackOwner, const TTarget& live)
    : m_view(view), m_id(live.params.id), m_track(trackOwner, kTrackPoints, _anSp57ColorsMap[kTrackColour]) {
    m_copy.params = live.params;
}

TAniTarget::~TAniTarget() = default;

void TAniTarget::UpdateFromTarget() {
    std::lock_guard guard(TTarget::TList::Lock());
    const TTarget* live = TTarget::TList::Find(m_id);
    if (!live || !TargetDataDiffers(*live, m_copy))
        return;
    // After a sample at tick 25000, a record of tick 34000 is 9000 ms later and adds no point; one
    // of 35000 does.
    if (live->params.tick - m_lastSampleTick >= kSamplePeriodMs) {
        m_lastSampleTick = live->params.tick;
        m_track.AddPoint(live->params.position);
    }
    Flags |= kChanged;
}

void TAniTarget::Update() {
    if (!IsChanged())
        return;
    Flags &= ~kChanged;
    std::lock_guard guard(TTarget::TList::Lock());
    if (const TTarget* live = TTarget::TList::Find(m_id)) {
        m_copy.params = live->params;
        m_id = live->params.id;
    }
}

void TAniTarget::Release() {
    // The track is a member of this object, so it must leave its stack before this sprite is
    // released.
    if (m_track.Stack)
        m_track.Stack->Remove(&m_track);
    TSprite::Release();
}

void TAniTarget::Draw() {
    HDC dc = BeginDraw();
    if (!dc)
        return;
    const Geo::TMap* map = m_view.Map.get();
    const NVS::TTargetParams& t = m_copy.params;
    POINT plane, centre;
    if (!map || !(t.position & map->visibleRect()) || !map->geoToPlane(&t.position, &plane, 1) ||
        !m_view.MapToDevice(&plane, &centre, 1))
        return;
    HPEN pen = CreatePen(PS_SOLID, 2, Sp57Color(t.highlight ? kSp57XorColor2 : kSp57XorColor4));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int oldRop = SetROP2(dc, R2_XORPEN);
    for (int radius : {5, 8})
        Ellipse(dc, centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
    if (t.vector) {
        const double a = double(t.courseRad) - m_view.GetRotation(true);
        const double s = std::sin(a), c = std::cos(a);
        // At 10 kn the line runs from 9 to 29, starting just outside the circle of radius 8; at
        // speed 0 both ends coincide.
        const LONG length = static_cast<LONG>(2.0 * double(t.speedKn) + 9.0);
        const POINT from = TurnedSymbolPoint({0, 9}, s, c, centre);
        const POINT to = TurnedSymbolPoint({0, length}, s, c, centre);
        MoveToEx(dc, from.x, from.y, nullptr);
        LineTo(dc, to.x, to.y);
    }
    SetROP2(dc, oldRop);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    // Deleted only after the old pen is selected back: GDI does not free a pen still selected in a
    // device context.
    DeleteObject(pen);
}
