// The routes a map window shows: which changes of style draw straight into the front buffer and
// which restart the painter, a change during a pending frame that the frame's adoption must not
// lose, and the walks over every window touching only those that show the route (or, for a new
// logbook event, its track).
#include "src/framework/PvUIObj.h"
#include "src/log/LogEvent.h"
#include "src/log/LogEventType.h"
#include "src/zev/MapFrame.h"
#include "src/rps/RouteDb.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindowList.h"
#include "tests/src/rps/RouteDrawingFixture.h"
#include "tests/src/zev/MapWindowFixture.h"

#include <vector>

namespace {

using namespace RouteDrawingFixture;

class MapWindowRoutes : public MapWindowFixture {
protected:
    MapWindowRoutes() {
        routes.WriteRoute("Edited", {Deg(38.895, -76.41), Deg(38.90, -76.40), Deg(38.897, -76.39)}, 100);
        routes.WriteRoute("Other", {Deg(38.89, -76.405), Deg(38.905, -76.395)}, 100);
    }
    ~MapWindowRoutes() override { TearDown(); }

    std::vector<std::uint8_t> Front() const {
        std::vector<std::uint8_t> pixels(kScreenWidth * kScreenHeight);
        GetBitmapBits(m_window->FrontBuffer(), static_cast<LONG>(pixels.size()), pixels.data());
        return pixels;
    }
    bool Restarted() const { return (PainterFlags() & MapFrameFlags::ViewChanged) != 0; }
    // Idle again, the window showing the painter's last frame.
    bool Settled() {
        return PumpUntil([&] { return !Restarted() && !m_window->Painter->FramePending(); });
    }

    TRoutePalette palette;
    TRouteWorld routes;
};

TEST_F(MapWindowRoutes, StyleChangesDrawIntoTheFrontBufferOrRestartThePainter) {
    TMapWindow& window = MakeAndSettle();
    const TRouteContext editing("Edited", true), editingHigh = TRouteContext::WithDetail("Edited", -2),
                        normal("Edited", false), normalLow = TRouteContext::WithDetail("Edited", 1);
    struct Step {
        const char* name;
        TRouteContext context;
        bool front;     // the front buffer changed at once
        bool restarted; // the painter was asked for a new frame
    };
    const Step steps[] = {
        {"none to XOR", editing, true, false},
        {"equal context", editing, false, false},
        {"XOR to XOR", editingHigh, true, false},
        {"XOR to normal", normal, false, true},
        {"normal to normal", normalLow, false, true},
        {"normal to XOR", editing, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(Settled());
        const auto before = Front();
        window.ShowRoute("Edited", step.context);
        EXPECT_EQ(Front() != before, step.front);
        EXPECT_EQ(Restarted(), step.restarted);
        EXPECT_EQ(window.RouteContexts.Find("Edited"), step.context);
    }
    ASSERT_TRUE(Settled());
    window.ShowRoute("Nowhere", editing);
    EXPECT_FALSE(window.RouteContexts.Find("Nowhere"));
    EXPECT_FALSE(Restarted());
}

TEST_F(MapWindowRoutes, AnXorRouteIsErasedExactlyAndStaysListedWhenItsRouteIsGone) {
    TMapWindow& window = MakeAndSettle();
    const auto chart = Front();
    window.ShowRoute("Edited", TRouteContext("Edited", true));
    const auto once = Front();
    EXPECT_NE(once, chart);
    window.ShowRoute("Edited", TRouteContext::WithDetail("Edited", -2));
    EXPECT_NE(Front(), once) << "the new detail replaced the old drawing";
    window.HideRoute("Edited");
    EXPECT_EQ(Front(), chart);
    EXPECT_FALSE(window.RouteContexts.Find("Edited"));
    EXPECT_FALSE(Restarted());

    window.ShowRoute("Other", TRouteContext("Other", true));
    ASSERT_TRUE(routes.Db().DeleteRoute("Other"));
    window.HideRoute("Other");
    EXPECT_TRUE(window.RouteContexts.Find("Other")) << "nothing to erase it with: kept";
}

TEST_F(MapWindowRoutes, ADrawDuringAPendingFrameIsCarriedByTheNextFrame) {
    TMapWindow& window = MakeAndSettle();
    m_db.Hold();
    window.SetScale(40000);
    m_system.PumpUntilIdle();
    ASSERT_TRUE(m_db.WaitUntilHeld());
    window.ShowRoute("Edited", TRouteContext("Edited", true));
    EXPECT_TRUE(Restarted()) << "the frame in progress was drawn with the old routes";
    m_db.Open();
    // Between a frame's start and its first drawing the painter looks idle: wait for the
    // adoption of the new scale itself.
    ASSERT_TRUE(PumpUntil([&] { return window.Scale == 40000; }));
    ASSERT_TRUE(Settled());
}

TEST_F(MapWindowRoutes, WalksTouchOnlyTheWindowsShowingTheRoute) {
    TMapWindow& first = MakeAndSettle();
    const GeoPoint centre{deg2nrm(-76.4), deg2nrm(38.9)};
    TMapWindow second(nullptr, 50000ul, &centre, &m_db);
    second.Attr.Style = WS_POPUP | WS_VISIBLE;
    second.Attr.W = 200;
    second.Attr.H = 150;
    second.Create();
    ASSERT_TRUE(PumpUntil([&] { return second.FrontIndex == 1; }));

    TMapWindow::ShowRouteInAllWindows("Edited", TRouteContext("Edited", false));
    EXPECT_TRUE(first.RouteContexts.Find("Edited"));
    EXPECT_TRUE(second.RouteContexts.Find("Edited"));
    second.HideRoute("Edited");

    m_system.PumpUntilIdle();
    TMapWindow::PostToRouteUIHandlers("Edited", 0, 0);
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, first.Caption->GetHandle(), kActivateUIObjMessage, kActivateUIObjMessage, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&msg, first.Caption->GetHandle(), kActivateUIObjMessage, kActivateUIObjMessage, PM_REMOVE))
        << "once per window";
    EXPECT_FALSE(PeekMessage(&msg, second.Caption->GetHandle(), kActivateUIObjMessage, kActivateUIObjMessage, PM_REMOVE));

    TMapWindow::HideRouteInAllWindows("Edited");
    EXPECT_FALSE(first.RouteContexts.Find("Edited"));

    // A new logbook event: a new frame only where the logbook's track is shown.
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(PumpUntil([&] { return !(second.Painter->Flags.load() & MapFrameFlags::ViewChanged); }));
    first.Options |= MapOptions::LogbookTrack;
    second.Options &= ~MapOptions::LogbookTrack;
    const TLogEvent event(kLogEvent, TTime(1797501930), "");
    TMapWindow::DrawNewLogEventInAllWindows(&event);
    EXPECT_TRUE(Restarted());
    EXPECT_FALSE(second.Painter->Flags.load() & MapFrameFlags::ViewChanged);
    second.Destroy();
}

} // namespace
