/*
 * Follows published sensor, radar and target records through the distribution to the posts that
 * subscribed windows receive, on fake windows whose timers fire only when a test fires them.
 * Source and radar data end up in the own-vessel record, which a test reads by calling Update on
 * its own TOwnVessel copy; its posts carry wParam 1, target posts wParam 2. Ages are judged from
 * the ticks a test passes in, so nothing waits for real time. Reading the posts also removes them,
 * so tests often read them just to start the next step with an empty queue.
 */
#include "src/navigation/NaviAid.h"
#include "src/navigation/NaviClientWindows.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviData.h"
#include "src/navigation/OwnVessel.h"
#include "src/navigation/Target.h"
#include "tests/src/navigation/FakeWindows.h"

#include <gtest/gtest.h>

namespace {

using namespace NVS;

constexpr UINT kMessage = 0xC123;

class Distribution : public ::testing::Test {
protected:
    Distribution() {
        StartDistribution();
        window = windows.NewWindow();
        EXPECT_TRUE(TOVClientsList::Register(window));
        EXPECT_TRUE(TTGClientsList::Register(window));
    }
    // Undoes the constructor in reverse order: the window leaves both lists before the
    // distribution stops.
    ~Distribution() override {
        TTGClientsList::Unregister(window);
        TOVClientsList::Unregister(window);
        StopDistribution();
    }

    // Writes items into a source as a sensor would, and publishes it.
    void Deliver(TNaviSource& source, DWORD bits, DWORD tick, DWORD lostBits = 0) {
        {
            std::lock_guard guard(source.Locker());
            TNaviParams& p = source.params;
            p.valid |= bits;
            // Delivered items leave the lost mask first and lostBits enter it afterwards, so a bit
            // passed in both arguments ends up valid and lost at once. The heading tests use this
            // for a sensor that reports its own value lost.
            p.lost = (p.lost & ~bits) | lostBits;
            for (DWORD bit = 1; bit <= NP_TIME; bit <<= 1)
                if (bits & bit)
                    *p.ItemTick(bit) = tick;
        }
        PublishSource(&source);
    }

    // Takes every pending post but returns only the lParams of own-vessel posts; target posts
    // taken along the way are dropped.
    std::vector<LPARAM> OwnVesselPosts() {
        std::vector<LPARAM> found;
        for (const auto& post : windows.TakePosts()) {
            EXPECT_EQ(post.message, kMessage);
            if (post.wParam == 1)
                found.push_back(post.lParam);
        }
        return found;
    }

