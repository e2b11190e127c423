// Target sprites on a map window: the circles and the speed vector, the highlight colour, track
// sampling every 10 s, XOR drawing that restores the frame, and sprites made and updated while a
// navigation thread adds and removes their targets.
#include "src/navigation/AniTarget.h"

#include "tests/src/navigation/NaviSpriteFixture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct AniTargetTest : NaviSpriteFixture, ::testing::Test {
    AniTargetTest() { TTarget::TList::Clear(); }
    ~AniTargetTest() override { TTarget::TList::Clear(); }

    // Publishes a target record into the list; returns its target id.
    DWORD Put(DWORD sourceId, GeoPoint at, float courseRad, float speedKn, DWORD vector, DWORD highlight,
              DWORD tick) {
        NVS::TTargetParams p;
        p.id = sourceId;
        p.SetSource("TGT");
        p.position = at;
        p.courseRad = courseRad;
        p.speedKn = speedKn;
        p.vector = vector;
        p.highlight = highlight;
        p.tick = tick;
        return TTarget::TList::Apply(p);
    }
};

TEST_F(AniTargetTest, CirclesAndAVectorThatGrowsWithTheSpeed) {
    struct Case {
        const char* name;
        float speedKn, courseRad, viewRotation;
        DWORD vector, highlight;
        POINT onLine, beyondLine; // device points
    };
    const Case cases[] = {
        {"0 kn: a line of no length", 0, 0, 0, 1, 0, {0, 40}, {0, 20}},
        {"10 kn: from 9 to 29 px ahead", 10, 0, 0, 1, 0, {0, 20}, {0, 32}},
        {"course east", 10, float(kPi / 2), 0, 1, 1, {20, 0}, {0, 20}},
        {"course east in a view turned east", 10, float(kPi / 2), float(kPi / 2), 1, 0, {0, 20}, {20, 0}},
        {"no vector", 10, 0, 0, 0, 1, {0, 40}, {0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMap(10000, c.viewRotation);
        const DWORD id = Put(1, kMapCentre, c.courseRad, c.speedKn, c.vector, c.highlight, 0);
        TAniTarget* target = TAniTarget::Create(window, owner, id);
        ASSERT_NE(target, nullptr);
        stack->Add(target);
        const bool lineDrawn = c.vector && c.speedKn > 0;
        // The 2-pixel pen covers the line's pixel and its neighbours.
        EXPECT_EQ(ChangedNear(ScreenOf(c.onLine), 2), lineDrawn);
        EXPECT_FALSE(ChangedNear(ScreenOf(c.beyondLine), 2));
        // The outer circle in the XOR colour of the highlight (22) or of the others (23).
        const POINT west = ScreenOf({-7, 0});
        const std::uint32_t colour = _anSp57ColorsMap[c.highlight ? 22 : 23];
        EXPECT_EQ(Pixel(west.x, west.y) ^ frame[west.y * kScreen + west.x], colour & 0xFF);
        target->Release();
        EXPECT_EQ(ChangedCount(), 0);
    }
}

TEST_F(AniTargetTest, UpdatesMarkChangesAndSampleTheTrackEveryTenSeconds) {
    const DWORD id = Put(1, kMapCentre, 0, 5, 1, 0, 0);
    std::unique_ptr<TAniTarget> target(TAniTarget::Create(window, owner, id));
    target->UpdateFromTarget();
    EXPECT_FALSE(target->IsChanged()) << "an unchanged target";
    EXPECT_EQ(target->Track().NewCount(), 0);
    for (DWORD tick = 5000; tick <= 40000; tick += 5000) {
        Put(1, Offset(tick / 1e6, 0), 0, 5, 1, 0, tick);
        target->UpdateFromTarget();
        EXPECT_TRUE(target->IsChanged());
        target->Update();
        EXPECT_EQ(target->Copy().params.tick, tick);
    }
    EXPECT_EQ(target->Track().NewCount(), 4) << "at 10, 20, 30 and 40 s";

    // Once the target has left the list the sprite reads nothing.
    Put(1, kMapCentre, 0, 5, 1, 0, 99000);
    target->UpdateFromTarget();
    NVS::TTargetParams gone;
    gone.id = 1;
    gone.SetSource("TGT");
    gone.gone = 1;
    TTarget::TList::Apply(gone);
    target->Update();
    EXPECT_EQ(target->Copy().params.tick, 40000u);
    target->UpdateFromTarget();
    EXPECT_FALSE(target->IsChanged());
    EXPECT_EQ(TAniTarget::Create(window, owner, id), nullptr);
}

TEST_F(AniTargetTest, DrawnTwiceOverTheFrameEveryPixelIsAsItWas) {
    std::mt19937 random(110);
    std::uniform_real_distribution<float> angle(-7.0f, 7.0f), speed(0.0f, 60.0f), offsetNm(-0.2f, 0.2f);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        SetMap(10000, angle(random));
        const DWORD id = Put(1, Offset(offsetNm(random), offsetNm(random)), angle(random), speed(random),
                             random() & 1, random() & 1, 0);
        TAniTarget* target = TAniTarget::Create(window, owner, id);
        stack->Add(target);
        Put(1, Offset(offsetNm(random), offsetNm(random)), angle(random), speed(random), 1, 0, 20000);
        target->UpdateFromTarget();
        stack->UpdateSprite(target);
        target->Release();
        ASSERT_EQ(ChangedCount(), 0);
    }
}

// A navigation thread adds, moves and removes targets while the GUI side makes sprites for the ids
// it hears of, updates and draws them, and releases them: no read of a deleted node.
TEST_F(AniTargetTest, SpritesFollowATargetListThatAnotherThreadChanges) {
    std::atomic<bool> stop{false};
    std::thread navigation([&] {
        std::mt19937 random(3);
        DWORD tick = 0;
        while (!stop.load()) {
            NVS::TTargetParams p;
            p.id = 1 + random() % 8;
            p.SetSource("TGT");
            p.gone = random() % 3 == 0;
            p.position = Offset(0.01 * (random() % 10), 0.01 * (random() % 10));
            p.vector = 1;
            p.speedKn = float(random() % 20);
            p.tick = tick += 1000;
            TTarget::TList::Apply(p);
        }
    });
    std::vector<TAniTarget*> sprites;
    std::mt19937 random(4);
    for (int step = 0; step < 3000; ++step) {
        const DWORD id = 1 + random() % 8;
        auto found =
            std::find_if(sprites.begin(), sprites.end(), [&](TAniTarget* s) { return s->Id() == id; });
        if (found == sprites.end()) {
            if (TAniTarget* sprite = TAniTarget::Create(window, owner, id)) {
                sprites.push_back(sprite);
                stack->Add(sprite);
                stack->Add(&sprite->Track());
            }
        } else if (random() % 4 == 0) {
            (*found)->Release();
            sprites.erase(found);
        } else {
            (*found)->UpdateFromTarget();
            stack->UpdateSprite(*found);
            stack->UpdateSprite(&(*found)->Track());
        }
    }
    stop = true;
    navigation.join();
    for (TAniTarget* sprite : sprites)
        sprite->Release();
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(ChangedCount(), 0);
}

} // namespace
