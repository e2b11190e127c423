// The way point object on a map window over a real harbour cell: moving a way point by a click
// or a typed position, the properties of a way point, deletion, the steps to the next and the
// previous way point, and what its menu offers in each mode.
#include "src/rps/WayPointUI.h"

#include "src/rps/Leg.h"
#include "src/rps/RouteTableDlg.h"
#include "src/rps/RouteUI.h"
#include "src/rps/RubberObjects.h"
#include "src/rps/VoyagePlan.h"
#include "src/rps/WayPoint.h"
#include "tests/src/rps/RouteEditingFixture.h"

#include <algorithm>
#include <functional>
#include <string>

using RouteFixtures::Dump;

namespace {

// Apart from the menu and append tests, a new TWayPointUI goes to Choose together with a command.
// The tests then look at the caption's active object, which is null once the command has ended.
class WayPointUITest : public RouteEditingFixture {};

TEST_F(WayPointUITest, MoveByAClickLeavesTheRouteAsAFreshFrameDrawsIt) {
    REQUIRE_HARBOUR();
    Show(true);
    // Gives the legs a known check result, safe at scale 12000, so that a leg whose check was
    // forgotten can be told from one left alone.
    MarkLegsSafe();
    TWayPoint* moved = WayPoint(1);
    Choose(new TWayPointUI(moved, m_window.get(), &Route(), nullptr), TWayPointUI::CmMove);
    ASSERT_NE(Properties(), nullptr) << "the properties dialog on the way point";
    ASSERT_NE(Active()->Rubber(), nullptr);

    // Worked out before the click, because the click changes the position it is measured from.
    const POINT target = {ScreenOf(moved->m_position).x + 60, ScreenOf(moved->m_position).y + 40};
    // Two movements make the rubber picture be drawn at one place and then move to another. A
    // trace left by the first would show up in the picture comparison at the end.
    Inject::MouseMove(target.x - 30, target.y - 10);
    m_system.PumpUntilIdle();
    Inject::MouseMove(target.x, target.y);
    m_system.PumpUntilIdle();
    Keep("route-editing.png");
    Inject::Click(target.x, target.y);
    m_system.PumpUntilIdle();

    EXPECT_EQ(moved->m_position, GeoOf(target));
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr) << "the command ended";
    EXPECT_TRUE(Route().m_modified);
    EXPECT_TRUE(boxes.empty());
    for (const TLeg* leg : Route().Legs()) {
        // Way point 1 joins two legs, and both lose their check: status unknown and scale -1. The
        // remaining leg keeps its values, since neither of its ends moved.
        const bool touched = leg->m_from == moved || leg->m_to == moved;
        EXPECT_EQ(leg->m_checkStatus, touched ? LegCheckUnknown : LegCheckSafe);
        EXPECT_EQ(leg->m_checkedScale, touched ? -1.0 : 12000.0);
    }
    // The picture equals a fresh frame of the chart with the changed route drawn on it.
    const auto edited = Front();
    // With the route hidden, a fresh frame must first equal the stored picture of the bare chart.
    // Only then does a difference in the last comparison point to the route and not to the chart.
    ASSERT_TRUE(FreshFrame());
    m_window->HideRoute(m_name.c_str());
    ASSERT_TRUE(FreshFrame());
    ASSERT_EQ(MapPixels(Front()), MapPixels(m_chartOnly)) << "the chart's frames are alike";
    m_window->ShowRoute(m_name.c_str(), TRouteContext(m_name.c_str(), true));
    EXPECT_EQ(MapPixels(Front()), MapPixels(edited)) << "no trace of the old legs, channels and way point";
}

// The cursor is in place before the command starts, so the rubber node has to take its first
// position from the cursor and not from a later mouse movement.
TEST_F(WayPointUITest, AClickBeforeAnyMovementPlacesTheWayPointUnderTheCursor) {
    REQUIRE_HARBOUR();
    Show(true);
    TWayPoint* moved = WayPoint(2);
    const POINT cursor = {ScreenOf(moved->m_position).x - 50, ScreenOf(moved->m_position).y - 20};
    Inject::MouseMove(cursor.x, cursor.y);
    m_system.PumpUntilIdle();
    Choose(new TWayPointUI(moved, m_window.get(), &Route(), nullptr), TWayPointUI::CmMove);
    ASSERT_NE(Active()->Rubber(), nullptr);
    EXPECT_EQ(Active()->Rubber()->DrawnPoint(), GeoOf(cursor));
    // Pressed and released without coordinates, so that no movement comes between the start of the
    // command and the click.
    Inject::MouseDown();
    Inject::MouseUp();
    m_system.PumpUntilIdle();
    EXPECT_EQ(moved->m_position, GeoOf(cursor));
}

