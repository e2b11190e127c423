/*
 * Tests the reader and writer of the binary chart list by building files byte by byte and
 * comparing what the catalogue reports. Header and Record produce the on-disk layout, the
 * fixture's Write puts it under a temporary directory that stands for drive C, and a TChartCatalog
 * made afterwards reads it. The file has to be written before the catalogue is constructed,
 * because the tests change the content only by making a new catalogue. Levels 0 and 1 hold
 * built-in charts, so the six counts of a header belong to levels 2 to 7.
 */
#include "src/zev/ChartCatalog.h"

#include "engine/chart/ChartList.h"
#include "engine/geo/Angles.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Sphere radius in metres for both axes of the test records. A record from 0 to R therefore spans
// one radian of longitude, about 57.3 degrees, and reaches about 49.6 degrees north.
constexpr double R = 6378388.0;

// Appends the value's bytes in the machine's own order. The type argument fixes the field width,
// so callers name it wherever deduction could choose a wider type and shift the fields behind it.
template <typename T> void Put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// Builds one record of 27 bytes: four 32-bit edges (16), the scale (2), the kind (1) and the name
// (8). The scale is in thousands, so 50 reads back as 50,000.
std::string Record(double x1, double y1, double x2, double y2, uint16_t scale, uint8_t kind,
                   const char* name) {
    std::string r;
    Put<int32_t>(r, static_cast<int32_t>(std::lround(x1)));
    Put<int32_t>(r, static_cast<int32_t>(std::lround(y1)));
    Put<int32_t>(r, static_cast<int32_t>(std::lround(x2)));
    Put<int32_t>(r, static_cast<int32_t>(std::lround(y2)));
    Put<uint16_t>(r, scale);
    Put<uint8_t>(r, kind);
    // The name field is zero-filled and has no room for a terminator after eight characters. "A"
    // gets seven zeros, while "NINECHARS" is cut to "NINECHAR".
    char padded[8] = {};
    std::memcpy(padded, name, std::min<size_t>(std::strlen(name), 8));
    r.append(padded, 8);
    return r;
}

double Rad(double deg) {
    return deg * std::numbers::pi / 180.0;
}
// Spherical Mercator northing in metres; it grows without bound towards the poles, so it suits
// only latitudes short of 90 degrees.
double MercY(double latDeg) {
    return R * std::log(std::tan(std::numbers::pi / 4 + Rad(latDeg) / 2));
}
GeoPoint At(double lonDeg, double latDeg) {
    return {deg2nrm(lonDeg), deg2nrm(latDeg)};
}

class ChartCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        // Leftovers under the same id are removed before the directory is made.
        m_dir = fs::temp_directory_path() / ("zev-catalog-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "CHARTS");
        // Maps the "C:" of the catalogue paths to the temporary directory, so it must be set
        // before a test constructs a catalogue.
        setenv("ZEV_DRIVE_C", m_dir.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    void Write(const fs::path& path, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk when
        // the next line reads them. An existing file is replaced.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string Header(std::initializer_list<uint16_t> counts) {
        std::string h;
        for (uint16_t c : counts)
            Put(h, c);
        return h;
    }
    fs::path m_dir;
};

TEST_F(ChartCatalogTest, RootFormsNameTheirFile) {
    std::string file = Header({1, 0, 0, 0, 0, 0}) + Record(0, 0, R, R, 50, 0, "ROOT");
    Write(m_dir / "CHARTS" / "chrlist.bin", file);
    // The two files differ in their level 2 count, 1 against 0, which shows whether a root form
    // opened the one in CHARTS or the one at the drive's top.
    Write(m_dir / "chrlist.bin", Header({0, 0, 0, 0, 0, 0}));
    struct Row {
        const char* root;
        // Expected number of charts at level 2; -1 marks a root without a file, where even the
        // built-in charts of level 0 are absent.
        int level2;
    } rows[] = {{"C:\\CHARTS", 1}, {"C:\\CHARTS\\", 1}, {"C:\\CHARTS/", 1}, {"C:", 0}, {"C:\\NOWHERE", -1}};
    for (const Row& row : rows) {
        TChartCatalog catalog(row.root);
        if (row.level2 < 0) {
            EXPECT_EQ(catalog.Count(0), 0) << row.root << ": a missing file leaves everything empty";
            continue;
        }
        EXPECT_EQ(catalog.Count(0), 2) << row.root;
        EXPECT_EQ(catalog.Count(2), row.level2) << row.root;
    }
}

TEST_F(ChartCatalogTest, RecordsConvertFromMercatorMetres) {
    std::string file = Header({1, 0, 0, 0, 0, 2}) +
                       Record(R * Rad(10), MercY(10), R * Rad(11), MercY(11), 50, 3, "A") +
                       Record(R * Rad(-76.5), MercY(38.9), R * Rad(-76.4), MercY(39), 65535, 1, "EIGHTCHR") +
                       Record(R * Rad(-76.6), MercY(38.8), R * Rad(-76.3), MercY(39.1), 12, 1, "NINECHARS");
    Write(m_dir / "CHARTS" / "chrlist.bin", file);
    TChartCatalog catalog("C:\\CHARTS");
    ASSERT_EQ(catalog.Count(2), 1);
    const auto& a = catalog.Entries(2)[0];
    // Rounding to whole metres can move an edge by half a metre, so the converted bounds cannot be
    // compared for equality.
    const int32_t tolerance = 200; // whole metres: 1 m is about 115 units of latitude
    EXPECT_NEAR(a.Bounds.min.lon, deg2nrm(10), tolerance);
    EXPECT_NEAR(a.Bounds.min.lat, deg2nrm(10), tolerance);
    EXPECT_NEAR(a.Bounds.max.lat, deg2nrm(11), tolerance);
    EXPECT_EQ(a.Scale, 50000u);
    EXPECT_EQ(a.Kind, 3u);
    // The name may fill all eight bytes without a terminator, so it is copied by length first;
    // c_str() then ends the comparison at the padding.
    EXPECT_STREQ(std::string(a.Name, 8).c_str(), "A");
    ASSERT_EQ(catalog.Count(7), 2);
    EXPECT_EQ(catalog.Entries(7)[0].Scale, 65535000u);
    EXPECT_EQ(std::string(catalog.Entries(7)[0].Name, 8), "EIGHTCHR");
    EXPECT_EQ(std::string(catalog.Entries(7)[1].Name, 8), "NINECHAR");
    // Both level 7 charts contain this point. The second has the larger scale, 1:12,000, but the
    // first still wins.
    EXPECT_EQ(catalog.FindScale(7, At(-76.45, 38.95)), 65535000u) << "first entry in file order";
    int level = -1;
    // A limit above the last level is accepted and the search starts from level 7. With a limit of
    // 6 it falls to level 1, as chart A at level 2 lies elsewhere.
    EXPECT_EQ(catalog.FindBestChart(At(-76.45, 38.95), &level, 9), &catalog.Entries(7)[0]);
    EXPECT_EQ(level, 7);
    EXPECT_EQ(catalog.FindBestChart(At(-76.45, 38.95), &level, 6), &catalog.Entries(1)[1]);
    EXPECT_EQ(level, 1);
    // A value no level can have shows that the call really writes the level it found.
    level = -7;
    EXPECT_EQ(catalog.FindBestChart(At(-170, 10), &level, 9), &catalog.Entries(1)[1]);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(catalog.FindBestChart(At(10, 10), &level, -1), nullptr);
    // Levels outside 0 to 7 give scale 0 instead of an error.
    EXPECT_EQ(catalog.FindScale(8, At(10.5, 10.5)), 0u);
    EXPECT_EQ(catalog.FindScale(-1, At(10.5, 10.5)), 0u);
    EXPECT_EQ(catalog.FindScale(0, At(10.5, 10.5)), 10000000u);
    EXPECT_EQ(catalog.FindScale(1, At(-10.5, 10.5)), 2500000u);
    EXPECT_EQ(catalog.FindScale(2, At(10.5, 10.5)), 50000u);
}

// A file holds the records its length allows, whatever its header says: a cut file keeps its
// whole records and names itself, and a header alone announcing 6 x 65,535 cells allocates none.
TEST_F(ChartCatalogTest, ShortFilesKeepTheirWholeRecordsAndSaySo) {
    std::string full =
        Header({2, 0, 0, 0, 0, 0}) + Record(0, 0, R, R, 50, 0, "X") + Record(0, 0, R, R, 60, 0, "Y");
    // The cuts sit on both sides of the boundaries: the header ends at 12 bytes, the first record
    // at 39 and the second at 66. So 38 bytes hold no whole record and 65 hold one.
    struct Row {
        std::string bytes;
        int level2;
        const char* problem; // empty for a sound file
    } rows[] = {
        {"", 0, "shorter than its header"},
        {full.substr(0, 11), 0, "shorter than its header"},
        {full.substr(0, 12), 0, "announces 2 charts, the file holds 0"},
        {full.substr(0, 38), 0, "announces 2 charts, the file holds 0"},
        {full.substr(0, 39), 1, "announces 2 charts, the file holds 1"},
        {full.substr(0, 65), 1, "announces 2 charts, the file holds 1"},
        {full, 2, ""},
        {Header({65535, 65535, 65535, 65535, 65535, 65535}), 0, "announces 393210 charts, the file holds 0"},
    };
    for (const Row& row : rows) {
        Write(m_dir / "CHARTS" / "chrlist.bin", row.bytes);
        TChartCatalog catalog("C:\\CHARTS");
        EXPECT_EQ(catalog.Count(2), row.level2) << row.bytes.size();
        for (int level = 3; level < TChartCatalog::kLevels; ++level)
            EXPECT_EQ(catalog.Count(level), 0) << row.bytes.size();
        // Both records cover this point, so 50,000 also shows that X, the first one, survives the
        // cut and comes first.
        EXPECT_EQ(catalog.FindScale(2, At(0.1, 0.1)), row.level2 > 0 ? 50000u : 0u) << row.bytes.size();
        if (*row.problem) {
            EXPECT_NE(catalog.Problem().find("C:\\CHARTS\\chrlist.bin"), std::string::npos)
                << catalog.Problem();
            EXPECT_NE(catalog.Problem().find(row.problem), std::string::npos) << catalog.Problem();
        } else {
            EXPECT_EQ(catalog.Problem(), "");
        }
    }
}

TEST_F(ChartCatalogTest, IteratorWalksALevelAndTheFollowingOnes) {
    std::string file =
        Header({1, 0, 0, 0, 0, 1}) + Record(0, 0, R, R, 50, 0, "L2") + Record(0, 0, R, R, 5, 0, "L7");
    Write(m_dir / "CHARTS" / "chrlist.bin", file);
    TChartCatalog catalog("C:\\CHARTS");
    TChartCatalog::TIterator it(catalog);
    // Set refuses an empty level even though level 7 has a chart, and a level past the end.
    EXPECT_FALSE(it.Set(3));
    EXPECT_FALSE(it.Set(8));
    ASSERT_TRUE(it.Set(1, 1));
    int level;
    EXPECT_EQ(it.Next(&level), &catalog.Entries(1)[1]);
    EXPECT_EQ(it.Next(&level), &catalog.Entries(2)[0]);
    EXPECT_EQ(level, 2);
    // Next skips the empty levels 3 to 6 without returning null in between.
    EXPECT_EQ(it.Next(&level), &catalog.Entries(7)[0]);
    EXPECT_EQ(it.Next(&level), nullptr);
    ASSERT_TRUE(it.Set(2, 99));
    EXPECT_EQ(it.Next(), &catalog.Entries(7)[0]) << "a start past the end moves on to the next level";
}

TEST_F(ChartCatalogTest, ChartListWriterReadsBack) {
    TChartListEntry e;
    e.Level = 6;
    e.Bounds = {CellPlane::LonNrmOfDeg(-76.5), CellPlane::YOfLatRad(Rad(38.925)),
                CellPlane::LonNrmOfDeg(-76.425), CellPlane::YOfLatRad(Rad(39.0))};
    e.Scale = 12000;
    // Eleven characters, so the writer has to cut the name to the eight the record holds.
    e.Name = "US5MD1MCXYZ";
    auto bytes = ChartList::Serialize({e});
    ASSERT_TRUE(bytes) << bytes.ErrorMessage();
    Write(m_dir / "CHARTS" / "chrlist.bin", bytes.Value());
    TChartCatalog catalog("C:\\CHARTS");
    ASSERT_EQ(catalog.Count(6), 1);
    const auto& entry = catalog.Entries(6)[0];
    EXPECT_EQ(entry.Scale, 12000u);
    EXPECT_EQ(std::string(entry.Name, 8), "US5MD1MC");
    EXPECT_NEAR(entry.Bounds.min.lon, deg2nrm(-76.5), 200);
    EXPECT_NEAR(entry.Bounds.max.lat, deg2nrm(39.0), 200);
}

// The counts are 16 bits: a level over 65,535 cells is refused, not cut to fit.
TEST_F(ChartCatalogTest, ChartListWriterRefusesALevelItCannotCount) {
    // One more than a 16-bit count can hold; stored unchecked, 65,536 would wrap to 0.
    std::vector<TChartListEntry> entries(65536);
    for (TChartListEntry& e : entries)
        e.Level = 3;
    auto bytes = ChartList::Serialize(entries);
    ASSERT_FALSE(bytes);
    EXPECT_NE(bytes.ErrorMessage().find("level 3 has 65536 cells"), std::string::npos)
        << bytes.ErrorMessage();
    // Removing one entry gives the largest level that fits: 12 + 65,535 x 27 = 1,769,457 bytes.
    entries.pop_back();
    auto fits = ChartList::Serialize(entries);
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits.Value().size(), 12u + 65535u * 27u);
}

// Fuzz entry point of the catalogue reader: any file is read without a fault.
TEST_F(ChartCatalogTest, RandomFilesNeverCrash) {
    // The fixed seed repeats the same files in each run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 599 bytes, from files shorter than the header to ones with room
        // for 21 records.
        std::string bytes(random() % 600, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        Write(m_dir / "CHARTS" / "chrlist.bin", bytes);
        TChartCatalog catalog("C:\\CHARTS");
        int level;
        for (int probe = 0; probe < 10; ++probe) {
            GeoPoint point{static_cast<int32_t>(random()), static_cast<int32_t>(random()) / 2};
            catalog.FindBestChart(point, &level, 7);
            // Levels run from -1 to 8, one beyond each end of the valid range.
            catalog.FindScale(static_cast<int>(random() % 10) - 1, point);
        }
        TChartCatalog::TIterator it(catalog);
        if (it.Set(static_cast<int>(random() % 8)))
            while (it.Next()) {
            }
    }
}

} // namespace
