/*
 * Keeps the own vessel's navigation data in one master record, from which copies draw snapshots.
 * Sources and radar records arrive in OnNavServerData, which decides item by item what may enter
 * the master and then posts masks of what changed or was lost. A copy pulls the master's state
 * with Update and learns from its own flags what differs from its last pull, while a timer marks
 * silent items lost. The own-vessel lock guards the master, the position correction and the carry
 * ticks. Data is ignored until StartDistribution has published a master and again once
 * StopDistribution has withdrawn it.
 */
#include "src/navigation/OwnVessel.h"

#include "platform/win32/kernel/Clock.h"
#include "src/navigation/NaviClientWindows.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviData.h"
#include "src/navigation/NaviWindows.h"
#include "src/navigation/Target.h"

#include <cstring>
#include <mutex>

using namespace NVS;

namespace {
// Recursive, so that a caller holding it through Lock() can still call Update or the correction
// accessors, which take it again.
std::recursive_mutex s_ownVesselLock;
TGeoDelta s_positionCorrection{};
TOwnVessel* s_master = nullptr;
TOVClientsList* s_ovClients = nullptr;
TTGClientsList* s_tgClients = nullptr;

// Serves twice: the timer marks an item lost after this age, and a virtual value counts as carried
// once the primary's last value is this much older.
constexpr DWORD kStaleMs = 10000;
// Keep-on-moving publishes every 500 ms: a virtual value this recent is being carried.
constexpr DWORD kCarryingMs = 1500;

// What the master knows of the items keep-on-moving may carry, by index 0 position, 1 course,
// 2 speed: the tick of the primary's last value, whether the primary reported it lost, and the
// tick of the last virtual value. Guarded by the own-vessel lock.
struct TCarryTicks {
    DWORD sensorTick = 0;
    // Starts true, so a virtual value that comes before any value of the primary counts as
    // carried.
    bool sensorLost = true;
    DWORD virtualTick = 0;
    bool virtualSeen = false;
};
TCarryTicks s_carry[3];

// Index into s_carry; -1 marks an item that is not carried and must be tested for before indexing.
int CarryIndex(DWORD ov) {
    return ov == OV_POSITION ? 0 : ov == OV_COURSE ? 1 : ov == OV_SPEED ? 2 : -1;
}

// The items of the own vessel with their bits in both numberings.
struct ItemMap {
    DWORD ov;
    DWORD np;
};
constexpr ItemMap kItems[] = {{OV_POSITION, NP_POSITION}, {OV_COURSE, NP_COURSE},     {OV_SPEED, NP_SPEED},
                              {OV_HEADING, NP_HEADING},   {OV_LOGSPEED, NP_LOGSPEED}, {OV_TIME, NP_TIME}};

// An item has three bits in one flags word: its plain bit for valid, and the same bit shifted for
// changed and for lost.
DWORD Valid(DWORD bit) {
    return bit;
}
DWORD Changed(DWORD bit) {
    return bit << OV_CHANGED_SHIFT;
}
DWORD Lost(DWORD bit) {
    return bit << OV_LOST_SHIFT;
}

void CopyName(char (&to)[8], const char (&from)[8]) {
    std::memcpy(to, from, 8);
}

// Null for any other bit, position and time included. The callers here dereference the result
// untested, so they may pass only these five.
TOwnVesselItem<float>* FloatItem(TOwnVesselRecord& r, DWORD ov) {
    switch (ov) {
    case OV_COURSE:
        return &r.course;
    case OV_SPEED:
        return &r.speed;
    case OV_SPARE:
        return &r.spare;
    case OV_HEADING:
        return &r.heading;
    case OV_LOGSPEED:
        return &r.logSpeed;
    default:
        return nullptr;
    }
}

TOwnVesselItem<float>* RadarItem(TOwnVesselRecord& r, DWORD bit) {
    switch (bit) {
    case RP_RANGE:
        return &r.range;
    case RP_RING2:
        return &r.ring2;
    case RP_RING3:
        return &r.ring3;
    default:
        return nullptr;
    }
}

// Both constructors clear under the own-vessel lock.
void Reset(TOwnVesselRecord& record) {
    std::lock_guard guard(s_ownVesselLock);
    record = TOwnVesselRecord{};
}

// Signed, so that a tick a little ahead of the timer's does not count as 49 days old.
bool OlderThan(DWORD tick, DWORD now, DWORD limitMs) {
    // An age equal to the limit is not yet old: with 10000 ms, 10000 passes and 10001 is old. The
    // subtraction also survives the counter's wrap: tick 4294967196 and now 100 give an age of
    // 200.
    return static_cast<std::int32_t>(now - tick) > static_cast<std::int32_t>(limitMs);
}
} // namespace

