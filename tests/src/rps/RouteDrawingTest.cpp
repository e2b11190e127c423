// Routes on a map window: the window's route contexts, the painter's per-route hook, the route
// layer that gives up a route an editor holds, the immediate XOR drawing into the picture on the
// screen, and the painter's frames while a shown route is being edited.
#include "src/rps/RouteDrawing.h"

#include "engine/map/Map.h"
#include "engine/pres/MapContext.h"
#include "src/SWMRG.h"
#include "src/rps/RouteDbObjects.h"
#include "src/rps/RouteDbQuery.h"
#include "src/zev/MapDrawingContexts.h"
#include "src/zev/ShadowPainter.h"
#include "tests/src/rps/RouteDrawingFixture.h"
#include "tests/src/zev/BareMapWindow.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace RouteDrawingFixture;

namespace {

TEST(RouteContext, StyleOfShownEditedAndChosenDetails) {
    const struct {
        const char* name;
        TRouteContext context;
        std::int32_t detail, xorFlag;
    } cases[] = {
        {"shown", TRouteContext("R", false), 2, 0},
        {"edited", TRouteContext("R", true), 0, 1},
        {"chosen 1", TRouteContext::WithDetail("R", 1), 1, 0},
        {"chosen 0", TRouteContext::WithDetail("R", 0), 0, 1},
        {"chosen -2", TRouteContext::WithDetail("R", -2), -2, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.context.Detail, c.detail) << c.name;
        EXPECT_EQ(c.context.Xor, c.xorFlag) << c.name;
        EXPECT_EQ(c.context.Third, 7) << c.name;
    }
    // Equality takes all four fields.
    const TRouteContext a("R", false);
    TRouteContext third = a, other = a;
    third.Third = 8;
    other.RouteName = "S";
    EXPECT_EQ(a, TRouteContext("R", false));
    EXPECT_FALSE(a == third);
    EXPECT_FALSE(a == other);
    EXPECT_FALSE(a == TRouteContext::WithDetail("R", 0));
}

TEST(RouteContexts, OnePerRouteAndCopiesWhileTheyChange) {
    TRouteContexts contexts;
    contexts.Replace(TRouteContext("A", false));
    contexts.Replace(TRouteContext("B", false));
    contexts.Replace(TRouteContext("A", true)); // replaced, and moved to the end
    const auto shown = contexts.Snapshot();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].RouteName, "B");
    EXPECT_EQ(shown[1], TRouteContext("A", true));
    EXPECT_EQ(contexts.Find("A"), TRouteContext("A", true));
    EXPECT_FALSE(contexts.Find("C"));
    EXPECT_TRUE(contexts.Remove("B"));
    EXPECT_FALSE(contexts.Remove("B"));

    // The GUI thread shows and hides routes while a painter copies the array at frame starts:
    // every copy is a whole array (the sanitizers see any unguarded read).
    std::atomic<bool> done{false};
    std::thread painter([&] {
        while (!done)
            for (const TRouteContext& c : contexts.Snapshot())
                ASSERT_FALSE(c.RouteName.empty());
    });
    for (int i = 0; i < 2000; ++i) {
        const std::string name = "Route " + std::to_string(i % 40);
        if (i % 3 == 2)
            contexts.Remove(name);
        else
            contexts.Replace(TRouteContext(name.c_str(), i % 2 == 0));
    }
    done = true;
    painter.join();
}

// Two routes in the window's styles and one the window does not list.
class RouteLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Alpha", "Bravo", "Charlie"})
            m_world.WriteRoute(name, {Deg(38.95, -76.47), Deg(38.96, -76.46)});
    }
    TRouteWorld m_world;
};

// Records, for every object, its route and the style the drawing context had for it.
class RecordingRouteQuery : public TRouteDbQuery {
public:
    using TRouteDbQuery::TRouteDbQuery;
    std::string Walk(TMapContext& context, const std::vector<TRouteContext>& contexts) {
        const std::vector<std::string> names = {"Alpha", "Bravo", "Charlie"};
        TRouteQueryParam param{0, &names, 1};
        Contexts = &contexts;
        Context = &context;
        open(GeoRect::wholeWorld(), 4, &param);
        std::string log;
        while (TGdbObject* object = next())
            log += static_cast<TRouteDb::TObject*>(object)->Route()->m_name + " " +
                   std::to_string(context.getDetails()) + "/" + std::to_string(context.getMode()) + "; ";
        close();
        return log;
    }
};

TEST_F(RouteLayerTest, EachRouteGetsItsWindowStyleAndAnUnlistedOneKeepsTheLast) {
    TMapContext context(nullptr, nullptr, GeoRect::wholeWorld(), 0, 0, kPresNormal);
    RecordingRouteQuery query(m_world.Db());
    const std::vector<TRouteContext> contexts = {TRouteContext("Alpha", true), TRouteContext("Bravo", false)};
    EXPECT_EQ(query.Walk(context, contexts), "Alpha 0/1; Alpha 0/1; Bravo 2/0; Bravo 2/0; Charlie 2/0; Charlie 2/0; ");
}

