/*
 * Checks the sprite stack against a model of the screen: the painted frame with the box of each
 * drawn sprite inverted. Since a second inversion undoes the first, one draw too many or too few
 * shows up as wrong pixels. Other tests cover the order and links of the list, the refusal of
 * foreign sprites, overlap, and the cache of device contexts that stacks share. The last one runs
 * random operations and compares screen and flags after each step.
 */
#include "src/framework/Sprite.h"

#include "src/framework/GMDList.h"
#include "tests/src/framework/SpriteFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace {

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Reset(48, 32);
        frame = PaintFrame();
    }
    // The cache belongs to the class and not to one stack, so it is emptied between tests.
    void TearDown() override { TSpriteStack::ReleaseAllCachedDCs(); }

    // Walks the list from the bottom sprite to the top one, the order in which they were added.
    std::vector<TSprite*> Order(const TSpriteStack& stack) {
        std::vector<TSprite*> order;
        for (TSprite* s = stack.head(); s; s = TSpriteStack::next(s))
            order.push_back(s);
        return order;
    }

    std::vector<std::uint8_t> frame;
};

// The boxes share the area from 10 to 20, which is inverted twice and so looks like the frame
// again; Expected inverts box by box and gives the same.
TEST_F(SpriteTest, XorDrawingTwiceRestoresEveryPixel) {
    TestStack stack;
    InvertedBox a({2, 2, 20, 20});
    InvertedBox b({10, 10, 40, 30});
    ASSERT_EQ(stack.Add(&a), 0);
    ASSERT_EQ(stack.Add(&b), 0);
    EXPECT_TRUE(a.IsDrawn() && b.IsDrawn() && a.IsShown());
    EXPECT_EQ(ScreenPixels(), Expected(frame, {&a, &b}));
    EXPECT_NE(ScreenPixels(), frame);
    stack.HideAll();
    EXPECT_EQ(ScreenPixels(), frame);
}

TEST_F(SpriteTest, BadArgumentsAndAlreadyListedSpritesAreRefused) {
    TestStack stack;
    TestStack other;
    InvertedBox a({0, 0, 4, 4});
    InvertedBox foreign({8, 8, 12, 12});
    EXPECT_EQ(stack.Add(nullptr), -1);
    EXPECT_EQ(stack.Remove(&a), -1); // empty stack
    ASSERT_EQ(stack.Add(&a), 0);
    ASSERT_EQ(other.Add(&foreign), 0);
    const auto screen = ScreenPixels();
    EXPECT_EQ(stack.Add(&a), -1);
    EXPECT_EQ(stack.Add(&foreign), -1);
    // Removing a sprite of another stack reports success but leaves it where it is, unlike removal
    // from an empty stack or the operations below, which return -1.
    EXPECT_EQ(stack.Remove(&foreign), 0);
    EXPECT_EQ(foreign.Stack, &other);
    // The operations share one signature, so a loop over member pointers covers them with a
    // foreign sprite and with null.
    for (int (TSpriteStack::*op)(TSprite*) :
         {&TSpriteStack::UpdateSprite, &TSpriteStack::EraseSprite, &TSpriteStack::DrawSprite,
          &TSpriteStack::Show, &TSpriteStack::Hide}) {
        EXPECT_EQ((stack.*op)(&foreign), -1);
        EXPECT_EQ((stack.*op)(nullptr), -1);
    }
    EXPECT_EQ(ScreenPixels(), screen);
    EXPECT_EQ(stack.count(), 1);
    // A refused second Add must not draw: it would invert the box back and make it vanish.
    EXPECT_EQ(a.draws, 1);
}

TEST_F(SpriteTest, UpdateDrawsOnlyAChangedShownSprite) {
    TestStack stack;
    InvertedBox a({0, 0, 6, 6});
    stack.Add(&a);
    // Success without drawing, as nothing has changed.
    EXPECT_EQ(stack.UpdateSprite(&a), 0);
    EXPECT_EQ(a.draws, 1);
    a.MoveTo({20, 10, 30, 20});
    // The old box has to be erased before Update takes over the new one, because erasing means
    // drawing again at the old place.
    ASSERT_EQ(stack.UpdateSprite(&a), 0);
    EXPECT_EQ(a.DrawnBox(), TRect(20, 10, 30, 20));
    EXPECT_EQ(ScreenPixels(), Expected(frame, {&a}));
    stack.Hide(&a);
    // While the sprite is hidden the new box stays pending: the call succeeds, but the geometry
    // remains that of the last image.
    a.MoveTo({1, 1, 3, 3});
    EXPECT_EQ(stack.UpdateSprite(&a), 0);
    EXPECT_EQ(a.DrawnBox(), TRect(20, 10, 30, 20));
    EXPECT_EQ(ScreenPixels(), frame);
}

