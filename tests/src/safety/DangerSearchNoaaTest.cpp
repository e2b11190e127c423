/*
 * Searches imported NOAA charts for dangers inside a polygon and compares the result with
 * positions and distances found by other means. The fixture opens the attribute dictionary and
 * then the chart database, which each test hands to FindDangerObjects with a formula, a safety
 * depth and usually an origin. The tests cover the order and accuracy of distances, the answers of
 * a callback, a narrow sector and polygons that enclose nothing.
 */
#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/gdb/ChartQueryFormula.h"
#include "engine/gdb/GdbObject.h"
#include "engine/geo/Angles.h"
#include "engine/geo/GeoPolygone.h"
#include "engine/geo/Geodesy.h"
#include "src/safety/DangerClassRules.h"
#include "src/safety/DangerObject.h"
#include "src/safety/DangerSearch.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <GeographicLib/Geodesic.hpp>
#include <algorithm>
#include <cmath>
#include "tests/support/SharedData.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr double kDegToRad = 3.141592653589793 / 180.0;

// Takes longitude first, in the order of GeoPoint's fields; the geodesic call further down takes
// latitude first.
GeoPoint Deg(double lonDeg, double latDeg) {
    return {rad2nrm(lonDeg * kDegToRad), rad2nrm(latDeg * kDegToRad)};
}

double ToDeg(std::int32_t nrm) {
    return nrm2rad(nrm) / kDegToRad;
}

// A known danger by position; what serves only the failure message, as the search compares
// coordinates and not classes.
struct Expected {
    const char* what;
    double lonDeg;
    double latDeg;
};

// Point dangers that ogrinfo lists inside the box -76.46..-76.43 E, 38.97..39.00 N of US5MD1MC.
const Expected kOgrinfoDangers[] = {
    {"UWTROC 2024", -76.4396539, 38.9959249}, {"UWTROC 2028", -76.4542978, 38.9808106},
    {"UWTROC 2029", -76.4399254, 38.9961459}, {"WRECKS 2033", -76.4454258, 38.973707},
    {"WRECKS 2034", -76.4437541, 38.994442},
};

class DangerSearchNoaaTest : public ::testing::Test {
protected:
    void SetUp() override {
        const TImportedCharts& charts = ImportedCharts();
        // Comes before the database is opened, since charts.Root is of use only when the cells are
        // there.
        if (!charts.Available)
            ZEV_SHARED_DATA_ABSENT() << "the NOAA cells are not in ../shared/data/s57";
        auto dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
        // The result must be free of errors before its value is released, and the database below
        // needs the dictionary.
        ASSERT_FALSE(dictionary.IsError()) << dictionary.ErrorMessage();
        m_dictionary = dictionary.ReleaseValue();
        auto db = TPv50Db::Create(*m_dictionary, charts.Root, 0);
        ASSERT_FALSE(db.IsError()) << db.ErrorMessage();
        m_db = db.ReleaseValue();
    }

    // Declared before m_db on purpose of lifetime: members are destroyed in reverse order, so the
    // database, made from a reference to the dictionary, goes first.
    std::unique_ptr<TPv50Dictionary> m_dictionary;
    std::unique_ptr<TPv50Db> m_db;
};