TEST_F(RouteLayerTest, ARouteAnEditorHoldsIsGivenUpWhenTheFrameIsAborted) {
    TRouteHandle* handle = m_world.Db().GetRoute("Bravo");
    ASSERT_TRUE(handle);
    const std::vector<TRouteContext> contexts = {TRouteContext("Bravo", false)};
    TMapContext context(nullptr, nullptr, GeoRect::wholeWorld(), 0, 0, kPresNormal);
    std::atomic<int> asked{0};
    {
        // Held by the GUI thread for longer than any wait of the walk: the walk asks whether to
        // stop while it waits, and the frame's abort ends it with the route never read.
        TSWMRWriteLock editing(handle->route->Guard(), 0);
        ASSERT_TRUE(editing.Locked());
        std::thread painter([&] {
            DrawRouteLayer(m_world.Db(), context, GeoRect::wholeWorld(), 4, contexts, [&] { return ++asked > 1; });
        });
        painter.join();
        EXPECT_GT(asked.load(), 1) << "abort was asked while the route was busy";
    }
    m_world.Db().ReleaseRoute("Bravo");
}

// A map window over a small screen with two buffers and an engine map of the test's own, the
// routes of the world drawn into its front buffer.
class RouteWindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 200, kHeight = 160;

    void SetUp() override {
        m_window.Attr.Style = WS_POPUP | WS_VISIBLE;
        m_window.Attr.W = kWidth;
        m_window.Attr.H = kHeight;
        m_window.Create();
        HDC screen = GetDC(nullptr);
        for (HBITMAP& buffer : m_window.Buffers)
            buffer = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
        m_window.Map = Geo::newMap(Geo::TMap::RegisterProjection("TPv50Map", nullptr), 20000, m_window.Centre, 100,
                                   100, 3780, 3780, &m_window);
        ASSERT_TRUE(m_window.Map);
        std::vector<std::uint8_t> stripes(kWidth * kHeight);
        for (std::size_t i = 0; i < stripes.size(); ++i)
            stripes[i] = static_cast<std::uint8_t>(i / 5);
        SetBitmapBits(m_window.FrontBuffer(), static_cast<DWORD>(stripes.size()), stripes.data());
        m_world.WriteRoute("Edited", {Deg(38.955, -76.47), Deg(38.96, -76.46), Deg(38.957, -76.45)}, 100);
        TRouteHandle* handle = m_world.Db().GetRoute("Edited");
        ASSERT_TRUE(handle);
        m_route = handle->route;
        m_system.PumpUntilIdle();
    }
    void TearDown() override {
        if (m_route)
            m_world.Db().ReleaseRoute("Edited");
        m_window.Map = nullptr;
        for (HBITMAP buffer : m_window.Buffers)
            DeleteObject(buffer);
    }
    std::vector<std::uint8_t> Front() const {
        std::vector<std::uint8_t> pixels(kWidth * kHeight);
        GetBitmapBits(m_window.FrontBuffer(), static_cast<LONG>(pixels.size()), pixels.data());
        return pixels;
    }
    bool Invalidated() {
        RECT update{};
        return GetUpdateRect(m_window.GetHandle(), &update, FALSE) != FALSE;
    }
    std::vector<int> Screen() const {
        std::vector<int> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(m_system.PixelAt(x, y));
        return pixels;
    }

    TestWindowSystem m_system{320, 240};
    TRoutePalette m_palette;
    TRouteWorld m_world;
    TBareMapWindow m_window{nullptr, 20000.0, Deg(38.96, -76.46), 4, nullptr};
    TRoute* m_route = nullptr; // "Edited", held by the test
};

TEST_F(RouteWindowTest, AnEditedRouteDrawnTwiceLeavesTheFrontBufferAsItWas) {
    const auto before = Front();
    TMapContext context(nullptr, nullptr, GeoRect::wholeWorld(), 0, 0, kPresXor);
    DrawRoutes(&m_window, context, m_route, 0xFFFFFFFF);
    EXPECT_TRUE(Invalidated()) << "the window repaints from the buffer";
    const auto once = Front();
    EXPECT_NE(once, before);
    DrawRoutes(&m_window, context, m_route, 0xFFFFFFFF);
    EXPECT_EQ(Front(), before);

    // One leg with its channel, and one way point, the same way.
    TLeg* leg = m_route->Legs()[0];
    DrawRouteObject(&m_window, context, leg, RouteLeg, 0xFFFFFFFF);
    EXPECT_NE(Front(), before);
    DrawRouteObject(&m_window, context, leg, RouteLeg, 0xFFFFFFFF);
    DrawRouteObject(&m_window, context, m_route->WayPoints()[1], RouteWayPoint, 0xFFFFFFFF);
    DrawRouteObject(&m_window, context, m_route->WayPoints()[1], RouteWayPoint, 0xFFFFFFFF);
    EXPECT_EQ(Front(), before);
}

