/*
 * These tests drive the NMEA input at two levels. In manual mode a test hands prepared sentences
 * to Handle on its own thread and looks straight at the sources and posted messages. In running
 * mode a port is added, from a replay file or a pseudo terminal, and the sentences pass through
 * the input's threads, so tests poll with a time limit and take a source's lock before reading its
 * parameters. Sinks and clients are set up before the port is added, and the thread is destroyed
 * before what it recorded is compared.
 */
#include "src/navigation/NmeaNaviThread.h"

#include "engine/geo/Angles.h"
#include "platform/win32/comm/Comm.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviData.h"
#include "src/navigation/NaviReport.h"
#include "src/navigation/NmeaSerialChannel.h"
#include "tests/support/FakeMessageSink.h"
#include "tests/src/navigation/FakeWindows.h"
#include "tests/src/navigation/NmeaLogs.h"
#include "tests/src/framework/MessageServerFixture.h"

#include <filesystem>
#include <fstream>
#include "tests/support/SharedData.h"
#include <gtest/gtest.h>
#include <optional>
#include <pty.h>
#include <unistd.h>

namespace {

using namespace NVS;

// Gives each test its own directory, which goes with everything in it when the object is
// destroyed.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // array and not a string literal.
        char pattern[] = "/tmp/zev-nmea-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    std::string File(const std::string& name, const std::string& text) const {
        std::string path = m_path + "/" + name;
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before its path is returned. Binary mode keeps the \r\n of the sentences as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

private:
    std::string m_path;
};

// Waits (bounded) until `done` holds.
template <typename F> bool WaitFor(F done, int limitMs = 10000) {
    // The limit is counted in sleeps of 5 ms, so the default of 10000 gives 2000 rounds. Time
    // spent inside the condition comes on top.
    for (int i = 0; i < limitMs / 5; ++i) {
        if (done())
            return true;
        Sleep(5);
    }
    // One more look after the last sleep, so a condition that came true during it still counts.
    return done();
}

TEST(NmeaTalkers, SettingsTable) {
    // The leading number says how many names follow. Of the three names here XYZ has no handler
    // and is skipped, which leaves two. Without a digit after the talker the channel is 0, and
    // without an NA part there is no source.
    auto entry = ParseTalkerEntry("HE", "3, RMC, XYZ, HDT");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->channel, 0u);
    EXPECT_EQ(entry->source, nullptr);
    ASSERT_EQ(entry->handlers.size(), 2u);
    EXPECT_EQ(entry->handlers[0]->formatter, TalkerCode("RMC"));
    EXPECT_EQ(entry->handlers[1]->formatter, TalkerCode("HDT"));

    // The digit after the talker is the channel, NA gives the entry a source, and P makes that
    // source the primary aid.
    entry = ParseTalkerEntry("GP1", "NA,P|2,RMC,GLL,VTG");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->channel, 1u);
    ASSERT_NE(entry->source, nullptr);
    // The code holds the first letter in the low byte: 'G' is 0x47 and 'P' is 0x50, hence 0x5047.
    EXPECT_EQ(entry->source->id.code, 0x5047u);
    EXPECT_TRUE(entry->source->id.NameEquals("GP1"));
    EXPECT_EQ(PrimaryAid(), entry->source.get());
    EXPECT_EQ(entry->handlers.size(), 2u); // names beyond the count are ignored

    // Lower case and a tab as separator are accepted. The source's name carries the channel as a
    // single character, so channel 12 shows as C, as in hexadecimal.
    entry = ParseTalkerEntry("hc12", "NA|1\trmc");
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->talker, "HC");
    EXPECT_TRUE(entry->source->id.NameEquals("HCC"));
    EXPECT_EQ(entry->handlers.size(), 1u);

    // A count of zero is a valid entry without handlers. Refused are a talker of one letter, a
    // letter where the channel belongs, and channel 16, since channels run from 0 to 15.
    EXPECT_NE(ParseTalkerEntry("GP", "0"), nullptr);
    EXPECT_EQ(ParseTalkerEntry("G", "1,RMC"), nullptr);
    EXPECT_EQ(ParseTalkerEntry("GPX", "1,RMC"), nullptr);
    EXPECT_EQ(ParseTalkerEntry("GP16", "1,RMC"), nullptr);
}

