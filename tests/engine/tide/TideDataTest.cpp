#include "engine/tide/TideData.h"

#include "engine/tide/TcdFile.h"

#include "tests/engine/tide/TideTestFiles.h"
#include "tests/fuzz/TcdFiles.h"

#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using tide::testing::TempFolder;

class TideData : public ::testing::Test {
protected:
    void TearDown() override { TD_DoneTides(); }
    TempFolder m_folder;
};

TEST_F(TideData, UnusableDataLeaveNoStations) {
    struct Case {
        const char* name;
        const char* dictionary; // null: no dictionary file
        const char* tideFile;   // written beside it when not null
    };
    const Case cases[] = {
        {"no dictionary file", nullptr, nullptr},
        {"no TIDEDATA line", "ATTR 1\n", nullptr},
        {"missing tide file", "TIDEDATA absent.tcd\n", nullptr},
        {"empty tide file", "TIDEDATA t.tcd\n", ""},
        {"text tide file", "TIDEDATA t.tcd\n", "hello, this is no tide data\n"},
        {"truncated header", "TIDEDATA t.tcd\n",
         "[VERSION] = PFM Software - libtcd v2.2.7\n[MAJOR REV] = 2\n"},
    };
    for (const Case& c : cases) {
        std::string dictionary = (m_folder.path() / "none.dic").string();
        if (c.dictionary)
            dictionary = m_folder.write("d.dic", c.dictionary);
        if (c.tideFile)
            m_folder.write("t.tcd", c.tideFile);
        EXPECT_NE(TD_LoadDataFiles(dictionary.c_str()), 0) << c.name;
        EXPECT_EQ(TD_GetNumPorts(), 0) << c.name;
        IndexFileStruct point{};
        EXPECT_EQ(TD_GetTidePoint(0, &point), -1) << c.name;
    }
    EXPECT_NE(TD_LoadDataFiles(nullptr), 0);
}

TEST_F(TideData, DamagedTideFileIsRefusedWithoutStoppingTheProgram) {
    ZEV_SKIP_WITHOUT_TIDE_DATA();
    std::ifstream real(tide::testing::kTideDataFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
    // libtcd itself aborts on these: cut inside the header, inside the tables, inside the records.
    for (size_t length : {size_t{700}, size_t{5000}, size_t{60000}, bytes.size() / 2}) {
        m_folder.write("t.tcd", bytes.substr(0, length));
        EXPECT_NE(TD_LoadDataFiles(m_folder.write("d.dic", "TIDEDATA t.tcd\n").c_str()), 0) << length;
        EXPECT_EQ(TD_GetNumPorts(), 0) << length;
    }
    // Damaged header values: refused, or read whole; never a stop or a hang.
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        std::string damaged = bytes;
        const size_t at = random() % 2000;
        damaged[at] = "0123456789[]= \n"[random() % 15];
        m_folder.write("t.tcd", damaged);
        if (TD_LoadDataFiles(m_folder.write("d.dic", "TIDEDATA t.tcd\n").c_str()) == 0)
            TD_DoneTides();
    }
}