    FakeWindows windows;
    HWND window;
};

TEST_F(Distribution, BeforeAnySensorEveryItemIsReportedLostAndStale) {
    EXPECT_EQ(windows.TimerCount(), 1u);
    windows.FireTimers(2000, 2000);
    // In the timer's posts the items stand from bit 16 upwards and the state in the top four bits.
    // 0x7F0000 is seven items, reported once with state 1 and once with state 2.
    EXPECT_EQ(OwnVesselPosts(), (std::vector<LPARAM>{0x7F0000 | 0x10000000, 0x7F0000 | 0x20000000}));
    windows.FireTimers(2000, 4000);
    EXPECT_EQ(OwnVesselPosts().size(), 2u); // repeated while they stay lost
}

TEST_F(Distribution, PrimaryFixWithCorrection) {
    TNaviSource gps(TalkerCode("GP"), "GPS", true);
    ASSERT_EQ(SetPrimaryAidByName("GPS"), 0);
    gps.params.position = GeoPoint{1000, 2000};
    gps.params.correction = TGeoDelta{-10, 20};
    gps.params.courseRad = 1.0f;
    gps.params.speedKn = 12.0f;
    Deliver(gps, NP_POSITION | NP_COURSE | NP_SPEED, 5000);
    // One post covers the whole delivery: 0x07 is the position, course and speed bits together.
    EXPECT_EQ(OwnVesselPosts(), (std::vector<LPARAM>{0x07}));

    TOwnVessel copy;
    copy.Update();
    EXPECT_EQ(copy.flags & 0xFF, OV_POSITION | OV_COURSE | OV_SPEED);
    EXPECT_EQ((copy.flags >> OV_CHANGED_SHIFT) & 0xFF, OV_POSITION | OV_COURSE | OV_SPEED);
    // The correction is added to the raw fix: 1000 - 10 = 990 and 2000 + 20 = 2020.
    EXPECT_EQ(copy.position.value, (GeoPoint{990, 2020}));
    EXPECT_EQ(std::string(copy.position.source), "GPS");
    EXPECT_EQ(copy.speed.value, 12.0f);
    EXPECT_EQ(TOwnVessel::GetPositionCorrection(), (TGeoDelta{-10, 20}));
    EXPECT_NE(copy.flags & (OV_HEADING << OV_LOST_SHIFT), 0u); // no heading yet

    copy.Update(); // nothing new: nothing changed
    EXPECT_EQ((copy.flags >> OV_CHANGED_SHIFT) & 0xFF, 0u);
    EXPECT_EQ(copy.flags & 0xFF, OV_POSITION | OV_COURSE | OV_SPEED);
}

// A virtual source need not be the primary: its position 7, 7 replaces the 1, 1 of the GPS. The
// posts tell the deliveries apart, 0x01 for a position alone and 0x07 for position, course and
// speed.
TEST_F(Distribution, OnlyThePrimaryOrAVirtualSourceMovesTheVessel) {
    TNaviSource gps(TalkerCode("GP"), "GPS", true);
    TNaviSource other(TalkerCode("GP"), "GP1", true);
    TNaviSource virtualSource(TALKER_VIRTUAL, "KOM", false);
    ASSERT_EQ(SetPrimaryAidByName("GPS"), 0);
    other.params.position = GeoPoint{5, 5};
    Deliver(other, NP_POSITION, 100);
    EXPECT_TRUE(OwnVesselPosts().empty());

    gps.params.position = GeoPoint{1, 1};
    Deliver(gps, NP_POSITION, 200);
    virtualSource.params.position = GeoPoint{7, 7};
    Deliver(virtualSource, NP_POSITION | NP_COURSE | NP_SPEED, 300);
    EXPECT_EQ(OwnVesselPosts(), (std::vector<LPARAM>{0x01, 0x07}));
    TOwnVessel copy;
    copy.Update();
    EXPECT_EQ(copy.position.value, (GeoPoint{7, 7}));
    EXPECT_EQ(std::string(copy.position.source), "GPS"); // the virtual source names nothing
}

TEST_F(Distribution, HeadingFromAnotherSourceOnlyWhileThePrimaryHasNone) {
    TNaviSource gps(TalkerCode("GP"), "GPS", true);
    TNaviSource gyro(TalkerCode("HE"), "HE0", true);
    ASSERT_EQ(SetPrimaryAidByName("GPS"), 0);
    gyro.params.headingRad = 0.5f;
    Deliver(gyro, NP_HEADING, 100);
    TOwnVessel copy;
    copy.Update();
    EXPECT_EQ(copy.heading.value, 0.5f);

    gps.params.headingRad = 1.5f;
    Deliver(gps, NP_HEADING, 200);
    gyro.params.headingRad = 0.7f;
    Deliver(gyro, NP_HEADING, 300);
    copy.Update();
    EXPECT_EQ(copy.heading.value, 1.5f); // the primary's, the gyro's ignored

    Deliver(gps, NP_HEADING, 400, NP_HEADING); // the primary reports its heading lost
    OwnVesselPosts();
    // The same 0.7 that was ignored at tick 300 is accepted now, because the primary's heading is
    // marked lost.
    Deliver(gyro, NP_HEADING, 500);
    copy.Update();
    EXPECT_EQ(copy.heading.value, 0.7f);
}

TEST_F(Distribution, LostHeadingIsPostedAndRecovers) {
    TNaviSource gps(TalkerCode("GP"), "GPS", true);
    ASSERT_EQ(SetPrimaryAidByName("GPS"), 0);
    Deliver(gps, NP_HEADING, 100, NP_HEADING);
    // A loss that the sensor itself reports names the item in the low bits, 0x08 for heading, and
    // not from bit 16 as the timer's posts do.
    EXPECT_EQ(OwnVesselPosts(), (std::vector<LPARAM>{0x08 | 0x10000000}));
    TOwnVessel copy;
    copy.Update();
    EXPECT_NE(copy.flags & (OV_HEADING << OV_LOST_SHIFT), 0u);
    EXPECT_EQ(copy.flags & OV_HEADING, 0u);
    // Delivering without lostBits clears the lost mark, and the post carries the heading bit with
    // no state.
    Deliver(gps, NP_HEADING, 200);
    EXPECT_EQ(OwnVesselPosts(), (std::vector<LPARAM>{0x08}));
}

TEST_F(Distribution, StalenessTimer) {
    TNaviSource gps(TalkerCode("GP"), "GPS", true);
    ASSERT_EQ(SetPrimaryAidByName("GPS"), 0);
    // This is 4096 ms before the wrap, so t0 + 9000 is tick 4904. Comparing ticks directly would
    // put the newer data before the older; ages have to come from differences.
    const DWORD t0 = 0xFFFFF000; // the tick count wraps during this test
    Deliver(gps, NP_POSITION | NP_COURSE | NP_SPEED | NP_HEADING | NP_LOGSPEED | NP_TIME, t0);
    OwnVesselPosts();
    // Strips the state in the top four bits and leaves the item bits.
    auto lostOf = [](LPARAM p) { return static_cast<DWORD>(p) & 0x0FFFFFFF; };
    auto timeValid = [] {
        TOwnVessel copy;
        copy.Update();
        return (copy.flags & OV_TIME) != 0 && (copy.flags & (OV_TIME << OV_LOST_SHIFT)) == 0;
    };

    // As an unsigned difference, 500 ms behind would be an age of 4294966796 ms, and everything
    // would count as stale.
    windows.FireTimers(2000, t0 - 500); // a timer tick a little behind the data: nothing is old
    auto posts = OwnVesselPosts();
    EXPECT_TRUE(posts.empty()); // only the spare item is lost, which posts nothing
    EXPECT_TRUE(timeValid());

    Deliver(gps, NP_POSITION | NP_COURSE | NP_SPEED | NP_LOGSPEED, t0 + 9000);
    OwnVesselPosts();
    // Heading and time still carry t0 and are 10.5 s old, while the items sent at t0 + 9000 are
    // only 1.5 s old.
    windows.FireTimers(2000, t0 + 10500); // heading and time are stale
    posts = OwnVesselPosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0] & 0xF0000000, OV_STATE_LOST);
    EXPECT_NE(lostOf(posts[0]) & (OV_HEADING << OV_LOST_SHIFT), 0u);
    // A time that stopped coming is not the time of day: the clocks fall back to the computer's.
    EXPECT_FALSE(timeValid());

    // Position, course and speed date from t0 + 9000 and are now 10.5 s old as well. They add a
    // second post, in which 0x70000 is their three bits.
    windows.FireTimers(2000, t0 + 19500); // now the fix too
    posts = OwnVesselPosts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1] & 0xF0000000, OV_STATE_STALE);
    EXPECT_EQ(lostOf(posts[1]) & 0x70000, 0x70000u);

    Deliver(gps, NP_TIME, t0 + 20000); // the time comes again
    EXPECT_TRUE(timeValid());
}