class NmeaInput : public ::testing::Test {
protected:
    std::unique_ptr<TNmeaNaviThread> Thread(const std::string& talkers, TThreadStart start) {
        // The file name is fixed, so a second call in the same test overwrites the first table.
        std::string ini = dir.File("NMEA.INI", "[TALKERS]\n" + talkers);
        return std::make_unique<TNmeaNaviThread>(ini.c_str(), start);
    }
    // Builds the unit a channel would queue, so that a test can feed Handle without any port. The
    // sentences passed in carry no checksum part.
    static TNmeaSentence Unit(TNmeaInputKind kind, const std::string& text, DWORD channel = 0) {
        TNmeaSentence s;
        s.kind = kind;
        s.channel = channel;
        s.SetText(text);
        return s;
    }
    // Members outlive the locals of a test body, so the directory is still there while a test's
    // thread is being destroyed.
    TempDir dir;
    FakeWindows windows;
};

TEST_F(NmeaInput, SilenceMarksSourcesLostEvenWithoutTheMessageServer) {
    // GP and HE share channel 0, and HE has no source. VM1 sits alone on channel 1 and must not
    // notice the time-out of channel 0.
    auto thread = Thread("GP=NA,P|1,RMC\nHE=1,HDT\nVM1=NA|1,VHW\n", TThreadStart::Manual);
    TNaviSource* gp = thread->Entries()[0]->source.get();
    thread->Handle(
        Unit(TNmeaInputKind::Sentence, "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
    // The three low bits stand for position, course and speed, all of which this RMC sentence
    // delivers.
    EXPECT_EQ(gp->params.valid, 0x07u);
    thread->Handle(Unit(TNmeaInputKind::Timeout, "")); // no message server, a talker without source
    EXPECT_EQ(gp->params.lost, 0x07u);
    // A loss is published like new data, with the updated bits set too. A client that wants real
    // fixes therefore has to test the lost bits as well.
    EXPECT_EQ(gp->params.updated, 0x07u);
    EXPECT_EQ(thread->Entries()[2]->source->params.lost, 0u); // another channel
}

TEST_F(NmeaInput, ErrorsBecomeMessagesOfTheirTalker) {
    auto thread = Thread("GP=NA,P|2,RMC,GLL\nHE=NA|1,HDT\n", TThreadStart::Manual);
    FakeMessageSink sink;
    RegisterNmeaMessages();
    RegisterNmeaMessages(); // counted: registers once
    // The product fits the two talkers of the table and the four kinds of report seen in these
    // tests: CHECKSUM, OVERFLOW, BADSENT and TIMEOUT.
    EXPECT_EQ(sink.Registered(), 1u + 2 * 4 + kFixStateCount);
    EXPECT_EQ(sink.IndicatorOf("INPUT"), 7);

    thread->Handle(Unit(TNmeaInputKind::ChecksumError, "$GPGLL,32,31"));
    thread->Handle(Unit(TNmeaInputKind::Overflow, "$GPXXX"));
    thread->Handle(Unit(TNmeaInputKind::Overflow, "$GPXXX")); // replaces the earlier one
    // The course field ends in a stray x, so the sentence arrives intact but cannot be parsed and
    // becomes a BADSENT report.
    thread->Handle(
        Unit(TNmeaInputKind::Sentence, "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4x,230394,,"));
    thread->Handle(Unit(TNmeaInputKind::Sentence, "$00ERR,TO")); // a received text, not a report
    thread->Handle(Unit(TNmeaInputKind::Timeout, "", 3));        // a channel without talkers
    auto posts = sink.Posts();
    // Six units leave three messages: the second overflow took the place of the first, and the
    // last two units report nothing.
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0].kind, "CHECKSUM");
    EXPECT_EQ(posts[0].text, "Channel:0 Talker:GP Sentence:$GPGLL,32,31");
    EXPECT_EQ(posts[1].kind, "OVERFLOW");
    EXPECT_EQ(posts[1].text, "Channel:0 Talker:GP Sentence:$GPXXX");
    EXPECT_EQ(posts[2].kind, "BADSENT");
    // Searching backward from position 0 can match only at the start, so this is a prefix test.
    // This kind of report has a blank after "Sentence:", the other two have none.
    EXPECT_EQ(posts[2].text.rfind("Channel:0 Talker:GP Sentence: $GPRMC,123519,A", 0), 0u);

    thread->Handle(Unit(TNmeaInputKind::Timeout, ""));
    EXPECT_EQ(sink.Count("TIMEOUT"), 2); // one per talker of the channel
    // The talkers are reported in the order of the table, so HE comes last.
    EXPECT_EQ(sink.Posts().back().text, "Channel:0 Talker:HE");

    // A fix state stands once, however often it is set, until it is cleared.
    ShowFixState(TFixState::PositionLost, true);
    ShowFixState(TFixState::PositionLost, true);
    ShowFixState(TFixState::HeadingLost, true);
    EXPECT_EQ(sink.Count("NOPOS"), 1);
    ShowFixState(TFixState::PositionLost, false);
    EXPECT_EQ(sink.Count("NOPOS"), 0);
    EXPECT_EQ(sink.Count("NOHDG"), 1);

    // Registration is counted: of the two calls above, the first removal takes back one and
    // changes nothing, and only the second clears the classes and frees the indicator.
    UnregisterNmeaMessages();
    EXPECT_EQ(sink.Registered(), 1u + 2 * 4 + kFixStateCount);
    UnregisterNmeaMessages();
    EXPECT_EQ(sink.Registered(), 0u);
    EXPECT_EQ(sink.IndicatorOf("INPUT"), -1);
}

