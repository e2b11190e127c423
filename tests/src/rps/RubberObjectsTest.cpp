// The rubber objects of route editing on a plain surface whose geographic units are its pixels:
// what each draws (circle of radius 7, 2-pixel lines to its anchors), where it starts, the cap
// of 32 anchors, and XOR drawing twice leaving the surface as it was.
#include "src/rps/RubberObjects.h"

#include "engine/pres/ColorsMap.h"
#include "src/rps/Leg.h"
#include "src/rps/WayPoint.h"
#include "tests/src/framework/SpriteFixture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Square side, so pixel (x, y) sits at index y * kSide + x and (64, 64) is the middle. Test
// coordinates must stay within 0 to 127.
constexpr int kSide = 128;

class RubberObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Reset(kSide, kSide);
        // The colour table outlives the test, so the entry is kept here and put back in TearDown.
        savedColour = _anSp57ColorsMap[22];
        _anSp57ColorsMap[22] = 5; // an entry of the default palette
        // Taken last, after the reset and the colour change, because later checks compare the
        // screen with this picture.
        frame = PaintFrame();
    }
    void TearDown() override {
        TSpriteStack::ReleaseAllCachedDCs();
        _anSp57ColorsMap[22] = savedColour;
    }
    bool Changed(int x, int y) const { return ScreenPixels()[y * kSide + x] != frame[y * kSide + x]; }
    // Whether the pixels along the straight line from a to b (ends left out) changed.
    int ChangedAlong(POINT a, POINT b) const {
        int changed = 0;
        // The longer axis sets the step count, so the walk visits one pixel per step on it.
        const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        // Ten steps are skipped at each end to keep the circle of radius 7 out of the count.
        for (int i = 10; i < steps - 10; ++i)
            changed += Changed(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
        return changed;
    }
    // What ChangedAlong returns when the whole line changed: from (64, 64) to (10, 64) is 54
    // steps, less the two margins of 10, so 34. Change the margins in both places.
    int Steps(POINT a, POINT b) const { return std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) - 20; }

    PlainOwner owner;
    TestStack stack;
    std::vector<std::uint8_t> frame;
    std::uint32_t savedColour = 0;
};

// A way point with legs to the given points: incoming legs from the first `incoming` of them,
// outgoing legs to the rest.
struct Star {
    // The legs receive the addresses of hub and of the spokes, so a Star must stay where it was
    // built. Each spoke has its own allocation, so growth of the vector does not move it.
    Star(GeoPoint centre, const std::vector<GeoPoint>& ends, std::size_t incoming) : hub(centre, 0, "hub") {
        const TLeg templateLeg(0, 0, 10, "");
        for (std::size_t i = 0; i < ends.size(); ++i) {
            spokes.push_back(std::make_unique<TWayPoint>(ends[i], 0, ""));
            const bool in = i < incoming;
            legs.push_back(in ? std::make_unique<TLeg>(templateLeg, spokes.back().get(), &hub)
                              : std::make_unique<TLeg>(templateLeg, &hub, spokes.back().get()));
            // The flag is true for a leg that leaves the hub.
            hub.AddLeg(legs.back().get(), !in);
        }
    }
    // Destruction runs in reverse order of declaration, so the legs go before the way points they
    // were given.
    TWayPoint hub;
    std::vector<std::unique_ptr<TWayPoint>> spokes;
    std::vector<std::unique_ptr<TLeg>> legs;
};

TEST_F(RubberObjectsTest, EachDrawsItsCircleAtTheStartAndItsLinesToTheAnchors) {
    const GeoPoint start{64, 64};
    const Star star(start, {{10, 64}, {118, 64}}, 1);
    // This leg joins the two spokes directly, so inserting a way point into it must give the same
    // anchors as moving the hub.
    TLeg leg(TLeg(0, 0, 10, ""), star.spokes[0].get(), star.spokes[1].get());
    const TWayPoint lonely(start, 0, "");
    struct Row {
        const char* name;
        std::function<std::unique_ptr<TRouteRubberObject>()> make;
        std::vector<POINT> anchors;
    } rows[] = {
        {"first way point", [&] { return std::make_unique<TWayPointRO>(owner, start); }, {}},
        {"appended way point", [&] { return std::make_unique<TRubberLeg>(owner, start, GeoPoint{64, 10}); },
         {{64, 10}}},
        {"moved way point", [&] { return std::make_unique<TRubberNode>(owner, start, star.hub); },
         {{10, 64}, {118, 64}}},
        {"inserted way point", [&] { return std::make_unique<TRubberNode>(owner, start, leg); },
         {{10, 64}, {118, 64}}},
        {"way point without legs", [&] { return std::make_unique<TRubberNode>(owner, start, lonely); }, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto object = row.make();
        stack.Add(object.get());
        EXPECT_EQ(object->DrawnPoint(), start) << "a click before any movement takes the start";
        // Either of two rows will do, since rounding decides where the lowest pixel falls.
        EXPECT_TRUE(Changed(64, 64 + 7) || Changed(64, 64 + 6)) << "the circle's bottom";
        EXPECT_FALSE(Changed(64 + 3, 64 + 3)) << "a hollow circle";
        EXPECT_FALSE(Changed(64 + 12, 64 + 12)) << "nothing beyond the circle";
        const std::vector<POINT> all = {{64, 10}, {10, 64}, {118, 64}, {64, 118}};
        // Directions without an anchor are checked too, and must show no change at all.
        for (POINT end : all) {
            const bool anchored = std::find_if(row.anchors.begin(), row.anchors.end(), [&](POINT a) {
                                      return a.x == end.x && a.y == end.y;
                                  }) != row.anchors.end();
            EXPECT_EQ(ChangedAlong({64, 64}, end), anchored ? Steps({64, 64}, end) : 0)
                << "line to " << end.x << "," << end.y;
        }
        // Only a line to (118, 64) crosses column 100, and it does so horizontally, so the changed
        // pixels counted down that column give its thickness.
        if (!row.anchors.empty() && row.anchors.back().x == 118) {
            int width = 0;
            for (int y = 58; y <= 70; ++y)
                width += Changed(100, y);
            EXPECT_EQ(width, 2) << "a pen 2 pixels wide";
        }
        stack.Remove(object.get());
        EXPECT_EQ(ScreenPixels(), frame) << "XOR drawn twice";
    }
}

TEST_F(RubberObjectsTest, ANodeKeepsTheFirst32NeighboursIncomingFirst) {
    std::vector<GeoPoint> ends;
    for (int i = 0; i < 40; ++i)
        ends.push_back({4 + (i % 10) * 12, i < 10 ? 4 : i < 20 ? 124 : i < 30 ? 16 : 112});
    // The three incoming legs come first in the list, so the expected anchors are simply ends[0]
    // to ends[31].
    const Star star({64, 64}, ends, 3);
    TRubberNode node(owner, {64, 64}, star.hub);
    ASSERT_EQ(node.Anchors().size(), 32u);
    for (std::size_t i = 0; i < 32; ++i)
        EXPECT_EQ(node.Anchors()[i], ends[i]) << i;
    stack.Add(&node);
    // Some change is enough here: the lines fan out from one point, and where two overlap XOR
    // cancels them.
    EXPECT_GT(ChangedAlong({64, 64}, {ends[31].lon, ends[31].lat}), 0) << "the 32nd neighbour is joined";
    stack.Remove(&node);
    EXPECT_EQ(ScreenPixels(), frame);
}

} // namespace