TOwnVessel::TOwnVessel() {
    Reset(*this);
}

// The int only selects the master's constructor. The timer may fire before StartDistribution
// publishes the object, because its procedure returns while s_master is null.
TOwnVessel::TOwnVessel(int) {
    Reset(*this);
    m_master = true;
    m_timer = NaviWindowSystem().StartTimer(2000, OwnVesselTimerProc);
}

// A copy of the master is a snapshot drawn by Update into a cleared record, so Changed marks the
// items that differ from the cleared values. A copy of a copy takes the flags over as they stand.
TOwnVessel::TOwnVessel(const TOwnVessel& other) : TOwnVesselRecord() {
    if (other.m_master) {
        Reset(*this);
        Update();
    } else {
        std::lock_guard guard(s_ownVesselLock);
        static_cast<TOwnVesselRecord&>(*this) = other;
    }
}

TOwnVessel::~TOwnVessel() {
    if (m_master && m_timer)
        NaviWindowSystem().StopTimer(m_timer);
}

// Assigning to the master is ignored, since its data may come only from the sources. Assigning
// from it keeps this copy's old values as the base of comparison for Changed.
TOwnVessel& TOwnVessel::operator=(const TOwnVessel& other) {
    if (this == &other || m_master)
        return *this;
    if (other.m_master) {
        Update();
    } else {
        std::lock_guard guard(s_ownVesselLock);
        static_cast<TOwnVesselRecord&>(*this) = other;
    }
    return *this;
}

TOwnVessel* TOwnVessel::Master() {
    return s_master;
}

std::recursive_mutex& TOwnVessel::Lock() {
    return s_ownVesselLock;
}

TGeoDelta TOwnVessel::GetPositionCorrection() {
    std::lock_guard guard(s_ownVesselLock);
    return s_positionCorrection;
}

void TOwnVessel::SetPositionCorrection(const TGeoDelta& correction) {
    std::lock_guard guard(s_ownVesselLock);
    s_positionCorrection = correction;
}

// Does nothing on the master itself or while there is none; the flags then stay as they were.
void TOwnVessel::Update() {
    std::lock_guard guard(s_ownVesselLock);
    const TOwnVessel* master = s_master;
    if (m_master || !master)
        return;
    const TOwnVesselRecord& m = *master;
    // The item bits are rebuilt from nothing: an item neither valid nor lost in the master ends
    // without bits here, though its old value remains.
    flags &= ~(OV_ITEMS | Changed(OV_ITEMS) | Lost(OV_ITEMS));
    if (m.secondaryId.code == 0) {
        secondaryId.code = 0;
    } else {
        secondaryId = m.secondaryId;
        TNaviParams::Merge(secondary, m.secondary);
    }
    // Lost wins over valid and leaves the last value in place. Changed is worked out against this
    // copy, not taken from the master: with 12.0 here and 12.5 there it is set, and a second
    // Update without news clears it. Each copy thus sees a change once, at its own pace.
    auto take = [&](DWORD bit, auto& mine, const auto& theirs) {
        if (m.flags & Lost(bit)) {
            flags |= Lost(bit);
        } else if (m.flags & Valid(bit)) {
            flags |= Valid(bit);
            if (!(mine.value == theirs.value)) {
                flags |= Changed(bit);
                mine.value = theirs.value;
                CopyName(mine.source, theirs.source);
                mine.tick = theirs.tick;
            }
        }
    };
    take(OV_POSITION, position, m.position);
    for (DWORD bit : {OV_COURSE, OV_SPEED, OV_SPARE, OV_HEADING, OV_LOGSPEED})
        take(bit, *FloatItem(*this, bit), *FloatItem(const_cast<TOwnVesselRecord&>(m), bit));
    take(OV_TIME, time, m.time);
    // Must come before the swap below, after which flags holds the radar bits. The mask drops
    // items that are not valid in this copy.
    carried = m.carried & flags & OV_ITEMS;

    // The radar group has its own flags word with the same layout.
    std::swap(flags, radarFlags);
    // Only this object's two words were swapped, so the master's radar word is read by its own
    // name. The swap at the end puts them back; a return in between would leave them exchanged.
    DWORD masterFlags = m.radarFlags;
    flags &= ~(0x07u | Changed(0x07) | Lost(0x07));
    auto takeRadar = [&](DWORD bit) {
        TOwnVesselItem<float>& mine = *RadarItem(*this, bit);
        const TOwnVesselItem<float>& theirs = *RadarItem(const_cast<TOwnVesselRecord&>(m), bit);
        if (masterFlags & Lost(bit)) {
            flags |= Lost(bit);
        } else if (masterFlags & Valid(bit)) {
            flags |= Valid(bit);
            if (mine.value != theirs.value) {
                flags |= Changed(bit);
                mine = theirs;
            }
        }
    };
    takeRadar(RP_RANGE);
    takeRadar(RP_RING2);
    takeRadar(RP_RING3);
    // Sectors mirror the master: a sector that vanished there is cleared here too.
    flags &= ~(RP_SECTORS | Changed(RP_SECTORS) | Lost(RP_SECTORS));
    // For sectors Valid is tested first and may stand together with Lost, unlike for the ranges. A
    // sector that is valid and not lost is copied and marked changed at each call, without a
    // comparison.
    for (int i = 0; i < 4; ++i) {
        DWORD bit = RP_SECTOR0 << i;
        if (!(masterFlags & Valid(bit)))
            continue;
        flags |= Valid(bit);
        if (masterFlags & Lost(bit)) {
            flags |= Lost(bit);
        } else {
            flags |= Changed(bit);
            sectors[i] = m.sectors[i];
            CopyName(sectorsSource, m.sectorsSource);
            sectorsTick = m.sectorsTick;
        }
    }
    std::swap(flags, radarFlags);
}

