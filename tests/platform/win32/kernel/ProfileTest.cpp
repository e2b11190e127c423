/*
 * Checks the INI functions end to end on real files: how values, lists and sections are read into
 * caller buffers, how edits rewrite the file, and what remains on disk when a save fails or its
 * process dies. The Profile fixture gives each test its own copy of a sample file. Failures are
 * produced by hooks in the save and read steps, by permissions and by forked children, which
 * report through their exit status or a pipe. Hooks are process-wide state, so they are installed
 * just before the call under test and taken out before the results are checked.
 */
#include "platform/win32/kernel/Profile.h"

#include "platform/win32/kernel/AtomicFile.h"
#include "platform/win32/kernel/LastError.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Takes the length explicitly because the lists contain zeros between their entries, at which a
// plain C string would stop.
std::string ListText(const char* buffer, DWORD length) { return std::string(buffer, length); }

class Profile : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir.Write("classic.ini", ReadFixture("classic.ini"));
        m_file = m_dir / "classic.ini";
    }
    TempDirectory m_dir;
    std::string m_file;
};

struct ValueCase {
    const char* name;
    const char* section;
    const char* key;
    const char* defaultValue;
    // Size of the buffer handed to the call, terminating zero included; small values test the
    // cutting.
    DWORD size;
    const char* expected;
};

TEST_F(Profile, ValuesFollowTheClassicRules) {
    const ValueCase cases[] = {
        {"trimmed", "General", "Name", "", 64, "Value with spaces"},
        {"names without case", "GENERAL", "nAmE", "", 64, "Value with spaces"},
        {"double quotes removed, inside kept", "General", "quoted", "", 64, "  padded  "},
        {"single quotes removed", "General", "single", "", 64, "x"},
        {"an unmatched quote stays", "General", "mismatched", "", 64, "\"abc"},
        {"duplicate key: first wins", "General", "dup", "", 64, "first"},
        {"duplicate section: first wins", "general", "Late", "none", 64, "none"},
        {"empty value is a value", "General", "empty", "dflt", 64, ""},
        {"missing key gives the default", "General", "Missing", "dflt", 64, "dflt"},
        {"default loses trailing blanks", "General", "Missing", "dflt  ", 64, "dflt"},
        {"null default is empty", "General", "Missing", nullptr, 64, ""},
        {"missing section", "Nowhere", "Name", "dflt", 64, "dflt"},
        {"cut to the buffer", "General", "Name", "", 6, "Value"},
        {"default cut too", "General", "Missing", "abcdef", 4, "abc"},
        {"Windows-1252 names and bytes", "\xfcmlaut", "key", "", 64, "\xe9t\xe9"},
        {"last line without an end", "Last", "final", "", 64, "no newline"},
    };
    for (const ValueCase& c : cases) {
        // Filled with '#' so that a terminating zero found in the buffer must have been written by
        // the call.
        std::vector<char> buffer(c.size, '#');
        DWORD length = GetPrivateProfileString(c.section, c.key, c.defaultValue, buffer.data(), c.size, m_file.c_str());
        EXPECT_STREQ(buffer.data(), c.expected) << c.name;
        // The length leaves out the terminating zero and counts what was stored, not the full
        // value: "Value" in a buffer of 6 gives 5.
        EXPECT_EQ(length, std::string(c.expected).size()) << c.name;
    }
}

TEST_F(Profile, MissingFileGivesTheDefault) {
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileString("General", "Name", "dflt", buffer, sizeof buffer, (m_dir / "none.ini").c_str()), 4u);
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_EQ(GetPrivateProfileInt("General", "Number", 17, (m_dir / "none.ini").c_str()), 17u);
}

TEST_F(Profile, ListsOfSectionsAndKeys) {
    char buffer[256];
    // A null section asks for the section names; a section with a null key asks for its key names.
    DWORD length = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, m_file.c_str());
    // The length counts the zero after each name but not the one that ends the list. Here the
    // names take 8 + 6 + 7 + 5 = 26 bytes, so one more byte is compared.
    EXPECT_EQ(ListText(buffer, length + 1), std::string("General\0Other\0\xdcmlaut\0Last\0\0", 27));
    length = GetPrivateProfileString("general", nullptr, "", buffer, sizeof buffer, m_file.c_str());
    EXPECT_EQ(ListText(buffer, length + 1),
              std::string("Name\0quoted\0single\0mismatched\0Dup\0empty\0Number\0Negative\0NoNumber\0\0", 66));
    length = GetPrivateProfileString("Nowhere", nullptr, "", buffer, sizeof buffer, m_file.c_str());
    EXPECT_EQ(length, 0u);
    // An empty list still writes two zeros, so a caller that walks the list finds its end at once.
    EXPECT_EQ(ListText(buffer, 2), std::string("\0\0", 2));
}

