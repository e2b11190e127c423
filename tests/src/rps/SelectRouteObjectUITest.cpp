// The chart pick of a route's way point for a dialog: what lies within 5 pixels of the cursor is
// marked, a click with a mark sends it and ends the pick, a click without one marks what is under
// the cursor (also before the cursor ever moved), and the dialog's end takes the picks of every
// window with it.
#include "src/rps/SelectRouteObjectUI.h"

#include "src/rps/Route.h"
#include "tests/src/rps/RouteObjectsFixture.h"

namespace {

using namespace RouteDrawingFixture;

class SelectRouteObjectUITest : public RouteObjectsFixture {
protected:
    SelectRouteObjectUITest() {
        routes.WriteRoute("Done", {Deg(38.895, -76.41), Deg(38.90, -76.40), Deg(38.897, -76.39)}, 100);
    }
    TSelectRouteObjectUI* Pick() const { return dynamic_cast<TSelectRouteObjectUI*>(Caption().GetActiveUIObj()); }
    void MoveTo(const POINT& screen) {
        Inject::MouseMove(screen.x, screen.y);
        m_system.PumpUntilIdle();
    }
    // A click where the cursor stands, a second after anything before (not a double click).
    void Press() {
        m_system.Advance(1000);
        Inject::MouseDown();
        Inject::MouseUp();
        m_system.PumpUntilIdle();
    }

    TRecordingWindow dialog;
};

TEST_F(SelectRouteObjectUITest, AClickBeforeAnyMovementMarksAndTheNextSendsTheWayPoint) {
    TRoute& route = Show("Done", false);
    TWayPoint* middle = route.WayPointAt(1);
    MoveTo(ScreenPoint(middle->m_position));
    TSelectRouteObjectUI::StartInAllWindows(&route, &dialog, TSelectRouteObjectUI::kPickWayPoint);
    ASSERT_NE(Pick(), nullptr);
    EXPECT_EQ(Pick()->GetMarked(), nullptr) << "nothing marked until the user acts";

    Press();
    ASSERT_NE(Pick(), nullptr);
    EXPECT_EQ(Pick()->GetMarked(), middle);
    EXPECT_EQ(Pick()->GetKind(), 1);
    EXPECT_TRUE(dialog.answers.empty());

    Press();
    EXPECT_EQ(dialog.answers, (std::vector<TRecordingWindow::TAnswer>{{1, middle}}));
    EXPECT_EQ(Pick(), nullptr) << "the pick ended";
}

TEST_F(SelectRouteObjectUITest, OnlyAWayPointWithinFivePixelsIsMarked) {
    TRoute& route = Show("Done", false);
    TWayPoint* middle = route.WayPointAt(1);
    const POINT at = ScreenPoint(middle->m_position);
    MoveTo({at.x + 40, at.y});
    TSelectRouteObjectUI::StartInAllWindows(&route, &dialog, TSelectRouteObjectUI::kPickWayPoint);
    // The picture to come back to is taken once no frame is on its way.
    ASSERT_TRUE(Settled());
    const auto front = Front();
    struct Case {
        int dx, dy;
        bool marked;
    };
    const Case cases[] = {{0, 0, true}, {4, -4, true}, {5, 0, true}, {7, 0, false}, {0, 9, false}, {-2, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        MoveTo({at.x + c.dx, at.y + c.dy});
        ASSERT_NE(Pick(), nullptr);
        EXPECT_EQ(Pick()->GetMarked(), c.marked ? middle : nullptr);
    }
    // Off every way point, a click marks nothing and sends nothing.
    MoveTo({at.x + 30, at.y + 30});
    Press();
    ASSERT_NE(Pick(), nullptr);
    EXPECT_EQ(Pick()->GetMarked(), nullptr);
    EXPECT_TRUE(dialog.answers.empty());
    EXPECT_EQ(Front(), front) << "the marks leave no trace in the chart picture";
}

TEST_F(SelectRouteObjectUITest, TheDialogsEndTakesThePicksOfEveryWindowAndNoAnswerGoesToAGoneDialog) {
    TRoute& route = Show("Done", false);
    const GeoPoint centre = Deg(38.9, -76.4);
    TMapWindow second(nullptr, 50000ul, &centre, &m_db);
    second.Attr.Style = WS_POPUP | WS_VISIBLE;
    second.Attr.X = 410;
    second.Attr.W = 200;
    second.Attr.H = 150;
    second.Create();
    ASSERT_TRUE(PumpUntil([&] { return second.FrontIndex == 1; }));
    second.ShowRoute("Done", TRouteContext("Done", false));

    auto gone = std::make_unique<TRecordingWindow>();
    TSelectRouteObjectUI::StartInAllWindows(&route, gone.get(), TSelectRouteObjectUI::kPickWayPoint);
    TSelectRouteObjectUI::StartInAllWindows(&route, &dialog, TSelectRouteObjectUI::kPickWayPoint);
    ASSERT_NE(Pick(), nullptr);
    ASSERT_NE(dynamic_cast<TSelectRouteObjectUI*>(second.Caption->GetActiveUIObj()), nullptr);
    TSelectRouteObjectUI::EndPicksOf(&dialog);
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
    EXPECT_EQ(second.Caption->GetActiveUIObj(), nullptr);

    // A pick whose dialog went without ending it sends nothing anywhere.
    TSelectRouteObjectUI::StartInAllWindows(&route, gone.get(), TSelectRouteObjectUI::kPickWayPoint);
    gone.reset();
    MoveTo(ScreenPoint(route.WayPointAt(0)->m_position));
    Press();
    Press();
    EXPECT_EQ(Pick(), nullptr);
    EXPECT_TRUE(dialog.answers.empty());
}

} // namespace
