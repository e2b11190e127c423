/*
 * Checks the thread that carries the primary aid's last fix forward between sensor reports. A test
 * publishes fixes from a GPS source, which the thread takes into its base, then calls Step with a
 * tick and looks at the output source the thread publishes. The drift is worked out when a fix
 * arrives, while the extrapolation and the time limit show in Step. All times are passed in as
 * ticks, so no test waits.
 */
#include "src/navigation/KeepOnMovingThread.h"

#include "engine/geo/Angles.h"
#include "engine/geo/Geodesy.h"
#include "platform/win32/kernel/Clock.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviData.h"
#include "tests/src/navigation/FakeWindows.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

using namespace NVS;

constexpr DWORD kHourMs = 3600000;

struct Outputs {
    TNaviSource* watched = nullptr;
    int count = 0;
    // Other sources, the GPS among them, arrive under the same key; only records of the watched
    // one count.
    void OnData(DWORD, TData* record) { count += record->Source() == watched; }
};

class KeepOnMoving : public ::testing::Test {
protected:
    // The first number is the period in milliseconds, the second the longest time a fix may be
    // carried. Started manually, the thread works only when Step is called.
    KeepOnMoving() : kom(500, 60000, TThreadStart::Manual) {
        outputs.watched = &kom.output;
        RegisterClient(BindClient<&Outputs::OnData>(&outputs), NK_SOURCE);
        // The aid is chosen by name, so the GPS source must already exist; 0 means it was found.
        EXPECT_EQ(SetPrimaryAidByName("GPS"), 0);
    }
    ~KeepOnMoving() override { UnregisterClient(BindClient<&Outputs::OnData>(&outputs), 0); }

    // Valid flags add up from call to call, while the lost flags are replaced. The block releases
    // the source's lock before publishing, so the handlers do not run while this function holds
    // it.
    void Fix(GeoPoint position, DWORD tick, double courseRad = 0, float speedKn = 6, DWORD lost = 0) {
        {
            std::lock_guard guard(gps.Locker());
            gps.params.valid |= NP_POSITION | NP_COURSE | NP_SPEED;
            gps.params.lost = lost;
            gps.params.position = position;
            gps.params.positionTick = tick;
            gps.params.courseRad = static_cast<float>(courseRad);
            gps.params.speedKn = speedKn;
        }
        PublishSource(&gps);
    }
    GeoPoint Ahead(GeoPoint from, double courseRad, double distNm) {
        GeoPoint p;
        DPC(from, &p, courseRad, distNm);
        return p;
    }

    FakeWindows windows;
    TNaviSource gps{TalkerCode("GP"), "GPS", true};
    TKeepOnMovingThread kom;
    Outputs outputs;
    const GeoPoint start{deg2nrm(10.5), deg2nrm(59.5)};
};

TEST_F(KeepOnMoving, NothingWithoutAFixThenExtrapolates) {
    // With no fix in the base there is nothing to carry, so this step publishes nothing.
    kom.Step(1000);
    EXPECT_EQ(outputs.count, 0);
    Fix(start, 1000);
    kom.Step(1000 + kHourMs / 120); // 30 s at 6 knots: 0.05 miles north
    ASSERT_EQ(outputs.count, 1);
    double dist = 0;
    IPC(start, kom.output.params.position, &dist, nullptr);
    EXPECT_NEAR(dist, 0.05, 1e-5);
    // The course and speed it carries the position with come along, so the fix stays whole.
    EXPECT_EQ(kom.output.params.valid, NP_POSITION | NP_COURSE | NP_SPEED);
    EXPECT_EQ(kom.output.params.lost, 0u);
    EXPECT_FLOAT_EQ(kom.output.params.speedKn, 6.0f);
}

