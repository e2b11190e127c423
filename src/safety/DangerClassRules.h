// The class rules of the danger searches: which chart objects are dangers for a vessel of a given
// safety depth (the draught). A chart class that is not in a table is never a danger.
//
// Class and attribute codes are numbers of the chart dictionary (data/PV50ATTR.DIC). A depth is an
// attribute's number read with the copy option into a 4-byte float and compared strictly with the
// safety depth: a depth equal to the draught is safe.
#pragma once

#include <cstdint>

class TGdbObject;

// True when the object is a danger for a vessel needing safetyDepthM metres of water.
using TDangerCheck = bool (*)(const TGdbObject& object, double safetyDepthM);

struct TDangerClassEntry {
    std::uint32_t classCode;
    TDangerCheck check;
};

struct TDangerClassTable {
    std::int32_t count;
    const TDangerClassEntry* entries;

    // The class's check routine, or null when the class is not in the table.
    static TDangerCheck Find(const TDangerClassTable& table, std::uint32_t classCode);
};

// The twelve classes of the leg check, and the eleven of the safety and danger sectors (the same
// without 0x51, which is always a danger and would fill every sector).
extern const TDangerClassTable LegDangerClasses;
extern const TDangerClassTable SectorDangerClasses;

// The rules (the attributes are those of the chart dictionary).
// 0x2c, 0x32: attribute 0x42 is a number shallower than the safety depth.
bool DangerCheckAttr42(const TGdbObject& object, double safetyDepthM);
// 0x2d: attribute 0x71 is a number shallower than the safety depth.
bool DangerCheckAttr71(const TGdbObject& object, double safetyDepthM);
// 0x2e, 0x63, 0x69: attribute 0x74 present and shallower; a missing depth is safe.
bool DangerCheckAttr74(const TGdbObject& object, double safetyDepthM);
// 0x67, 0x6f: attribute 0x74 missing, or shallower.
bool DangerCheckAttr74OrMissing(const TGdbObject& object, double safetyDepthM);
// 0x51 (leg check only), 0x6d.
bool DangerCheckAlways(const TGdbObject& object, double safetyDepthM);
// 0xa8: by its code 0x7c (missing: by the depth; 3: by the depth, else by 0x45; others: always).
bool DangerCheckAttr7C(const TGdbObject& object, double safetyDepthM);
// 0xb0: by its code 0x39 (missing: always; 1: never; 2, 3: by the depth; others: always).
bool DangerCheckAttr39(const TGdbObject& object, double safetyDepthM);
