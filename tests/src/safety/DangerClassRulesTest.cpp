/*
 * Runs the danger checks of the leg and sector class tables over made-up chart objects at a safety
 * depth of 10 m. Each row of Cases() is turned into a FakeObject, and IsDanger looks up the check
 * for its class and lets it read the fake attributes through GetAttr and GetValue. A class for
 * which the table has no check counts as no danger. The second test looks at the tables
 * themselves: their sizes, the checks they share and the one class in which they differ.
 */
#include "src/safety/DangerClassRules.h"

#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// An attribute as the chart database stores it: a number (float) or a code (one byte).
struct FakeAttribute final : TGdbAttribute {
    FakeAttribute(std::uint32_t code, EGdbValueType type, float value)
        : m_code(code), m_type(type), m_value(value) {}
    std::uint32_t GetCode() const override { return m_code; }
    // The size picks the form: four bytes get the float, one byte gets the value cut to an
    // unsigned char, any other size gets nothing. The return value is the stored type and not the
    // form asked for. A Code attribute holding 2 that is read with size 4 thus yields 2.0f and
    // returns Code, so a caller learns of the mismatch only from the return value.
    int GetValue(void* out, int size, int mode) const override {
        // Only copy mode into a real buffer is served; 0 means that nothing was written to out.
        if (mode != kGdbValueCopy || out == nullptr)
            return 0;
        if (size == 4)
            std::memcpy(out, &m_value, 4);
        else if (size == 1)
            *static_cast<unsigned char*>(out) = static_cast<unsigned char>(m_value);
        else
            return 0;
        return static_cast<int>(m_type);
    }
    int GetLabel(char*, int, int) const override { return 0; }
    int GetValueText(char*, int) const override { return 0; }

    std::uint32_t m_code;
    EGdbValueType m_type;
    float m_value;
};

struct FakeObject final : TGdbObject {
    FakeObject(std::int32_t classCode, std::vector<FakeAttribute> attributes)
        : TGdbObject(nullptr), m_class(classCode), m_attributes(std::move(attributes)) {}
    TGdbObject* clone() const override { return new FakeObject(*this); }
    std::int32_t GetLabel() const override { return m_class; }
    // The pointer leads into m_attributes, so it holds only as long as this object lives. With a
    // repeated code the first entry wins. Null stands for an absent attribute, which is what the
    // rows "without depth" rely on.
    const TGdbAttribute* GetAttr(std::uint32_t code) const override {
        for (const FakeAttribute& a : m_attributes)
            if (a.m_code == code)
                return &a;
        return nullptr;
    }
    // The rules under test judge by class and attributes, so the fake has no geometry to offer.
    Geo::MapObject* newMapObject(Geo::TMap*, const GeoRect&, Geo::MapObject*) const override {
        return nullptr;
    }

    std::int32_t m_class;
    std::vector<FakeAttribute> m_attributes;
};

FakeAttribute Number(std::uint32_t code, float value) {
    return {code, EGdbValueType::Number, value};
}
// The code travels as a float and is cut back to a byte in GetValue. A float holds whole numbers
// from 0 to 255 exactly, so 3 comes back as 3.
FakeAttribute Code(std::uint32_t code, int value) {
    return {code, EGdbValueType::Code, static_cast<float>(value)};
}

// One object with the answer expected from each table. The two answers differ only in the row for
// class 0x51, which the sector table does not hold.
struct RuleCase {
    const char* name;
    std::int32_t classCode;
    std::vector<FakeAttribute> attributes;
    bool legDanger; // for a draught of 10 m
    bool sectorDanger;
};