TEST_F(Profile, ListsThatDoNotFitEndInTwoZeros) {
    struct {
        DWORD size;
        std::string expected; // the whole buffer
    } cases[] = {
        {10, std::string("General\0\0\0", 10)}, // the second name has no room at all
        {12, std::string("General\0Ot\0\0", 12)},
        {2, std::string("\0\0", 2)},
    };
    for (auto& c : cases) {
        std::vector<char> buffer(c.size, '#');
        DWORD length = GetPrivateProfileString(nullptr, nullptr, "", buffer.data(), c.size, m_file.c_str());
        // A cut list always reports the size less two. With 12 bytes, "General", its zero and "Ot"
        // make 10, and the last two bytes are the closing zeros.
        EXPECT_EQ(length, c.size - 2) << c.size;
        EXPECT_EQ(std::string(buffer.data(), c.size), c.expected) << c.size;
    }
}

TEST_F(Profile, IntegersAreTheLeadingNumber) {
    // A value without a leading number gives 0, while an empty or missing one gives the default.
    // The default of 5 keeps these outcomes apart.
    struct {
        const char* key;
        int defaultValue;
        int expected;
    } cases[] = {{"Number", 5, 42}, {"Negative", 5, -7}, {"NoNumber", 5, 0}, {"empty", 5, 5}, {"Missing", 5, 5}};
    for (auto& c : cases)
        EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("General", c.key, c.defaultValue, m_file.c_str())), c.expected)
            << c.key;
}

TEST_F(Profile, SectionLines) {
    char buffer[64];
    DWORD length = GetPrivateProfileSection("other", buffer, sizeof buffer, m_file.c_str());
    EXPECT_EQ(ListText(buffer, length + 1), std::string("key=other\0\0", 11));
    // The 12 bytes hold the ten characters of "Name=Value" and two closing zeros, so the line is
    // cut and the length is again the size less two.
    length = GetPrivateProfileSection("General", buffer, 12, m_file.c_str());
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(std::string(buffer, 12), std::string("Name=Value\0\0", 12));
}