TEST_F(Distribution, RadarPictureAndVanishingSectors) {
    TRadarParams radar;
    radar.SetSource("EMU");
    radar.valid = RP_RANGE | RP_RING2 | RP_RING3 | RP_SECTOR0 | (RP_SECTOR0 << 1);
    radar.rangeNm = 16;
    radar.ring2Nm = 10;
    radar.ring3Nm = 5;
    radar.sectors[0] = {-0.17f, 0.17f};
    PublishRadar(radar);
    // A radar picture posts an lParam of 0, which names no item.
    EXPECT_EQ(OwnVesselPosts(), (std::vector<LPARAM>{0}));
    TOwnVessel copy;
    copy.Update();
    EXPECT_EQ(copy.range.value, 16.0f);
    // Five bits are set: the range, two rings and two sectors.
    EXPECT_EQ(copy.radarFlags & 0x7F, 0x1Fu);

    // Each picture replaces the set of valid items. If the bits were merged, a sector that had
    // vanished would stay in the record.
    radar.valid = RP_RANGE | RP_RING2 | RP_RING3; // the sectors are gone
    PublishRadar(radar);
    copy.Update();
    EXPECT_EQ(copy.radarFlags & RP_SECTORS, 0u);
}

TEST_F(Distribution, TargetsAreAddedUpdatedAndRemoved) {
    TTargetParams target;
    target.id = 7;
    target.SetSource("EMUTRGS");
    PublishTarget(target);
    // The first call adds the target and the second updates it; both post the plain id.
    PublishTarget(target);
    auto posts = windows.TakePosts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].wParam, 2u);
    EXPECT_EQ(posts[0].lParam, 7);
    ASSERT_NE(TTarget::TList::Find(7), nullptr);

    target.gone = 1;
    PublishTarget(target);
    posts = windows.TakePosts();
    ASSERT_EQ(posts.size(), 1u);
    // A removal posts the id with the top bit set, here 0x80000007, so a window can tell it from
    // an update.
    EXPECT_EQ(posts[0].lParam, static_cast<LPARAM>(7 | 0x80000000u));
    EXPECT_EQ(TTarget::TList::Find(7), nullptr);
    PublishTarget(target); // gone again: nothing to remove, nothing posted
    EXPECT_TRUE(windows.TakePosts().empty());
}