TEST_F(RouteWindowTest, ChannelAreasAreNeverPaintedAndMissingThingsDrawNothing) {
    const auto before = Front();
    TMapContext context(nullptr, nullptr, GeoRect::wholeWorld(), 0, 2, kPresNormal);
    DrawRoutes(&m_window, context, m_route, 8);
    EXPECT_EQ(Front(), before) << "a channel area drew";
    // The borders do show, where the area did not.
    DrawRoutes(&m_window, context, m_route, 4);
    EXPECT_NE(Front(), before);

    const auto now = Front();
    DrawRoutes(nullptr, context, m_route, 0xFFFFFFFF);
    DrawRoutes(&m_window, context, nullptr, 0xFFFFFFFF);
    DrawRouteObject(&m_window, context, nullptr, RouteLeg, 0xFFFFFFFF);
    DrawRouteObject(&m_window, context, m_route->Legs()[0], RouteChannelArea, 0xFFFFFFFF);
    DrawWayPointPickMark(nullptr, m_route->WayPoints()[0], 1, true);
    DrawWayPointPickMark(&m_window, nullptr, 1, true);
    EXPECT_EQ(Front(), now);
}

TEST_F(RouteWindowTest, ThePickMarkIsADiscOnTheScreenThatTheSameCallTakesAway) {
    const TWayPoint* middle = m_route->WayPoints()[1]; // at the window's centre
    const auto before = Screen();
    DrawWayPointPickMark(&m_window, middle, 1, true);
    const auto shown = Screen();
    int changed = 0;
    for (std::size_t i = 0; i < shown.size(); ++i)
        changed += shown[i] != before[i];
    // A disc of radius 5 about the centre, nothing beyond it.
    EXPECT_GT(changed, 50);
    EXPECT_LE(changed, 121);
    EXPECT_NE(shown[(kHeight / 2) * kWidth + kWidth / 2], before[(kHeight / 2) * kWidth + kWidth / 2]);
    EXPECT_EQ(shown[(kHeight / 2) * kWidth + kWidth / 2 + 7], before[(kHeight / 2) * kWidth + kWidth / 2 + 7]);
    DrawWayPointPickMark(&m_window, middle, 1, false);
    EXPECT_EQ(Screen(), before);
    DrawWayPointPickMark(&m_window, middle, 2, true);
    EXPECT_EQ(Screen(), before) << "kind 2 has no mark";
}

// The painter of a window that shows a route, with a route layer that says when it begins.
class RoutePainterTest : public RouteWindowTest {
protected:
    class SignallingLayers final : public TMapFrameLayers {
    public:
        void DrawRoutes(TMapContext& context, const GeoRect& view, int level,
                        const std::atomic<std::uint32_t>& flags) override {
            {
                std::lock_guard lock(mutex);
                entered = true;
            }
            changed.notify_all();
            TMapFrameLayers::DrawRoutes(context, view, level, flags);
        }
        bool WaitUntilEntered() {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return entered; });
            return entered;
        }
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
    };

    void SetUp() override {
        RouteWindowTest::SetUp();
        m_window.RouteContexts.Replace(TRouteContext("Edited", false));
        m_painter = std::make_unique<TMapWindow__TShadowPainter>(&m_window, &m_db, &m_layers);
    }
    void TearDown() override {
        m_painter.reset();
        RouteWindowTest::TearDown();
    }
    void StartFrame(double scale) {
        // No grid: the frame is the background and the routes.
        m_painter->ChangeView([scale](TMapWindowCore& core) {
            core.Scale = scale;
            core.Options = 0;
        });
        m_system.PumpUntilIdle();
    }
    bool PumpUntilFrameReady() {
        return m_system.PumpUntil([this] { return (m_painter->Flags.load() & MapFrameFlags::FrameReady) != 0; });
    }
    // Pixels of the back buffer other than the frame's background.
    int RoutePixels() const {
        std::vector<std::uint8_t> pixels(kWidth * kHeight);
        GetBitmapBits(m_window.BackBuffer(), static_cast<LONG>(pixels.size()), pixels.data());
        int n = 0;
        for (std::uint8_t p : pixels)
            n += p != pixels[0];
        return n;
    }

    HeldChartDb m_db;
    SignallingLayers m_layers;
    std::unique_ptr<TMapWindow__TShadowPainter> m_painter;
};

TEST_F(RoutePainterTest, AbortWhileAShownRouteIsWriteLockedReturnsAndTheNextFrameDrawsIt) {
    {
        TSWMRWriteLock editing(m_route->Guard(), 0);
        ASSERT_TRUE(editing.Locked());
        StartFrame(19000);
        ASSERT_TRUE(m_layers.WaitUntilEntered());
        // The GUI thread changes the view while the route is still locked.
        EXPECT_TRUE(m_painter->Abort());
        EXPECT_EQ(m_painter->Flags.load() & MapFrameFlags::FrameReady, 0u);

        // A frame that is not aborted leaves the busy route out and still completes.
        StartFrame(18000);
        ASSERT_TRUE(PumpUntilFrameReady());
        EXPECT_EQ(RoutePixels(), 0);
    }
    StartFrame(17000);
    ASSERT_TRUE(PumpUntilFrameReady());
    EXPECT_GT(RoutePixels(), 0) << "the route is back once the edit is over";
}

} // namespace