// Both branches change the master under the lock and post only after leaving that block, so Post
// runs without this method holding the lock.
void TOVClientsList::OnNavServerData(DWORD key, TData* record) {
    if (key == NK_RADAR) {
        TRadarParams r = record->Payload<TRadarParams>();
        bool changed = false;
        {
            std::lock_guard guard(s_ownVesselLock);
            if (!s_master)
                return;
            TOwnVessel& m = *s_master;
            for (DWORD bit : {RP_RANGE, RP_RING2, RP_RING3}) {
                // A range missing from the record keeps its state in the master, and a loss counts
                // only when the valid bit is set with it.
                if (!(r.valid & bit))
                    continue;
                TOwnVesselItem<float>& item = *RadarItem(m, bit);
                if (r.lost & bit) {
                    m.radarFlags = (m.radarFlags | Lost(bit)) & ~(Valid(bit) | Changed(bit));
                    continue;
                }
                m.radarFlags = (m.radarFlags & ~Lost(bit)) | Valid(bit) | Changed(bit);
                item.value = bit == RP_RANGE ? r.rangeNm : bit == RP_RING2 ? r.ring2Nm : r.ring3Nm;
                item.tick = bit == RP_RANGE ? r.rangeTick : bit == RP_RING2 ? r.ring2Tick : r.ring3Tick;
                CopyName(item.source, r.source);
                changed = true;
            }
            for (int i = 0; i < 4; ++i) {
                DWORD bit = RP_SECTOR0 << i;
                // Unlike a missing range, a missing sector is withdrawn; without Valid, Update
                // ignores its other bits.
                if (!(r.valid & bit)) {
                    m.radarFlags &= ~Valid(bit);
                    continue;
                }
                m.radarFlags |= Valid(bit) | Changed(bit);
                if (r.lost & bit) {
                    m.radarFlags |= Lost(bit);
                    continue;
                }
                m.radarFlags &= ~Lost(bit);
                m.sectors[i] = r.sectors[i];
                CopyName(m.sectorsSource, r.source);
                m.sectorsTick = r.tick;
                changed = true;
            }
        }
        if (changed)
            Post(OV_STATE_DATA);
        return;
    }
    if (key != NK_SOURCE)
        return;
    TNaviSource* s = record->Source();
    if (!s)
        return;
    DWORD lostMask = 0, changedMask = 0;
    {
        std::lock_guard guard(s_ownVesselLock);
        if (!s_master)
            return;
        TOwnVessel& m = *s_master;
        // The order is own-vessel lock first, source lock inside it; the reverse order elsewhere
        // could deadlock. The primary's flags are copied and its lock released before the lock of
        // s is taken, so this method holds one source lock at a time.
        TNaviSource* primary = PrimaryAid();
        DWORD primaryValid = 0, primaryLost = 0;
        if (primary) {
            std::lock_guard primaryGuard(primary->Locker());
            primaryValid = primary->params.valid;
            primaryLost = primary->params.lost;
        }
        std::lock_guard sourceGuard(s->Locker());
        const TNaviParams& p = s->params;
        TNaviSource* secondary = SecondaryAid();
        if (!secondary) {
            m.secondaryId.code = 0;
        } else if (secondary == s) {
            m.secondaryId = s->id;
            // Remembers whether this record brings a position of its own. Without that test, a
            // position kept from an earlier record, already corrected, would be shifted a second
            // time.
            bool hadPosition = p.valid & NP_POSITION && !(p.lost & NP_POSITION);
            TNaviParams::Merge(m.secondary, p);
            if (hadPosition)
                m.secondary.position = Corrected(m.secondary.position, p.correction);
        }
        if (p.valid & 0xFF) {
            bool isVirtual = s->id.code == TALKER_VIRTUAL;
            bool isPrimary = s == primary;
            for (const ItemMap& item : kItems) {
                if (!(p.valid & item.np))
                    continue;
                // Time is taken from any source. Heading and log speed come from another source
                // only while the primary lacks the item or reports it lost. Position, course and
                // speed come from the primary or the virtual source alone.
                bool take;
                if (item.np == NP_TIME)
                    take = true;
                else if (item.np == NP_HEADING || item.np == NP_LOGSPEED)
                    take = isPrimary || !(primaryValid & item.np) || (primaryLost & item.np);
                else
                    take = isVirtual || isPrimary;
                if (!take)
                    continue;
                const int carry = CarryIndex(item.ov);
                const DWORD itemTick = item.np == NP_POSITION ? p.positionTick
                                       : item.np == NP_TIME   ? p.timeTick
                                                              : *p.ItemTick(item.np);
                // Of the real sources only the primary gets here, as the others were refused above
                // for these three items.
                if (carry >= 0 && !isVirtual) {
                    TCarryTicks& c = s_carry[carry];
                    c.sensorLost = (p.lost & item.np) != 0;
                    if (!c.sensorLost)
                        c.sensorTick = itemTick;
                    // With the last virtual value at tick 10000, a loss handled at 11500 is still
                    // carried, while at 11501 it goes through as a loss.
                    const bool carrying = c.virtualSeen && !OlderThan(c.virtualTick, GetTickCount(), kCarryingMs) &&
                                          (m.flags & Valid(item.ov));
                    // The loss is held back: the master keeps its valid value, and the item is
                    // posted as changed instead of lost.
                    if (c.sensorLost && carrying) {
                        m.carried |= item.ov; // keep-on-moving goes on with it
                        changedMask |= item.np;
                        continue;
                    }
                    m.carried &= ~item.ov;
                }
                // Only the flags tell of the loss; value, tick and source name stay.
                if (p.lost & item.np) {
                    m.flags = (m.flags | Lost(item.ov)) & ~(Valid(item.ov) | Changed(item.ov));
                    m.carried &= ~item.ov;
                    lostMask |= item.np;
                    continue;
                }
                // With the primary's last tick at 5000, a virtual value at 15000 is not yet
                // carried, but one at 15001 is. This branch only sets the bit; a fresh value from
                // the primary clears it above.
                if (carry >= 0 && isVirtual) {
                    TCarryTicks& c = s_carry[carry];
                    c.virtualTick = itemTick;
                    c.virtualSeen = true;
                    if (c.sensorLost || OlderThan(c.sensorTick, itemTick, kStaleMs))
                        m.carried |= item.ov;
                }
                m.flags = (m.flags & ~Lost(item.ov)) | Valid(item.ov) | Changed(item.ov);
                char(*name)[8] = nullptr;
                switch (item.ov) {
                case OV_POSITION:
                    // The master holds the corrected position. The correction used here replaces
                    // the stored one, including a value given to SetPositionCorrection.
                    m.position.value = Corrected(p.position, p.correction);
                    m.position.tick = p.positionTick;
                    s_positionCorrection = p.correction;
                    name = &m.position.source;
                    break;
                case OV_TIME:
                    m.time.value = p.time;
                    m.time.tick = p.timeTick;
                    name = &m.time.source;
                    break;
                default: {
                    TOwnVesselItem<float>& f = *FloatItem(m, item.ov);
                    f.value = *p.FloatItem(item.np);
                    f.tick = *p.ItemTick(item.np);
                    name = &f.source;
                }
                }
                // A virtual value leaves the name of the last real source in place.
                if (!isVirtual)
                    CopyName(*name, s->id.name);
                // A new time is stored without a message, but its loss is still posted through
                // lostMask.
                if (item.np != NP_TIME)
                    changedMask |= item.np;
            }
        }
    }
    // One record can cause both messages, the loss going first.
    if (lostMask)
        Post(static_cast<LPARAM>(lostMask | OV_STATE_LOST));
    if (changedMask)
        Post(static_cast<LPARAM>(changedMask));
}

