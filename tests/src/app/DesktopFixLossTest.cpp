// A sensor that falls silent and comes back, on the whole desktop and the manual clock: what
// the sensors window reads, whether the chart has the own vessel, whether the sectors window
// has a position, and which states the message server holds, 5, 15, 40 and 70 s into the
// silence and after the sentences return. The NMEA input, keep-on-moving and dead reckoning
// are the program's own, stepped by the test as their threads would step them.
#include "src/AppGlobals.h"
#include "src/framework/MessageClasses.h"
#include "src/framework/ValueGadgets.h"
#include "src/navigation/DeadReckoningThread.h"
#include "src/navigation/KeepOnMovingThread.h"
#include "src/navigation/NavSensorsWin.h"
#include "src/navigation/NmeaNaviThread.h"
#include "src/safety/SectorsWindow.h"
#include "src/zev/MapWindow.h"
#include "tests/src/app/NavigationFixture.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <string>

namespace {

using namespace NVS;

enum class ESetUp { GpsPrimary, KeepOnMoving, DeadReckoningPrimary };

struct TSeen {
    unsigned positionState = 0;
    std::string position; // both lines
    unsigned headingState = 0;
    std::string heading;
    bool vessel = false;    // the own-vessel sprite on the main chart
    bool sectors = false;   // the sectors window has a position
    std::set<std::string> messages; // kind names in the "INPUT" group
};

bool HasDigit(const std::string& text) {
    return text.find_first_of("0123456789") != std::string::npos;
}

struct TExpected {
    const char* when;
    unsigned positionState; // TNavSensorsWin states
    unsigned headingState;
    std::set<std::string> messages;
};

constexpr unsigned kValid = TNavSensorsWin::Valid, kLost = TNavSensorsWin::Lost,
                   kReckoned = TNavSensorsWin::DeadReckoning;

void Check(const TSeen& seen, const TExpected& expected) {
    SCOPED_TRACE(expected.when);
    EXPECT_EQ(seen.positionState, expected.positionState) << seen.position;
    const bool shown = expected.positionState != kLost;
    EXPECT_EQ(HasDigit(seen.position), shown) << seen.position;
    EXPECT_EQ(seen.position.find("0\xB0" "00.000'N"), std::string::npos) << seen.position;
    EXPECT_EQ(seen.headingState, expected.headingState) << seen.heading;
    EXPECT_EQ(HasDigit(seen.heading), expected.headingState != kLost) << seen.heading;
    // The chart and the sectors window agree with the sensors window on whether there is a position.
    EXPECT_EQ(seen.vessel, shown);
    EXPECT_EQ(seen.sectors, shown);
    EXPECT_EQ(seen.messages, expected.messages);
}

class DesktopFixLossTest : public NavigationFixture {
protected:
    void Start(ESetUp setUp) {
        const std::string ini = workspace.Dir() / "FIXLOSS.INI";
        std::ofstream(ini) << "[TALKERS]\nGP=NA,P|2,RMC,HDT\nVM=NA|1,VHW\n";
        m_nmea = std::make_unique<TNmeaNaviThread>(ini.c_str(), TThreadStart::Manual);
        if (setUp == ESetUp::KeepOnMoving)
            m_kom = std::make_unique<TKeepOnMovingThread>(500, 60000, TThreadStart::Manual);
        if (setUp == ESetUp::DeadReckoningPrimary)
            m_dr = std::make_unique<TDeadReckoningThread>(500, TThreadStart::Manual);
        OpenDesktop();
        ASSERT_NE(g_sectorsWindow, nullptr);
        ASSERT_NE(desktop->GetFirstMapWindow(), nullptr);
    }
    void TearDown() override {
        CloseDesktop();
        m_dr.reset();
        m_kom.reset();
        m_nmea.reset();
    }

    // Half a second of the program: the timers, one second's sentences while the sensors talk,
    // the reckoning threads' steps, and the posts handled.
    void Run(DWORD ms, bool talking) {
        for (DWORD done = 0; done < ms; done += 500) {
            windows.AdvanceAndPump(500, 500);
            m_ms += 500;
            if (talking && m_ms % 1000 == 0)
                Sentences();
            if (m_kom)
                m_kom->Step(GetTickCount());
            if (m_dr)
                m_dr->Step(GetTickCount());
            windows.PumpUntilIdle();
            TheMessageServer->ExpireMessages(); // as the application's idle processing does
        }
    }
    void Sentences() {
        ++m_second;
        // 12 knots north: 0.2 minutes of latitude a minute.
        char rmc[96];
        std::snprintf(rmc, sizeof rmc, "$GPRMC,120000,A,%09.4f,N,03001.8000,W,012.0,000.0,241226,003.1,W",
                      4458.8 + m_second * 0.2 / 60.0);
        Feed(rmc);
        Feed("$GPHDT,001.0,T");
        Feed("$VMVHW,001.0,T,004.1,M,11.5,N,21.3,K");
        if (m_second == 2 && m_dr) {
            ASSERT_EQ(SetPrimaryAidByName("DRK"), 0);
            ASSERT_EQ(PrimaryAid(), &m_dr->output);
        }
    }
    void Feed(const char* text, TNmeaInputKind kind = TNmeaInputKind::Sentence) {
        TNmeaSentence sentence;
        sentence.tick = GetTickCount();
        sentence.kind = kind;
        sentence.SetText(text);
        m_nmea->Handle(sentence);
    }
    // The port's report after 15 s without a byte.
    void ReadTimeOut() {
        Feed("", TNmeaInputKind::Timeout);
        windows.PumpUntilIdle();
    }