// Collects fixes while the input is running. The callback comes from another thread than the
// test's, so the list has its own lock.
struct Fixes {
    std::mutex lock;
    std::vector<TNaviParams> fixes; // each publication that updated position, course and speed
    void OnData(DWORD, TData* record) {
        TNaviSource* source = record->Source();
        // The source's lock is taken first and held while the parameters are tested and copied, so
        // the stored fix cannot be a mixture of two sentences.
        std::lock_guard sourceGuard(source->Locker());
        // All three bits are required, so a sentence that brings only a part is not counted. The
        // test of the lost bits keeps out the time-out at the end of the log, which also sets the
        // updated bits.
        if ((source->params.updated & 0x07) == 0x07 && source->params.lost == 0) {
            std::lock_guard guard(lock);
            fixes.push_back(source->params);
        }
    }
};

// Every log through the whole input: replay channel, queue, navigation thread and server.
TEST_F(NmeaInput, ReplayedLogsGiveTheFixesOtherToolsDecoded) {
    const char* logs[] = {"saab-r4.log", "GPSmap-76S.log", "humminbird-M37.log", "bundg_zeus_9.log",
                          "gp-320fw-2019-04-07-coldboot.log"};
    for (const char* log : logs) {
        SCOPED_TRACE(log);
        auto chk = nmea_logs::ReadFile(nmea_logs::DataPath(std::string("gpsd/") + log + ".chk"));
        if (!chk)
            ZEV_SHARED_DATA_ABSENT() << "the shared NMEA logs are not here";
        struct Expected {
            double lat, lon, track, speed;
            bool positionOfThisSentence; // no other position sentence came before the report
        };
        // One row per good RMC of the log with an active fix, in order; empty where gpsd kept no
        // fix of it (it refuses a fix whose time goes backward, which this input does not judge).
        // gpsd reports at the end of a cycle: the fix is the first report after the sentence and
        // before the next RMC.
        auto logText = nmea_logs::ReadFile(nmea_logs::DataPath(std::string("gpsd/") + log));
        ASSERT_TRUE(logText);
        // Rows without a gpsd fix are kept as empty entries, so that row i still belongs to the
        // i-th collected fix.
        std::vector<std::optional<Expected>> expected;
        auto decoded = nmea_logs::Lines(*chk);
        // The search for the next sentence starts behind the last match, so a line that occurs
        // twice in the log finds its own copy. A line that is not found leaves the cursor where it
        // was.
        std::size_t cursor = 0;
        int badChecksums = 0;
        for (const std::string& line : nmea_logs::Lines(*logText)) {
            if (line.starts_with("$") && line.find('*') != std::string::npos && !nmea_logs::ChecksumOk(line))
                ++badChecksums;
            // The length test comes first because substr throws when its start lies beyond the end
            // of the string.
            if (line.size() < 7 || line.substr(3, 3) != "RMC" || !nmea_logs::ChecksumOk(line) ||
                line.size() > 85)
                continue;
            // In "$GPRMC,123519,A," the time starts at index 7, the comma found here is at 13, and
            // the status letter follows at 14. Only status A counts as an active fix.
            std::size_t status = line.find(',', 7);
            if (status == std::string::npos || line.compare(status + 1, 2, "A,") != 0)
                continue;
            std::optional<Expected> row;
            std::size_t at = cursor;
            while (at < decoded.size() && decoded[at] != line)
                ++at;
            if (at < decoded.size()) {
                cursor = at + 1;
                bool otherPosition = false;
                for (std::size_t j = at + 1; j < decoded.size(); ++j) {
                    if (decoded[j].size() > 6 && decoded[j][0] == '$' && decoded[j].substr(3, 3) == "RMC")
                        break;
                    if (decoded[j].size() > 6 && decoded[j][0] == '$' &&
                        (decoded[j].substr(3, 3) == "GGA" || decoded[j].substr(3, 3) == "GLL" ||
                         decoded[j].substr(3, 3) == "VTG"))
                        otherPosition = true;
                    if (decoded[j].find("\"class\":\"TPV\"") == std::string::npos)
                        continue;
                    // Only the report of this sentence's second.
                    std::size_t time = decoded[j].find("\"time\":\"");
                    std::string hhmmss = line.substr(7, 6);
                    // The key with its quotes takes 8 characters, so in 2011-06-01T13:07:11 the
                    // hour starts at 8 + 11 = 19, the minute at 22 and the second at 25. Joined
                    // they give 130711, the form the sentence uses.
                    if (time == std::string::npos || decoded[j].size() < time + 27 ||
                        decoded[j].substr(time + 19, 2) + decoded[j].substr(time + 22, 2) +
                                decoded[j].substr(time + 25, 2) !=
                            hhmmss)
                        continue;
                    auto lat = nmea_logs::JsonNumber(decoded[j], "lat");
                    auto mode = nmea_logs::JsonNumber(decoded[j], "mode");
                    auto track = nmea_logs::JsonNumber(decoded[j], "track");
                    auto speed = nmea_logs::JsonNumber(decoded[j], "speed");
                    // From mode 2 on gpsd has at least a two-dimensional fix. A report that lacks
                    // one of the values leaves the row empty.
                    if (lat && mode && *mode >= 2 && track && speed)
                        row = Expected{*lat, *nmea_logs::JsonNumber(decoded[j], "lon"), *track, *speed,
                                       !otherPosition};
                    // The first report of the right second decides, usable or not.
                    break;
                }
            }
            expected.push_back(row);
        }

        FakeMessageSink sink;
        auto thread = Thread("GP=NA,P|3,RMC,GLL,HDT\nIN=NA|3,RMC,GLL,VTG\n", TThreadStart::Running);
        RegisterNmeaMessages();
        Fixes fixes;
        // The client is registered before the port is added, so no sentence can be replayed before
        // somebody listens.
        RegisterClient(BindClient<&Fixes::OnData>(&fixes), NK_SOURCE);
        ASSERT_EQ(thread->AddPort("COMF:" + nmea_logs::DataPath(std::string("gpsd/") + log), 0), 0);
        ASSERT_TRUE(WaitFor([&] { return sink.Count("TIMEOUT") > 0; })); // the end of the file
        // With the thread gone no further callback can come, so the list is read below without its
        // lock.
        thread.reset();
        UnregisterClient(BindClient<&Fixes::OnData>(&fixes), 0);
        UnregisterNmeaMessages();

        EXPECT_GE(sink.Count("CHECKSUM"), badChecksums > 0 ? 30 : 0);
        if (badChecksums == 0) {
            EXPECT_EQ(sink.Count("CHECKSUM"), 0);
        }
        // Fatal on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(fixes.fixes.size(), expected.size());
        int compared = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (!expected[i])
                continue;
            const TNaviParams& p = fixes.fixes[i];
            if (!expected[i]->positionOfThisSentence) {
                // gpsd's report mixes in the GGA, GLL or VTG of the same second, which this
                // plotter fills from another filter: the same place within a few metres.
                EXPECT_NEAR(nrm2deg(p.position.lat), expected[i]->lat, 1e-4) << i;
                EXPECT_NEAR(nrm2deg(p.position.lon), expected[i]->lon, 1e-4) << i;
                continue;
            }
            EXPECT_NEAR(nrm2deg(p.position.lat), expected[i]->lat, 1e-6) << i;
            EXPECT_NEAR(nrm2deg(p.position.lon), expected[i]->lon, 1e-6) << i;
            EXPECT_NEAR(rad2deg(p.courseRad), expected[i]->track, 1e-4) << i;
            // gpsd gives the speed in metres per second: 10 kn are 10 * 1852 / 3600 = 5.144 m/s.
            EXPECT_NEAR(p.speedKn * 1852.0 / 3600.0, expected[i]->speed, 1e-3) << i;
            ++compared;
        }
        std::printf("%s: %zu fixes, %d compared with gpsd\n", log, expected.size(), compared);
    }
}

