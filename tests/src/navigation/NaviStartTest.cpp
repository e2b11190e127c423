/*
 * Starts the navigation threads from settings files and checks which threads result and with what
 * values. Each case writes its settings into a temporary directory, passes the path to Start and
 * then looks through the running threads by type or by name. Message boxes are diverted into a
 * list so that refusals can be read. Threads must be stopped before the directory and the fake
 * windows go away, which the fixture's destructor takes care of.
 */
#include "src/navigation/NaviStart.h"

#include "engine/geo/Angles.h"
#include "engine/geo/Geodesy.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "src/navigation/DeadReckoningThread.h"
#include "src/navigation/KeepOnMovingThread.h"
#include "src/navigation/NaviReport.h"
#include "src/navigation/NmeaNaviThread.h"
#include "src/navigation/TargetEmulThread.h"
#include "src/navigation/VesselEmulThread.h"
#include "src/navigation/VesselManuThread.h"
#include "tests/src/navigation/FakeWindows.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using namespace NVS;

class NaviStart : public ::testing::Test {
protected:
    NaviStart() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/zev-navi-XXXXXX";
        m_dir = mkdtemp(pattern);
        // The handler captures nothing and therefore writes to a static vector, which the
        // destructor empties so that one case's texts do not show up in the next.
        SetNaviMessageBox([](const char* text, const char*, UINT) {
            s_boxes.push_back(text);
            return 1;
        });
    }
    ~NaviStart() override {
        // Comes first because running threads may still use the files and the windows member,
        // which is destroyed only after this body.
        Stop();
        SetNaviMessageBox(nullptr);
        s_boxes.clear();
        std::filesystem::remove_all(m_dir);
    }
    std::string Ini(const std::string& name, const std::string& text) {
        std::string path = m_dir + "/" + name;
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the path is returned.
        std::ofstream(path) << text;
        return path;
    }
    template <typename T> std::vector<T*> Threads() {
        std::vector<T*> found;
        // Threads of another type yield null from the cast and are skipped. The pointers collected
        // stay owned by the navigation code and are of no use after Stop.
        for (TNaviThread* thread : NaviThreads())
            if (auto* t = dynamic_cast<T*>(thread))
                found.push_back(t);
        return found;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        // A name of eight characters has no terminator, so the length is bounded to the field.
        for (TNaviThread* thread : NaviThreads())
            names.emplace_back(thread->id.name, strnlen(thread->id.name, 8));
        return names;
    }
    static inline std::vector<std::string> s_boxes;
    FakeWindows windows;
    std::string m_dir;
};

TEST_F(NaviStart, WithoutSettingsDeadReckoningAndKeepOnMovingRun) {
    Start(Ini("NAVI.INI", "").c_str());
    EXPECT_EQ(Names(), (std::vector<std::string>{"DRK", "KOM"}));
    EXPECT_TRUE(SourceDescriptions().empty());
    EXPECT_EQ(windows.TimerCount(), 2u); // dead reckoning and keep-on-moving, 500 ms each
}