    TSeen Look() {
        TSeen seen;
        auto* sensors = dynamic_cast<TNavSensorsWin*>(g_navSensorsWindow);
        EXPECT_NE(sensors, nullptr);
        if (!sensors)
            return seen;
        auto texts = [&](int slot, unsigned& state, std::string& text) {
            auto* gadget = dynamic_cast<TValueGadget*>(sensors->Gadget(slot));
            ASSERT_NE(gadget, nullptr);
            TValueTexts shown;
            ASSERT_TRUE(gadget->ShownTexts(shown));
            state = gadget->GetState();
            text = std::string(shown.First) + " " + shown.Second;
        };
        texts(TNavSensorsWin::PositionSlot, seen.positionState, seen.position);
        texts(TNavSensorsWin::HeadingSlot, seen.headingState, seen.heading);
        seen.vessel = desktop->GetFirstMapWindow()->Vessel != nullptr;
        seen.sectors = g_sectorsWindow->HasPosition();
        TMessageServer::TClass* root = TheMessageServer->GetRoot();
        std::lock_guard children(root->ChildLock());
        for (TMessageServer::TClass* cls : root->ChildrenLocked()) {
            if (cls->Name() == nullptr || std::string(cls->Name()) != "INPUT")
                continue;
            std::lock_guard messages(cls->MessageLock());
            for (TMessageServer::TMessage* message : cls->MessagesLocked())
                seen.messages.insert(message->Kind()->Name());
        }
        return seen;
    }

    // Five seconds of sentences, the silence with its looks at 5, 15 (the port's time-out
    // just reported), 40 and 70 s, and three seconds of sentences again.
    void SilenceAndReturn(const TExpected (&expected)[5]) {
        Run(5000, true);
        Run(5000, false);
        Check(Look(), expected[0]);
        Run(10000, false);
        ReadTimeOut();
        Check(Look(), expected[1]);
        Run(25000, false);
        Check(Look(), expected[2]);
        Run(30000, false);
        Check(Look(), expected[3]);
        Run(3000, true);
        Check(Look(), expected[4]);
    }

    std::unique_ptr<TNmeaNaviThread> m_nmea;
    std::unique_ptr<TKeepOnMovingThread> m_kom;
    std::unique_ptr<TDeadReckoningThread> m_dr;
    DWORD m_ms = 0;
    int m_second = 0;
};

} // namespace

TEST_F(DesktopFixLossTest, AFixLostAndRegainedWithoutKeepOnMoving) {
    Start(ESetUp::GpsPrimary);
    const TExpected expected[] = {
        {"5 s", kValid, kValid, {}},
        {"15 s, after the time-out", kLost, kLost, {"NOPOS", "NOHDG", "TIMEOUT"}},
        {"40 s: the time-out has expired, the states stand", kLost, kLost, {"NOPOS", "NOHDG"}},
        {"70 s", kLost, kLost, {"NOPOS", "NOHDG"}},
        {"the sentences are back", kValid, kValid, {}},
    };
    SilenceAndReturn(expected);
}

TEST_F(DesktopFixLossTest, KeepOnMovingCarriesTheFixAsAnEstimateForAMinute) {
    Start(ESetUp::KeepOnMoving);
    const TExpected expected[] = {
        {"5 s: carried between fixes, not yet an estimate", kValid, kValid, {}},
        {"15 s, after the time-out", kReckoned, kLost, {"KOMPOS", "NOHDG", "TIMEOUT"}},
        {"40 s", kReckoned, kLost, {"KOMPOS", "NOHDG"}},
        {"70 s: carried no longer", kLost, kLost, {"NOPOS", "NOHDG"}},
        {"the sentences are back", kValid, kValid, {}},
    };
    SilenceAndReturn(expected);
}

// Dead reckoning primary: its heading and log go stale with their sensors, and without them
// it has nothing to reckon with.
TEST_F(DesktopFixLossTest, DeadReckoningLosesItsInputsWithTheirSensors) {
    Start(ESetUp::DeadReckoningPrimary);
    const TExpected expected[] = {
        {"5 s", kReckoned, kValid, {}},
        {"15 s, after the time-out", kLost, kLost, {"NOPOS", "NOHDG", "TIMEOUT"}},
        {"40 s", kLost, kLost, {"NOPOS", "NOHDG"}},
        {"70 s", kLost, kLost, {"NOPOS", "NOHDG"}},
        {"the sentences are back", kReckoned, kValid, {}},
    };
    SilenceAndReturn(expected);
}
