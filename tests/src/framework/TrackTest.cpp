/*
 * Exercises a track sprite that holds two lists of positions: the new one that AddPoint and Clear
 * change, and the drawn one that matches the screen until an update. The tests compare the lists,
 * count the allocator's nodes to see when dropped positions are freed, and compare screen pixels
 * with a frame taken before anything was drawn. Updates come either directly from the track or
 * through a sprite stack.
 */
#include "src/framework/Track.h"

#include "src/framework/SpriteOwner.h"
#include "tests/src/framework/SpriteFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// An entry of the default palette, so that the XOR brush changes every pixel it covers.
constexpr std::uint32_t kColour = 5;

// The walk ends at count or at a null link, whichever comes first, so nodes chained behind the
// counted ones are not taken.
std::vector<int> Positions(const TTrack::TNode* node, int count) {
    std::vector<int> xs;
    for (; node && count > 0; node = node->next, --count)
        xs.push_back(node->point.lon);
    return xs;
}

class TrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Reset(48, 48);
        frame = PaintFrame();
        owner.map = TRect(0, 0, 40, 40);
        // Nodes already in use before the test are the baseline, so the counts below cover only
        // the test's own.
        nodesBefore = tinyObjectsInUse(TTrack::TNode::TOAllocator);
    }
    void TearDown() override {
        TSpriteStack::ReleaseAllCachedDCs();
        // Tracks are locals of the test bodies and are gone by now, so a higher count means that a
        // destructor left nodes behind.
        EXPECT_EQ(tinyObjectsInUse(TTrack::TNode::TOAllocator), nodesBefore) << "every node freed";
    }
    std::size_t NodesInUse() const { return tinyObjectsInUse(TTrack::TNode::TOAllocator) - nodesBefore; }

    PlainOwner owner;
    std::vector<std::uint8_t> frame;
    std::size_t nodesBefore = 0;
};

TEST_F(TrackTest, KeepsTheNewestPositionsAndClearKeepsOnlyTheLast) {
    TTrack track(owner, 200, kColour);
    for (int i = 0; i < 250; ++i)
        track.AddPoint({i, 0});
    EXPECT_EQ(track.NewCount(), 200);
    // 250 points against a limit of 200 push out 0 to 49, which leaves 50 as the oldest. Nothing
    // has been drawn yet, so the dropped nodes are not held back.
    EXPECT_EQ(track.NewHead()->point.lon, 50);
    EXPECT_EQ(NodesInUse(), 200u);
    track.Update();
    track.Clear();
    EXPECT_EQ(Positions(track.NewHead(), track.NewCount()), (std::vector<int>{249}));
    EXPECT_EQ(track.DrawnCount(), 200); // the image on the screen keeps its positions until Update
    track.Update();
    EXPECT_EQ(Positions(track.DrawnHead(), track.DrawnCount()), (std::vector<int>{249}));
    EXPECT_EQ(NodesInUse(), 1u);
    // A limit of 0 is ignored and the old one stays.
    track.SetMaxPoints(0);
    EXPECT_EQ(track.MaxPoints(), 200);
}

TEST_F(TrackTest, UpdateFreesExactlyTheNodesThatLeftTheNewList) {
    TestStack stack;
    TTrack track(owner, 3, kColour);
    for (int i = 0; i < 3; ++i)
        track.AddPoint({i, 0});
    // Adding the track draws it, which makes 0, 1 and 2 the drawn list.
    stack.Add(&track);
    for (int i = 3; i < 8; ++i)
        track.AddPoint({i, 0});
    EXPECT_EQ(Positions(track.NewHead(), track.NewCount()), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(Positions(track.DrawnHead(), track.DrawnCount()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(NodesInUse(), 8u); // 0..4 wait for Update: the drawn list may still reach them
    stack.UpdateSprite(&track);
    EXPECT_EQ(NodesInUse(), 3u);
    EXPECT_EQ(Positions(track.DrawnHead(), track.DrawnCount()), (std::vector<int>{5, 6, 7}));
}

// The vessel's track switched off: the track leaves its stack and nobody updates it again, while
// its owner keeps sampling positions for a whole voyage.
TEST_F(TrackTest, ATrackOffItsStackStaysBounded) {
    TestStack stack;
    TTrack track(owner, 200, kColour);
    stack.Add(&track);
    for (int i = 0; i < 300; ++i) {
        track.AddPoint({i % 40, i % 37});
        stack.UpdateSprite(&track);
    }
    stack.Remove(&track);
    EXPECT_EQ(ScreenPixels(), frame);
    // No update comes in this loop, so AddPoint itself has to bound the chain. The bound of 400 is
    // twice the track's limit.
    for (int i = 0; i < 10000; ++i) {
        track.AddPoint({i % 40, i % 31});
        ASSERT_LE(track.ChainLength(), 400) << i;
    }
    EXPECT_LE(NodesInUse(), 400u);
    stack.Add(&track);
    EXPECT_EQ(track.DrawnCount(), 200);
    stack.Remove(&track);
    EXPECT_EQ(ScreenPixels(), frame);
}

TEST_F(TrackTest, DrawsFiveByFiveSquaresInsideTheMapOnly) {
    TestStack stack;
    TTrack track(owner, 10, kColour);
    track.AddPoint({10, 10});
    track.AddPoint({30, 20});
    // Its square would cover 42 to 46, which is still on the 48 by 48 screen, so drawing it would
    // show up among the changed pixels.
    track.AddPoint({44, 44}); // outside the map's rectangle
    stack.Add(&track);
    const auto drawn = ScreenPixels();
    std::vector<int> changed;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if (drawn[y * 48 + x] != frame[y * 48 + x])
                changed.push_back(y * 48 + x);
    // Two squares of 25 pixels that do not overlap.
    ASSERT_EQ(changed.size(), 50u);
    for (int p : changed) {
        const int x = p % 48, y = p / 48;
        // Each square reaches two pixels from its centre: 8 to 12 around 10.
        const bool nearFirst = x >= 8 && x <= 12 && y >= 8 && y <= 12;
        const bool nearSecond = x >= 28 && x <= 32 && y >= 18 && y <= 22;
        EXPECT_TRUE(nearFirst || nearSecond) << x << "," << y;
    }
    track.AddPoint({20, 30});
    stack.UpdateSprite(&track);
    stack.HideAll();
    EXPECT_EQ(ScreenPixels(), frame);

    // Without a map the track has nowhere to draw, so showing it must leave the screen unchanged.
    owner.hasMap = false;
    stack.ShowAll();
    EXPECT_EQ(ScreenPixels(), frame);
}

} // namespace
