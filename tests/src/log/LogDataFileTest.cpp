/*
 * Checks how a log is written to a data file page by page and loaded back, including files that
 * are cut short, damaged, missing or already there. Helpers build the files through CreateLogFile
 * and WritePage, then LoadError reads them into a fresh log and turns a thrown failure into text
 * to compare. A page is a four-byte event count followed by the records of the events not yet
 * saved, newest first, so MarkSaved has to follow one WritePage before the next page is built.
 * AllFields flattens a log in list order for comparing whole logs.
 */
#include "src/log/LogDataFile.h"

#include "platform/win32/kernel/AtomicFile.h"
#include "src/log/LogFileIo.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/log/LogFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// A data file of the signature and two pages: three events, then one more.
std::string WriteSample(const TempDirectory& dir, TLog& log, const std::string& name = "day.lbk") {
    const std::string path = dir / name;
    CreateLogFile(path.c_str());
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // CreateLogFile has already written the signature and a reopened file starts at offset 0, so
    // without this seek the page would overwrite it.
    SetFilePointer(file, 0, nullptr, FILE_END);
    log.Add(FullEvent(kLogStart, 1000, "start"));
    log.Add(FullEvent(kLogWatch, 1060, ""));
    TLogEvent* lost = FullEvent(kLogPositionLost, 1120, "no fix");
    lost->position.lat = kLogNoPositionLat;
    log.Add(lost);
    EXPECT_TRUE(log.WritePage(file));
    // Without this the second page would hold the first three events again and a load would return
    // seven instead of four.
    log.MarkSaved();
    log.Add(FullEvent(kLogManOverBoard, 1180, "Man over board at the stern, all hands"));
    EXPECT_TRUE(log.WritePage(file));
    log.MarkSaved();
    // The handle was opened with share mode 0, so it must be closed before a caller can open the
    // file to load it.
    CloseHandle(file);
    return path;
}

// One text per event, so that a failed comparison prints the differing values. The saved flag is
// left out because it belongs to the log in memory, not to the recorded event.
std::string Fields(const TLogEvent& e) {
    std::string s = std::to_string(e.type) + " " + std::to_string(e.time.Seconds()) + " " +
                    std::to_string(e.primarySource) + " " + std::to_string(e.secondarySource) + " " +
                    std::to_string(e.position.lon) + "," + std::to_string(e.position.lat) + " " +
                    std::to_string(e.sog) + " " + std::to_string(e.cog) + " " + std::to_string(e.heading) + " " +
                    std::to_string(e.logSpeed) + " " + std::to_string(e.viewCentre.lon) + "," +
                    std::to_string(e.viewCentre.lat) + " " + std::to_string(e.viewScale) + " " +
                    std::to_string(e.viewLevel) + " [" + e.remark + "]";
    for (TLogTargetInfo* t = e.targets.head(); t; t = t->nextItem())
        s += " T" + std::to_string(t->position.lon) + "," + std::to_string(t->position.lat) + "," +
             std::to_string(t->course) + "," + std::to_string(t->speed);
    return s;
}

std::vector<std::string> AllFields(const TLog& log) {
    std::vector<std::string> out;
    for (TLogEvent* e = log.head(); e; e = e->nextItem())
        out.push_back(Fields(*e));
    return out;
}

} // namespace

// Writes every event of log as one page into a new data file at path.
void WriteOnePage(const std::string& path, TLog& log) {
    CreateLogFile(path.c_str());
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFilePointer(file, 0, nullptr, FILE_END);
    // Events that came from a load count as saved and WritePage would pass over them, so the flags
    // are cleared first. They stay cleared afterwards, as MarkSaved is not called here.
    for (TLogEvent* e = log.head(); e; e = e->nextItem())
        e->saved = false;
    EXPECT_TRUE(log.WritePage(file));
    CloseHandle(file);
}

