// The route step of the map window's right-click pick over a real harbour cell: a way point
// under the click gives its object, with its menu, before any leg; a leg off its way points gives
// the leg's; the voyage's plan goes only with the voyage's route; and a command chosen from the
// menu with the keys then takes its clicks on the chart.
#include "src/rps/LegUI.h"
#include "src/rps/VoyagePlan.h"
#include "src/rps/WayPointUI.h"
#include "tests/src/rps/RouteEditingFixture.h"

namespace {

class MapWindowPickRoutesTest : public RouteEditingFixture {
public:
    POINT Between(const GeoPoint& a, const GeoPoint& b) const {
        const POINT pa = ScreenOf(a), pb = ScreenOf(b);
        return {(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
    }
};

TEST_F(MapWindowPickRoutesTest, AWayPointUnderTheClickComesBeforeItsLegs) {
    REQUIRE_HARBOUR();
    Show(false);
    const POINT near = ScreenOf(WayPoint(1)->m_position);
    RightClickAt({near.x + 2, near.y - 3}, {VK_ESCAPE});
    auto* wayPoint = dynamic_cast<TWayPointUI*>(Caption().GetActiveUIObj());
    ASSERT_NE(wayPoint, nullptr);
    EXPECT_EQ(wayPoint->WayPoint(), WayPoint(1));
    EXPECT_EQ(wayPoint->Plan(), nullptr);

    RightClickAt(Between(WayPoint(1)->m_position, WayPoint(2)->m_position), {VK_ESCAPE});
    auto* leg = dynamic_cast<TLegUI*>(Caption().GetActiveUIObj());
    ASSERT_NE(leg, nullptr);
    EXPECT_EQ(leg->Leg(), WayPoint(1)->FirstOutgoing());

    RightClickAt({ScreenOf(WayPoint(1)->m_position).x, ScreenOf(WayPoint(1)->m_position).y + 80}, {VK_ESCAPE});
    EXPECT_EQ(dynamic_cast<TRouteObjectUI*>(Caption().GetActiveUIObj()), nullptr) << "nothing of the route there";
}

TEST_F(MapWindowPickRoutesTest, OnlyTheVoyagesRouteBringsThePlan) {
    REQUIRE_HARBOUR();
    Show(false);
    auto* plan = new TVoyagePlan(&Route(), TTime(), 0, WayPoint(0), nullptr);
    m_routes->Db().SetVoyage(plan);
    RightClickAt(ScreenOf(WayPoint(2)->m_position), {VK_ESCAPE});
    auto* voyage = dynamic_cast<TWayPointUI*>(Caption().GetActiveUIObj());
    ASSERT_NE(voyage, nullptr);
    EXPECT_EQ(voyage->Plan(), plan);
    Caption().SetActiveUIObj(nullptr, -1);

    Hide();
    UseRoute("Other");
    Show(false);
    RightClickAt(ScreenOf(WayPoint(2)->m_position), {VK_ESCAPE});
    auto* other = dynamic_cast<TWayPointUI*>(Caption().GetActiveUIObj());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Route(), &Route());
    EXPECT_EQ(other->Plan(), nullptr);
    Caption().SetActiveUIObj(nullptr, -1);
    m_routes->Db().SetVoyage(nullptr);
}

TEST_F(MapWindowPickRoutesTest, AMoveChosenFromTheMenuTakesTheNextClick) {
    REQUIRE_HARBOUR();
    Show(true);
    TWayPoint* moved = WayPoint(1);
    // Editing an inner way point, the menu starts with "Move".
    RightClickAt(ScreenOf(moved->m_position), {VK_DOWN, VK_RETURN});
    auto* active = dynamic_cast<TWayPointUI*>(Caption().GetActiveUIObj());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->Command, static_cast<int>(TWayPointUI::CmMove));
    const POINT target{ScreenOf(moved->m_position).x - 40, ScreenOf(moved->m_position).y + 30};
    ClickMapAt(target);
    EXPECT_EQ(moved->m_position, GeoOf(target));
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
}

} // namespace