// Called every 2 s, so an item becomes lost up to about 2 s after it passes the 10 s limit. It
// compares against the timer's own time, which may lie slightly behind a tick just stored.
void OwnVesselTimerProc(HWND, UINT, UINT_PTR, DWORD time) {
    DWORD lost;
    {
        std::lock_guard guard(s_ownVesselLock);
        if (!s_master)
            return;
        TOwnVessel& m = *s_master;
        auto age = [&](DWORD bit, DWORD tick) {
            if (OlderThan(tick, time, kStaleMs))
                m.flags = (m.flags | Lost(bit) | Changed(bit)) & ~Valid(bit);
        };
        age(OV_POSITION, m.position.tick);
        age(OV_COURSE, m.course.tick);
        age(OV_SPEED, m.speed.tick);
        age(OV_HEADING, m.heading.tick);
        age(OV_LOGSPEED, m.logSpeed.tick);
        // The time of a source that fell silent stands still: the clocks must not show it.
        age(OV_TIME, m.time.tick);
        // The carried bits share the positions of the valid bits, so this drops the items that
        // have just aged.
        m.carried &= m.flags;
        // Read from the flags and not from what aged in this call, so a standing loss is posted
        // again at each call until a value returns.
        lost = m.flags & 0x7F0000;
    }
    if (lost & 0x370000)
        TOVClientsList::Post(static_cast<LPARAM>(lost | OV_STATE_LOST));
    if (lost & 0x070000)
        TOVClientsList::Post(static_cast<LPARAM>(lost | OV_STATE_STALE));
}