// Every field reads back, the no-position mark included, and writing what was read gives the same
// bytes.
TEST(LogDataFileTest, RoundTripIsByteExact) {
    TempDirectory dir;
    TLog written;
    const std::string path = WriteSample(dir, written);
    TLog read;
    ASSERT_EQ(LoadError(path, read), "");
    EXPECT_EQ(AllFields(read), AllFields(written));
    // The head is the newest event, at 1180 s, so the next one is the position-lost event at 1120
    // s.
    EXPECT_FALSE(read.head()->nextItem()->HasPosition());
    EXPECT_EQ(read.UnsavedCount(), 0);

    // The sample has two pages and this writes one, so its bytes differ from day.lbk by design.
    // Only two single-page files, each written from a loaded log, can be compared byte for byte.
    WriteOnePage(dir / "first.lbk", read);
    TLog again;
    ASSERT_EQ(LoadError(dir / "first.lbk", again), "");
    WriteOnePage(dir / "second.lbk", again);
    EXPECT_EQ(dir.Read("first.lbk"), dir.Read("second.lbk"));
    // Nine signature bytes, then the count 4 as a little-endian 32-bit value. The explicit length
    // 13 keeps the zero bytes that would otherwise end the literal.
    EXPECT_EQ(dir.Read("first.lbk").substr(0, 13), std::string("PVLOGBOOK\x04\0\0\0", 13));
}

// A position past a pole is no place: it reads as an unreadable one does, the no-position mark
// still reads back as itself.
TEST(LogDataFileTest, LatitudesPastAPoleAreNotTakenAsPositions) {
    TempDirectory dir;
    TLog written;
    TLogEvent* north = FullEvent(kLogWatch, 1000, "north");
    north->position = {12345, kMaxLatitudeNrm + 0x02000000}; // beyond the no-position mark
    written.Add(north);
    TLogEvent* south = FullEvent(kLogWatch, 1060, "south");
    south->position = {-12345, -kMaxLatitudeNrm - 0x01000000};
    written.Add(south);
    TLogEvent* pole = FullEvent(kLogWatch, 1120, "pole");
    // Exactly at the limit, which is still a valid latitude.
    pole->position = {0, kMaxLatitudeNrm};
    written.Add(pole);
    WriteOnePage(dir / "day.lbk", written);
    TLog read;
    ASSERT_EQ(LoadError(dir / "day.lbk", read), "");
    // Keyed by remark, so the check does not depend on the order in which the events are loaded.
    std::map<std::string, GeoPoint> positions;
    for (TLogEvent* e = read.head(); e; e = e->nextItem())
        positions[e->remark] = e->position;
    // An out-of-range latitude costs the longitude too: 12345 and -12345 both come back as 0.
    EXPECT_EQ(positions, (std::map<std::string, GeoPoint>{
                             {"north", {0, 0}}, {"south", {0, 0}}, {"pole", {0, kMaxLatitudeNrm}}}));
}

TEST(LogDataFileTest, EmptyRemarkIsLengthZeroAndNothingAfter) {
    TempDirectory dir;
    const std::string path = dir / "one.lbk";
    CreateLogFile(path.c_str());
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFilePointer(file, 0, nullptr, FILE_END);
    TLog log;
    log.Add(new TLogEvent(kLogWatch, TTime(7u), nullptr));
    ASSERT_TRUE(log.WritePage(file));
    CloseHandle(file);
    const std::string bytes = dir.Read("one.lbk");
    // With neither remark nor targets the record closes on a zero 32-bit value, with no terminator
    // or padding behind it.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string(4, '\0'));
    TLog read;
    ASSERT_EQ(LoadError(path, read), "");
    ASSERT_EQ(read.count(), 1);
    EXPECT_EQ(read.head()->remark, "");
    EXPECT_EQ(read.head()->targets.count(), 0);
}

