// The distribution on the real (headless) window system: posts to a window, the staleness
// timer as a window-less timer of the GUI thread, and pending posts purged on unsubscribing.
#include "src/navigation/NaviAid.h"
#include "src/navigation/NaviClientWindows.h"
#include "src/navigation/NaviData.h"
#include "src/navigation/NaviWindows.h"
#include "src/navigation/OwnVessel.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace NVS;

TEST(DistributionWindows, PostsReachSubscribedWindowsAndArePurged) {
    TestWindowSystem system;
    StartDistribution();
    std::vector<std::pair<WPARAM, LPARAM>> seen;
    UINT message = NavigationServerMessage();
    EXPECT_GE(message, 0xC000u);
    HWND window =
        CreateTestWindow(WS_POPUP, RECT{0, 0, 10, 10}, nullptr,
                         [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
                             if (msg == message)
                                 seen.emplace_back(wParam, lParam);
                             return std::nullopt;
                         });
    ASSERT_TRUE(TOVClientsList::Register(window));
    system.AdvanceAndPump(2000, 100);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<WPARAM, LPARAM>{1, 0x7F0000 | 0x10000000}));
    EXPECT_EQ(seen[1], (std::pair<WPARAM, LPARAM>{1, 0x7F0000 | 0x20000000}));

    TNaviSource gps(TalkerCode("GP"), "GPS", true);
    ASSERT_EQ(SetPrimaryAidByName("GPS"), 0);
    gps.params.valid = NP_POSITION | NP_COURSE | NP_SPEED;
    gps.params.positionTick = gps.params.courseTick = gps.params.speedTick = GetTickCount();
    PublishSource(&gps); // posted, not yet retrieved
    seen.clear();
    ASSERT_TRUE(TOVClientsList::Unregister(window));
    system.PumpUntilIdle();
    EXPECT_TRUE(seen.empty()); // the pending post went with the subscription

    DestroyWindow(window);
    StopDistribution();
}

} // namespace
