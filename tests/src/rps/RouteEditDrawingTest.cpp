// The XOR drawing of route edits on a map window: an edit leaves the screen as the changed
// model draws it (no trace of the old picture), a refused change leaves both as they were, and
// the change runs while the route's readers are kept out.
#include "src/rps/RouteEditDrawing.h"

#include "src/rps/RouteDb.h"
#include "src/rps/RouteText.h"
#include "tests/src/rps/RouteDrawingFixture.h"
#include "tests/src/zev/MapWindowFixture.h"

#include <future>
#include <vector>

namespace {

using namespace RouteDrawingFixture;

class RouteEditDrawingTest : public MapWindowFixture {
protected:
    RouteEditDrawingTest() {
        routes.WriteRoute("Edited", {Deg(38.895, -76.41), Deg(38.90, -76.40), Deg(38.897, -76.39)}, 100);
    }
    ~RouteEditDrawingTest() override {
        if (handle != nullptr)
            routes.Db().ReleaseRoute("Edited");
        TearDown();
    }
    // The window settled with its chart; the route shown for editing (XOR, straight into the
    // front buffer).
    TRoute& ShowForEditing() {
        TMapWindow& window = MakeAndSettle();
        chart = Front();
        handle = routes.Db().GetRoute("Edited");
        window.ShowRoute("Edited", TRouteContext("Edited", true));
        return *handle->route;
    }
    std::vector<std::uint8_t> Front() const {
        std::vector<std::uint8_t> pixels(kScreenWidth * kScreenHeight);
        GetBitmapBits(m_window->FrontBuffer(), static_cast<LONG>(pixels.size()), pixels.data());
        return pixels;
    }

    TRoutePalette palette;
    TRouteWorld routes;
    TRouteHandle* handle = nullptr;
    std::vector<std::uint8_t> chart;
};

TEST_F(RouteEditDrawingTest, AnEditShowsTheChangedRouteAndLeavesNoTraceOfTheOld) {
    TRoute& route = ShowForEditing();
    const auto before = Front();
    ASSERT_NE(before, chart);
    TWayPoint* middle = route.WayPointAt(1);
    TRouteEditDrawing(m_window.get(), &route).Edit([&] { middle->m_position = Deg(38.893, -76.40); });
    EXPECT_TRUE(route.m_modified);
    EXPECT_NE(Front(), before);
    // Erasing the route as the model now is takes every pixel of it away.
    m_window->HideRoute("Edited");
    EXPECT_EQ(Front(), chart);
}

TEST_F(RouteEditDrawingTest, ARefusedChangeLeavesThePictureAndPassesItsText) {
    TRoute& route = ShowForEditing();
    const auto before = Front();
    route.m_modified = false;
    try {
        TRouteEditDrawing(m_window.get(), &route).Edit([] { ThrowRouteText("Deleting nodal way points is not allowed"); });
        ADD_FAILURE() << "the refusal went on to the caller";
    } catch (const TRouteFailure& failure) {
        EXPECT_STREQ(failure.what(), "Deleting nodal way points is not allowed");
    }
    EXPECT_EQ(Front(), before);
    EXPECT_FALSE(route.m_modified);
}

TEST_F(RouteEditDrawingTest, TheChangeKeepsTheRoutesReadersOut) {
    TRoute& route = ShowForEditing();
    DWORD readWhileChanging = WAIT_OBJECT_0;
    TRouteEditDrawing(m_window.get(), &route).Edit([&] {
        readWhileChanging = std::async(std::launch::async, [&] { return route.Guard().WaitToRead(0); }).get();
    });
    EXPECT_EQ(readWhileChanging, static_cast<DWORD>(WAIT_TIMEOUT));
    ASSERT_EQ(route.Guard().WaitToRead(0), static_cast<DWORD>(WAIT_OBJECT_0)) << "given back after the edit";
    route.Guard().DoneReading();
}

} // namespace