// Cut the file after every byte: each load keeps exactly the whole records before the cut and
// reports no error; a cut inside the signature is a corrupted file.
TEST(LogDataFileTest, TruncatedAtEveryByteKeepsWholeRecords) {
    TempDirectory dir;
    TLog written;
    WriteSample(dir, written);
    const std::string bytes = dir.Read("day.lbk");
    // Where each record ends, from the length of each event written alone.
    std::vector<std::size_t> ends;
    {
        // The first record starts after the signature and the first page's count, at offset 13.
        std::size_t at = 9 + 4;
        std::vector<TLogEvent*> pageOrder;
        // The head is the newest event and went into the second page alone, so the first page
        // starts with the event after it.
        for (TLogEvent* e = written.head()->nextItem(); e; e = e->nextItem())
            pageOrder.push_back(e);
        pageOrder.push_back(nullptr); // page break
        pageOrder.push_back(written.head());
        for (TLogEvent* e : pageOrder) {
            if (!e) {
                // The second page's own count lies between the records and belongs to none of
                // them.
                at += 4;
                continue;
            }
            std::string record;
            ASSERT_TRUE(e->Write(record));
            at += record.size();
            ends.push_back(at);
        }
    }
    // Proves the computed layout against the real file before the cuts rely on it.
    ASSERT_EQ(ends.back(), bytes.size());
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        dir.Write("cut.lbk", bytes.substr(0, cut));
        TLog read;
        const std::string error = LoadError(dir / "cut.lbk", read);
        std::size_t whole = 0;
        // A record counts only when its last byte is before the cut: a cut at ends[0] keeps one
        // event, a cut one byte earlier keeps none.
        while (whole < ends.size() && ends[whole] <= cut)
            ++whole;
        // From 9 on the signature is whole, so even a cut inside the page count, at 10 to 12,
        // loads as an empty log without an error.
        if (cut < 9)
            EXPECT_EQ(error, "Logbook file is corrupted.") << "cut " << cut;
        else
            EXPECT_EQ(error, "") << "cut " << cut;
        EXPECT_EQ(read.count(), static_cast<std::int32_t>(whole)) << "cut " << cut;
    }
}

// Damaged files: the texts, and what was read before the damage stays.
TEST(LogDataFileTest, CorruptFilesTable) {
    TempDirectory dir;
    TLog written;
    WriteSample(dir, written);
    const std::string good = dir.Read("day.lbk");
    const std::size_t firstRecord = 13;
    // The remark's four-byte length stands directly before its text.
    const std::size_t remarkOfFirst = good.find("start") - 4; // the oldest event is written last
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
        int events;
    };
    std::string hugeRemark = good;
    std::memcpy(&hugeRemark[remarkOfFirst], "\x00\x01\x00\x00", 4); // 256 > 255 characters
    std::string hugeCoord = good;
    // The length of the first coordinate text lies 16 bytes into the record, after the type, the
    // time and eight more bytes.
    std::memcpy(&hugeCoord[firstRecord + 16], "\x20\x00\x00\x00", 4); // 32 > 31 characters
    std::string badType = good;
    badType[firstRecord] = 10;
    // The last page: count 1, then type 3 at 1180 s.
    std::string hugeCount = good;
    // Matches count, type and time together, since a shorter pattern could occur elsewhere; 0x049C
    // is 1180.
    const std::size_t lastPage = good.rfind(std::string("\x01\0\0\0\x03\0\0\0\x9C\x04\0\0", 12));
    ASSERT_NE(lastPage, std::string::npos);
    // The load is expected to stop at the end of the file rather than fail, keeping the three
    // events of the first page and the one that follows this count.
    std::memcpy(&hugeCount[lastPage], "\xFF\xFF\xFF\xFF", 4);
    const Case cases[] = {
        {"signature only", "PVLOGBOOK", "", 0},
        {"other signature", "PVLOGBOOX" + good.substr(9), "Logbook file is corrupted.", 0},
        {"empty", "", "Logbook file is corrupted.", 0},
        {"remark longer than its buffer", hugeRemark, "Logbook file is corrupted.", 2},
        {"coordinate longer than its buffer", hugeCoord, "Logbook file is corrupted.", 0},
        {"unknown event type", badType, "Logbook file is corrupted.", 0},
        {"page count beyond the file", hugeCount, "", 4},
    };
    for (const Case& c : cases) {
        dir.Write("bad.lbk", c.bytes);
        TLog read;
        EXPECT_EQ(LoadError(dir / "bad.lbk", read), c.error) << c.name;
        EXPECT_EQ(read.count(), c.events) << c.name;
    }
    TLog none;
    EXPECT_EQ(LoadError(dir / "missing.lbk", none), "Unable to open logbook file.");
    // The cause follows on its own line, naming the file.
    struct Cause {
        std::string bytes;
        const char* cause;
    } causes[] = {{"PVLOGBOOX", "it does not begin with the logbook signature"},
                  {hugeRemark, "a damaged record after the 2 events read before it"}};
    for (const Cause& c : causes) {
        dir.Write("bad.lbk", c.bytes);
        TLog read;
        try {
            LoadLogFile((dir / "bad.lbk").c_str(), read);
            ADD_FAILURE() << c.cause;
        } catch (const TLogFileFailure& failure) {
            // LoadError drops all after the first line, so the cause is looked for in the full
            // text here.
            EXPECT_NE(std::string(failure.what()).find("\n" + dir / "bad.lbk" + ": " + c.cause), std::string::npos)
                << failure.what();
        }
    }
}