TEST_F(NmeaInput, ReplayWithAPauseArrivesAndStopsPromptly) {
    std::string log = dir.File("track.nmea", "$HEHDT,1.0,T*2E\r\n$HEHDT,2.0,T*2D\r\n$HEHDT,3.0,T*2C\r\n");
    auto thread = Thread("HE=NA,P|1,HDT\n", TThreadStart::Running);
    TNaviSource* he = thread->Entries()[0]->source.get();
    // A blank after the colon is allowed, and the number after the comma is the pause in
    // milliseconds after each sentence.
    ASSERT_EQ(thread->AddPort("COMF: " + log + ",20", 0), 0);
    // The third heading can show only after the whole file has been read, pauses included.
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard guard(he->Locker());
        return std::abs(rad2deg(he->params.headingRad) - 3.0) < 1e-4;
    }));
    thread.reset();

    auto paused = Thread("HE=NA,P|1,HDT\n", TThreadStart::Running);
    ASSERT_EQ(paused->AddPort("COMF:" + log + ",60000", 0), 0); // a minute after each sentence
    // Time for the replay to send its first sentence and enter the long pause.
    Sleep(20);
    paused.reset(); // must not wait for the pause
}

TEST_F(NmeaInput, MissingReplayFileShowsItsBox) {
    // Static, because the message box hook is a plain function pointer and its lambda cannot
    // capture a local.
    static std::vector<std::string> boxes;
    SetNaviMessageBox([](const char* text, const char* caption, UINT) {
        boxes.push_back(std::string(text) + "|" + caption);
        return 1;
    });
    auto thread = Thread("", TThreadStart::Manual);
    EXPECT_EQ(thread->AddPort("COMF:/nonexistent/TRACK.NMEA,500", 0), -1);
    // The environment variable names the device that stands behind the port of that number.
    setenv("ZEV_COM5", "/nonexistent/tty", 1);
    EXPECT_EQ(thread->AddPort("COM5:4800,N,8,1", 1), -1);
    unsetenv("ZEV_COM5");
    // An unknown port name and a channel above 15 are refused without a box, so only two boxes are
    // expected below.
    EXPECT_EQ(thread->AddPort("COMX", 2), -1);
    EXPECT_EQ(thread->AddPort("COMF:x", 16), -1);
    SetNaviMessageBox(nullptr);
    EXPECT_EQ(boxes, (std::vector<std::string>{"File dosn't opened|/nonexistent/TRACK.NMEA",
                                               "NMEA port dosn't opened|COM5"}));
}