TEST_F(NaviStart, SwitchesReadTheirFirstCharacterAsWritten) {
    // Only a leading 0 or capital N switches the thread off. Lower-case "no" therefore leaves it
    // on, as does an empty value.
    struct Row {
        const char* value;
        bool enabled;
    } rows[] = {{"no", true}, {"No", false}, {"0", false}, {"N", false}, {"yes", true}, {"", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        Start(Ini("NAVI.INI", std::string("[NAVI]\nDeadReckoning=") + row.value + "\nKeepOnMoving=0\n")
                  .c_str());
        EXPECT_EQ(Threads<TDeadReckoningThread>().size(), row.enabled ? 1u : 0u);
        EXPECT_TRUE(Threads<TKeepOnMovingThread>().empty());
        // Without a stop in each round, the threads of one row would be counted in the next.
        Stop();
    }
}

TEST_F(NaviStart, EmulatedOwnShipWithDefaultsAndAKick) {
    Start(Ini("NAVI.INI", "[EMUL_VESSEL]\n1=emul 59.5, 10.5, 12\n").c_str());
    auto ships = Threads<TVesselEmulThread>();
    ASSERT_EQ(ships.size(), 1u);
    EXPECT_EQ(ships[0]->gps.params.speedKn, 12.0f);
    double toCentre = 0, bearing = 0;
    // The settings give latitude first, while GeoPoint takes longitude first. The bearing runs
    // from the first point to the second, so swapped arguments would give about 0 instead of pi.
    IPC(GeoPoint{deg2nrm(10.5), deg2nrm(59.5)}, ships[0]->Centre(), &toCentre, &bearing);
    EXPECT_NEAR(toCentre, 10.0, 1e-3);            // radius 10
    EXPECT_NEAR(bearing, std::numbers::pi, 1e-3); // heading 90: centre due south
    EXPECT_EQ(Names(), (std::vector<std::string>{"DRK", "KOM", "EMU"}));
}

TEST_F(NaviStart, ManualShipAndTargets) {
    // The key of a target line becomes the target's id, and the key x is skipped because it is not
    // a number. The 180 of the manual ship is in degrees and arrives as pi.
    Start(Ini("NAVI.INI", "[EMUL_VESSEL]\n1=MANU:59.5,10.5,5,180\n[EMUL_TARGET]\n1=59.6,10.6,8,90,2\n"
                          "2=59.4,10.4\nx=1,2,3,4,5\n")
              .c_str());
    auto manual = Threads<TVesselManuThread>();
    ASSERT_EQ(manual.size(), 1u);
    EXPECT_NEAR(manual[0]->gps.params.courseRad, std::numbers::pi, 1e-6);
    auto targets = Threads<TTargetEmulThread>();
    ASSERT_EQ(targets.size(), 1u);
    ASSERT_EQ(targets[0]->Targets().size(), 2u);
    EXPECT_EQ(targets[0]->Targets()[0].id, 1u);
    EXPECT_EQ(targets[0]->Targets()[1].id, 2u);
    EXPECT_EQ(targets[0]->Targets()[1].speedKn, 10.0); // defaults
    EXPECT_EQ(targets[0]->Targets()[1].radiusNm, 1.0);
}

TEST_F(NaviStart, NonPositiveRadiiAreRefusedByName) {
    // Zero is refused as well as a negative radius: the vessel line has 0 and target 7 has -1.
    Start(Ini("NAVI.INI", "[EMUL_VESSEL]\n1=EMUL 59.5,10.5,12,0,90\n[EMUL_TARGET]\n7=59,10,5,0,-1\nx=1\n")
              .c_str());
    EXPECT_TRUE(Threads<TVesselEmulThread>().empty());
    EXPECT_TRUE(Threads<TTargetEmulThread>().empty()); // non-numeric keys are skipped, 7 refused
    // One box for each refused line; the skipped key x raises none.
    ASSERT_EQ(s_boxes.size(), 2u);
    EXPECT_NE(s_boxes[0].find("[EMUL_VESSEL] 1"), std::string::npos);
    EXPECT_NE(s_boxes[1].find("[EMUL_TARGET] 7"), std::string::npos);
}

TEST_F(NaviStart, NmeaChannelsFromTheSettings) {
    // The checksum 2E is the exclusive or of the characters between the dollar sign and the
    // asterisk.
    std::string log = Ini("track.nmea", "$HEHDT,1.0,T*2E\r\n");
    std::string nmea =
        Ini("NMEA.INI", "[CHANNELS]\nIN0=comf:" + log + ",10\nIN1=LPT1\n[TALKERS]\nHE=NA,P|1,HDT\n");
    Start(Ini("NAVI.INI", "[NAVI]\nIN0=nmea\nDeadReckoning=0\nKeepOnMoving=0\n").c_str());
    StartNmea(nmea.c_str());
    auto threads = Threads<TNmeaNaviThread>();
    ASSERT_EQ(threads.size(), 1u);
    ASSERT_EQ(threads[0]->Entries().size(), 1u); // the replay's lower-case file name was found
    TNaviSource* he = threads[0]->Entries()[0]->source.get();
    // The replay runs on its own thread, so the value is polled for up to 2000 rounds of 1 ms. If
    // it never arrives, the loop just ends and the final comparison fails.
    for (int i = 0; i < 2000; ++i) {
        {
            // The lock ends with the inner block, before the sleep, so that the replay thread can
            // write in between.
            std::lock_guard guard(he->Locker());
            if (he->params.valid)
                break;
        }
        Sleep(1);
    }
    std::lock_guard guard(he->Locker());
    EXPECT_EQ(he->params.valid, NP_HEADING);
}

} // namespace
