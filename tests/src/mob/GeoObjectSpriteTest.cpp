// The sprite of a mariner object being drawn, on a plain surface whose geographic units are its
// pixels: a segment between each two consecutive points and a circle of radius 3 around every
// point, 2 pixels wide in XOR; a point added shows after the stack updates the changed sprite;
// taken off, it leaves the surface as it was.
#include "src/mob/GeoObjectSprite.h"

#include "engine/pres/ColorsMap.h"
#include "src/mob/GeoDataSet.h"
#include "tests/src/framework/SpriteFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSide = 96;

class GeoObjectSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Reset(kSide, kSide);
        savedColour = _anSp57ColorsMap[22];
        _anSp57ColorsMap[22] = 5; // an entry of the default palette
        frame = PaintFrame();
        object = TGeoObject::Create(nullptr, 1, 2); // a line, without a set: changed freely
    }
    void TearDown() override {
        object->Release();
        TSpriteStack::ReleaseAllCachedDCs();
        _anSp57ColorsMap[22] = savedColour;
    }
    bool Changed(int x, int y) const { return ScreenPixels()[y * kSide + x] != frame[y * kSide + x]; }
    // Changed pixels in the column x between rows y0 and y1.
    int ChangedInColumn(int x, int y0, int y1) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            n += Changed(x, y);
        return n;
    }
    // Changed pixels in the row y between columns x0 and x1.
    int ChangedInRow(int y, int x0, int x1) const {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            n += Changed(x, y);
        return n;
    }

    PlainOwner owner;
    TestStack stack;
    std::vector<std::uint8_t> frame;
    std::uint32_t savedColour = 0;
    TGeoObject* object = nullptr;
};

TEST_F(GeoObjectSpriteTest, DrawsTheSegmentsAndACircleAtEachPointAndTakesThemOffAgain) {
    object->AppendPoint({20, 20}); // (lon, lat) = (x, y)
    object->AppendPoint({70, 20});
    TGeoObjectSprite sprite(owner, object);
    ASSERT_EQ(sprite.Points().size(), 2u);
    stack.Add(&sprite);

    EXPECT_EQ(ChangedInColumn(45, 10, 30), 2) << "the segment, 2 pixels wide";
    for (int x : {20, 70}) {
        EXPECT_TRUE(Changed(x, 20 - 3) || Changed(x, 20 - 2)) << "the circle's top at " << x;
        EXPECT_FALSE(Changed(x, 20 - 6)) << "nothing beyond the circle at " << x;
    }
    EXPECT_EQ(ChangedInRow(60, 0, kSide - 1), 0) << "no segment back from the last point to the first";

    stack.Remove(&sprite);
    EXPECT_EQ(ScreenPixels(), frame) << "XOR drawn twice";
}

TEST_F(GeoObjectSpriteTest, APointAddedShowsOnceTheStackUpdatesTheChangedSprite) {
    TGeoObjectSprite sprite(owner, object);
    stack.Add(&sprite);
    EXPECT_EQ(ScreenPixels(), frame) << "no point, nothing drawn";

    object->AppendPoint({20, 20});
    EXPECT_EQ(ScreenPixels(), frame) << "the sprite draws its copy until updated";
    sprite.Flags |= TSprite::kChanged;
    stack.UpdateSprite(&sprite);
    EXPECT_TRUE(Changed(20, 17) || Changed(20, 18)) << "the first point's circle, alone";
    EXPECT_EQ(ChangedInRow(20, 30, kSide - 1), 0);

    object->AppendPoint({20, 70});
    sprite.Flags |= TSprite::kChanged;
    stack.UpdateSprite(&sprite);
    ASSERT_EQ(sprite.Points().size(), 2u);
    EXPECT_EQ(ChangedInRow(45, 10, 30), 2) << "the new segment";
    EXPECT_TRUE(Changed(20, 73) || Changed(20, 72)) << "the new point's circle";

    stack.Remove(&sprite);
    EXPECT_EQ(ScreenPixels(), frame) << "the updated image came off whole";
}

} // namespace