// A target is known by its source together with the sender's id. The first to use a nonzero id
// keeps it, while a clash or an id of 0 is given another one.
TEST_F(Distribution, TargetsOfDifferentSourcesNeverOverwriteEachOther) {
    TTargetParams emulated, network, zero;
    emulated.id = network.id = 1;
    emulated.SetSource("EMUTRGS");
    network.SetSource("NETBIOS");
    emulated.speedKn = 3;
    network.speedKn = 9;
    zero.id = 0;
    zero.SetSource("EMUTRGS");
    PublishTarget(emulated);
    PublishTarget(network);
    PublishTarget(zero);
    auto posts = windows.TakePosts();
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0].lParam, 1); // the first keeps its own id
    // The ids given by the list are learnt from the posts, in the order of publishing.
    LPARAM networkId = posts[1].lParam, zeroId = posts[2].lParam;
    EXPECT_NE(networkId, 1);
    EXPECT_NE(zeroId, 0); // id 0 is never given
    EXPECT_NE(zeroId, networkId);
    EXPECT_EQ(TTarget::TList::Count(), 3u);
    EXPECT_EQ(TTarget::TList::Find(1)->params.speedKn, 3.0f);
    EXPECT_EQ(TTarget::TList::Find(static_cast<DWORD>(networkId))->params.speedKn, 9.0f);

    network.speedKn = 10; // the same pair keeps its id
    PublishTarget(network);
    posts = windows.TakePosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].lParam, networkId);

    PublishEvent(NK_RESET, 0); // the network restarted: every target goes
    posts = windows.TakePosts();
    ASSERT_EQ(posts.size(), 3u);
    for (const auto& post : posts)
        EXPECT_NE(post.lParam & 0x80000000, 0);
    EXPECT_EQ(TTarget::TList::Count(), 0u);
}

TEST_F(Distribution, SubscriptionsRefuseNonWindowsAndPurgePendingPosts) {
    HWND stranger = windows.NewWindow();
    EXPECT_FALSE(TOVClientsList::Unregister(stranger)); // never subscribed
    EXPECT_FALSE(TOVClientsList::Register(reinterpret_cast<HWND>(0x77)));
    // A second Register is refused, so the window still gets each post once: the timer below
    // brings two posts, not four.
    EXPECT_FALSE(TOVClientsList::Register(window)); // listed already

    windows.FireTimers(2000, 2000);
    EXPECT_EQ(windows.PostsTo(window).size(), 2u);
    // Unregistering also withdraws posts that are still queued, so a window receives nothing after
    // it has unsubscribed.
    EXPECT_TRUE(TOVClientsList::Unregister(window));
    EXPECT_TRUE(windows.PostsTo(window).empty());
    windows.FireTimers(2000, 4000);
    EXPECT_TRUE(windows.PostsTo(window).empty());
}

// Stands outside the fixture because stopping is what it checks. The timer, the master record and
// the registered clients all have to be gone, or they would carry over into a later start.
TEST(DistributionLifecycle, StopKillsTheTimerAndUnregisters) {
    FakeWindows windows;
    StartDistribution();
    EXPECT_NE(TOwnVessel::Master(), nullptr);
    EXPECT_EQ(windows.TimerCount(), 1u);
    StopDistribution();
    EXPECT_EQ(windows.TimerCount(), 0u);
    EXPECT_EQ(TOwnVessel::Master(), nullptr);
    EXPECT_EQ(ClientCount(), 0);
}

} // namespace
