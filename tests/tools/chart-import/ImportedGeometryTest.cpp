// The device geometry built straight from the cells' Mercator plane against the geometry built
// from the same points as positions, and read in place with the cell's run bounds against reading
// every point, over every line and area of the imported NOAA cells.
#include "engine/chart/CellFile.h"
#include "engine/chart/CellPlane.h"
#include "engine/geo/Angles.h"
#include "engine/map/Map.h"
#include "engine/map/MapObject.h"
#include "tests/tools/chart-import/ImportedCharts.h"

#include "tests/support/SharedData.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Scene {
    long scale;
    bool atAntimeridian; // centred on 180 degrees at 60 N instead of the cell's centre
};

struct Comparison {
    long points = 0;       // points compared
    long parts = 0;        // parts built either way
    long merged = 0;       // parts whose point counts differ (a rounding that merged points)
    long differing = 0;    // parts that are not the same within a pixel
    long maxOffset = 0;    // largest device coordinate difference, pixels
};

bool Near(const POINT& a, const POINT& b) { return std::labs(a.x - b.x) <= 1 && std::labs(a.y - b.y) <= 1; }

// Every point of a within a pixel of a point of b at nearly the same place in the chain: b may
// lack or add a point where a rounding merged two neighbours or moved a vertex across the clip edge.
bool Follows(std::span<const POINT> a, std::span<const POINT> b) {
    constexpr std::ptrdiff_t kSlack = 8;
    const auto size = static_cast<std::ptrdiff_t>(b.size());
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(a.size()); ++i) {
        bool found = false;
        for (std::ptrdiff_t k = std::max<std::ptrdiff_t>(0, i - kSlack); k < std::min(size, i + kSlack) && !found; ++k)
            found = Near(a[i], b[k]);
        if (!found)
            return false;
    }
    return true;
}

void Compare(const TCellFile& cell, const Geo::TMap& map, Comparison& result) {
    const GeoRect& area = map.outerRect();
    std::vector<GeoPoint> geo;
    std::vector<Geo::MapObject::MercatorUnitPoint> units;
    Geo::MapObject exact, direct;
    for (uint32_t object = 0; object < cell.ObjectCount(); ++object) {
        const CellFormat::Geometry geometry = cell.GeometryType(object);
        if (geometry != CellFormat::kLine && geometry != CellFormat::kArea)
            continue;
        const std::int32_t type = geometry == CellFormat::kArea ? Geo::MapObject::Area : Geo::MapObject::Line;
        uint32_t first = 0;
        for (uint32_t part = 0; part < cell.PartCount(object); ++part) {
            const uint32_t count = cell.PartPointCount(object, part);
            geo.clear();
            units.clear();
            for (uint32_t i = first; i < first + count; ++i) {
                const TPlanePoint p = cell.Point(object, i);
                geo.push_back({p.x, rad2nrm(CellPlane::LatRadOfY(p.y))});
                units.push_back({p.x, p.y});
            }
            first += count;
            const bool builtExact = exact.build(map, area, geo.data(), static_cast<int>(count), type);
            const bool builtDirect = direct.build(map, area, units.data(), static_cast<int>(count), type);
            if (!builtExact && !builtDirect)
                continue;
            ++result.parts;
            if (builtExact != builtDirect) {
                ++result.differing;
                continue;
            }
            if (exact.pointCount() != direct.pointCount()) {
                ++result.merged;
                if (!Follows(exact.allPoints(), direct.allPoints()) || !Follows(direct.allPoints(), exact.allPoints()))
                    ++result.differing;
                continue;
            }
            for (int32_t i = 0; i < exact.pointCount(); ++i) {
                result.maxOffset = std::max({result.maxOffset, std::labs(exact.points()[i].x - direct.points()[i].x),
                                             std::labs(exact.points()[i].y - direct.points()[i].y)});
                ++result.points;
            }
        }
    }
}

struct OpenedCell {
    std::string name;
    std::unique_ptr<TCellFile> cell;
};

// Every cell of the imported NOAA charts, opened (a cell that does not open fails the test).
std::vector<OpenedCell> OpenImportedCells(const TImportedCharts& charts) {
    std::vector<OpenedCell> cells;
    for (const auto& entry : fs::directory_iterator(charts.Root)) {
        if (entry.path().extension() != ".cell")
            continue;
        auto opened = TCellFile::Open(entry.path().string());
        if (opened.IsError())
            ADD_FAILURE() << opened.ErrorMessage();
        else
            cells.push_back({entry.path().stem().string(), opened.ReleaseValue()});
    }
    return cells;
}