TEST_F(WayPointUITest, MoveTakesOkOnlyWithATypedPosition) {
    REQUIRE_HARBOUR();
    Show(true);
    TWayPoint* moved = WayPoint(1);
    const GeoPoint before = moved->m_position;
    // The whole route as text: comparing it later catches a change in any dumped part, not just in
    // the moved way point.
    const std::string graph = Dump(Route());
    Choose(new TWayPointUI(moved, m_window.get(), &Route(), nullptr), TWayPointUI::CmMove);
    TWayPointPropertiesDlg* dialog = Properties();
    ASSERT_NE(dialog, nullptr);

    ClickItem(*dialog, IDOK);
    EXPECT_EQ(moved->m_position, before);
    EXPECT_EQ(Dump(Route()), graph);
    // The same pointer as before shows that the dialog was kept open, not closed and created
    // again.
    ASSERT_EQ(Properties(), dialog) << "the dialog stays open";
    EXPECT_EQ(Active()->Command, static_cast<int>(TWayPointUI::CmMove)) << "the command goes on";

    TypeInto(*dialog, 501, "38 57.0 N");
    ClickItem(*dialog, IDOK);
    // "38 57.0 N" is 38 + 57 / 60 = 38.95 degrees. The longitude was not typed and stays as it
    // was.
    EXPECT_EQ(moved->m_position.lat, RouteDrawingFixture::Deg(38.95, 0).lat);
    EXPECT_EQ(moved->m_position.lon, before.lon);
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
}

TEST_F(WayPointUITest, NearTheEdgeTheRubberNodeGoesAndComesBackWithTheCursor) {
    REQUIRE_HARBOUR();
    Show(true);
    // Reads the pixels from the screen itself and not from the window's front picture, so whatever
    // a command draws straight on the screen is compared too.
    auto screenOfMap = [&] {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < kMapHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(static_cast<std::uint8_t>(m_system.PixelAt(x, y)));
        return pixels;
    };
    struct Row {
        const char* name;
        UINT command;
        bool rubber;
    } rows[] = {{"move", TWayPointUI::CmMove, true}, {"properties", kPropertiesCommand, false}};
    // Moving has a rubber node and the properties command has none. The second row checks that
    // coming back from the edge does not create one where there was none before.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Inject::MouseMove(500, 200);
        m_system.PumpUntilIdle();
        // Taken with the route shown but no command running, which is the state the screen must
        // return to while the rubber node is suspended.
        const auto bare = screenOfMap();
        Choose(new TWayPointUI(WayPoint(1), m_window.get(), &Route(), nullptr), row.command);
        EXPECT_EQ(Active()->Rubber() != nullptr, row.rubber);
        // Five pixels from the top of the map, which is near enough to the edge to suspend the
        // rubber node.
        Inject::MouseMove(500, 5);
        m_system.PumpUntilIdle();
        EXPECT_EQ(Active()->Rubber(), nullptr) << "suspended near the edge";
        EXPECT_EQ(screenOfMap(), bare) << "nothing of it left on the screen";
        // Not the place the cursor left from: the node must come back under the cursor at (520,
        // 150) and not where it was last drawn.
        Inject::MouseMove(520, 150);
        m_system.PumpUntilIdle();
        ASSERT_EQ(Active()->Rubber() != nullptr, row.rubber) << "back with the cursor";
        if (row.rubber) {
            EXPECT_EQ(Active()->Rubber()->DrawnPoint(), GeoOf({520, 150}));
        }
        // Ends the command from outside, since no click or OK does it here, and leaves the next
        // row a screen without a rubber node.
        Caption().SetActiveUIObj(nullptr, -1);
        m_system.PumpUntilIdle();
    }
}