TEST_F(SpriteTest, RemovingTheBottomSpriteKeepsTheOthersInOrderOnScreen) {
    TestStack stack;
    InvertedBox a({0, 0, 20, 20}), b({5, 5, 25, 25}), c({10, 10, 30, 30});
    for (InvertedBox* s : {&a, &b, &c})
        stack.Add(s);
    ASSERT_EQ(stack.Remove(&a), 0);
    EXPECT_EQ(Order(stack), (std::vector<TSprite*>{&b, &c}));
    EXPECT_FALSE(a.IsDrawn() || a.IsShown());
    EXPECT_EQ(a.Stack, nullptr);
    EXPECT_EQ(ScreenPixels(), Expected(frame, {&b, &c}));
}

// Erasing goes through Draw as well, so the counter rises by one for an erase and by one for a
// draw.
TEST_F(SpriteTest, EraseAllThenDrawAllDrawsEachShownSpriteOnceInTheFormerOrder) {
    TestStack stack;
    InvertedBox a({0, 0, 20, 20}), b({5, 5, 25, 25}), c({10, 10, 30, 30});
    for (InvertedBox* s : {&a, &b, &c})
        stack.Add(s);
    stack.Hide(&b);
    stack.EraseAll();
    EXPECT_EQ(ScreenPixels(), frame);
    stack.DrawAll();
    EXPECT_EQ(a.draws, 3); // added, erased, drawn again
    EXPECT_EQ(c.draws, 3);
    EXPECT_FALSE(b.IsDrawn());
    // The redrawn sprites go above the hidden one, keeping their order.
    EXPECT_EQ(Order(stack), (std::vector<TSprite*>{&b, &a, &c}));
    EXPECT_EQ(ScreenPixels(), Expected(frame, {&a, &c}));
}

TEST_F(SpriteTest, RemoveListTakesOutTheListedSpritesOfThisStackOnly) {
    TestStack stack;
    TestStack other;
    InvertedBox a({0, 0, 20, 20}), b({5, 5, 25, 25}), c({10, 10, 30, 30}), d({30, 2, 40, 12});
    for (InvertedBox* s : {&a, &b, &c})
        stack.Add(s);
    other.Add(&d);
    TGMDList<TSprite> list;
    // The list mixes sprites of two stacks; d belongs to the other one and must keep its link and
    // its image.
    list.Append(&a);
    list.Append(&c);
    list.Append(&d);
    ASSERT_EQ(stack.RemoveList(list), 0);
    EXPECT_EQ(Order(stack), (std::vector<TSprite*>{&b}));
    EXPECT_EQ(d.Stack, &other);
    EXPECT_EQ(ScreenPixels(), Expected(frame, {&b, &d}));
    // AddList puts a and c on top of b in list order and passes over d, which is still listed
    // elsewhere.
    stack.AddList(list);
    EXPECT_EQ(Order(stack), (std::vector<TSprite*>{&b, &a, &c}));
    EXPECT_EQ(ScreenPixels(), Expected(frame, {&a, &b, &c, &d}));
}

// An owner deleting its sprite while it is still listed, and a stack going before its sprites:
// neither leaves a dangling link (AddressSanitizer watches).
TEST_F(SpriteTest, DeletingASpriteOrAStackFirstLeavesNoDanglingLink) {
    auto stack = std::make_unique<TestStack>();
    auto a = std::make_unique<InvertedBox>(TRect(0, 0, 4, 4));
    auto b = std::make_unique<InvertedBox>(TRect(8, 0, 12, 4));
    InvertedBox c({16, 0, 20, 4});
    for (InvertedBox* s : {a.get(), b.get(), &c})
        stack->Add(s);
    // The sprite's destructor takes it out of the stack's list, so the walk below must not meet
    // it.
    a.reset();
    EXPECT_EQ(Order(*stack), (std::vector<TSprite*>{b.get(), &c}));
    stack->Remove(&c);
    // The stack goes while b is still listed and has to clear b's link; otherwise b's own
    // destructor would reach into a destroyed stack.
    stack.reset();
    EXPECT_EQ(b->Stack, nullptr);
    EXPECT_FALSE(b->IsShown());
    b.reset();
}

