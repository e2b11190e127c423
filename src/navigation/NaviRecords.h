// The records that travel in target and radar-picture notifications.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "platform/win32/WinTypes.h"

#include <cstring>

namespace NVS {

struct TTargetParams {
    DWORD id = 0;        // the target number as the navigation server gives it
    char source[8] = {}; // name of the publishing source
    DWORD gone = 0;      // nonzero: remove the target
    DWORD vector = 0;    // nonzero: course and speed hold a vector
    DWORD highlight = 0;
    GeoPoint position{};
    float courseRad = 0;
    float speedKn = 0;
    float bearingRad = 0; // from the own vessel; 0 when the source does not compute it
    DWORD tick = 0;

    void SetSource(const char* name) {
        std::memset(source, 0, sizeof source);
        for (std::size_t i = 0; i < sizeof source && name[i]; ++i)
            source[i] = name[i];
    }
};
static_assert(sizeof(TTargetParams) == 48, "no padding: targets compare byte by byte");

// Radar-picture item bits: range, ring 2, ring 3, then sector i at 0x08 << i.
constexpr DWORD RP_RANGE = 0x01;
constexpr DWORD RP_RING2 = 0x02;
constexpr DWORD RP_RING3 = 0x04;
constexpr DWORD RP_SECTOR0 = 0x08;
constexpr DWORD RP_SECTORS = 0x78;

struct TRadarSector {
    float fromRad;
    float toRad;
};

struct TRadarParams {
    char source[8] = {};
    DWORD valid = 0;
    DWORD lost = 0;
    DWORD spare = 0;
    float rangeNm = 0;
    DWORD rangeTick = 0;
    float ring2Nm = 0;
    DWORD ring2Tick = 0;
    float ring3Nm = 0;
    DWORD ring3Tick = 0;
    TRadarSector sectors[4] = {};
    DWORD tick = 0;

    void SetSource(const char* name) {
        std::memset(source, 0, sizeof source);
        for (std::size_t i = 0; i < sizeof source && name[i]; ++i)
            source[i] = name[i];
    }
};
static_assert(sizeof(TRadarParams) == 80);

} // namespace NVS
