/*
 * Checks the chart import from end to end by comparing the cells it writes with GDAL's read of the
 * same sources. Most tests share the one import that ImportedCharts keeps, open a cell through
 * OpenCell and compare object counts, positions, attributes or part links. Two tests run
 * ImportCharts themselves on damaged input, to check failure reports, file replacement and equal
 * output for one and several workers. The last test reads the catalogue back through TChartCatalog
 * and compares it with the cells.
 */
#include "engine/chart/CellFile.h"
#include "engine/chart/Pv50Codes.h"
#include "engine/chart/Pv50Dictionary.h"
#include "engine/geo/Angles.h"
#include "src/zev/ChartCatalog.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/tools/chart-import/ImportedCharts.h"
#include "tools/chart-import/ChartImporter.h"

#include <gdal_priv.h>
#include "tests/support/SharedData.h"
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace fs = std::filesystem;

namespace {

// The catalogue test at the end expects exactly seven entries, so a change to this list must be
// made there too.
const char* kCells[] = {"US1AK90M", "US3DE01M", "US4AK3SB", "US4MD81M", "US5AK3MM", "US5MD1MC", "US6LGBDE"};

// A macro and not a function, because it declares charts in the body of the test that uses it. It
// belongs at the top of the test, before charts is used.
#define REQUIRE_CHARTS()                                                      \
    const TImportedCharts& charts = ImportedCharts();                         \
    if (!charts.Available)                                                    \
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells are not in " << SharedS57Dir();

// Created once, on first use, and shared by the tests. It aborts on failure because a function
// that returns a reference has no null to give back.
const TPv50Dictionary& Dictionary() {
    static auto dictionary = [] {
        auto created = TPv50Dictionary::Create("PV50", ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
        if (!created)
            std::abort();
        return created.ReleaseValue();
    }();
    return *dictionary;
}

// On failure this records the error and returns null without ending the test, so callers must
// assert the result before they use it.
std::unique_ptr<TCellFile> OpenCell(const TImportedCharts& charts, const std::string& name) {
    auto cell = TCellFile::Open(CellFilePath(charts.Root, name));
    EXPECT_TRUE(cell) << (cell ? "" : cell.ErrorMessage());
    return cell ? cell.ReleaseValue() : nullptr;
}

// GDAL alone, opened as the import opens it.
std::unique_ptr<GDALDataset> OpenWithGdal(const std::string& cell) {
    GDALAllRegister();
    // The options decide how many features GDAL reports: SPLIT_MULTIPOINT turns each sounding of a
    // group into a feature of its own. Counts and order can be compared with the cell only while
    // these match the import's options.
    const char* options[] = {"UPDATES=APPLY", "SPLIT_MULTIPOINT=ON", "ADD_SOUNDG_DEPTH=ON", nullptr};
    const char* drivers[] = {"S57", nullptr};
    std::string path = SharedS57Dir() + "/" + cell + "/" + cell + ".000";
    return std::unique_ptr<GDALDataset>(
        GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options, nullptr));
}

// Gives the first vertex in the order GDAL stores it. Flattening the type drops the Z flag, so a
// sounding with a depth still counts as a point. The geometry must not be empty.
void FirstPoint(const OGRGeometry* g, double& lon, double& lat) {
    switch (wkbFlatten(g->getGeometryType())) {
    case wkbPoint:
        lon = g->toPoint()->getX();
        lat = g->toPoint()->getY();
        return;
    case wkbLineString:
        lon = g->toLineString()->getX(0);
        lat = g->toLineString()->getY(0);
        return;
    case wkbPolygon:
        // The exterior ring flattens to a line string, so the second call ends in that case.
        FirstPoint(g->toPolygon()->getExteriorRing(), lon, lat);
        return;
    default:
        // Collections go down to their first member, however deeply they are nested.
        FirstPoint(g->toGeometryCollection()->getGeometryRef(0), lon, lat);
    }
}

// Objects of these classes have no single source feature to be counted against, so the comparison
// with GDAL's counts leaves them out.
bool BuiltByTheImport(uint16_t code) {
    return code == Pv50::kLitStructure || code == Pv50::kComplex || code == Pv50::kLightedBuoy ||
           code == Pv50::kBeaconStructure || code == Pv50::kChartInformation;
}

TEST(ChartImport, EveryCellImportsWithoutFailure) {
    REQUIRE_CHARTS();
    EXPECT_EQ(charts.Failures, 0);
    for (const char* name : kCells)
        EXPECT_TRUE(fs::exists(CellFilePath(charts.Root, name))) << name;
}

TEST(ChartImport, ObjectsPerClassEqualGdalFeatureCountsLessTheSkipped) {
    REQUIRE_CHARTS();
    for (const char* name : kCells) {
        SCOPED_TRACE(name);
        auto gdal = OpenWithGdal(name);
        ASSERT_TRUE(gdal);
        auto cell = OpenCell(charts, name);
        ASSERT_TRUE(cell);
        std::map<std::string, int64_t> inCell;   // by S-57 source class
        for (uint32_t i = 0; i < cell->ObjectCount(); ++i) {
            const TPv50ClassInfo* info = Dictionary().FindClass(cell->Class(i));
            ASSERT_NE(info, nullptr);
            if (!BuiltByTheImport(info->Code))
                ++inCell[info->Source];
        }
        const auto& report = charts.PerCell.at(name);
        for (OGRLayer* layer : gdal->GetLayers()) {
            std::string s57 = layer->GetName();
            if (s57 == "DSID")
                continue;
            int64_t features = 0;
            for (auto& feature : *layer)
                features += feature ? 1 : 0;
            // A class the report does not name is taken as default counts, so a layer with
            // features but no report entry fails the comparison below.
            auto counts = report.count(s57) ? report.at(s57) : TImportedCharts::Counts{};
            EXPECT_EQ(counts.Read, features) << s57;
            // Of ten features with two skipped, eight objects must be in the cell. A class with no
            // object at all reads as 0 here, because the map creates the missing entry.
            EXPECT_EQ(inCell[s57], features - counts.Skipped) << s57;
            if (counts.Skipped) {
                // rfind with start 0 can match only at the front, so this is a prefix test.
                EXPECT_TRUE(s57.rfind("C_", 0) == 0) << s57 << ": only collection records are left out";
            }
        }
    }
}

TEST(ChartImport, PositionsLieWithinOneUnitOfGdalCoordinates) {
    REQUIRE_CHARTS();
    for (const char* name : {"US5MD1MC", "US4MD81M", "US1AK90M"}) {
        SCOPED_TRACE(name);
        auto gdal = OpenWithGdal(name);
        auto cell = OpenCell(charts, name);
        ASSERT_TRUE(gdal && cell);
        for (const char* s57 : {"BOYLAT", "LIGHTS", "SOUNDG", "UWTROC", "WRECKS", "DEPCNT"}) {
            OGRLayer* layer = gdal->GetLayerByName(s57);
            if (!layer)
                continue;
            // Only the first class listed for the source is compared, so each source named above
            // must have its objects there.
            const TPv50ClassInfo* info = Dictionary().ClassesForSource(s57)[0];
            std::vector<uint32_t> objects;   // the class's objects keep the features' order
            for (uint32_t i = 0; i < cell->ObjectCount(); ++i)
                if (cell->Class(i) == info->Code)
                    objects.push_back(i);
            size_t k = 0, checked = 0;
            for (auto& feature : *layer) {
                size_t index = k++;
                // Every seventh feature is enough for a sample. The second test keeps the index
                // inside the list if the cell holds fewer objects than GDAL has features.
                if (index % 7 != 0 || index >= objects.size())
                    continue;
                const OGRGeometry* g = feature->GetGeometryRef();
                ASSERT_NE(g, nullptr);
                double lon, lat;
                FirstPoint(g, lon, lat);
                TPlanePoint p = cell->Point(objects[index], 0);
                // A half turn is 2^31 units, so a degree is about 11.9 million units and one unit
                // is a little under a centimetre at the equator.
                double unitsPerDegree = 2147483648.0 / 180.0;
                EXPECT_LE(std::abs(p.x - lon * unitsPerDegree), 1.0) << s57 << " " << index;
                // The cell's y is not latitude times a factor, as x is for longitude. It is turned
                // back into degrees first, and only the difference is scaled to units.
                EXPECT_LE(std::abs(CellPlane::LatDegOfY(p.y) - lat) * unitsPerDegree, 1.0) << s57 << " " << index;
                ++checked;
            }
            // Without this a cell with no objects of the class would pass unchecked.
            EXPECT_GT(checked, 0u) << s57;
        }
    }
}

TEST(ChartImport, ObstructionsWithoutDepthGetTheLeastDepthOfTheirAreasMarkedEstimated) {
    REQUIRE_CHARTS();
    // Both totals run over all the cells and are compared once at the end: each obstruction that
    // lacks VALSOU in the source must match one object marked as estimated.
    int64_t withoutValsou = 0, estimated = 0;
    for (const char* name : kCells) {
        auto gdal = OpenWithGdal(name);
        ASSERT_TRUE(gdal);
        // A cell without an OBSTRN layer adds nothing to the source count, but its objects are
        // still examined below.
        if (OGRLayer* layer = gdal->GetLayerByName("OBSTRN"))
            for (auto& feature : *layer)
                withoutValsou += feature->IsFieldSetAndNotNull(feature->GetFieldIndex("VALSOU")) ? 0 : 1;
        auto cell = OpenCell(charts, name);
        ASSERT_TRUE(cell);
        TCellAttrRef attrs[CellFormat::kMaxAttributesPerObject];
        for (uint32_t i = 0; i < cell->ObjectCount(); ++i) {
            if (cell->Class(i) != Pv50::kObstruction)
                continue;
            uint32_t n = cell->Attributes(i, attrs, CellFormat::kMaxAttributesPerObject);
            bool hasDepth = false, isEstimated = false;
            // The start value is negative so that an object marked as estimated but without a
            // depth also fails the check for 0 or more.
            float depth = -1;
            for (uint32_t a = 0; a < n; ++a) {
                if (attrs[a].Code == Pv50::kValSou) {
                    hasDepth = true;
                    // The value is reached through a pointer to bytes, so it is copied out and not
                    // read through a float pointer, which could be misaligned.
                    std::memcpy(&depth, attrs[a].Value, 4);
                }
                isEstimated |= attrs[a].Code == Pv50::kDepthEstimated && attrs[a].Value[0] == 1;
            }
            EXPECT_TRUE(hasDepth) << name << " object " << i;
            if (isEstimated) {
                ++estimated;
                EXPECT_GE(depth, 0.0f);
            }
        }
    }
    EXPECT_EQ(estimated, withoutValsou);
    EXPECT_GT(estimated, 0);
}

TEST(ChartImport, LinkedAidsBecomeComplexObjectsWithTheirParts) {
    REQUIRE_CHARTS();
    auto cell = OpenCell(charts, "US5MD1MC");
    ASSERT_TRUE(cell);
    int lightedBuoys = 0;
    for (uint32_t i = 0; i < cell->ObjectCount(); ++i) {
        if (cell->Class(i) != Pv50::kLightedBuoy)
            continue;
        ++lightedBuoys;
        // At least a buoy and a light. This is asserted because the next line reads child 0.
        ASSERT_GE(cell->ChildCount(i), 2u);
        uint16_t first = cell->Class(cell->Child(i, 0));
        EXPECT_TRUE(first >= Pv50::kBuoyFirst && first <= Pv50::kBuoyLast) << "the buoy is the first part";
        bool light = false;
        for (uint32_t c = 0; c < cell->ChildCount(i); ++c) {
            // The link is stored in both directions, and the child's parent must be the very
            // object that lists it.
            EXPECT_EQ(cell->Parent(cell->Child(i, c)), static_cast<int32_t>(i));
            light |= cell->Class(cell->Child(i, c)) == Pv50::kLight;
        }
        EXPECT_TRUE(light);
    }
    EXPECT_GT(lightedBuoys, 0);
}

TEST(ChartImport, ChartInformationCarriesTheLegendTexts) {
    REQUIRE_CHARTS();
    auto cell = OpenCell(charts, "US4MD81M");
    ASSERT_TRUE(cell);
    // These values, and the texts below, belong to the shared edition of this cell. Replacing the
    // cell with another edition means updating them.
    EXPECT_EQ(cell->Level(), 5);
    EXPECT_EQ(cell->Scale(), 80000u);
    TCellAttrRef attrs[CellFormat::kMaxAttributesPerObject];
    int found = 0;
    for (uint32_t i = 0; i < cell->ObjectCount(); ++i) {
        if (cell->Class(i) != Pv50::kChartInformation)
            continue;
        // A code the object lacks reads as an empty string, so a missing attribute shows up as a
        // failed comparison and not as a crash.
        std::map<uint16_t, std::string> texts;
        uint32_t n = cell->Attributes(i, attrs, CellFormat::kMaxAttributesPerObject);
        for (uint32_t a = 0; a < n; ++a) {
            EXPECT_EQ(attrs[a].Type, EGdbValueType::Text);
            // The text is taken up to its zero byte, so the stored value has to end with one.
            texts[attrs[a].Code] = reinterpret_cast<const char*>(attrs[a].Value);
        }
        EXPECT_EQ(texts[Pv50::kDUnits], "metres");
        EXPECT_EQ(texts[Pv50::kVerDat], "Mean lower low water");
        EXPECT_EQ(texts[Pv50::kHorDat], "WGS 84");
        EXPECT_EQ(texts[Pv50::kProductionDate], "20250722");
        EXPECT_EQ(texts[Pv50::kLastUpdate], "20250923");
        EXPECT_EQ(texts[Pv50::kCScale], "80000");
        EXPECT_EQ(texts[Pv50::kSorInd], "Office of Coast Survey, USA");
        EXPECT_FALSE(texts[Pv50::kQualityRating].empty());
        ++found;
    }
    EXPECT_GT(found, 0);
}

// Builds a source folder with one good cell and two damaged ones, imports it, then imports the
// good cell again into the same root to see how an existing file is replaced.
TEST(ChartImport, BrokenCellIsReportedByNameAndTheOthersAreImported) {
    if (!fs::exists(SharedS57Dir() + "/US6LGBDE/US6LGBDE.000"))
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells are not in " << SharedS57Dir();
    // The process id keeps test programs that run at the same time out of each other's folder;
    // leftovers under a reused id are removed first.
    fs::path work = fs::temp_directory_path() / ("zev-broken-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "src" / "BROKEN01");
    fs::copy(SharedS57Dir() + "/US6LGBDE", work / "src" / "US6LGBDE");
    // A cell whose update is cut short: it is reported, not imported without its update.
    fs::copy(SharedS57Dir() + "/US5AK3MM", work / "src" / "BADUPDAT");
    // The base file takes its folder's name, so that it and the update written below both belong
    // to a cell called BADUPDAT.
    fs::rename(work / "src" / "BADUPDAT" / "US5AK3MM.000", work / "src" / "BADUPDAT" / "BADUPDAT.000");
    {
        // The update bytes come from a different cell, US4MD81M, and stop after 2000 bytes.
        std::ifstream in(SharedS57Dir() + "/US4MD81M/US4MD81M.001", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(work / "src" / "BADUPDAT" / "BADUPDAT.001", std::ios::binary) << bytes.substr(0, 2000);
    }
    {
        std::ifstream in(SharedS57Dir() + "/US5AK3MM/US5AK3MM.000", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(work / "src" / "BROKEN01" / "BROKEN01.000", std::ios::binary) << bytes.substr(0, 3000);
    }
    std::string root = (work / "root").string();
#if defined(__SANITIZE_ADDRESS__)
    // GDAL 3.6 keeps 48 bytes of an update it refuses (CPLMalloc in its S-57 update reader);
    // that leak is GDAL's, so the leak checker does not track this import. The pause covers
    // the calling thread only, so the import runs there, with one worker.
    __lsan_disable();
#endif
    TImportResult result = ImportCharts({(work / "src").string()}, root, Dictionary(), nullptr, 1);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    // A failed cell still has its outcome in the result, so three are expected although two of
    // them fail.
    ASSERT_EQ(result.Cells.size(), 3u);
    EXPECT_EQ(result.Failures(), 2);
    for (const auto& c : result.Cells) {
        if (c.Name == "BADUPDAT") {
            EXPECT_NE(c.Failure.find("BADUPDAT.001 ...) do not apply"), std::string::npos) << c.Failure;
        } else if (c.Name == "BROKEN01") {
            EXPECT_NE(c.Failure.find("BROKEN01"), std::string::npos) << c.Failure;
        } else {
            EXPECT_TRUE(c.Failure.empty()) << c.Failure;
        }
    }
    // Taken before the second import, to compare the inode numbers afterwards.
    struct stat before, after;
    std::string cellPath = CellFilePath(root, "US6LGBDE");
    ASSERT_EQ(::stat(cellPath.c_str(), &before), 0);
    // A second import replaces the cell by a new file and leaves no temporary behind.
    TImportResult again = ImportCharts({(work / "src" / "US6LGBDE").string()}, root, Dictionary(), nullptr);
    EXPECT_EQ(again.Failures(), 0);
    ASSERT_EQ(::stat(cellPath.c_str(), &after), 0);
    // Writing into the existing file would keep its inode, so a different number shows that
    // another file has taken over the name.
    EXPECT_NE(before.st_ino, after.st_ino);
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    // The good cell has now been imported twice. A second entry for it would make the catalogue
    // longer than this.
    EXPECT_EQ(fs::file_size(fs::path(root) / "chrlist.bin"), 12u + 27u);
    fs::remove_all(work);
}

// Every file of a folder, name to contents.
std::map<std::string, std::string> FilesOf(const std::string& folder) {
    // Keyed by name, so two folders can be compared whatever order the directory lists its files
    // in.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST(ChartImport, AllWorkersWriteTheRootOfOneWorkerAndStillReportADamagedCell) {
    if (!fs::exists(SharedS57Dir() + "/US5MD1MC/US5MD1MC.000"))
        GTEST_SKIP() << "the NOAA cells are not in " << SharedS57Dir();
    TempDirectory work;
    // A base cell cut short, among the NOAA cells.
    fs::create_directories(work / "damaged");
    {
        std::ifstream in(SharedS57Dir() + "/US5AK3MM/US5AK3MM.000", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(work / "damaged/DAMAGED1.000", std::ios::binary) << bytes.substr(0, 3000);
    }
    const std::vector<std::string> sources = {SharedS57Dir(), work / "damaged"};
    // At least four, so that the work is shared out even on a machine with few processors.
    const int workers = std::max(4, ImportWorkers(0));
    std::ostringstream oneBar, allBar;
    TImportResult one = ImportCharts(sources, work / "one", Dictionary(), &oneBar, 1);
    TImportResult all = ImportCharts(sources, work / "all", Dictionary(), &allBar, workers);

    ASSERT_EQ(all.Cells.size(), one.Cells.size());
    EXPECT_EQ(all.Failures(), 1);
    // Outcomes are compared by index: their order must not depend on which worker finished first.
    for (size_t i = 0; i < all.Cells.size(); ++i) {
        const TCellOutcome& c = all.Cells[i];
        EXPECT_EQ(c.Name, one.Cells[i].Name);
        if (c.Name == "DAMAGED1")
            EXPECT_NE(c.Failure.find("DAMAGED1"), std::string::npos) << c.Failure;
        else
            EXPECT_TRUE(c.Failure.empty()) << c.Name << ": " << c.Failure;
    }
    const auto oneFiles = FilesOf(work / "one"), allFiles = FilesOf(work / "all");
    ASSERT_TRUE(oneFiles.count("chrlist.bin"));
    // The sizes agree because the failed cell and the catalogue cancel out: seven good cells and
    // one damaged give eight outcomes, and seven cell files plus chrlist.bin give eight files.
    EXPECT_EQ(oneFiles.size(), all.Cells.size());   // every good cell, and the catalogue
    for (const auto& [name, bytes] : oneFiles) {
        auto other = allFiles.find(name);
        ASSERT_NE(other, allFiles.end()) << name;
        // Compared inside EXPECT_TRUE so that a difference prints the file's name and not its
        // binary contents.
        EXPECT_TRUE(other->second == bytes) << name << " differs";
    }
    // Each file of the first folder was found in the second, so equal sizes mean that the second
    // has no extra file.
    EXPECT_EQ(allFiles.size(), oneFiles.size());

    // The bar ends on every cell and every object read, whatever worker read them.
    int64_t features = 0;
    for (const auto& [s57, n] : all.Total.FeaturesRead)
        features += n;
    const std::string ending = std::to_string(all.Cells.size()) + "/" + std::to_string(all.Cells.size()) + " cells, " +
                               std::to_string(features) + " objects done";
    for (const std::string& bar : {oneBar.str(), allBar.str()}) {
        // The bar redraws itself after a carriage return, so its final state is the text after the
        // last one. With no carriage return, rfind gives npos, adding 1 wraps to 0, and the whole
        // text is taken.
        std::string last = bar.substr(bar.rfind('\r') + 1);
        EXPECT_NE(last.find(ending), std::string::npos) << last;
    }
}

}  // namespace

namespace {

TEST(ChartImport, CatalogueReadsBackTheCellsBoundsAndScales) {
    REQUIRE_CHARTS();
    TChartCatalog catalog(charts.Root.c_str());
    int entries = 0;
    for (const char* name : kCells) {
        SCOPED_TRACE(name);
        auto cell = OpenCell(charts, name);
        ASSERT_TRUE(cell);
        const TChartCatalog::TEntry* found = nullptr;
        // A catalogue name is an array of 8 characters that need not end in a zero. The length
        // keeps the read inside it, and c_str() then cuts off zero padding, so shorter names
        // compare equal too.
        for (int i = 0; i < catalog.Count(cell->Level()); ++i)
            if (std::string(catalog.Entries(cell->Level())[i].Name, 8).c_str() == cell->Name().substr(0, 8))
                found = &catalog.Entries(cell->Level())[i];
        ASSERT_NE(found, nullptr);
        ++entries;
        // The catalogue holds the scale rounded to the nearest thousand: 12345 becomes 12000 and
        // 12500 becomes 13000.
        EXPECT_EQ(found->Scale, (cell->Scale() + 500) / 1000 * 1000);
        // The tolerance of 200 units is just under two metres at the equator. Longitudes are
        // compared as they are, while latitudes must first be converted from the cell's y.
        EXPECT_NEAR(found->Bounds.min.lon, cell->Bounds().xmin, 200);
        EXPECT_NEAR(found->Bounds.max.lon, cell->Bounds().xmax, 200);
        EXPECT_NEAR(found->Bounds.min.lat, deg2nrm(CellPlane::LatDegOfY(cell->Bounds().ymin)), 200);
        EXPECT_NEAR(found->Bounds.max.lat, deg2nrm(CellPlane::LatDegOfY(cell->Bounds().ymax)), 200);
    }
    // The harbour cell lies inside the approach cell: its point finds the harbour first.
    int level = -1;
    // The level starts at -1 so that a search which does not set it fails the check below.
    const TChartCatalog::TEntry* best = catalog.FindBestChart({deg2nrm(-76.47), deg2nrm(38.97)}, &level, 7);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(std::string(best->Name, 8), "US5MD1MC");
    EXPECT_EQ(level, 6);
    // Asked for level 5 at the same point, the catalogue must give the approach cell's scale,
    // although the harbour cell covers that point.
    EXPECT_EQ(catalog.FindScale(5, {deg2nrm(-76.47), deg2nrm(38.97)}), 80000u);
    EXPECT_EQ(entries, 7);
}

}  // namespace