TEST(ImportedGeometry, MercatorPlanePathMatchesThePositionPathWithinAPixel) {
    const TImportedCharts& charts = ImportedCharts();
    if (!charts.Available)
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells are not in " << SharedS57Dir();
    const Geo::EProjection mercator = Geo::TMap::RegisterProjection("TPv50Map", nullptr);
    const Scene scenes[] = {{12000, false}, {80000, false}, {700000, false}, {10000000, true}};
    const std::vector<OpenedCell> cells = OpenImportedCells(charts);
    for (const auto& [name, cell] : cells) {
        const TPlaneRect& bounds = cell->Bounds();
        for (const Scene& scene : scenes) {
            const auto midY = static_cast<int32_t>((int64_t{bounds.ymin} + bounds.ymax) / 2);
            const GeoPoint centre = scene.atAntimeridian
                                        ? GeoPoint{deg2nrm(180.0), deg2nrm(60.0)}
                                        : GeoPoint{static_cast<int32_t>((int64_t{bounds.xmin} + bounds.xmax) / 2),
                                                   rad2nrm(CellPlane::LatRadOfY(midY))};
            std::unique_ptr<Geo::TMap> map(Geo::newMap(mercator, scene.scale, centre, 200, 150, 3780, 3780, nullptr));
            ASSERT_NE(map, nullptr);
            Comparison result;
            Compare(*cell, *map, result);
            const std::string where = name + " at 1:" + std::to_string(scene.scale);
            EXPECT_LE(result.maxOffset, 1) << where;
            EXPECT_EQ(result.differing, 0) << where << ": of " << result.parts << " parts";
            EXPECT_LE(result.merged * 50, result.parts) << where << ": " << result.merged << " of " << result.parts;
            if (!scene.atAntimeridian) {
                EXPECT_GT(result.points, 0) << where;
            } else if (name == "US1AK90M") {
                EXPECT_GT(result.points, 1000) << where << ": the Aleutians reach across 180 degrees";
            }
        }
    }
    EXPECT_GE(cells.size(), 6u);
}

bool SameGeometry(const Geo::MapObject& a, const Geo::MapObject& b) {
    auto same = [](auto x, auto y) { return std::equal(x.begin(), x.end(), y.begin(), y.end()); };
    auto samePoint = [](const POINT& p, const POINT& q) { return p.x == q.x && p.y == q.y; };
    return a.type() == b.type() && same(a.partCounts(), b.partCounts()) && same(a.runs(), b.runs()) &&
           std::equal(a.allPoints().begin(), a.allPoints().end(), b.allPoints().begin(), b.allPoints().end(), samePoint);
}

// Runs of points wholly off the view are passed over without reading their points: the lines and
// rings built so must be those built from every point, at views cutting the cells' objects on every
// side and at views wholly inside or outside large areas.
TEST(ImportedGeometry, PathsReadByRunsBuildWhatEveryPointBuilds) {
    const TImportedCharts& charts = ImportedCharts();
    if (!charts.Available)
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells are not in " << SharedS57Dir();
    const Geo::EProjection mercator = Geo::TMap::RegisterProjection("TPv50Map", nullptr);
    struct View {
        long scale;
        double east, north; // the centre in fractions of the cell's extent from its middle
        int width, height;
    };
    const View views[] = {{12000, 0, 0, 1280, 1024}, {80000, 0.1, -0.2, 1280, 1024}, {80000, -0.3, 0.25, 300, 200},
                          {700000, 0.5, 0.5, 640, 480}, {25000, -0.45, -0.1, 800, 600}, {4000, 0.2, 0.3, 200, 150}};
    long built = 0;
    for (const auto& [name, cell] : OpenImportedCells(charts)) {
        const TPlaneRect& bounds = cell->Bounds();
        for (const View& view : views) {
            const double left = bounds.xmin, right = bounds.xmax, bottom = bounds.ymin, top = bounds.ymax;
            const auto x = static_cast<int32_t>((left + right) / 2 + view.east * (right - left));
            const auto y = static_cast<int32_t>((bottom + top) / 2 + view.north * (top - bottom));
            std::unique_ptr<Geo::TMap> map(Geo::newMap(mercator, view.scale, GeoPoint{x, rad2nrm(CellPlane::LatRadOfY(y))},
                                                       view.width, view.height, 3780, 3780, nullptr));
            ASSERT_NE(map, nullptr);
            const GeoRect& area = map->outerRect();
            Geo::MapObject byRuns, everyPoint;
            for (uint32_t object = 0; object < cell->ObjectCount(); ++object) {
                const CellFormat::Geometry geometry = cell->GeometryType(object);
                if (geometry != CellFormat::kLine && geometry != CellFormat::kArea)
                    continue;
                const std::int32_t type = geometry == CellFormat::kArea ? Geo::MapObject::Area : Geo::MapObject::Line;
                const Geo::MercatorPath path = cell->Path(object);
                Geo::MercatorPath every = path;
                every.runs = nullptr; // read point by point
                uint32_t first = 0;
                for (uint32_t part = 0; part < cell->PartCount(object); ++part) {
                    const auto count = static_cast<int>(cell->PartPointCount(object, part));
                    const bool a = byRuns.build(*map, area, path.subPath(static_cast<int>(first), count), type);
                    const bool b = everyPoint.build(*map, area, every.subPath(static_cast<int>(first), count), type);
                    first += static_cast<uint32_t>(count);
                    ASSERT_EQ(a, b) << name << " object " << object << " part " << part;
                    ASSERT_TRUE(SameGeometry(byRuns, everyPoint))
                        << name << " at 1:" << view.scale << ", object " << object << " part " << part;
                    built += a;
                }
            }
        }
    }
    EXPECT_GT(built, 10000);
}

} // namespace