TEST_F(NmeaInput, SerialLineThroughAPseudoTerminal) {
    int master, slave;
    char name[256];
    // The test writes to the master side, and the input opens the slave side by the name returned
    // here.
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    setenv("ZEV_COM7", name, 1);
    HANDLE port = CreateCommFile("COM7");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    DCB dcb{};
    // The current state is read first, so settings that the text does not mention keep their
    // values.
    ASSERT_TRUE(GetCommState(port, &dcb));
    ASSERT_TRUE(BuildCommDCB("COM7:4800,N,8,1", &dcb));
    ASSERT_TRUE(SetCommState(port, &dcb));

    FakeMessageSink sink;
    auto thread = Thread("GP=NA,P|1,RMC\n", TThreadStart::Running);
    RegisterNmeaMessages();
    TNaviSource* gp = thread->Entries()[0]->source.get();
    ASSERT_EQ(thread->AddPort(std::make_unique<TNmeaSerialChannel>(port, 300), 0), 0); // 0.3 s of silence

    const std::string rmc = "$GPRMC,130711.00,A,5012.790800,N,00806.879600,W,0.5,3.0,010611,,A*6A\r\n";
    ASSERT_EQ(write(master, rmc.data(), rmc.size()), static_cast<ssize_t>(rmc.size()));
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard guard(gp->Locker());
        return gp->params.valid == 0x07;
    }));
    // 5012.7908 means 50 degrees and 12.7908 minutes: 50 + 12.7908 / 60 = 50.21318.
    EXPECT_NEAR(nrm2deg(gp->params.position.lat), 50.213180, 1e-6);

    ASSERT_TRUE(WaitFor([&] { return sink.Count("TIMEOUT") == 1; }));
    {
        std::lock_guard guard(gp->Locker());
        EXPECT_EQ(gp->params.lost, 0x07u);
    }
    // 700 ms is more than two further periods of 300 ms, so a report repeated per period would
    // show up here.
    Sleep(700); // more silence: still one report
    EXPECT_EQ(sink.Count("TIMEOUT"), 1);

    // New data clears the lost bits and arms the time-out again, so the next silence is reported
    // as a second one.
    ASSERT_EQ(write(master, rmc.data(), rmc.size()), static_cast<ssize_t>(rmc.size()));
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard guard(gp->Locker());
        return gp->params.lost == 0;
    }));
    ASSERT_TRUE(WaitFor([&] { return sink.Count("TIMEOUT") == 2; })); // the next silence

    thread.reset();
    UnregisterNmeaMessages();
    close(master);
    close(slave);
    unsetenv("ZEV_COM7");
}

