// The attribute reads of the danger rules on imported NOAA objects, against the values that
// ogrinfo prints for the same features.
#include "engine/chart/Pv50Codes.h"
#include "engine/chart/Pv50Db.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbAttribute.h"
#include "engine/gdb/GdbObject.h"
#include "engine/gdb/GdbQuery.h"
#include "engine/geo/Angles.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include "tests/support/SharedData.h"
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// A row fills in either number or code, which also picks the size of the read, or sets absent to
// require that the object lacks the attribute.
struct Expect {
    uint32_t attr;
    std::optional<float> number;   // read into a float, type 4
    std::optional<int> code;       // read into one byte
    bool absent = false;
};

// One object to find and the attributes to read from it. The code takes the whole-cell route only
// if both lon and lat are negative, so a real position in the south-west quarter of the globe
// cannot be given.
struct Row {
    const char* what;
    const char* cell;
    int level;
    uint32_t classCode;
    double lon, lat;   // a point of the object; areas and lines: -1 takes the first of the cell
    std::vector<Expect> expects;
};

TEST(ImportedAttributes, RuleReadsGiveTheValuesOgrinfoPrints) {
    const TImportedCharts& charts = ImportedCharts();
    if (!charts.Available)
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells are not in " << SharedS57Dir();
    // The database is created from this dictionary, so it is declared first and is destroyed last.
    auto dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
    ASSERT_TRUE(dictionary);
    auto db = TPv50Db::Create(*dictionary.Value(), charts.Root, 0);
    ASSERT_TRUE(db);
    EXPECT_TRUE(db.Value()->OpenErrors().empty());
    // In an expectation the second value is the float and the third the byte: {57, {}, 2} reads
    // one byte and wants 2, while {Pv50::kValSou, 1.2f, {}} reads four bytes and wants 1.2.
    const Row rows[] = {
        {"wreck, WATLEV 3 with VALSOU", "US4MD81M", 5, Pv50::kWreck, -76.5228865, 38.8773957,
         {{57, {}, 2}, {69, {}, 2}, {Pv50::kValSou, 1.2f, {}}, {124, {}, 3}}},
        {"rock without VALSOU", "US5MD1MC", 6, Pv50::kRock, -76.4396539, 38.9959249,
         {{124, {}, 4}, {Pv50::kValSou, {}, {}, true}, {69, {}, {}, true}}},
        {"sounding", "US5MD1MC", 6, Pv50::kSounding, -76.4994545, 38.9700774, {{Pv50::kValSou, 2.4f, {}}}},
        {"depth area", "US5MD1MC", 6, Pv50::kDepthArea, -1, -1, {{Pv50::kDrval1, 3.6f, {}}, {67, 5.4f, {}}}},
        {"depth contour", "US5MD1MC", 6, Pv50::kDepthContour, -1, -1, {{113, 1.8f, {}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const uint32_t classes[] = {row.classCode};
        TChartQueryFormula formula{0, -1, -1, 2, 1, 0, 1, classes, {}};
        TGdbQuery query(*db.Value());
        if (row.lon < 0 && row.lat < 0) {
            ASSERT_TRUE(query.open(std::vector<std::string>{row.cell}, &formula));
        } else {
            // The search box reaches 20 units to each side of the point, which allows for rounding
            // of the position.
            const int32_t d = 20;   // units: 20 cm
            GeoPoint p{deg2nrm(row.lon), deg2nrm(row.lat)};
            ASSERT_TRUE(query.open(GeoRect{{p.lon - d, p.lat - d}, {p.lon + d, p.lat + d}}, row.level, &formula));
        }
        // Only the first hit is examined, so the box and the class together must single out the
        // intended object. For areas and lines the values are those of the first object the cell
        // query gives.
        TGdbObject* object = query.next();
        ASSERT_NE(object, nullptr);
        for (const Expect& e : row.expects) {
            const TGdbAttribute* attr = object->GetAttr(e.attr);
            // A missing attribute is a null pointer, not a zero value, so this is settled before
            // anything is read.
            if (e.absent) {
                EXPECT_EQ(attr, nullptr) << e.attr;
                continue;
            }
            ASSERT_NE(attr, nullptr) << e.attr;
            if (e.number) {
                float value = 0;
                // The return value is the number of bytes, so an attribute stored with another
                // size fails here even if its number looks right.
                EXPECT_EQ(attr->GetValue(&value, sizeof value, kGdbValueCopy), 4) << e.attr;
                EXPECT_FLOAT_EQ(value, *e.number) << e.attr;
            }
            if (e.code) {
                uint8_t value = 0;
                EXPECT_EQ(attr->GetValue(&value, 1, kGdbValueCopy), 1) << e.attr;
                EXPECT_EQ(value, *e.code) << e.attr;
            }
        }
    }
}

}  // namespace