// This command lasts as long as its table window: closing the window, not a click on the map,
// leaves the caption without an active object.
TEST_F(WayPointUITest, InfoShowsTheRouteTableOnTheWayPointUntilItCloses) {
    REQUIRE_HARBOUR();
    Show(false);
    Choose(new TWayPointUI(WayPoint(2), m_window.get(), &Route(), nullptr), TWayPointUI::CmInfo);
    ASSERT_NE(Active(), nullptr);
    ASSERT_NE(Active()->RouteTable(), nullptr);
    TRouteTableDlg* table = Active()->RouteTable()->GetHostedDialog();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Grid().GetCurrentWayPoint(), WayPoint(2));
    ClickMapAt({600, 300}); // the chart's clicks leave the table open
    ASSERT_NE(Active(), nullptr);
    EXPECT_NE(Active()->RouteTable(), nullptr);
    ::SendMessage(table->GetHandle(), WM_CLOSE, 0, 0);
    m_system.PumpUntilIdle();
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
}


TEST_F(WayPointUITest, EveryGeometryChangeForgetsTheChecksOfTheLegsItTouched) {
    REQUIRE_HARBOUR();
    struct Row {
        const char* name;
        int wayPoint;
        UINT command;
        std::function<void(WayPointUITest&)> act;
        // Legs that must lose their check. The indexes refer to the list as it was before the
        // command, because a deletion shortens it.
        std::vector<int> forgotten; // legs, by index in the route's list
    } rows[] = {
        {"moved by a click", 1, TWayPointUI::CmMove,
         [](WayPointUITest& t) { t.ClickMapAt({t.ScreenOf(t.WayPoint(1)->m_position).x + 30, 100}); }, {0, 1}},
        {"a new position in its properties", 2, kPropertiesCommand,
         [](WayPointUITest& t) {
             // Just the longitude is typed, which is enough for OK to move the way point and reach
             // both of its legs.
             t.TypeInto(*t.Properties(), 502, "076 27.0 W");
             t.ClickItem(*t.Properties(), IDOK);
         },
         {1, 2}},
        // The leg into the deleted way point survives and now spans the way of two.
        {"an inner way point deleted", 1, TWayPointUI::CmDelete, [](WayPointUITest&) {}, {0}},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A route with a new name for every row, "Check 1", "Check 2" and so on, so that no row
        // starts from geometry changed by the one before.
        UseRoute(("Check " + std::to_string(++n)).c_str());
        Show(true);
        MarkLegsSafe();
        // A copy of the list, taken before the command, keeps the old indexes valid. Deleting way
        // point 1 of four removes leg 1, while leg 0 and leg 2 are still found at their old places
        // in the copy.
        const std::vector<TLeg*> legs = Route().Legs();
        Choose(new TWayPointUI(WayPoint(row.wayPoint), m_window.get(), &Route(), nullptr), row.command);
        row.act(*this);
        EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
        EXPECT_TRUE(boxes.empty());
        for (std::size_t i = 0; i < legs.size(); ++i) {
            // Has to come before the leg is read: a leg that is no longer in the route may have
            // been destroyed, and its pointer must not be followed.
            if (Route().IndexOf(legs[i]) < 0)
                continue; // deleted with the way point
            const bool forgotten = std::find(row.forgotten.begin(), row.forgotten.end(), int(i)) != row.forgotten.end();
            EXPECT_EQ(legs[i]->m_checkStatus, forgotten ? LegCheckUnknown : LegCheckSafe) << "leg " << i;
            EXPECT_EQ(legs[i]->m_checkedScale, forgotten ? -1.0 : 12000.0) << "leg " << i;
        }
        EXPECT_TRUE(Route().m_modified);
        Hide();
        // XOR drawing is erased by drawing the same shape again. Had the model changed without the
        // picture, hiding would draw at the new place and leave marks at both.
        EXPECT_EQ(MapPixels(Front()), MapPixels(m_chartOnly)) << "the XOR picture followed the model";
    }
}

