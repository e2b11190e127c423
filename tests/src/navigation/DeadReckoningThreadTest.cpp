/*
 * Steps a dead-reckoning thread by hand with made-up tick counts and checks what it publishes. A
 * test writes values into a source's params and calls Deliver, which marks the items valid, stamps
 * their ticks and publishes them; Step then reckons from these inputs, and the Outputs client
 * counts each publication of the thread's output. Values have to be set before Deliver, since it
 * sends whatever the source holds.
 */
#include "src/navigation/DeadReckoningThread.h"

#include "engine/geo/Angles.h"
#include "engine/geo/Geodesy.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviData.h"
#include "tests/src/navigation/FakeWindows.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

using namespace NVS;

struct Outputs {
    TNaviSource* watched = nullptr;
    int count = 0;
    // The sensors' own publications reach this client too, so only records from the watched source
    // add one.
    void OnData(DWORD, TData* record) { count += record->Source() == watched; }
};

class DeadReckoning : public ::testing::Test {
protected:
    DeadReckoning() : dr(500, TThreadStart::Manual) {
        outputs.watched = &dr.output;
        RegisterClient(BindClient<&Outputs::OnData>(&outputs), NK_SOURCE);
        EXPECT_EQ(SetPrimaryAidByName("GPS"), 0);
        EXPECT_EQ(TDeadReckoningThread::First(), &dr);
    }
    // Unregisters with the same function and object that were registered. This runs before the
    // members are destroyed, so no later publication can call into a dead Outputs.
    ~DeadReckoning() override { UnregisterClient(BindClient<&Outputs::OnData>(&outputs), 0); }

    void Deliver(TNaviSource& source, DWORD bits, DWORD tick) {
        {
            std::lock_guard guard(source.Locker());
            source.params.valid |= bits;
            // Walks the single item bits up to NP_TIME and stamps only the delivered ones; other
            // items keep their older ticks and can go stale on their own.
            for (DWORD bit = 1; bit <= NP_TIME; bit <<= 1)
                if (bits & bit)
                    *source.params.ItemTick(bit) = tick;
        }
        PublishSource(&source);
    }

    FakeWindows windows;
    TNaviSource gps{TalkerCode("GP"), "GPS", true};
    TNaviSource gyro{TalkerCode("HE"), "HE0", true};
    TNaviSource log{TalkerCode("VM"), "VM0", true};
    TDeadReckoningThread dr;
    Outputs outputs;
    const GeoPoint start{deg2nrm(10.5), deg2nrm(59.5)};
};

// Heading and speed alone give a movement but no place to start it from, so the step leaves the
// output without a single valid item.
TEST_F(DeadReckoning, NeverPublishesBeforeARealPosition) {
    gyro.params.headingRad = 0;
    Deliver(gyro, NP_HEADING, 1000);
    log.params.logSpeedKn = 6;
    Deliver(log, NP_LOGSPEED, 1000);
    dr.Step(1500);
    EXPECT_EQ(outputs.count, 0);
    EXPECT_EQ(dr.output.params.valid, 0u);
}