TEST_F(SpriteTest, OverlapsTestsEveryRectangleWithInclusiveEdges) {
    // Overrides nothing, so it reports no rectangle of its own. A sprite of unknown extent counts
    // as overlapping.
    struct Unknown : TSprite {
    } u1, u2;
    // GetFirstRect gives the last column and row that belong to the box, so another box starting
    // at 9 touches it and one starting at 10 does not.
    InvertedBox left({0, 0, 10, 10}); // covers 0..9
    struct Row {
        const char* name;
        TRect other;
        bool overlaps;
    } rows[] = {
        {"sharing the right column", {9, 0, 15, 10}, true},
        {"sharing the bottom row", {0, 9, 10, 12}, true},
        {"just right of it", {10, 0, 15, 10}, false},
        {"just below it", {0, 10, 10, 15}, false},
        {"inside", {3, 3, 5, 5}, true},
    };
    for (const Row& row : rows) {
        InvertedBox other(row.other);
        // Asked both ways round, since the result must not depend on the order of the arguments.
        EXPECT_EQ(TSprite::Overlaps(&left, &other), row.overlaps) << row.name;
        EXPECT_EQ(TSprite::Overlaps(&other, &left), row.overlaps) << row.name;
    }
    EXPECT_TRUE(TSprite::Overlaps(&u1, &u2));
    EXPECT_TRUE(TSprite::Overlaps(&u1, &left));
}

// At most four stacks hold a context at a time, and the one that obtained its context first gives
// way.
TEST_F(SpriteTest, AFifthStackMakesTheEarliestGiveItsContextBack) {
    std::vector<std::unique_ptr<TestStack>> stacks;
    std::vector<std::unique_ptr<InvertedBox>> boxes;
    for (int i = 0; i < 5; ++i) {
        stacks.push_back(std::make_unique<TestStack>());
        // The boxes start 8 pixels apart and are 6 wide, so they do not overlap, and the last ends
        // at 38 on a screen 48 wide.
        boxes.push_back(std::make_unique<InvertedBox>(TRect(i * 8, 0, i * 8 + 6, 6)));
        stacks[i]->Add(boxes[i].get());
        EXPECT_LE(TSpriteStack::CachedDCCount(), 4);
    }
    EXPECT_FALSE(stacks[0]->HoldsDC());
    EXPECT_EQ(stacks[0]->released, 1);
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(stacks[i]->HoldsDC()) << i;
    // Use does not reorder the cache: stack 1 drawing again keeps its context...
    boxes[1]->MoveTo({8, 8, 14, 14});
    stacks[1]->UpdateSprite(boxes[1].get());
    EXPECT_EQ(stacks[1]->created, 1);
    // ...and stack 0 drawing again obtains a new one and pushes stack 1 out.
    boxes[0]->MoveTo({0, 8, 6, 14});
    // Stack 0 lost its context to stack 4, so this draw creates its second one. Stack 1 is now the
    // earliest holder, although it has just drawn.
    stacks[0]->UpdateSprite(boxes[0].get());
    EXPECT_EQ(stacks[0]->created, 2);
    EXPECT_FALSE(stacks[1]->HoldsDC());
    EXPECT_EQ(TSpriteStack::CachedDCCount(), 4);
    std::vector<InvertedBox*> all;
    for (auto& box : boxes)
        all.push_back(box.get());
    EXPECT_EQ(ScreenPixels(), Expected(frame, all));
    // Stacks that have lost their context must obtain one again to erase their sprites.
    for (auto& stack : stacks)
        stack->HideAll();
    EXPECT_EQ(ScreenPixels(), frame);
    // The stacks go before their sprites, and each one still holding a context gives it back,
    // which empties the cache.
    stacks.clear();
    EXPECT_EQ(TSpriteStack::CachedDCCount(), 0);
}

TEST_F(SpriteTest, SetDCReplacesTheContextAndEntersTheCache) {
    TestStack stack;
    InvertedBox a({0, 0, 4, 4});
    stack.Add(&a);
    ASSERT_TRUE(stack.HoldsDC());
    HDC outside = ::GetDC(nullptr);
    // The context held before is released through the stack, and the new one takes over its place
    // in the cache, so the count stays 1.
    stack.SetDC(outside);
    EXPECT_EQ(stack.released, 1);
    EXPECT_EQ(stack.GetDC(), outside);
    EXPECT_EQ(TSpriteStack::CachedDCCount(), 1);
    // Null gives back the outside context too and takes the stack out of the cache.
    stack.SetDC(nullptr);
    EXPECT_EQ(stack.released, 2);
    EXPECT_EQ(TSpriteStack::CachedDCCount(), 0);
}