TEST_F(WayPointUITest, PropertiesCancelledLeaveTheRouteAsItWas) {
    REQUIRE_HARBOUR();
    Show(true);
    const std::string graph = Dump(Route());
    // A copy and not a pointer, so that the values from before the dialog can be compared with the
    // way point afterwards.
    const TWayPoint before(*WayPoint(2));
    const auto picture = Front();
    Choose(new TWayPointUI(WayPoint(2), m_window.get(), &Route(), nullptr), kPropertiesCommand);
    ASSERT_NE(Properties(), nullptr);
    TypeInto(*Properties(), 101, "Renamed");
    // A valid latitude that OK would accept, so it is Cancel alone that keeps it out of the route.
    TypeInto(*Properties(), 501, "38 56.0 N");
    ClickMapAt({300, 300}); // a click on the chart meanwhile changes nothing either
    ASSERT_NE(Properties(), nullptr);
    ClickItem(*Properties(), IDCANCEL);
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
    EXPECT_EQ(Dump(Route()), graph);
    EXPECT_EQ(WayPoint(2)->m_name, before.m_name);
    EXPECT_EQ(WayPoint(2)->m_position, before.m_position);
    EXPECT_EQ(MapPixels(Front()), MapPixels(picture));
}

// A way point where ways part or meet cannot be taken out. The refusal costs one message box and
// must leave the route's graph and its picture as they were.
TEST_F(WayPointUITest, ANodalWayPointIsNotDeleted) {
    REQUIRE_HARBOUR();
    // A second way from the first way point straight to the third makes both nodal.
    Route().AddAlternativeWay(WayPoint(0), WayPoint(2), &RouteFixtures::Template(), nullptr);
    Show(true);
    const std::string graph = Dump(Route());
    const auto picture = Front();
    Choose(new TWayPointUI(WayPoint(0), m_window.get(), &Route(), nullptr), TWayPointUI::CmDelete);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Deleting nodal way points is not allowed");
    EXPECT_EQ(boxes[0].owner, m_window->GetHandle());
    EXPECT_EQ(Dump(Route()), graph);
    EXPECT_EQ(MapPixels(Front()), MapPixels(picture)) << "the route drawn again as it is";
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr) << "the command ended";
}

// The route has four way points, 0 to 3. Without a voyage or on a forward one, next means a higher
// index; on a reversed voyage it means a lower one, so next from 2 gives 1.
TEST_F(WayPointUITest, NextAndPreviousFollowTheVoyagesDirection) {
    REQUIRE_HARBOUR();
    Show(false);
    struct Row {
        const char* name;
        int from;
        UINT command;
        int reversed; // -1: no voyage
        int to;       // -1: the command ends without another object
    } rows[] = {
        {"next", 1, TWayPointUI::CmNext, -1, 2},
        {"previous", 1, TWayPointUI::CmPrevious, -1, 0},
        {"next of the last", 3, TWayPointUI::CmNext, -1, -1},
        {"previous of the first", 0, TWayPointUI::CmPrevious, -1, -1},
        {"next on a forward voyage", 2, TWayPointUI::CmNext, 0, 3},
        {"next on a reversed voyage", 2, TWayPointUI::CmNext, 1, 1},
        {"previous on a reversed voyage", 2, TWayPointUI::CmPrevious, 1, 3},
        {"next of the first on a reversed voyage", 0, TWayPointUI::CmNext, 1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<TVoyagePlan> plan;
        // With -1 the plan stays null. Otherwise the value itself sets the direction, and the plan
        // gets way point 3 when reversed or way point 0 when forward.
        if (row.reversed >= 0)
            plan = std::make_unique<TVoyagePlan>(&Route(), TTime(), row.reversed,
                                                  WayPoint(row.reversed ? 3 : 0), nullptr);
        Choose(new TWayPointUI(WayPoint(row.from), m_window.get(), &Route(), plan.get()), row.command);
        // The cast gives null for no object as well as for one of another type, so rows that
        // expect no neighbour check the active object itself instead.
        auto* now = dynamic_cast<TWayPointUI*>(Caption().GetActiveUIObj());
        if (row.to < 0) {
            EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
            continue;
        }
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->WayPoint(), WayPoint(row.to));
        EXPECT_EQ(now->Command, -1) << "active without a command";
        EXPECT_EQ(now->Plan(), plan.get());
        ASSERT_NE(dynamic_cast<TRouteUI*>(now->Next.get()), nullptr) << "with a route object of its own";
        EXPECT_EQ(dynamic_cast<TRouteUI*>(now->Next.get())->Plan(), plan.get());
        // The active object still points to the plan, which is destroyed at the end of this pass,
        // so the object has to be let go first.
        Caption().SetActiveUIObj(nullptr, -1);
    }
}