TEST_F(DeadReckoning, HeadingAndLogMoveItNorth) {
    gps.params.position = start;
    Deliver(gps, NP_POSITION, 1000);
    gyro.params.headingRad = 0;
    Deliver(gyro, NP_HEADING, 1000);
    log.params.logSpeedKn = 6;
    Deliver(log, NP_LOGSPEED, 1000);
    // From 1500 to 31000 there are 60 steps, covering 30 s since the fix at 1000. At 6 knots that
    // is 6 * 30 / 3600 = 0.05 nautical miles. The GPS stays silent, so the movement is all
    // reckoned.
    for (DWORD t = 1500; t <= 31000; t += 500) {
        if (t % 1000 == 0) { // the sensors talk every second
            Deliver(gyro, NP_HEADING, t);
            Deliver(log, NP_LOGSPEED, t);
        }
        dr.Step(t); // each published step becomes the next base
    }
    EXPECT_EQ(outputs.count, 60);
    // The course starts at 1 so that a result never written would fail the check for 0.
    double dist = 0, course = 1;
    IPC(start, dr.output.params.position, &dist, &course);
    // Each step is rounded to whole angle units (9 mm) before it becomes the next base: a
    // 1.5 m step carries up to 0.3 percent.
    EXPECT_NEAR(dist, 0.05, 0.05 * 0.003);
    EXPECT_NEAR(course, 0, 1e-6);
    EXPECT_NEAR(dr.output.params.speedKn, 6.0, 6.0 * 0.003);
    EXPECT_NEAR(dr.output.params.courseRad, 0.0, 1e-4);
    // Not primary: position, course, speed and time only.
    EXPECT_EQ(dr.output.params.valid, NP_POSITION | NP_COURSE | NP_SPEED | NP_TIME);

    ASSERT_EQ(SetPrimaryAidByName("DRK"), 0);
    EXPECT_EQ(PrimaryAid(), &dr.output);
    dr.Step(31500);
    EXPECT_EQ(dr.output.params.valid & (NP_HEADING | NP_LOGSPEED), NP_HEADING | NP_LOGSPEED);
    EXPECT_EQ(dr.output.params.logSpeedKn, 6.0f);
    EXPECT_EQ(dr.output.params.headingTick, 31000u) << "the sensor's tick, to go stale with it";

    // The sensors fall silent: 10 s later their inputs are lost, and with nothing to reckon
    // with the output reports its items lost once and then publishes nothing.
    const int before = outputs.count;
    // These are 19 steps. The last sensor tick is 31000, so at 41000 the inputs are exactly 10 s
    // old and still count; the step at 41500 is the first to find them lost.
    for (DWORD t = 32000; t <= 41000; t += 500)
        dr.Step(t);
    EXPECT_EQ(outputs.count, before + 19);
    EXPECT_EQ(dr.output.params.lost, 0u);
    dr.Step(41500);
    constexpr DWORD kReported = NP_POSITION | NP_COURSE | NP_SPEED | NP_HEADING | NP_LOGSPEED;
    EXPECT_EQ(dr.output.params.lost & kReported, kReported);
    EXPECT_EQ(outputs.count, before + 20);
    dr.Step(42000);
    EXPECT_EQ(outputs.count, before + 20);
}

TEST_F(DeadReckoning, ModeMaskZeroKeepsTheDialogsValues) {
    dr.modeMask = 0;
    {
        std::lock_guard guard(dr.base.Locker());
        dr.base.params.position = start;
        dr.base.params.headingRad = static_cast<float>(std::numbers::pi / 2);
        dr.base.params.logSpeedKn = 3;
        dr.base.params.valid = NP_POSITION | NP_HEADING | NP_LOGSPEED;
        // Elapsed time counts from this tick. The step below comes 1200000 ms later, a third of an
        // hour, which at 3 knots makes 1 nautical mile.
        dr.base.params.positionTick = 1000;
    }
    gyro.params.headingRad = 0;
    Deliver(gyro, NP_HEADING, 1000);
    gps.params.position = GeoPoint{0, 0};
    Deliver(gps, NP_POSITION, 1000);
    EXPECT_EQ(dr.base.params.position, start);
    EXPECT_FLOAT_EQ(dr.base.params.headingRad, static_cast<float>(std::numbers::pi / 2));
    dr.Step(1000 + 3600000 / 3); // 20 minutes at 3 knots east
    double dist = 0, course = 0;
    IPC(start, dr.output.params.position, &dist, &course);
    EXPECT_NEAR(dist, 1.0, 1e-5);
    EXPECT_NEAR(course, std::numbers::pi / 2, 1e-3);
}

TEST_F(DeadReckoning, DisabledOutputPausesIt) {
    gps.params.position = start;
    Deliver(gps, NP_POSITION, 1000);
    gyro.params.headingRad = 0;
    Deliver(gyro, NP_HEADING, 1000);
    // The fix was delivered before the output is disabled, so a missing position is not what keeps
    // the step silent.
    dr.output.SetDisabled(true);
    dr.Step(1500);
    EXPECT_EQ(outputs.count, 0);
}

} // namespace