// A sprite whose Draw found no device context is not drawn: it must neither count as drawn nor
// leave a ghost at its next Erase. Erasing without a context leaves image and flag in place.
TEST_F(SpriteTest, DrawnFlagFollowsTheScreenWhenTheContextIsRefused) {
    TestStack stack;
    InvertedBox a({0, 0, 10, 10});
    stack.refuse = true;
    // The sprite is listed, but its Draw gets no context.
    stack.Add(&a);
    EXPECT_FALSE(a.IsDrawn());
    // Were the sprite marked as drawn, erasing it would invert a box that is not on the screen.
    stack.Remove(&a);
    EXPECT_EQ(ScreenPixels(), frame);

    stack.refuse = false;
    stack.Add(&a);
    // Refusal acts only when a context is created, so the one already held has to go first.
    stack.ReleaseCanvasDC();
    stack.refuse = true;
    a.MoveTo({20, 20, 30, 30});
    // The old image cannot be erased, so the sprite keeps its drawn flag and its old box. The move
    // stays pending and is carried out by the next update that gets a context.
    stack.UpdateSprite(&a);
    EXPECT_TRUE(a.IsDrawn());
    EXPECT_EQ(a.DrawnBox(), TRect(0, 0, 10, 10)); // the geometry of the image on the screen
    EXPECT_EQ(ScreenPixels(), Expected(frame, {&a}));
    stack.refuse = false;
    stack.UpdateSprite(&a);
    EXPECT_EQ(a.DrawnBox(), TRect(20, 20, 30, 30));
    EXPECT_EQ(ScreenPixels(), Expected(frame, {&a}));
    stack.HideAll();
    EXPECT_EQ(ScreenPixels(), frame);
}

// Random sequences of the stack's operations: at every step the screen is the frame with exactly
// the drawn sprites on it, also when the device context is refused now and then; at the end,
// with every sprite hidden, every pixel equals the frame.
TEST_F(SpriteTest, RandomSequencesKeepTheScreenAndTheFlagsInStep) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // Seeded with the loop number, so a failure can be repeated from the seed and step in its
        // message.
        std::mt19937 random(seed);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        auto box = [&]() {
            // The right edge is at most 39 + 1 + 7 = 47 and the bottom 23 + 1 + 7 = 31, so a box
            // stays within the 48 by 32 screen and Expected within its pixels.
            int x = pick(40), y = pick(24);
            return TRect(x, y, x + 1 + pick(8), y + 1 + pick(8));
        };
        // Declared before the sprites, so they are destroyed first and leave a stack that still
        // exists.
        TestStack stack;
        std::vector<std::unique_ptr<InvertedBox>> owned;
        std::vector<InvertedBox*> sprites;
        for (int i = 0; i < 7; ++i) {
            owned.push_back(std::make_unique<InvertedBox>(box()));
            // One opaque sprite, so that the stack's count of them changes as it comes and goes.
            if (i == 6)
                owned.back()->Flags |= TSprite::kOpaque;
            sprites.push_back(owned.back().get());
        }
        for (int step = 0; step < 300; ++step) {
            InvertedBox* s = sprites[pick(7)];
            const int op = pick(11);
            // Return values are ignored on purpose: the sprite picked may be listed, hidden or in
            // no stack, and a refused operation must keep the invariants as well.
            switch (op) {
            case 0:
                stack.Add(s);
                break;
            case 1:
                stack.Remove(s);
                break;
            case 2: {
                TGMDList<TSprite> list;
                // Each sprite goes in with a chance of one in three, listed in the stack or not,
                // so the list may also be empty.
                for (InvertedBox* t : sprites)
                    if (pick(3) == 0)
                        list.Append(t);
                stack.RemoveList(list);
                break;
            }
            case 3:
            case 4:
                s->MoveTo(box());
                stack.UpdateSprite(s);
                break;
            case 5:
                stack.Show(s);
                break;
            case 6:
                stack.Hide(s);
                break;
            case 7:
                stack.EraseAll();
                break;
            case 8:
                stack.DrawAll();
                break;
            case 9:
                // Has no effect while the stack holds a context; it takes case 10 to drop that one
                // before a refusal is felt.
                stack.refuse = pick(2) == 0;
                break;
            case 10:
                stack.ReleaseCanvasDC();
                break;
            }
            // Expected goes by the drawn flags, so a flag that disagrees with the pixels fails at
            // the step that caused it.
            ASSERT_EQ(ScreenPixels(), Expected(frame, sprites))
                << "seed " << seed << " step " << step << " op " << op;
            int opaque = 0;
            for (InvertedBox* t : sprites) {
                // The sprite's link and the stack's list must tell the same story.
                ASSERT_EQ(t->Stack == &stack, stack.isMember(t)) << "seed " << seed << " step " << step;
                opaque += t->Stack == &stack && t->IsOpaque();
            }
            ASSERT_EQ(stack.OpaqueCount(), opaque);
        }
        // Contexts are granted again, so images whose erasing was refused earlier can now be
        // removed. Add turns away the sprites already listed and brings in the rest.
        stack.refuse = false;
        for (InvertedBox* t : sprites)
            stack.Add(t);
        stack.HideAll();
        ASSERT_EQ(ScreenPixels(), frame) << "seed " << seed;
    }
}

} // namespace
