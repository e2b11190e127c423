// The navigation record of one source: each item with a valid, a lost and an updated bit and
// the millisecond tick (GetTickCount) of its latest value.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "platform/win32/WinTypes.h"

namespace NVS {

// Item bits of TNaviParams.
constexpr DWORD NP_POSITION = 0x01;
constexpr DWORD NP_COURSE = 0x02; // course over ground
constexpr DWORD NP_SPEED = 0x04;  // speed over ground
constexpr DWORD NP_HEADING = 0x08;
constexpr DWORD NP_LOGSPEED = 0x10; // speed through the water
constexpr DWORD NP_DRIFTSET = 0x20;
constexpr DWORD NP_DRIFTRATE = 0x40;
constexpr DWORD NP_TIME = 0x80;
constexpr DWORD NP_ALL = 0xFF;

// A position difference in angle units (2^31 = 180 degrees).
struct TGeoDelta {
    std::int32_t dlon;
    std::int32_t dlat;
    friend bool operator==(const TGeoDelta&, const TGeoDelta&) = default;
};

inline GeoPoint Corrected(const GeoPoint& p, const TGeoDelta& d) {
    // Two's-complement wrap is what the angle units mean (east of 180 E is west).
    return GeoPoint{
        static_cast<std::int32_t>(static_cast<std::uint32_t>(p.lon) + static_cast<std::uint32_t>(d.dlon)),
        static_cast<std::int32_t>(static_cast<std::uint32_t>(p.lat) + static_cast<std::uint32_t>(d.dlat))};
}

struct TNaviParams {
    // Item bits (NP_*): the items with a value, those whose source went silent, and those the
    // last sentence or record changed. Every ...Tick is a GetTickCount tick in milliseconds.
    DWORD valid = 0;
    DWORD lost = 0;
    DWORD updated = 0;
    GeoPoint position{}; // engine angle units
    DWORD positionTick = 0;
    float courseRad = 0; // over ground, true, radians
    DWORD courseTick = 0;
    float speedKn = 0; // over ground, knots
    DWORD speedTick = 0;
    float headingRad = 0; // true, radians
    DWORD headingTick = 0;
    float logSpeedKn = 0; // through the water, knots
    DWORD logSpeedTick = 0;
    float driftSetRad = 0; // the direction the current sets towards, true, radians
    DWORD driftSetTick = 0;
    float driftRateKn = 0; // knots
    DWORD driftRateTick = 0;
    DWORD time = 0; // seconds since 1970 (or a reception tick for the network input)
    DWORD timeTick = 0;
    TGeoDelta correction{};

    // The float value of one of the items NP_COURSE..NP_DRIFTRATE; null for the others.
    float* FloatItem(DWORD bit);
    const float* FloatItem(DWORD bit) const { return const_cast<TNaviParams*>(this)->FloatItem(bit); }
    // The tick of any single item bit NP_POSITION..NP_TIME.
    DWORD* ItemTick(DWORD bit);
    const DWORD* ItemTick(DWORD bit) const { return const_cast<TNaviParams*>(this)->ItemTick(bit); }

    bool HasValid(DWORD bits) const { return (valid & bits) == bits; }
    // All of the items valid and none of them lost.
    bool HasGood(DWORD bits) const { return (valid & bits) == bits && (lost & bits) == 0; }

    // Merges `source` into `destination`: lost items become lost (not valid), valid items are
    // copied with their ticks, others are left alone. Time and the updated mask are not merged;
    // the position correction is copied.
    static void Merge(TNaviParams& destination, const TNaviParams& source);
};

} // namespace NVS