TEST_F(KeepOnMoving, DriftIsEstimatedAndImplausibleOnesDiscarded) {
    Fix(start, 1000);
    // An hour later the fix lies one mile east of the prediction: a drift of one knot east.
    GeoPoint predicted = Ahead(start, 0, 6);
    Fix(Ahead(predicted, std::numbers::pi / 2, 1), 1000 + kHourMs);
    EXPECT_EQ(kom.base.params.valid & (NP_DRIFTSET | NP_DRIFTRATE), NP_DRIFTSET | NP_DRIFTRATE);
    EXPECT_NEAR(kom.base.params.driftRateKn, 1.0, 1e-3);
    EXPECT_NEAR(kom.base.params.driftSetRad, std::numbers::pi / 2, 1e-3);

    GeoPoint next = Ahead(kom.base.params.position, 0, 6);
    Fix(Ahead(next, std::numbers::pi / 2, 12), 1000 + 2 * kHourMs); // 12 knots: a jump, not a drift
    // A jump also discards the earlier estimate of one knot, so the old drift is not carried on
    // from the new position.
    EXPECT_EQ(kom.base.params.valid & (NP_DRIFTSET | NP_DRIFTRATE), 0u);
    EXPECT_EQ(kom.base.params.driftRateKn, 0.0f);
}

TEST_F(KeepOnMoving, PausedAfterANetworkRestartUntilAGoodFix) {
    Fix(start, 1000);
    PublishEvent(NK_RESET, 0);
    EXPECT_TRUE(kom.IsDisabled());
    Fix(start, 2000, 0, 6, NP_POSITION); // position lost: not good
    EXPECT_TRUE(kom.IsDisabled());
    kom.Step(2500);
    EXPECT_EQ(outputs.count, 0);
    Fix(start, 3000);
    // The good fix itself ends the pause, before any Step.
    EXPECT_FALSE(kom.IsDisabled());
    kom.Step(3500);
    EXPECT_EQ(outputs.count, 1);
}

TEST_F(KeepOnMoving, CarriesAFixForABoundedTimeOnly) {
    Fix(start, 1000);
    // An age of exactly 60000 ms is still within the limit; one millisecond more is not.
    kom.Step(1000 + 60000);
    EXPECT_EQ(outputs.count, 1);
    // The sensor has been silent too long: the carried fix is reported lost, once.
    kom.Step(1000 + 60001);
    EXPECT_EQ(outputs.count, 2);
    EXPECT_EQ(kom.output.params.lost, NP_POSITION | NP_COURSE | NP_SPEED);
    // The loss was already reported, so a later step stays silent until a new fix arrives.
    kom.Step(1000 + 60501);
    EXPECT_EQ(outputs.count, 2);
    Fix(start, 70000);
    kom.Step(70500);
    EXPECT_EQ(outputs.count, 3);
    EXPECT_EQ(kom.output.params.lost, 0u);
}

TEST_F(KeepOnMoving, FixTicksCompareAcrossTheWrap) {
    // Only 256 ms remain before the tick count wraps, so the fix 500 ms later has the tick 244. A
    // plain comparison would take it for the older one.
    Fix(start, 0xFFFFFF00);
    GeoPoint predicted = Ahead(start, 0, 6.0 / 3600 * 0.5); // half a second later, after the wrap
    // An offset of 0.0001 miles in half a second is a drift of 0.72 knots, below the size of the
    // jump discarded above.
    Fix(Ahead(predicted, std::numbers::pi / 2, 0.0001), 0xFFFFFF00 + 500);
    EXPECT_EQ(kom.base.params.positionTick, 0xFFFFFF00u + 500);
    kom.Step(0xFFFFFF00u + 1000);
    EXPECT_EQ(outputs.count, 1);
}

TEST_F(KeepOnMoving, OnlyThePrimaryFeedsIt) {
    TNaviSource other(TalkerCode("GP"), "GP9", true);
    // All the flags a good fix needs are set, so being a secondary source is the one reason for it
    // to be ignored.
    other.params.valid = NP_POSITION | NP_COURSE | NP_SPEED;
    PublishSource(&other);
    EXPECT_FALSE(kom.base.params.HasValid(NP_POSITION));
}

} // namespace
