/*
 * Checks ReadBaseIssueDate in three ways: against GDAL's own read of the shared cells, against a
 * small file built byte by byte, and against damaged files that must give no date.
 * GdalBaseIssueDate supplies the expected value for the first and Record builds the bytes for the
 * second. The tests that write files do so in a TempDirectory, and only the first needs the shared
 * cells to run at all.
 */
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/support/SharedData.h"
#include "tests/tools/chart-import/ImportedCharts.h"
#include "tools/chart-import/BaseIssueDate.h"

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What GDAL reads as the base cell's DSID ISDT, with the updates left out.
std::string GdalBaseIssueDate(const std::string& path) {
    GDALAllRegister();
    const char* options[] = {"UPDATES=IGNORE", nullptr};
    const char* drivers[] = {"S57", nullptr};
    // The dataset owns the layer and must outlive it. A failed read comes back as a message in
    // place of a date, so the caller's comparison fails and prints the reason.
    std::unique_ptr<GDALDataset> base(
        GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options, nullptr));
    OGRLayer* dsid = base ? base->GetLayerByName("DSID") : nullptr;
    if (!dsid)
        return "GDAL cannot read " + path;
    std::unique_ptr<OGRFeature> feature(dsid->GetNextFeature());
    return feature ? feature->GetFieldAsString("DSID_ISDT") : "no DSID record in " + path;
}

TEST(BaseIssueDate, EqualsGdalsReadOfTheBaseCellAlone) {
    if (!fs::is_directory(SharedS57Dir()))
        ZEV_SHARED_DATA_ABSENT() << "the NOAA cells are not in " << SharedS57Dir();
    // Counted so that a folder without a single base cell fails the test and does not pass with
    // nothing compared.
    int cells = 0;
    for (const auto& folder : fs::directory_iterator(SharedS57Dir())) {
        fs::path base = folder.path() / (folder.path().filename().string() + ".000");
        if (!fs::exists(base))
            continue;
        ++cells;
        auto date = ReadBaseIssueDate(base.string());
        ASSERT_TRUE(date) << base;
        EXPECT_EQ(*date, GdalBaseIssueDate(base.string())) << base;
    }
    EXPECT_GT(cells, 0);
}

// An ISO 8211 record holding the given fields (tag, bytes), with 24-byte leader and 4/3/4 entries.
std::string Record(char leaderId, const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string directory, area;
    for (const auto& [tag, bytes] : fields) {
        char entry[32];
        // The length includes the terminator added below, and the position is the size of the area
        // before this field. After "0001" with one byte, a 44-byte DSID field gets the entry
        // "DSID0450002".
        std::snprintf(entry, sizeof entry, "%s%03zu%04zu", tag.c_str(), bytes.size() + 1, area.size());
        directory += entry;
        area += bytes + "\x1e";
    }
    directory += "\x1e";
    char leader[32];
    // The first number is the whole record's length and the second is where the field area starts,
    // so the directory must already have its terminator. The D record of the test below has 24 +
    // 23 + 47 bytes and gets 00094 and 00047.
    std::snprintf(leader, sizeof leader, "%05zu3%c     %05zu   3404", 24 + directory.size() + area.size(), leaderId,
                  24 + directory.size());
    return leader + directory + area;
}

// The update application date sits just before the issue date, both eight digits.
TEST(BaseIssueDate, IsTheIssueDateAndNotTheUpdateDate) {
    TempDirectory work;
    // The length 7 is needed because the bytes contain zeros, which would end a plain literal. The
    // pieces are joined with + because a digit straight after \x1f would be read as part of the
    // escape.
    std::string dsid = std::string("\x0a\x01\x00\x00\x00\x01\x02", 7) + "US5XX01M.000\x1f" + "4\x1f" + "0\x1f" +
                       "19990101" + "20240102" + "03.1";
    std::string path = (fs::path(work.Path()) / "US5XX01M.000").string();
    std::ofstream(path, std::ios::binary) << Record('L', {{"0000", "descriptive"}})
                                          << Record('D', {{"0001", "1"}, {"DSID", dsid}});
    EXPECT_EQ(ReadBaseIssueDate(path), "20240102");
}

// Anything but a whole first DSID record gives no date, so that the import reads the cell in full.
TEST(BaseIssueDate, DamagedOrForeignFilesGiveNoDate) {
    TempDirectory work;
    std::string whole;
    if (fs::is_directory(SharedS57Dir())) {
        std::ifstream in(SharedS57Dir() + "/US5MD1MC/US5MD1MC.000", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"empty", ""},
        {"text", "this is not a chart cell, but it is long enough to hold an ISO 8211 leader\n"},
        {"leader claiming more than the file holds", "99999LE1 0600057   3304" + std::string(40, ' ')},
    };
    // These cases need a real cell; without the shared data the three above still run.
    if (!whole.empty()) {
        cases.push_back({"cut inside the descriptive record", whole.substr(0, 200)});
        // The first five digits of a record are its length, so this is where the first data record
        // begins.
        size_t ddr = std::stoul(whole.substr(0, 5));
        cases.push_back({"cut inside the first data record", whole.substr(0, ddr + 60)});
        cases.push_back({"descriptive record alone", whole.substr(0, ddr)});
    }
    for (const Case& c : cases) {
        std::string path = (fs::path(work.Path()) / "CELL.000").string();
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before the read below.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_FALSE(ReadBaseIssueDate(path)) << c.what;
    }
    EXPECT_FALSE(ReadBaseIssueDate((fs::path(work.Path()) / "MISSING.000").string()));
}

}  // namespace