// An event added later with an earlier time than saved ones is written once, in the next page.
TEST(LogDataFileTest, LateEventWithEarlierTimeIsWrittenOnce) {
    TempDirectory dir;
    TLog log;
    const std::string path = WriteSample(dir, log);
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFilePointer(file, 0, nullptr, FILE_END);
    // Sorts between the saved events at 1000 and 1060 s, so WritePage has to pick it by its saved
    // flag and not by its place in the list.
    log.Add(FullEvent(kLogEvent, 1030, "late entry"));
    ASSERT_EQ(log.UnsavedCount(), 1);
    ASSERT_TRUE(log.WritePage(file));
    log.MarkSaved();
    ASSERT_TRUE(log.WritePage(file)); // nothing new: an empty page
    CloseHandle(file);
    TLog read;
    ASSERT_EQ(LoadError(path, read), "");
    // The order matches too: the load puts the late event from the third page back between the
    // older ones by its time.
    EXPECT_EQ(AllFields(read), AllFields(log));
}

TEST(LogDataFileTest, CreateRefusesAnExistingFile) {
    TempDirectory dir;
    dir.Write("x.lbk", "keep");
    try {
        CreateLogFile((dir / "x.lbk").c_str());
        FAIL();
    } catch (const TLogFileFailure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Unable to create logbook file.\n" + dir / "x.lbk" + ": a file of that name exists");
    }
    // The refusal must leave the existing content untouched.
    EXPECT_EQ(dir.Read("x.lbk"), "keep");
}

// A new data file's name is made durable too: its folder is synced, and a failure to is reported.
TEST(LogDataFileTest, CreateSyncsTheFolder) {
    TempDirectory dir;
    int folderSyncs = 0;
    // The hook is asked at each step and a false return makes that step fail. Only the folder sync
    // fails here, so the steps before it run normally.
    AtomicFileFaults::Install([&](AtomicFileFaults::Step step) {
        folderSyncs += step == AtomicFileFaults::Step::SyncDirectory;
        return step != AtomicFileFaults::Step::SyncDirectory;
    });
    try {
        CreateLogFile((dir / "new.lbk").c_str());
        ADD_FAILURE();
    } catch (const TLogFileFailure& failure) {
        // rfind with position 0 tests for a prefix; the system's reason after the colon is left
        // open.
        EXPECT_EQ(std::string(failure.what()).rfind("Unable to write logbook file\n" + dir / "new.lbk" + ": ", 0), 0u)
            << failure.what();
    }
    // The hook holds a reference to the local folderSyncs, so it must be removed before the test
    // returns or later file writes would use a dead variable.
    AtomicFileFaults::Install(nullptr);
    EXPECT_EQ(folderSyncs, 1);
}
