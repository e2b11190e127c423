// Clicks on a map window: a left click re-centres there and stops following, a middle click
// re-centres at the best scale when the window keeps it, and the range and bearing line goes
// with a plain left click; rubber objects follow the cursor.
#include "platform/display/Inject.h"
#include "src/framework/RubberBand.h"
#include "src/zev/MapCaption.h"
#include "tests/src/zev/MapWindowFixture.h"

namespace {

class MapWindowMouse : public MapWindowFixture {
protected:
    GeoPoint At(int x, int y) {
        GeoPoint geo{};
        EXPECT_TRUE(m_window->ClientToGeo(POINT{x, y}, geo));
        return geo;
    }
};

TEST_F(MapWindowMouse, ClicksRecentreAndStopFollowing) {
    TMapWindow& window = MakeAndSettle();
    ASSERT_NE(window.Caption, nullptr);
    struct Case {
        const char* name;
        MouseButton button;
        std::uint32_t mode;
        double scale; // the painter's scale afterwards
        POINT click;
    };
    // Without a chart catalogue the best scale is the world's 1:10,000,000.
    const Case cases[] = {
        {"left", MouseButton::Left, MapMode::Follow, 50000, {300, 100}},
        {"middle", MouseButton::Middle, MapMode::Follow, 50000, {120, 220}},
        {"left at the best scale", MouseButton::Left, MapMode::Follow | MapMode::BestScale, 10000000, {250, 80}},
        {"middle at the best scale", MouseButton::Middle, MapMode::Follow | MapMode::BestScale, 10000000, {90, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.SetScale(50000);
        ASSERT_TRUE(PumpUntil([&] { return window.Scale == 50000 && window.Centre == window.Painter->Centre; }));
        window.Mode = c.mode;
        const GeoPoint target = At(c.click.x, c.click.y);
        Inject::Click(c.click.x, c.click.y, c.button);
        m_system.PumpUntilIdle();
        EXPECT_EQ(window.Painter->Centre, target);
        EXPECT_FALSE(window.Mode & MapMode::Follow);
        EXPECT_EQ(window.Painter->Scale, c.scale);
        ASSERT_TRUE(PumpUntil([&] { return window.Centre == window.Painter->Centre; }));
    }
}

TEST_F(MapWindowMouse, RubberObjectsFollowTheCursorAndAPlainLeftClickDropsTheLine) {
    TMapWindow& window = MakeAndSettle();
    window.Erbl = new TRubberBand(window, At(200, 150), At(200, 150), TRubberBand::kLine);
    ASSERT_EQ(window.AddRubberObject(window.Erbl), 0);
    Inject::MouseMove(250, 120);
    m_system.PumpUntilIdle();
    EXPECT_EQ(window.Erbl->DrawnPoint(), At(250, 120));
    Inject::Click(250, 120);
    m_system.PumpUntilIdle();
    EXPECT_EQ(window.Erbl, nullptr);
    EXPECT_TRUE(window.RubberObjects.IsEmpty());
}

} // namespace
