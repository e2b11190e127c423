// The leg check on the imported NOAA harbour cell US5MD1MC: a leg across the shallow water east
// of Annapolis, checked at the cell's level through the thread.
#include "engine/chart/Pv50Codes.h"
#include "engine/chart/Pv50Db.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/gdb/GdbObject.h"
#include "engine/geo/GeoPolygone.h"
#include "src/safety/LegCheckingThread.h"
#include "tests/engine/chart/DamagedCell.h"
#include "tests/src/safety/LegCheckDriver.h"
#include "tests/src/safety/LegFixtures.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include <GeographicLib/Geodesic.hpp>
#include "tests/support/SharedData.h"
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace LegFixtures;

namespace {

double ToDeg(std::int32_t nrm) { return nrm2rad(nrm) * 180.0 / std::numbers::pi; }

struct Expected {
    const char* what;
    std::int32_t classCode;
    double lonDeg;
    double latDeg;
};

// What `ogrinfo US5MD1MC.000 UWTROC WRECKS OBSTRN` lists within the leg's 150 m channel that is a
// danger for a 10 m draught: the obstructions with a depth below 10 m, and those without one,
// which the import gives the least DRVAL1 of the depth area they lie in (here DEPARE 2228 and
// 2127, DRVAL1 0); the wreck of category 2 without a depth; the rocks awash (WATLEV 4). OBSTRN
// 2004 lies 250 m north of the track, outside.
const Expected kOgrinfoDangers[] = {
    {"OBSTRN 1995 (VALSOU 3.0)", Pv50::kObstruction, -76.4879557, 38.9929362},
    {"OBSTRN 2011 (VALSOU 4.3)", Pv50::kObstruction, -76.4854616, 38.9936109},
    {"OBSTRN 2006 (in DEPARE 2228)", Pv50::kObstruction, -76.4816113, 38.9934517},
    {"WRECKS 2034 (CATWRK 2)", Pv50::kWreck, -76.4437541, 38.994442},
    {"UWTROC 2029 (WATLEV 4)", Pv50::kRock, -76.4399254, 38.9961459},
    {"UWTROC 2024 (WATLEV 4)", Pv50::kRock, -76.4396539, 38.9959249},
    {"OBSTRN 2019 (in DEPARE 2127)", Pv50::kObstruction, -76.4359442, 38.9956358},
};

int LevelOf(const TPv50Db& db, const char* cellName) {
    for (int level = 0; level < TGeoDb::kLevels; ++level)
        for (const TCellFile* cell : db.Cells(level))
            if (cell->Name() == cellName)
                return level;
    return -1;
}

TEST(LegCheckingThreadNoaaTest, LegAcrossShallowWaterFindsTheRocksWrecksAndObstructionsNearestFirst) {
    const TImportedCharts& charts = ImportedCharts();
    if (!charts.Available)
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells are not in ../shared/data/s57";
    auto dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
    ASSERT_TRUE(dictionary.HasValue()) << dictionary.ErrorMessage();
    auto opened = TPv50Db::Create(**dictionary, charts.Root, 0);
    ASSERT_TRUE(opened.HasValue()) << opened.ErrorMessage();
    const std::unique_ptr<TPv50Db> db = opened.ReleaseValue();
    const int level = LevelOf(*db, "US5MD1MC");
    ASSERT_GE(level, 0);

    TestWindowSystem system;
    const GeoPoint start = Deg(-76.490, 38.9925);
    TestLeg leg(start, Deg(-76.433, 38.9963), 150);
    TLegCheckingThread thread(*db);
    ASSERT_TRUE(thread.SetLeg(*leg.leg));
    LegCheckDriver driver(thread);
    driver.Start(level);
    driver.PumpUntil(system, &LegCheckDriver::AnyResult);
    ASSERT_EQ(driver.Results().front().search, ELevelSearch::Searched);

    // One pixel of the working map: 1 mm at its scale.
    const double pixelNm = thread.Corridor().map->scale() * 0.001 / 1852.0;
    const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
    TCriticalSection::Lock lock(thread.GetLock());
    ASSERT_TRUE(thread.IsLevelDone());
    std::vector<const Expected*> found;
    double lastNm = -1.0;
    for (const TDangerObject* d = thread.Dangers().head(); d != nullptr; d = TDangerObjectList::next(d)) {
        ASSERT_NE(d->object, nullptr);
        if (d->Nearest() == nullptr)
            continue; // an area holding the leg's start
        EXPECT_GE(d->Nearest()->distance, lastNm) << "nearest first";
        lastNm = d->Nearest()->distance;
        const std::int32_t code = d->object->GetLabel();
        TGeoPolygone points;
        if ((code != Pv50::kRock && code != Pv50::kWreck && code != Pv50::kObstruction) ||
            d->object->GetMetrics(points) != 1 || points.count() != 1)
            continue;
        const GeoPoint p = points.head()->point;
        const Expected* match = nullptr;
        for (const Expected& e : kOgrinfoDangers)
            if (e.classCode == code && std::abs(ToDeg(p.lon) - e.lonDeg) < 1e-6 &&
                std::abs(ToDeg(p.lat) - e.latDeg) < 1e-6)
                match = &e;
        ASSERT_NE(match, nullptr) << "class " << code << " at " << ToDeg(p.lon) << " " << ToDeg(p.lat)
                                  << " is not one of ogrinfo's dangers in the corridor";
        double metres = 0.0;
        wgs84.Inverse(ToDeg(start.lat), ToDeg(start.lon), match->latDeg, match->lonDeg, metres);
        EXPECT_NEAR(d->Nearest()->distance, metres / 1852.0, pixelNm) << match->what;
        found.push_back(match);
    }
    EXPECT_EQ(found.size(), std::size(kOgrinfoDangers));
    for (const Expected& e : kOgrinfoDangers)
        EXPECT_NE(std::find(found.begin(), found.end(), &e), found.end()) << e.what << " was not found";
}

// The same leg over a copy of the root whose harbour cell was damaged after the import (one
// payload byte changed): the cell is refused when the check first reaches it, and the level is
// reported as not read, naming the cell, never as free of dangers.
TEST(LegCheckingThreadNoaaTest, ADamagedCellOnTheLegIsNamedAndTheLevelNotCalledFree) {
    const TImportedCharts& charts = ImportedCharts();
    if (!charts.Available)
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells are not in ../shared/data/s57";
    TempDirectory root;
    CopyRootWithADamagedCell(charts.Root, root.Path(), "US5MD1MC");
    auto dictionary = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
    ASSERT_TRUE(dictionary.HasValue()) << dictionary.ErrorMessage();
    auto opened = TPv50Db::Create(**dictionary, root.Path(), 0);
    ASSERT_TRUE(opened.HasValue()) << opened.ErrorMessage();
    const std::unique_ptr<TPv50Db> db = opened.ReleaseValue();
    EXPECT_TRUE(db->OpenErrors().empty());
    const int level = LevelOf(*db, "US5MD1MC");
    ASSERT_GE(level, 0);

    TestWindowSystem system;
    TestLeg leg(Deg(-76.490, 38.9925), Deg(-76.433, 38.9963), 150);
    TLegCheckingThread thread(*db);
    ASSERT_TRUE(thread.SetLeg(*leg.leg));
    LegCheckDriver driver(thread);
    driver.Start(level);
    driver.PumpUntil(system, &LegCheckDriver::AnyResult);
    ASSERT_EQ(driver.Results().size(), 1u) << "the walk ends at the level it could not read";
    EXPECT_EQ(driver.Results().front().search, ELevelSearch::Unread);
    EXPECT_EQ(driver.Results().front().unread, std::vector<std::string>{"US5MD1MC"});
    ASSERT_EQ(db->Refusals().size(), 1u);
    EXPECT_NE(db->Refusals()[0].find("US5MD1MC.cell"), std::string::npos) << db->Refusals()[0];
}

} // namespace