// libtcd ends the process with exit() on this file (found by the fuzzer) in the process that
// checks it first. That copy of the program must end without running the program's exit
// handlers and static destructors (or its crash handlers): they removed the caller's temporary
// folder, and would write the program's files a second time from a process that is not it.
TEST_F(TideData, TheCheckOfADamagedFileRunsNoneOfTheProgramsHandlers) {
    // Created here, so destroyed at exit: in a process other than this one it leaves a mark.
    struct ChildExitWitness {
        pid_t process = ::getpid();
        std::string marker;
        ~ChildExitWitness() {
            if (::getpid() != process && !marker.empty())
                (void)::open(marker.c_str(), O_CREAT | O_WRONLY, 0600);
        }
    };
    static ChildExitWitness s_witness;
    s_witness.marker = (m_folder.path() / "handler-ran").string();
    TempDirectory seedFolder;
    m_folder.write("t.tcd", TcdFiles::ExitingFile(seedFolder));
    EXPECT_NE(TD_LoadDataFiles(m_folder.write("d.dic", "TIDEDATA t.tcd\n").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(s_witness.marker)) << "the check's process ran the program's exit handlers";
    s_witness.marker.clear();
}

// libtcd takes each name in the file's tables (units, time zones, countries, datums, ...) to end
// within its table's width, and reads on past one that does not, into whatever follows it on the
// heap: in the process that checks the file and then in the program itself. Such a file is
// refused before libtcd reads it, with the name said (found by the fuzzer, in every table).
TEST_F(TideData, NameRunningPastItsTableWidthIsRefusedBeforeLibtcdReadsIt) {
    ZEV_SKIP_WITHOUT_TIDE_DATA();
    std::ifstream real(tide::testing::kTideDataFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(real)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;  // an entry of the file
        size_t width;      // its table's, as the file's header gives it
        const char* said;
    };
    const Case cases[] = {
        {"feet", 15, "level unit 1 "},
        {":America/New_York", 30, "time zone name "},
        {"Germany", 50, "country "},
        {"Mean Lower Low Water", 70, "datum "},
    };
    for (const Case& c : cases) {
        const size_t at = bytes.find(std::string(c.name) + '\0');
        ASSERT_NE(at, std::string::npos) << c.name;
        std::string damaged = bytes;
        damaged.replace(at, c.width, c.width, 'x');
        const std::string path = m_folder.write("t.tcd", damaged);
        auto file = tide::TcdFile::open(path);
        ASSERT_FALSE(file.HasValue()) << c.name;
        EXPECT_NE(file.ErrorMessage().find(path), std::string::npos) << file.ErrorMessage();
        EXPECT_NE(file.ErrorMessage().find(std::string(c.said)), std::string::npos) << file.ErrorMessage();
        EXPECT_NE(file.ErrorMessage().find("does not end within its " + std::to_string(c.width) + " bytes"),
                  std::string::npos)
            << file.ErrorMessage();
    }
}

TEST_F(TideData, OffersTideStationsOncePerMinuteOfPosition) {
    ZEV_SKIP_WITHOUT_TIDE_DATA();
    ASSERT_EQ(TD_LoadDataFiles(tide::testing::writeDictionary(m_folder).c_str()), 0);
    EXPECT_EQ(TD_LoadDataFiles("another, ignored while loaded"), 0);
    const int count = TD_GetNumPorts();
    // 1,080 reference stations of heights and their subordinates, less those sharing a minute.
    EXPECT_GT(count, 2000);
    EXPECT_LT(count, 1080 + 2490);
    std::set<std::pair<int, int>> positions;
    bool fridayHarbor = false;
    for (int i = 0; i < count; ++i) {
        IndexFileStruct point{};
        ASSERT_EQ(TD_GetTidePoint(i, &point), 0);
        EXPECT_TRUE(positions.emplace(point.latArcMin, point.lonArcMin).second) << point.name;
        EXPECT_TRUE(point.kind == 1 || point.kind == 2);
        EXPECT_LT(std::strlen(point.name), static_cast<size_t>(TD_MAX_PORT_NAME));
        if (point.latArcMin == 2913 && point.lonArcMin == -7381) {
            // The reference station comes before its own subordinate copy on the same minute.
            EXPECT_STREQ(point.name, "Friday Harbor, San Juan Island, San Juan Channel, Washington");
            EXPECT_EQ(point.kind, 1);
            fridayHarbor = true;
        }
    }
    EXPECT_TRUE(fridayHarbor);
    IndexFileStruct untouched{};
    untouched.record = 12345;
    EXPECT_EQ(TD_GetTidePoint(count, &untouched), -1);
    EXPECT_EQ(TD_GetTidePoint(-1, &untouched), -1);
    EXPECT_EQ(untouched.record, 12345);
    EXPECT_EQ(TD_GetTidePoint(0, nullptr), -1);

    TD_DoneTides();
    EXPECT_EQ(TD_GetNumPorts(), 0);
    TD_DoneTides(); // harmless when nothing is loaded
    ASSERT_EQ(TD_LoadDataFiles(tide::testing::writeDictionary(m_folder).c_str()), 0);
    EXPECT_EQ(TD_GetNumPorts(), count);
}

TEST_F(TideData, ShippedDictionaryNamesTheTideData) {
    ZEV_SKIP_WITHOUT_TIDE_DATA();
    ASSERT_EQ(TD_LoadDataFiles(ZEV_SOURCE_DIR "/data/PV50ATTR.DIC"), 0);
    EXPECT_GT(TD_GetNumPorts(), 2000);
}

TEST_F(TideData, PositionsInWholeMinutesAtBytes2And4) {
    ZEV_SKIP_WITHOUT_TIDE_DATA();
    ASSERT_EQ(TD_LoadDataFiles(tide::testing::writeDictionary(m_folder).c_str()), 0);
    IndexFileStruct point{};
    ASSERT_EQ(TD_GetTidePoint(0, &point), 0);
    unsigned char bytes[sizeof point];
    std::memcpy(bytes, &point, sizeof point);
    std::int16_t lat, lon;
    std::memcpy(&lat, bytes + 2, 2);
    std::memcpy(&lon, bytes + 4, 2);
    EXPECT_EQ(lat, point.latArcMin);
    EXPECT_EQ(lon, point.lonArcMin);
    EXPECT_LE(std::abs(lat), 90 * 60);
    EXPECT_LE(std::abs(lon), 180 * 60);
}

} // namespace

TEST(TideDataLog, StationsNotOfferedBecomeOneLineNamingTheFirstFew) {
    const std::vector<std::string> log = {
        "\"Harbour again\" (record 1) is not offered: \"Harbour\" (record 0) is on the same minute of "
        "position",
        "record 2: bad constituent",
        "\"Orphan\" (record 4) is not offered: its reference station is missing",
        "\"Old\" (record 7) is not offered: its phases are not referred to UTC",
    };
    const struct {
        const char* what;
        std::vector<std::string> lines;
        std::size_t named;
        std::vector<std::string> expected;
    } cases[] = {
        {"the first two named",
         log,
         2,
         {"record 2: bad constituent",
          "t.tcd: 3 stations not offered (\"Harbour again\" (record 1), \"Orphan\" (record 4), ...)"}},
        {"all named when few",
         log,
         3,
         {"record 2: bad constituent", "t.tcd: 3 stations not offered (\"Harbour again\" (record 1), "
                                       "\"Orphan\" (record 4), \"Old\" (record 7))"}},
        {"no summary without stations left out",
         {"record 2: bad constituent"},
         3,
         {"record 2: bad constituent"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TD_CondensedLog(c.lines, "t.tcd", c.named), c.expected);
    }
}