TEST_F(WayPointUITest, ANeighbourOutsideTheViewIsCentred) {
    REQUIRE_HARBOUR();
    Show(false);
    const GeoPoint away = RouteDrawingFixture::Deg(38.99, -76.50);
    m_window->SetCentre(away);
    // The view does not have to be centred as soon as SetCentre returns, so messages are pumped
    // until it is. Starting earlier could find the neighbour still in view.
    ASSERT_TRUE(PumpUntil([&] { return m_window->Centre == away; }));
    Choose(new TWayPointUI(WayPoint(0), m_window.get(), &Route(), nullptr), TWayPointUI::CmNext);
    EXPECT_TRUE(PumpUntil([&] { return m_window->Centre == WayPoint(1)->m_position; }));
    // The view is now centred on way point 1 and its neighbour, way point 2, lies inside it. The
    // step goes there, but the centre must not follow.
    Choose(new TWayPointUI(WayPoint(1), m_window.get(), &Route(), nullptr), TWayPointUI::CmNext);
    EXPECT_EQ(m_window->Centre, WayPoint(1)->m_position) << "a neighbour in view leaves the view alone";
}

TEST_F(WayPointUITest, TheMenusOfferWhatTheModeAllows) {
    REQUIRE_HARBOUR();
    Route().m_state = TRoute::StateCompleted;
    // A new object is built for each state and way point, and its menu is read directly. None of
    // them is made active, so they can live on the stack.
    TWayPointUI viewing(WayPoint(1), m_window.get(), &Route(), nullptr);
    EXPECT_EQ(MenuItems(*viewing.GetPopupMenu()), "Info | Next | Previous");
    Route().m_state = TRoute::StateEditing;
    TWayPointUI inner(WayPoint(1), m_window.get(), &Route(), nullptr);
    EXPECT_EQ(MenuItems(*inner.GetPopupMenu()),
              "Move | Delete | --- | Next | Previous | --- | Alter. way | --- | Properties...");
    // Way point 3 is an end of the route, where the route can grow, so its menu starts with
    // Append. The inner way point 1 has no such entry.
    TWayPointUI end(WayPoint(3), m_window.get(), &Route(), nullptr);
    EXPECT_EQ(MenuItems(*end.GetPopupMenu()),
              "Append | Move | Delete | --- | Next | Previous | --- | Alter. way | --- | Properties...");
}

TEST_F(WayPointUITest, AppendIsHandedToTheRouteObjectAtItsEnd) {
    REQUIRE_HARBOUR();
    Show(true);
    // At way point 3 the route grows behind its last way point, at way point 0 before its first.
    for (int end : {3, 0}) {
        auto* object = new TWayPointUI(WayPoint(end), m_window.get(), &Route(), nullptr);
        // Fetched before the command runs, because afterwards this route object and no longer the
        // way point object is the active one.
        auto* routeObject = dynamic_cast<TRouteUI*>(object->Next.get());
        ASSERT_NE(routeObject, nullptr);
        Caption().SetActiveUIObj(object, -1);
        ::SendMessage(Caption().GetHandle(), WM_COMMAND, TWayPointUI::CmAppend, 0);
        // Checked before any messages are pumped: the end to append at is set while the command is
        // handled. The change of the active object is checked after pumping.
        EXPECT_EQ(routeObject->AppendEnd, end == 3 ? TRouteUI::AppendAfterLast : TRouteUI::AppendBeforeFirst);
        m_system.PumpUntilIdle();
        // The same pointer as before, so the existing route object was handed over and not
        // replaced by a new one.
        EXPECT_EQ(Caption().GetActiveUIObj(), routeObject) << "the route object appends";
        EXPECT_EQ(routeObject->Command, TRouteUI::CmAppend);
        Caption().SetActiveUIObj(nullptr, -1);
        m_system.PumpUntilIdle();
    }
}

} // namespace