TEST_F(DangerSearchNoaaTest, BoxOverShallowWaterFindsTheRocksAndWrecksNearestFirst) {
    TGeoPolygone box; // clockwise with north up: west side first
    for (const GeoPoint& p : {Deg(-76.46, 38.97), Deg(-76.46, 39.00), Deg(-76.43, 39.00), Deg(-76.43, 38.97)})
        box.add(p);
    // The origin is the south-west corner of the box, so it lies on the boundary and not inside.
    const GeoPoint origin = Deg(-76.46, 38.97);
    TChartQueryFormula formula;
    formula.Category = 8;
    const TDangerSearch search{.chartDb = *m_db,
                               .formula = formula,
                               .safetyDepthM = 10.0,
                               .scale = 10000,
                               .origin = &origin,
                               .classes = &LegDangerClasses};
    TDangerObjectList dangers;
    ASSERT_TRUE(FindDangerObjects(search, dangers, box));

    // One pixel of the search's working map: 1 mm at 1:(cos(lat) * 1.8' * 1843 * 2).
    const double pixelNm = std::cos(38.985 * kDegToRad) * 1.8 * 1843.0 * 2.0 / 1000.0 / 1852.0;
    const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
    // Below any real distance, so the first danger passes the order check.
    double lastNm = -1.0;
    std::vector<bool> seen(std::size(kOgrinfoDangers), false);
    for (TDangerObject* d = dangers.head(); d != nullptr; d = TDangerObjectList::next(d)) {
        // The object is dereferenced below, so a missing one has to end the test here.
        ASSERT_NE(d->object, nullptr);
        if (d->Nearest() == nullptr)
            continue; // an area holding the origin
        EXPECT_GE(d->Nearest()->distance, lastNm) << "nearest first";
        lastNm = d->Nearest()->distance;
        TGeoPolygone points;
        // Only objects made of a single point go on, because their distance can be checked against
        // one geodesic. Lines and areas take part in the order check alone.
        if (d->object->GetMetrics(points) != 1 || points.count() != 1)
            continue;
        const GeoPoint p = points.head()->point;
        double metres = 0.0;
        wgs84.Inverse(ToDeg(origin.lat), ToDeg(origin.lon), ToDeg(p.lat), ToDeg(p.lon), metres);
        // The tolerance is one pixel of the working map. At latitude 38.985 the scale comes to
        // about 1:5157, so a pixel is about 5.16 m or 0.0028 NM.
        EXPECT_NEAR(d->Nearest()->distance, metres / 1852.0, pixelNm) << "class " << d->object->GetLabel();
        // A match allows 1e-6 degree, about 0.1 m in latitude, which covers the rounding of the
        // listed positions and of the normalized angles.
        for (std::size_t i = 0; i < std::size(kOgrinfoDangers); ++i)
            if (std::abs(ToDeg(p.lon) - kOgrinfoDangers[i].lonDeg) < 1e-6 &&
                std::abs(ToDeg(p.lat) - kOgrinfoDangers[i].latDeg) < 1e-6)
                seen[i] = true;
    }
    // The listed points must all turn up, but the search may find other dangers as well.
    for (std::size_t i = 0; i < std::size(kOgrinfoDangers); ++i)
        EXPECT_TRUE(seen[i]) << kOgrinfoDangers[i].what << " is inside the box";

    // A second search into the same list accumulates.
    const int first = dangers.count();
    // Objects already in the list are not merged with the new finds, so each is listed twice and
    // the count doubles.
    FindDangerObjects(search, dangers, box);
    EXPECT_EQ(dangers.count(), 2 * first);
}

// Holds the answer to give and counts the calls, so one callback function serves all three
// answers.
struct CallbackLog {
    int answer;
    int calls = 0;
};

// The context must point to a CallbackLog that outlives the search; each search below sets its
// own.
int Answer(TDangerObject* danger, void* context) {
    auto* log = static_cast<CallbackLog*>(context);
    EXPECT_NE(danger->object, nullptr) << "the callback sees the danger with its object";
    ++log->calls;
    return log->answer;
}

TEST_F(DangerSearchNoaaTest, CallbackAnswersAddStopOrDiscardAndNoOriginGivesNoDistances) {
    TGeoPolygone box;
    for (const GeoPoint& p : {Deg(-76.46, 38.97), Deg(-76.46, 39.00), Deg(-76.43, 39.00), Deg(-76.43, 38.97)})
        box.add(p);
    const GeoPoint origin = Deg(-76.46, 38.97);
    TChartQueryFormula formula;
    formula.Category = 8;
    // Not const, because the callback, its context and the origin are changed between the
    // searches.
    TDangerSearch search{.chartDb = *m_db,
                         .formula = formula,
                         .safetyDepthM = 10.0,
                         .scale = 10000,
                         .origin = &origin,
                         .classes = &LegDangerClasses,
                         .callback = Answer};

    CallbackLog add{kDangerAdd};
    search.callbackContext = &add;
    TDangerObjectList all;
    ASSERT_TRUE(FindDangerObjects(search, all, box));
    EXPECT_EQ(add.calls, all.count());
    // With a single danger, the check below that the search stops after one would prove nothing.
    ASSERT_GT(all.count(), 1);
    // Areas that hold the origin have no distance and come first.
    bool distancesBegun = false;
    // Once one danger with a distance has been seen, a later one without it breaks the order.
    for (TDangerObject* d = all.head(); d != nullptr; d = TDangerObjectList::next(d)) {
        if (d->Nearest() != nullptr)
            distancesBegun = true;
        else
            EXPECT_FALSE(distancesBegun) << "an area holding the origin after a danger with a distance";
    }

    // The danger that gets this answer is still added, and then the search ends: one call, one
    // entry and a true result.
    CallbackLog stop{kDangerAddAndStop};
    search.callbackContext = &stop;
    TDangerObjectList one;
    EXPECT_TRUE(FindDangerObjects(search, one, box));
    EXPECT_EQ(stop.calls, 1);
    EXPECT_EQ(one.count(), 1);

    CallbackLog discard{kDangerDiscard};
    search.callbackContext = &discard;
    TDangerObjectList none;
    EXPECT_FALSE(FindDangerObjects(search, none, box));
    // The search goes on after a discard, so the callback is asked as often as in the first search
    // although nothing is kept. The false result tells that no danger was added.
    EXPECT_EQ(discard.calls, all.count());
    EXPECT_EQ(none.count(), 0);

    // With no callback each danger found is added, so the count matches the first search. Dropping
    // the origin takes away distances and bearings but not the dangers themselves.
    search.callback = nullptr;
    search.origin = nullptr;
    TDangerObjectList withoutOrigin;
    EXPECT_TRUE(FindDangerObjects(search, withoutOrigin, box));
    EXPECT_EQ(withoutOrigin.count(), all.count());
    for (TDangerObject* d = withoutOrigin.head(); d != nullptr; d = TDangerObjectList::next(d)) {
        EXPECT_EQ(d->distances.count(), 0);
        EXPECT_TRUE(d->bearings.isEmpty());
    }
}