TEST_F(Profile, WritingKeepsOrderCommentsAndLineEnds) {
    std::string file = m_dir / "edit.ini";
    m_dir.Write("edit.ini", "; head\r\n[A]\r\nx=1 ; stays\r\n\r\n[B]\r\ny=2\r\n");
    EXPECT_TRUE(WritePrivateProfileString("a", "X", "10", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("A", "z", "3", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("C", "w", "4", file.c_str()));
    // The key is found without regard to case, but its whole line is replaced, so it takes the new
    // spelling and loses the trailing comment. The new key z goes before the blank line that
    // closes its section, and the unknown section C goes to the end.
    EXPECT_EQ(m_dir.Read("edit.ini"), "; head\r\n[A]\r\nX=10\r\nz=3\r\n\r\n[B]\r\ny=2\r\n[C]\r\nw=4\r\n");
    // A null value deletes the key, and a null key deletes the whole section with its header.
    EXPECT_TRUE(WritePrivateProfileString("A", "x", nullptr, file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("B", nullptr, nullptr, file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("B", "gone", nullptr, file.c_str())); // nothing to delete
    EXPECT_EQ(m_dir.Read("edit.ini"), "; head\r\n[A]\r\nz=3\r\n\r\n[C]\r\nw=4\r\n");

    m_dir.Write("lf.ini", ReadFixture("lf.ini"));
    // This file ends its lines with a bare line feed, and the edit must keep that style, although
    // new files get CR LF.
    EXPECT_TRUE(WriteProfileInt("MapWindow", "Level", 5, (m_dir / "lf.ini").c_str()));
    EXPECT_EQ(m_dir.Read("lf.ini"), "[MapWindow]\nLevel=5\nScale=50000\nCentre=59.5,10.5\n\n[Empty]\n");
}

TEST_F(Profile, WritingCreatesTheFileAndReplacesSections) {
    std::string file = m_dir / "new.ini";
    EXPECT_TRUE(WritePrivateProfileString("AutoPilot", "COMName", "COM2", file.c_str()));
    EXPECT_EQ(m_dir.Read("new.ini"), "[AutoPilot]\r\nCOMName=COM2\r\n");
    // The literal's own terminating zero supplies the second zero that ends the list of lines.
    EXPECT_TRUE(WritePrivateProfileSection("AutoPilot", "a=1\0b=2\0", file.c_str()));
    EXPECT_EQ(m_dir.Read("new.ini"), "[AutoPilot]\r\na=1\r\nb=2\r\n");
    // A null text removes the section together with its header. It was the only one, which leaves
    // an existing but empty file.
    EXPECT_TRUE(WritePrivateProfileSection("AutoPilot", nullptr, file.c_str()));
    EXPECT_EQ(m_dir.Read("new.ini"), "");
    // A missing folder is not created on the way; the write fails.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", (m_dir / "no/such/dir.ini").c_str()));
}

TEST_F(Profile, PlainNamesMeanTheWorkingDirectoryAndCaseIsFound) {
    ASSERT_EQ(::chdir(m_dir.Path().c_str()), 0); // each test runs in its own process
    EXPECT_TRUE(WritePrivateProfileString("CHANNELS", "IN0", "COM1:4800,N,8,1", "NMEA.INI"));
    EXPECT_TRUE(m_dir.Exists("NMEA.INI"));
    char buffer[32];
    // Spelled with another case and a leading dot folder, the name must still lead to the file
    // written above.
    GetPrivateProfileString("channels", "in0", "", buffer, sizeof buffer, ".\\NMEA.ini");
    EXPECT_STREQ(buffer, "COM1:4800,N,8,1");
    EXPECT_TRUE(WritePrivateProfileString("AutoPilot", "BitRate", "4800", ".\\NMEA.ini"));
    EXPECT_FALSE(m_dir.Exists("NMEA.ini")); // the same file, not a second one
}

TEST_F(Profile, AFileChangedInPlaceIsReadAgain) {
    char buffer[16];
    // The rewrites follow each other quickly and keep the size, so a cached copy judged by size
    // and a coarse time alone would give the previous value.
    for (const char* value : {"one", "two", "six"}) { // same length: only the contents differ
        m_dir.Write("changing.ini", std::string("[S]\r\nk=") + value + "\r\n");
        GetPrivateProfileString("S", "k", "", buffer, sizeof buffer, (m_dir / "changing.ini").c_str());
        EXPECT_STREQ(buffer, value);
    }
}

// Every failing step of a save leaves the old file or the new one, whole.
TEST_F(Profile, FailingAnyStepOfASaveLeavesAWholeFile) {
    const std::string before = m_dir.Read("classic.ini");
    bool done = false;
    // Fails the first step, then the second, and so on, until a save meets no failing step and
    // succeeds. The bound of 20 only stops a save that never does.
    for (int failAt = 1; !done && failAt < 20; ++failAt) {
        int step = 0;
        // Returns false for the step whose running number equals failAt and lets the others
        // proceed.
        AtomicFileFaults::Install([&](AtomicFileFaults::Step) { return ++step != failAt; });
        done = WritePrivateProfileString("Other", "key", "changed", m_file.c_str());
        AtomicFileFaults::Install(nullptr);
        std::string now = m_dir.Read("classic.ini");
        char buffer[32];
        GetPrivateProfileString("Other", "key", "", buffer, sizeof buffer, m_file.c_str());
        // A reported success requires the new text, but a reported failure may leave either text,
        // since a step after the rename can fail too.
        if (now != before)
            EXPECT_STREQ(buffer, "changed") << failAt;
        else
            EXPECT_FALSE(done) << failAt;
        // An entry the save did not touch must survive in both outcomes, which a truncated file
        // would not satisfy.
        EXPECT_EQ(GetPrivateProfileInt("General", "Number", 0, m_file.c_str()), 42u) << failAt;
        if (!done && now != before) { // the rename went through: later steps failed, restore
            m_dir.Write("classic.ini", before);
        }
    }
    EXPECT_TRUE(done);
}

// A writer killed between writing the new text and renaming it leaves the old file.
TEST_F(Profile, AWriterKilledBeforeTheRenameLeavesTheOldFile) {
    const std::string before = m_dir.Read("classic.ini");
    for (auto killAt : {AtomicFileFaults::Step::SyncFile, AtomicFileFaults::Step::Rename}) {
        // The writer runs in a child so that its abrupt end leaves the test process alive to
        // inspect the file.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AtomicFileFaults::Install([killAt](AtomicFileFaults::Step step) {
                // Unlike a normal exit, _exit runs no destructors or exit handlers, so nothing
                // tidies up after the interrupted save.
                if (step == killAt)
                    ::_exit(3);
                return true;
            });
            WritePrivateProfileString("Other", "key", "changed", m_file.c_str());
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        // Status 3 proves that the chosen step was reached; 0 would mean that the save ran to its
        // end.
        EXPECT_EQ(WEXITSTATUS(status), 3);
        EXPECT_EQ(m_dir.Read("classic.ini"), before);
    }
}

// Writers killed mid-save leave their temporaries; the next save of the same file removes those
// of processes that are gone, and nothing else.
TEST_F(Profile, TheNextSaveRemovesTheTemporariesOfKilledWriters) {
    pid_t gone = 0;
    for (int kill = 0; kill < 3; ++kill) {
        // After the loop, gone holds the id of the last child. It has been waited for by then, so
        // it no longer names a running process.
        pid_t child = gone = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AtomicFileFaults::Install([](AtomicFileFaults::Step step) {
                if (step == AtomicFileFaults::Step::Rename)
                    ::_exit(3);
                return true;
            });
            WritePrivateProfileString("Other", "key", "changed", m_file.c_str());
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    }
    auto names = [&] {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
            found.insert(entry.path().filename().string());
        return found;
    };
    // Each killed writer's save removed the temporary of the one before: the last one's is left.
    ASSERT_EQ(names().size(), 2u);
    // The parent process is certain to be running, so a temporary that carries its id must be left
    // alone.
    const std::string living = "classic.ini.~" + std::to_string(::getppid()) + "-0"; // a writer still at work
    const std::string otherFile = "other.ini.~" + std::to_string(gone) + "-0"; // another target's
    m_dir.Write(living, "in flight");
    m_dir.Write(otherFile, "not this file's");
    m_dir.Write("classic.ini.~notes", "not a temporary");
    EXPECT_TRUE(WritePrivateProfileString("Other", "key", "saved", m_file.c_str()));
    // Only the temporary of the last killed writer disappears. The running process's, the other
    // file's and the one whose suffix is not a process id all stay.
    EXPECT_EQ(names(), (std::set<std::string>{"classic.ini", living, otherFile, "classic.ini.~notes"}));
}

// What one write and one read of a settings file gave, in a child process that runs without
// root's rights (so that a file or folder without permissions refuses it as it would a user).
struct WriteOutcome {
    BOOL stringWritten;
    DWORD stringError;
    BOOL sectionWritten;
    DWORD sectionError;
    // A fixed array, not a std::string, because the struct travels through a pipe as raw bytes.
    char value[32];
};

// Forks a child that writes a key, writes a section and reads a value, then sends the outcome
// back. Hooks installed before the call are inherited by the child, while the child's change of
// user does not affect the test process.
WriteOutcome WriteAsUser(const TempDirectory& dir, const std::string& file) {
    int channel[2];
    EXPECT_EQ(::pipe(channel), 0);
    pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // Root is not held back by permission bits. The files are handed to the other user first,
        // since that is no longer possible after the switch.
        if (::geteuid() == 0) {
            const uid_t nobody = 65534;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
                (void)::lchown(entry.path().c_str(), nobody, nobody);
            (void)::chown(dir.Path().c_str(), nobody, nobody);
            // The group has to change first: once setuid has given up root, setgid would be
            // refused.
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(2);
        }
        WriteOutcome outcome{};
        // Cleared before each write so that an error left by an earlier call is not taken for this
        // one's.
        SetLastError(0);
        outcome.stringWritten = WritePrivateProfileString("General", "Added", "1", file.c_str());
        outcome.stringError = GetLastError();
        SetLastError(0);
        outcome.sectionWritten = WritePrivateProfileSection("Extra", "a=1\0", file.c_str());
        outcome.sectionError = GetLastError();
        GetPrivateProfileString("General", "Name", "default", outcome.value, sizeof outcome.value, file.c_str());
        bool sent = ::write(channel[1], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    WriteOutcome outcome{};
    // The parent has closed its own write end, so if the child dies without sending, the read
    // returns short instead of blocking.
    EXPECT_EQ(::read(channel[0], &outcome, sizeof outcome), static_cast<ssize_t>(sizeof outcome));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return outcome;
}

// Only a missing file may read as empty: any file that cannot be read in full or cannot be
// saved refuses the write and keeps every byte, and the getters give their defaults for what
// they could not read.
TEST(ProfileFailures, AWriteThatCannotKeepTheFileRefusesAndLeavesItAlone) {
    const std::string original = "[General]\r\nName=kept\r\nOther=1\r\n";
    struct Case {
        const char* name;
        // Alters the file or its folder on disk before the write; may be empty.
        std::function<void(const TempDirectory&, const std::string&)> damage;
        // Installs hooks in the test process just before the fork; may be empty.
        std::function<void()> faults;
        BOOL written;
        DWORD error;
        const char* value;
    };
    // 16 * 1048576 + 1 = 16777217 bytes, which the matching case expects to be refused as too
    // large.
    const std::size_t oversize = (16u << 20) + 1;
    const Case cases[] = {
        {"unreadable file", [](const TempDirectory&, const std::string& f) { ::chmod(f.c_str(), 0200); }, {},
         FALSE, ERROR_ACCESS_DENIED, "default"},
        {"short read", {}, [] { ProfileFaults::Install([](std::size_t wanted) { return wanted > 8 ? wanted / 2 : 0; }); },
         FALSE, ERROR_READ_FAULT, "default"},
        {"oversized file", [&](const TempDirectory&, const std::string& f) { std::filesystem::resize_file(f, oversize); },
         {}, FALSE, ERROR_FILE_TOO_LARGE, "default"},
        {"a folder in its place",
         [](const TempDirectory&, const std::string& f) {
             std::filesystem::remove(f);
             std::filesystem::create_directory(f);
         },
         {}, FALSE, ERROR_ACCESS_DENIED, "default"},
        {"read-only folder", [](const TempDirectory& d, const std::string&) { ::chmod(d.Path().c_str(), 0555); }, {},
         FALSE, ERROR_WRITE_FAULT, "kept"},
        {"full disk", {},
         [] { AtomicFileFaults::Install([](AtomicFileFaults::Step step) { return step != AtomicFileFaults::Step::Write; }); },
         FALSE, ERROR_WRITE_FAULT, "kept"},
    };
    for (const Case& c : cases) {
        TempDirectory dir;
        std::string file = dir / "settings.ini";
        dir.Write("settings.ini", original);
        if (c.damage)
            c.damage(dir, file);
        std::error_code ignored;
        // False where a folder has taken the file's place; the comparison of contents is then
        // skipped.
        const bool regular = std::filesystem::is_regular_file(file, ignored);
        const std::string before = regular ? dir.Read("settings.ini") : "";
        if (c.faults)
            c.faults();
        WriteOutcome outcome = WriteAsUser(dir, file);
        // Both hooks are cleared whether or not this case set them, so none reaches the next one.
        ProfileFaults::Install(nullptr);
        AtomicFileFaults::Install(nullptr);
        ::chmod(dir.Path().c_str(), 0700);
        EXPECT_EQ(outcome.stringWritten, c.written) << c.name;
        EXPECT_EQ(outcome.stringError, c.error) << c.name;
        EXPECT_EQ(outcome.sectionWritten, c.written) << c.name;
        EXPECT_EQ(outcome.sectionError, c.error) << c.name;
        EXPECT_STREQ(outcome.value, c.value) << c.name;
        if (regular) {
            ::chmod(file.c_str(), 0600);
            EXPECT_EQ(dir.Read("settings.ini"), before) << c.name;
        }
        // The folder must hold exactly one entry, the settings file or the folder in its place, so
        // a refused save has to remove its temporary too.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << c.name << ": a temporary was left";
    }

    TempDirectory dir; // the one file that may read as empty: a missing one, which the write creates
    WriteOutcome created = WriteAsUser(dir, dir / "new.ini");
    EXPECT_TRUE(created.stringWritten);
    EXPECT_TRUE(created.sectionWritten);
    // The file exists by the time of the read, but it has no Name key, so the default comes back.
    EXPECT_STREQ(created.value, "default");
    EXPECT_EQ(dir.Read("new.ini"), "[General]\r\nAdded=1\r\n[Extra]\r\na=1\r\n");
}

} // namespace