namespace NVS {

// A second call while a master exists returns at once. The master and the cleared carry ticks must
// be in place before the clients are registered, so that the first record finds them and no tick
// of an earlier run counts.
void StartDistribution() {
    {
        std::lock_guard guard(s_ownVesselLock);
        if (s_master)
            return;
    }
    auto* master = new TOwnVessel(0);
    {
        std::lock_guard guard(s_ownVesselLock);
        s_master = master;
        s_positionCorrection = TGeoDelta{};
        for (TCarryTicks& c : s_carry)
            c = TCarryTicks{};
    }
    // Each list must exist before it is registered, because the binding takes its pointer.
    s_ovClients = new TOVClientsList;
    RegisterClient(BindClient<&TOVClientsList::OnNavServerData>(s_ovClients), NK_SOURCE);
    RegisterClient(BindClient<&TOVClientsList::OnNavServerData>(s_ovClients), NK_RADAR);
    s_tgClients = new TTGClientsList;
    RegisterClient(BindClient<&TTGClientsList::OnNavServerTarget>(s_tgClients), NK_TARGET);
    RegisterClient(BindClient<&TTGClientsList::OnNavServerTarget>(s_tgClients), NK_RESET);
}

// Takes down in reverse: a list is unregistered from its keys before it is deleted, so that no
// registration is left bound to a deleted object.
void StopDistribution() {
    if (!s_master)
        return;
    UnregisterClient(BindClient<&TTGClientsList::OnNavServerTarget>(s_tgClients), NK_RESET);
    UnregisterClient(BindClient<&TTGClientsList::OnNavServerTarget>(s_tgClients), NK_TARGET);
    delete s_tgClients;
    s_tgClients = nullptr;
    TTarget::TList::Clear();
    UnregisterClient(BindClient<&TOVClientsList::OnNavServerData>(s_ovClients), NK_RADAR);
    UnregisterClient(BindClient<&TOVClientsList::OnNavServerData>(s_ovClients), NK_SOURCE);
    delete s_ovClients;
    s_ovClients = nullptr;
    TOwnVessel* master;
    {
        std::lock_guard guard(s_ownVesselLock);
        master = s_master;
        // Cleared under the lock, so the timer and Update find no master from here on; only then
        // is the object deleted, which also stops its timer.
        s_master = nullptr;
    }
    delete master;
}

} // namespace NVS