// The real input through the real message server installed as the sink: a log with bad
// checksums and cut sentences turns the INPUT indicator red and stores its reports.
TEST_F(NmeaInput, AColdBootLogReportsThroughTheMessageServer) {
    const std::string log = nmea_logs::DataPath("gpsd/gp-320fw-2019-04-07-coldboot.log");
    if (!nmea_logs::ReadFile(log))
        ZEV_SHARED_DATA_ABSENT() << "the shared NMEA logs are not here";
    MessageServerFixture server;
    Clock::Install(nullptr); // the input's time-outs run on the real clock
    auto thread = Thread("GP=NA,P|3,RMC,GLL,HDT\nIN=NA|3,RMC,GLL,VTG\n", TThreadStart::Running);
    RegisterNmeaMessages();
    const int input = server.ClassNamed("INPUT");
    ASSERT_GT(input, 0);
    ASSERT_EQ(server.server->GetIndicator(7)->GetBoundClass()->Id(), input);
    ASSERT_EQ(thread->AddPort("COMF:" + log, 0), 0);
    ASSERT_TRUE(WaitFor([&] { return server.CountOfKind(input, "TIMEOUT") > 0; }, 60000)); // the end of the file
    // The thread is stopped first and the message loop emptied after it, so that every report has
    // reached the server's windows before the checks.
    thread.reset();
    server.system.PumpUntilIdle();
    EXPECT_GE(server.CountOfKind(input, "CHECKSUM"), 30);
    // Level 0 is the red one.
    EXPECT_EQ(server.server->GetIndicator(7)->GetLevel(), 0);
    char label[32] = {};
    server.server->GetIndicator(7)->GetWindowText(label, sizeof label);
    EXPECT_STREQ(label, "INPUT");
    for (const std::string& text : server.Texts(input))
        EXPECT_EQ(text.rfind("Channel:0 Talker:", 0), 0u) << text;
    UnregisterNmeaMessages();
    EXPECT_EQ(server.server->GetIndicator(7)->GetBoundClass(), nullptr);
}

} // namespace