TEST_F(DangerSearchNoaaTest, TallNarrowPolygonFindsTheAreasAtItsEnds) {
    // A sector 5 degrees to either side of north, 0.6 NM long, six times taller than wide, from a
    // point inside the caution area and the deep draft anchorage of US5MD1MC (ogr2ogr: the
    // anchorage ends 0.08 NM north of it). Both lie beyond a square working map's window.
    const GeoPoint origin = Deg(-76.4454258, 38.965374);
    TGeoPolygone sector;
    sector.add(origin);
    // The sector starts and ends at the origin with three points 0.6 NM away between them. At 5
    // degrees to either side its far end is 2 * 0.6 * sin(5°), about 0.105 NM wide.
    for (double offsetDeg : {-5.0, 0.0, 5.0}) {
        GeoPoint end{};
        DPC(origin, &end, offsetDeg * kDegToRad, 0.6);
        sector.add(end);
    }
    sector.add(origin);
    TChartQueryFormula formula;
    formula.Category = 0x10;
    formula.Complex = 0;
    formula.Meta = 0;
    // No class table is given. The two labels expected below, 0x04 and 0x1d, are not among the
    // classes of LegDangerClasses.
    const TDangerSearch search{
        .chartDb = *m_db, .formula = formula, .safetyDepthM = 0.5, .scale = 15000, .origin = &origin};
    TDangerObjectList cautions;
    FindDangerObjects(search, cautions, sector);
    std::vector<std::int32_t> holdingTheOrigin;
    for (TDangerObject* d = cautions.head(); d != nullptr; d = TDangerObjectList::next(d))
        if (d->Nearest() == nullptr)
            holdingTheOrigin.push_back(d->object->GetLabel());
    // Dangers without a distance stand in the order they were found, so sorting makes the
    // comparison independent of how the database delivers them.
    std::sort(holdingTheOrigin.begin(), holdingTheOrigin.end());
    EXPECT_EQ(holdingTheOrigin, (std::vector<std::int32_t>{0x04, 0x1d})) << "the anchorage and the caution area";
}

TEST_F(DangerSearchNoaaTest, PolygonWithoutWidthOrPointsFindsNothing) {
    TChartQueryFormula formula;
    formula.Category = 8;
    const TDangerSearch search{.chartDb = *m_db, .formula = formula, .safetyDepthM = 10.0, .scale = 10000};
    TDangerObjectList dangers;
    // Two points enclose no area, so the search has to give up before it looks for objects. The
    // same list is used for both polygons, and the count at the end covers them together.
    TGeoPolygone two;
    two.add(Deg(-76.46, 38.97));
    two.add(Deg(-76.43, 39.00));
    EXPECT_FALSE(FindDangerObjects(search, dangers, two));
    TGeoPolygone line; // three points on one meridian: no width, no working map
    for (double lat : {38.97, 38.99, 39.00})
        line.add(Deg(-76.44, lat));
    EXPECT_FALSE(FindDangerObjects(search, dangers, line));
    EXPECT_EQ(dangers.count(), 0);
}

} // namespace
