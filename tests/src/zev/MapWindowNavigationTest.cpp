// The map window's own-vessel and target sprites from the navigation server's posts: made on the
// first fix and on a target's first post, updated, hidden targets kept off the stack, released on
// removal, on a stale fix and on a reset, and gone with the window.
#include "engine/geo/Angles.h"
#include "src/navigation/AniTarget.h"
#include "src/navigation/NaviAid.h"
#include "src/navigation/NaviData.h"
#include "src/navigation/OwnVessel.h"
#include "src/navigation/Target.h"
#include "src/navigation/Vessel.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowSpriteStack.h"
#include "tests/src/zev/InstalledZevResources.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace NVS;

// Window centre, fixes and targets share this position, so the sprites fall in view.
const GeoPoint kCentre{deg2nrm(-76.4), deg2nrm(38.9)};
constexpr WPARAM kTargets = 2;

// Member initialisers run in declaration order before the constructor body: gps exists when
// primary selects it by name, and both come before distribution starts. The outcome is kept in a
// bool for a test to assert.
struct MapWindowNavigation : ::testing::Test {
    MapWindowNavigation() {
        // The target list is static and outlives a test, so it is cleared on both sides of each
        // one.
        TTarget::TList::Clear();
        StartDistribution();
        window = std::make_unique<TMapWindow>(nullptr, 50000.0, kCentre, 5);
        window->Attr.Style = WS_POPUP | WS_VISIBLE;
        window->Attr.W = 320;
        window->Attr.H = 240;
        window->Create();
        system.PumpUntilIdle();
    }
    ~MapWindowNavigation() override {
        // The window goes first, while distribution still runs and its sprites can be released
        // normally; the cached DCs follow once no window uses them, with the window system still
        // alive.
        window.reset();
        StopDistribution();
        TTarget::TList::Clear();
        TSpriteStack::ReleaseAllCachedDCs();
    }
    // A value named in lostBits stays marked valid but counts as lost. The inner block drops the
    // lock before publishing, and pumping lets the window handle the post before the caller checks
    // it.
    void Fix(DWORD lostBits = 0) {
        {
            std::lock_guard guard(gps.Locker());
            gps.params.valid = NP_POSITION | NP_COURSE | NP_SPEED;
            gps.params.lost = lostBits;
            gps.params.position = kCentre;
            gps.params.courseRad = 1.0f;
            gps.params.speedKn = 7.0f;
        }
        PublishSource(&gps);
        system.PumpUntilIdle();
    }
    // Applies a target record to the list and returns the result as the lParam to post. The rising
    // tick makes each record newer than the last.
    LPARAM Target(DWORD sourceId, bool gone = false) {
        TTargetParams p;
        p.id = sourceId;
        p.SetSource("TGT");
        p.gone = gone;
        p.vector = 1;
        p.speedKn = 5;
        p.position = kCentre;
        p.tick = ++tick;
        return static_cast<LPARAM>(TTarget::TList::Apply(p));
    }
    // SendMessage returns only after the window has handled the message, so no pumping is needed
    // before checking.
    void Post(WPARAM wParam, LPARAM lParam) {
        window->SendMessage(TMapWindow::NavigationServerMessage(), wParam, lParam);
    }
    bool InStack(const TSprite* sprite) const { return sprite->Stack == window->SpriteStack.get(); }

    TestWindowSystem system{320, 240};
    TInstalledZevResources resources;
    TNaviSource gps{TalkerCode("GP"), "GPS", true};
    std::unique_ptr<TMapWindow> window;
    DWORD tick = 0;
    bool primary = SetPrimaryAidByName("GPS") == 0;
};

TEST_F(MapWindowNavigation, TheVesselComesWithAFixAndGoesWhenItIsStale) {
    ASSERT_TRUE(primary);
    Fix(NP_SPEED);
    EXPECT_EQ(window->Vessel, nullptr) << "no sprite without a speed";
    Fix();
    ASSERT_NE(window->Vessel, nullptr);
    EXPECT_TRUE(InStack(window->Vessel));
    EXPECT_TRUE(InStack(&window->Vessel->Track()));
    EXPECT_TRUE(window->Vessel->IsDrawn());
    EXPECT_FLOAT_EQ(window->Vessel->Snapshot().course.value, 1.0f);

    // A stale state releases the vessel together with its track, which is why the stack count
    // falls to 0 and not 1.
    Post(1, OV_STATE_STALE | OV_SPEED);
    EXPECT_EQ(window->Vessel, nullptr);
    EXPECT_EQ(window->SpriteStack->count(), 0);
    Fix();
    EXPECT_NE(window->Vessel, nullptr) << "the next fix makes a new sprite";
}

TEST_F(MapWindowNavigation, TargetsByIdShownOrHiddenAndReleased) {
    const LPARAM first = Target(11);
    Post(kTargets, first);
    ASSERT_EQ(window->Targets.Count(), 1u);
    TAniTarget* sprite = window->Targets.Head()->item;
    EXPECT_TRUE(InStack(sprite));
    EXPECT_TRUE(InStack(&sprite->Track()));

    Post(kTargets, Target(11)); // moved: the same sprite, updated
    EXPECT_EQ(window->Targets.Count(), 1u);
    // The tick is now 2, which proves the existing sprite took the second record.
    EXPECT_EQ(sprite->Copy().params.tick, tick);

    // The high bit marks a removal and the rest is the target id; an id with no sprite changes
    // nothing.
    Post(kTargets, static_cast<LPARAM>(0x80000000u | 77)); // an unknown removal
    EXPECT_EQ(window->Targets.Count(), 1u);
    // This releases the sprite, so the pointer taken above must not be used from here on.
    Post(kTargets, Target(11, true));
    EXPECT_EQ(window->Targets.Count(), 0u);
    EXPECT_EQ(window->SpriteStack->count(), 0);

    // The flag is read when a target is posted: target 12 joins the list but its Stack stays null.
    window->Mode &= ~MapMode::TargetsShown;
    Post(kTargets, Target(12));
    ASSERT_EQ(window->Targets.Count(), 1u) << "hidden targets are still made";
    EXPECT_EQ(window->Targets.Head()->item->Stack, nullptr);

    window->Mode |= MapMode::TargetsShown;
    Post(kTargets, Target(13));
    // The reset has to release both target 12, made while hidden, and target 13, made while shown.
    Post(0x7fff, 0);
    EXPECT_EQ(window->Targets.Count(), 0u);
    EXPECT_EQ(window->SpriteStack->count(), 0);

    Post(kTargets, Target(14));
    // The removal bit with id 0 stands for all targets.
    Post(kTargets, static_cast<LPARAM>(0x80000000u)); // every target removed
    EXPECT_EQ(window->Targets.Count(), 0u);
    // Left in place on purpose, so that destroying the window has a live target to release; the
    // fixture's later reset then finds nothing to do.
    Post(kTargets, Target(15));
    window.reset(); // the window releases what it made (AddressSanitizer checks the rest)
}

} // namespace
