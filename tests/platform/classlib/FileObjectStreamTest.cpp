/*
 * Saves a chart to an object stream file and loads it back, checking what is on disk when opening,
 * writing or closing goes wrong. Save writes a prefix and the chart and then closes the stream,
 * and Load hands an opened stream to ReadChartStream. The target file is replaced only through a
 * close, so an abandoned or failed save must leave a whole file behind.
 */
#include "platform/classlib/FileObjectStream.h"

#include "StreamFixtures.h"
#include "platform/win32/kernel/AtomicFile.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class FileObjectStream : public ::testing::Test {
protected:
    void SetUp() override { RegisterStreamFixtures(); }

    // The result of close is the result of the whole save.
    bool Save(const Chart& chart, const std::string& path) {
        ofpstream out(path.c_str(), fpbase::out | fpbase::binary);
        out << "PVTEST";
        out.writeObjectPointer(&chart);
        return out.close();
    }
    // Null means the file could not be opened.
    std::unique_ptr<Chart> Load(const std::string& path) {
        ifpstream in(path.c_str(), fpbase::in | fpbase::binary);
        if (!in)
            return nullptr;
        return ReadChartStream(in);
    }
    TempDirectory m_dir;
};

TEST_F(FileObjectStream, SavesAndReadsBackThroughSystemPaths) {
    ::setenv("ZEV_DRIVE_R", m_dir.Path().c_str(), 1);
    auto chart = MakeChart();
    ASSERT_TRUE(Save(*chart, "R:\\ROUTES\\VOYAGE") == false); // no ROUTES folder: nothing saved
    ofpstream refused("R:\\ROUTES\\VOYAGE");
    EXPECT_TRUE(!refused); // known at open, as the writers of route files expect
    EXPECT_FALSE(refused.is_open());
    ASSERT_TRUE(Save(*chart, "R:\\VOYAGE"));
    EXPECT_TRUE(m_dir.Exists("VOYAGE"));
    auto back = Load("R:\\VOYAGE");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(SameChart(*chart, *back));
}

TEST_F(FileObjectStream, MissingAndForeignFiles) {
    ifpstream missing((m_dir / "none").c_str());
    EXPECT_FALSE(missing.is_open());
    EXPECT_TRUE(!missing);
    m_dir.Write("text.gds", "[not a stream]\r\n");
    ifpstream foreign((m_dir / "text.gds").c_str());
    // Opening succeeds whatever the file holds; the foreign content is noticed at the first read.
    EXPECT_TRUE(foreign.is_open());
    try {
        foreign.readString();
        ADD_FAILURE() << "read a foreign file";
    } catch (const TStreamError& error) {
        EXPECT_NE(std::string(error.what()).find("not an object stream"), std::string::npos) << error.what();
    }
}

TEST_F(FileObjectStream, AnUnclosedStreamSavesNothing) {
    auto chart = MakeChart();
    ASSERT_TRUE(Save(*chart, m_dir / "route"));
    const std::string before = m_dir.Read("route");
    {
        // The block ends without a call to close, so the destructor must drop what was written.
        ofpstream out((m_dir / "route").c_str());
        out << "PVTEST"; // abandoned, as when writing throws
    }
    EXPECT_EQ(m_dir.Read("route"), before);
}

// Every failing step of a save leaves the old file or the new one, whole.
TEST_F(FileObjectStream, FailingAnyStepOfASaveLeavesAWholeFile) {
    auto oldChart = MakeChart();
    ASSERT_TRUE(Save(*oldChart, m_dir / "route"));
    auto newChart = MakeChart();
    newChart->name = "changed";
    bool done = false;
    // Round 1 fails the first step, round 2 lets one pass and fails the second, and so on until a
    // save meets no failing step and succeeds. The limit of 20 ends the loop if none does.
    for (int failAt = 1; !done && failAt < 20; ++failAt) {
        int step = 0;
        AtomicFileFaults::Install([&](AtomicFileFaults::Step) { return ++step != failAt; });
        done = Save(*newChart, m_dir / "route");
        // The hook refers to this round's step counter, so it must be removed before the round
        // ends.
        AtomicFileFaults::Install(nullptr);
        auto now = Load(m_dir / "route");
        ASSERT_NE(now, nullptr) << failAt;
        // Either chart is accepted, since a save may report failure after the new file is already
        // in place.
        EXPECT_TRUE(SameChart(*now, *oldChart) || SameChart(*now, *newChart)) << failAt;
        if (done) {
            EXPECT_TRUE(SameChart(*now, *newChart)) << failAt;
        }
    }
    // Without this, running into the limit with no successful save would pass.
    EXPECT_TRUE(done);
}

} // namespace
