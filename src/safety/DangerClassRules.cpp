/*
 * Decides whether a chart object is a danger for a given safety depth. A caller looks up the
 * object's class code in one of two constant tables and calls the check it gets back, which reads
 * one or more attributes of the object. The checks share the readers below and differ mainly in
 * what a missing or unreadable attribute means: for some it is no danger, for others it is one.
 * Nothing is kept between calls.
 */
#include "src/safety/DangerClassRules.h"

#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"

#include <iterator>

namespace {

// Attribute codes of the chart dictionary.
constexpr std::uint32_t kCategoryOfWreck = 0x39;      // CATWRK
constexpr std::uint32_t kDepthRangeValue1 = 0x42;     // DRVAL1
constexpr std::uint32_t kExpositionOfSounding = 0x45; // EXPSOU
constexpr std::uint32_t kDepthContourValue = 0x71;    // VALDCO
constexpr std::uint32_t kSoundingValue = 0x74;        // VALSOU
constexpr std::uint32_t kWaterLevelEffect = 0x7c;     // WATLEV

constexpr int kNumberType = static_cast<int>(EGdbValueType::Number);

// The attribute read as a 4-byte float; type is what the read reports (0 when it could not
// give a value, which then counts as no depth at all).
struct Depth {
    bool present = false;
    int type = 0;
    float valueM = 0.0f;
};

// Keeps three cases apart for the checks: attribute absent (present false), present but unreadable
// (type 0), and read (type not 0, valueM filled).
Depth ReadDepth(const TGdbObject& object, std::uint32_t code) {
    Depth depth;
    const TGdbAttribute* attribute = object.GetAttr(code);
    if (attribute == nullptr)
        return depth;
    depth.present = true;
    depth.type = attribute->GetValue(&depth.valueM, sizeof depth.valueM, kGdbValueCopy);
    return depth;
}

// A depth that was read is shallower than the safety depth (strictly: equal is safe).
bool IsShallower(const Depth& depth, double safetyDepthM) {
    return depth.present && depth.type != 0 && depth.valueM < safetyDepthM;
}

// The attribute's code as one byte; -1 when absent or unreadable.
int ReadCode(const TGdbObject& object, std::uint32_t code) {
    const TGdbAttribute* attribute = object.GetAttr(code);
    if (attribute == nullptr)
        return -1;
    unsigned char value = 0;
    if (attribute->GetValue(&value, sizeof value, kGdbValueCopy) == 0)
        return -1;
    return value;
}

bool NumberShallower(const TGdbObject& object, std::uint32_t code, double safetyDepthM) {
    // Stricter than IsShallower alone: a value reported under any type but Number is no danger,
    // however small it is.
    const Depth depth = ReadDepth(object, code);
    return depth.type == kNumberType && IsShallower(depth, safetyDepthM);
}

bool SoundingMissingOrShallower(const TGdbObject& object, double safetyDepthM) {
    // Only an absent sounding counts as a danger by itself; one that is present but unreadable has
    // type 0 and gives false.
    const Depth depth = ReadDepth(object, kSoundingValue);
    return !depth.present || IsShallower(depth, safetyDepthM);
}

const TDangerClassEntry kLegEntries[] = {
    {0x2c, DangerCheckAttr42},          {0x2d, DangerCheckAttr71}, {0x2e, DangerCheckAttr74},
    {0x32, DangerCheckAttr42},          {0x51, DangerCheckAlways}, {0x63, DangerCheckAttr74},
    {0x67, DangerCheckAttr74OrMissing}, {0x69, DangerCheckAttr74}, {0x6d, DangerCheckAlways},
    {0x6f, DangerCheckAttr74OrMissing}, {0xa8, DangerCheckAttr7C}, {0xb0, DangerCheckAttr39},
};

const TDangerClassEntry kSectorEntries[] = {
    {0x2c, DangerCheckAttr42}, {0x2d, DangerCheckAttr71}, {0x2e, DangerCheckAttr74},
    {0x32, DangerCheckAttr42}, {0x63, DangerCheckAttr74}, {0x67, DangerCheckAttr74OrMissing},
    {0x69, DangerCheckAttr74}, {0x6d, DangerCheckAlways}, {0x6f, DangerCheckAttr74OrMissing},
    {0xa8, DangerCheckAttr7C}, {0xb0, DangerCheckAttr39},
};

} // namespace

const TDangerClassTable LegDangerClasses{static_cast<std::int32_t>(std::size(kLegEntries)), kLegEntries};
const TDangerClassTable SectorDangerClasses{static_cast<std::int32_t>(std::size(kSectorEntries)),
                                            kSectorEntries};

TDangerCheck TDangerClassTable::Find(const TDangerClassTable& table, std::uint32_t classCode) {
    // The first match wins, so a class code entered twice would use its first check only.
    for (std::int32_t i = 0; i < table.count; ++i)
        if (table.entries[i].classCode == classCode)
            return table.entries[i].check;
    // Callers must test for null before calling the result.
    return nullptr;
}

bool DangerCheckAttr42(const TGdbObject& object, double safetyDepthM) {
    return NumberShallower(object, kDepthRangeValue1, safetyDepthM);
}

bool DangerCheckAttr71(const TGdbObject& object, double safetyDepthM) {
    return NumberShallower(object, kDepthContourValue, safetyDepthM);
}

bool DangerCheckAttr74(const TGdbObject& object, double safetyDepthM) {
    return IsShallower(ReadDepth(object, kSoundingValue), safetyDepthM);
}

bool DangerCheckAttr74OrMissing(const TGdbObject& object, double safetyDepthM) {
    return SoundingMissingOrShallower(object, safetyDepthM);
}

bool DangerCheckAlways(const TGdbObject&, double) {
    return true;
}

bool DangerCheckAttr7C(const TGdbObject& object, double safetyDepthM) {
    if (object.GetAttr(kWaterLevelEffect) == nullptr)
        return SoundingMissingOrShallower(object, safetyDepthM);
    // An unreadable code comes back as -1 and so counts as a danger, like any code but 3.
    if (ReadCode(object, kWaterLevelEffect) != 3)
        return true;
    // Always under water: by its sounding, else by how it stands out from the depths around.
    const Depth sounding = ReadDepth(object, kSoundingValue);
    // A sounding that is present settles the answer even when unreadable (no danger then); the
    // exposition is asked only when there is none.
    if (sounding.present)
        return IsShallower(sounding, safetyDepthM);
    // Without a sounding, exposition 2 or no exposition at all is a danger; 1, or an unreadable
    // value, is not.
    const int exposition = ReadCode(object, kExpositionOfSounding);
    return object.GetAttr(kExpositionOfSounding) == nullptr || exposition == 2;
}

bool DangerCheckAttr39(const TGdbObject& object, double safetyDepthM) {
    if (object.GetAttr(kCategoryOfWreck) == nullptr)
        return true;
    // For code 2 and a safety depth of 10 m, a sounding of 12 m gives false, 8 m gives true and no
    // sounding gives true. An unreadable code is -1 and falls to the default, a danger.
    switch (ReadCode(object, kCategoryOfWreck)) {
    case 1:
        return false; // not dangerous
    case 2:
    case 3:
        return SoundingMissingOrShallower(object, safetyDepthM);
    default:
        return true;
    }
}