// The boundary rows fix a strict comparison: 9.9 m is a danger at 10 m, 10.0 m is not. What a
// missing depth means depends on the class: no danger for depth areas, contours, soundings and
// 0x63, but a danger for piles, pylons and rocks. The reference stays valid to the end of the
// program.
const std::vector<RuleCase>& Cases() {
    // For rocks, attribute 0x7c decides first: absent or 3 leaves it to the depth, while 0, 4 and
    // 5 are dangers even at 30 m or with no depth. With 3 and no depth, 0x45 equal to 1 clears the
    // rock; 2 or no 0x45 does not. For wrecks, 0x39 equal to 1 is no danger even at 1 m, 2 and 3
    // go by depth, and a missing value, 0, 4 or 5 is a danger at 30 m.
    static const std::vector<RuleCase> cases = {
        {"depth area shallower", 0x2c, {Number(0x42, 9.9f)}, true, true},
        {"depth area equal depth is safe", 0x2c, {Number(0x42, 10.0f)}, false, false},
        {"depth area deeper", 0x2c, {Number(0x42, 20.0f)}, false, false},
        {"depth area without depth", 0x2c, {}, false, false},
        {"depth area depth not a number", 0x2c, {Code(0x42, 2)}, false, false},
        {"dredged area shallower", 0x32, {Number(0x42, 5.0f)}, true, true},
        {"dredged area by the wrong attribute", 0x32, {Number(0x74, 5.0f)}, false, false},
        {"depth contour shallower", 0x2d, {Number(0x71, 5.0f)}, true, true},
        {"depth contour equal", 0x2d, {Number(0x71, 10.0f)}, false, false},
        {"depth contour without depth", 0x2d, {}, false, false},
        {"sounding shallower", 0x2e, {Number(0x74, 3.2f)}, true, true},
        {"sounding equal", 0x2e, {Number(0x74, 10.0f)}, false, false},
        {"sounding without depth", 0x2e, {}, false, false},
        {"sounding depth read whatever its type", 0x2e, {Code(0x74, 3)}, true, true},
        {"obstruction shallower", 0x63, {Number(0x74, 1.0f)}, true, true},
        {"obstruction without depth", 0x63, {}, false, false},
        {"class 0x69 shallower", 0x69, {Number(0x74, 9.0f)}, true, true},
        {"pile without depth", 0x67, {}, true, true},
        {"pile deeper", 0x67, {Number(0x74, 12.0f)}, false, false},
        {"pile equal", 0x67, {Number(0x74, 10.0f)}, false, false},
        {"pylon without depth", 0x6f, {}, true, true},
        {"pylon shallower", 0x6f, {Number(0x74, 2.0f)}, true, true},
        {"land area: leg check only", 0x51, {}, true, false},
        {"offshore platform", 0x6d, {Number(0x74, 99.0f)}, true, true},
        {"rock, no water level, no depth", 0xa8, {}, true, true},
        {"rock, no water level, deeper", 0xa8, {Number(0x74, 15.0f)}, false, false},
        {"rock, no water level, shallower", 0xa8, {Number(0x74, 5.0f)}, true, true},
        {"rock always under water, deeper", 0xa8, {Code(0x7c, 3), Number(0x74, 15.0f)}, false, false},
        {"rock always under water, shallower", 0xa8, {Code(0x7c, 3), Number(0x74, 9.0f)}, true, true},
        {"rock always under water, no depth, no exposition", 0xa8, {Code(0x7c, 3)}, true, true},
        {"rock always under water, no depth, exposition 2", 0xa8, {Code(0x7c, 3), Code(0x45, 2)}, true, true},
        {"rock always under water, no depth, exposition 1",
         0xa8,
         {Code(0x7c, 3), Code(0x45, 1)},
         false,
         false},
        {"rock awash (water level 5)", 0xa8, {Code(0x7c, 5), Number(0x74, 30.0f)}, true, true},
        {"rock water level 0", 0xa8, {Code(0x7c, 0), Number(0x74, 30.0f)}, true, true},
        {"rock covers and uncovers (4)", 0xa8, {Code(0x7c, 4)}, true, true},
        {"wreck without category", 0xb0, {Number(0x74, 30.0f)}, true, true},
        {"wreck not dangerous (1)", 0xb0, {Code(0x39, 1), Number(0x74, 1.0f)}, false, false},
        {"wreck dangerous (2), deeper", 0xb0, {Code(0x39, 2), Number(0x74, 30.0f)}, false, false},
        {"wreck dangerous (2), no depth", 0xb0, {Code(0x39, 2)}, true, true},
        {"wreck hull showing (3), shallower", 0xb0, {Code(0x39, 3), Number(0x74, 4.0f)}, true, true},
        {"wreck hull showing (3), equal", 0xb0, {Code(0x39, 3), Number(0x74, 10.0f)}, false, false},
        {"wreck mast showing (4)", 0xb0, {Code(0x39, 4), Number(0x74, 30.0f)}, true, true},
        {"wreck category 0", 0xb0, {Code(0x39, 0), Number(0x74, 30.0f)}, true, true},
        {"wreck category 5", 0xb0, {Code(0x39, 5), Number(0x74, 30.0f)}, true, true},
        {"class not in the tables (buoy)", 0x11, {Number(0x74, 0.0f)}, false, false},
    };
    return cases;
}

// Find gives null for a class outside the table, so the pointer has to be tested before the call.
// The buoy row, class 0x11 with depth 0.0, gets its false this way and not from a depth
// comparison.
bool IsDanger(const TDangerClassTable& table, const TGdbObject& object, double safetyDepthM) {
    const TDangerCheck check = TDangerClassTable::Find(table, static_cast<std::uint32_t>(object.GetLabel()));
    return check != nullptr && check(object, safetyDepthM);
}

TEST(DangerClassRules, TableOfClassesAttributesAndDraught) {
    // Expectations rather than assertions keep the loop going after a wrong row, and the row's
    // name with the table in brackets tells which answer failed.
    for (const RuleCase& c : Cases()) {
        const FakeObject object(c.classCode, c.attributes);
        EXPECT_EQ(IsDanger(LegDangerClasses, object, 10.0), c.legDanger) << c.name << " (leg)";
        EXPECT_EQ(IsDanger(SectorDangerClasses, object, 10.0), c.sectorDanger) << c.name << " (sector)";
    }
}

// The loop finds eleven classes in both tables, and 0x51 makes the twelfth of the leg table.
// Together with the two counts this pins the contents, so a class added to either table needs a
// change here too.
TEST(DangerClassRules, TablesHoldTheirClasses) {
    EXPECT_EQ(LegDangerClasses.count, 12);
    EXPECT_EQ(SectorDangerClasses.count, 11);
    for (std::uint32_t code : {0x2cu, 0x2du, 0x2eu, 0x32u, 0x63u, 0x67u, 0x69u, 0x6du, 0x6fu, 0xa8u, 0xb0u}) {
        EXPECT_NE(TDangerClassTable::Find(LegDangerClasses, code), nullptr) << code;
        // Equal pointers show that both tables use the same check for a shared class, so a leg and
        // a sector cannot judge such an object differently.
        EXPECT_EQ(TDangerClassTable::Find(LegDangerClasses, code),
                  TDangerClassTable::Find(SectorDangerClasses, code))
            << code;
    }
    // Class 0x51 is a danger on a leg whatever its attributes say, which is why its row in Cases()
    // needs none.
    EXPECT_EQ(TDangerClassTable::Find(LegDangerClasses, 0x51), &DangerCheckAlways);
    EXPECT_EQ(TDangerClassTable::Find(SectorDangerClasses, 0x51), nullptr);
}

} // namespace
