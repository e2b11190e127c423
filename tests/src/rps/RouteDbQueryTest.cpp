/*
 * Checks spatial queries over a route database: which objects they yield, in what order, and which
 * references and locks they hold meanwhile. The fixture saves three small routes to a temporary
 * directory and unloads them, so a query has to load the routes it walks. Walk drives a query from
 * open through next to close and returns one log of route hooks and objects, so a single
 * comparison covers content and order. The remaining tests handle queries or map objects directly
 * to look at channel bounds, the read lock, a concurrent editor and clones.
 */
#include "src/rps/RouteDbObjects.h"

#include "engine/gdb/GdbQuery.h"
#include "src/rps/RouteDbDictionary.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/rps/RouteFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

using namespace RouteFixtures;

namespace {

// Records the hook calls and every object's route, class and item, in order.
class RecordingQuery : public TGdbQuery {
public:
    using TGdbQuery::TGdbQuery;
    void preprocessDataSet(const char* name) override { log.push_back(std::string("route ") + name); }
    std::vector<std::string> log;
};

class RouteDbQueryTest : public testing::Test {
protected:
    void SetUp() override {
        db = std::make_unique<TRouteDb>(dictionary, dir.Path().c_str());
        // Names created out of order; the query walks them in name order.
        for (const char* name : {"Charlie", "Alpha", "Bravo"}) {
            TRouteHandle* handle = db->CreateRoute(name);
            for (double lon : {0.0, 0.1, 0.2})
                handle->route->AppendWayPoint(new TWayPoint(Deg(0, lon), 0, name), &Template(), nullptr, true);
            // A new route is held by its creation and by its caller.
            db->ReleaseRoute(name);
            // The count reaches zero here, which writes the route to its file and unloads it.
            // Without this the null checks on FindHandle after a walk would fail.
            db->ReleaseRoute(name);
        }
    }
    // Object entries read label:index, so "2:1" is the second leg of its route. Labels other than
    // RouteWayPoint are looked up among the legs, because a channel object also carries its leg as
    // the item.
    std::vector<std::string> Walk(const std::vector<std::string>& names, std::uint32_t mask,
                                  GeoRect area = RouteGeo::RectOf(Deg(-1, -1), Deg(1, 1))) {
        TRouteQueryParam param{0, &names, mask};
        RecordingQuery query(*db);
        query.open(area, 3, &param);
        while (TGdbObject* object = query.next()) {
            auto* routeObject = static_cast<TRouteDb::TObject*>(object);
            const TRoute* route = routeObject->Route();
            const int index = object->GetLabel() == RouteWayPoint
                                  ? route->IndexOf(static_cast<TWayPoint*>(routeObject->Item()))
                                  : route->IndexOf(static_cast<TLeg*>(routeObject->Item()));
            query.log.push_back(std::to_string(object->GetLabel()) + ":" + std::to_string(index));
        }
        query.close();
        return query.log;
    }

    TempDirectory dir;
    TRouteDbDictionary dictionary{"RouteDbDictionary", ""};
    std::unique_ptr<TRouteDb> db;
};

TEST_F(RouteDbQueryTest, EachAskedRouteOnceInNameOrderLegsThenWayPoints) {
    // A leg gives its objects with falling labels 4, 3, 2 before the next leg starts, and the way
    // points follow after the last leg. Three way points make two legs, so a route gives 2 * 3 + 3
    // = 9 entries.
    const std::vector<std::string> expectedRoute = {"4:0", "3:0", "2:0", "4:1", "3:1", "2:1", "1:0", "1:1", "1:2"};
    std::vector<std::string> expected = {"route Alpha"};
    expected.insert(expected.end(), expectedRoute.begin(), expectedRoute.end());
    expected.push_back("route Charlie");
    expected.insert(expected.end(), expectedRoute.begin(), expectedRoute.end());
    EXPECT_EQ(Walk({"Charlie", "Missing", "Alpha", "Charlie"}, 0xFFFFFFFF), expected);
    // Every reference the walk took is given back.
    EXPECT_EQ(db->FindHandle("Alpha"), nullptr);
    EXPECT_EQ(db->FindHandle("Charlie"), nullptr);
}

TEST_F(RouteDbQueryTest, ClassMasksAreasAndEmptyQueries) {
    // The mask has one bit per label, at position label - 1: 1 selects the way points, 2 the legs,
    // and 3 both.
    EXPECT_EQ(Walk({"Bravo"}, 1), (std::vector<std::string>{"route Bravo", "1:0", "1:1", "1:2"}));
    EXPECT_EQ(Walk({"Bravo"}, 2), (std::vector<std::string>{"route Bravo", "2:0", "2:1"}));
    // An empty list of names means no routes, not all of them. An unknown name does not even reach
    // the hook, so the log stays empty.
    EXPECT_TRUE(Walk({}, 0xFFFFFFFF).empty());
    EXPECT_TRUE(Walk({"Missing"}, 0xFFFFFFFF).empty());
    // An area around the middle way point only: both legs reach it, the outer way points do not.
    EXPECT_EQ(Walk({"Bravo"}, 3, RouteGeo::RectOf(Deg(-0.01, 0.09), Deg(0.01, 0.11))),
              (std::vector<std::string>{"route Bravo", "2:0", "2:1", "1:1"}));
}

TEST_F(RouteDbQueryTest, LegWithoutChannelYieldsItsBoundsForAreaAndBorders) {
    TRouteHandle* handle = db->GetRoute("Bravo");
    handle->route->AppendWayPoint(new TWayPoint(Deg(0, 0.3), 0, "W"), &Template(0), nullptr, true);
    const TLeg* plain = handle->route->Legs().back();
    // The comparison below only means something for a leg whose channel has not been computed, so
    // the test stops here otherwise.
    ASSERT_FALSE(plain->m_channelComputed);
    TRouteDb::TObject area(db.get(), RouteChannelArea, const_cast<TLeg*>(plain), handle->route);
    TRouteDb::TObject leg(db.get(), RouteLeg, const_cast<TLeg*>(plain), handle->route);
    EXPECT_EQ(area.Bounds(), leg.Bounds());
    EXPECT_EQ(area.newMapObject(nullptr, GeoRect::wholeWorld(), nullptr), nullptr);
    db->ReleaseRoute("Bravo");
}

TEST_F(RouteDbQueryTest, ChannelBoundsAcrossTheAntimeridianStaySmall) {
    TRouteHandle* handle = db->CreateRoute("Dateline");
    for (double lon : {179.95, -179.95})
        handle->route->AppendWayPoint(new TWayPoint(Deg(0, lon), 0, ""), &Template(), nullptr, true);
    TRouteDb::TObject area(db.get(), RouteChannelArea, handle->route->Legs()[0], handle->route);
    EXPECT_TRUE(area.Bounds().crossesAntimeridian());
    // The way points are 0.1 degrees apart across the 180th meridian. Bounds taken from the plain
    // minimum and maximum would span about 359.9 degrees, while the limit of 0.2 still leaves room
    // for the channel.
    EXPECT_LT(area.Bounds().lonSpan(), std::uint32_t(deg2nrm(0.2)));
    db->ReleaseRoute("Dateline");
    db->ReleaseRoute("Dateline");
}

TEST_F(RouteDbQueryTest, WalkHoldsTheRouteReadLock) {
    TRouteHandle* held = db->GetRoute("Alpha"); // stays loaded after the query
    const std::vector<std::string> names = {"Alpha"};
    TRouteQueryParam param{0, &names, 0xFFFFFFFF};
    TGdbQuery query(*db);
    query.open(RouteGeo::RectOf(Deg(-1, -1), Deg(1, 1)), 3, &param);
    TGdbObject* first = query.next();
    ASSERT_NE(first, nullptr);
    // This pointer is used again after the query has closed, which is valid only because held
    // keeps the route loaded.
    TRoute* route = static_cast<TRouteDb::TObject*>(first)->Route();
    // The attempt is made on a thread other than the one running the query, and it has to return
    // instead of waiting: the join would otherwise hang while the query holds its lock.
    auto tryWrite = [route] {
        std::atomic<bool> granted{false};
        std::thread writer([&] {
            TSWMRWriteLock write(route->Guard(), 0);
            granted = write.Locked();
        });
        writer.join();
        return granted.load();
    };
    EXPECT_FALSE(tryWrite());
    query.close();
    EXPECT_TRUE(tryWrite());
    db->ReleaseHandle(held);
}

TEST_F(RouteDbQueryTest, QueriesWhileAnotherThreadEditsAnotherRoute) {
    TRouteHandle* bravo = db->GetRoute("Bravo");
    std::atomic<bool> stop{false};
    std::atomic<int> edits{0};
    std::thread editor([&] {
        double lon = 0.3;
        while (!stop) {
            bravo->route->AppendWayPoint(new TWayPoint(Deg(0, lon), 0, ""), &Template(), nullptr, true);
            lon += 0.001;
            ++edits;
        }
    });
    for (int i = 0; i < 50; ++i) {
        const auto log = Walk({"Alpha", "Charlie"}, 0xFFFFFFFF);
        // Two routes with ten entries each, one hook line and nine objects, which puts the second
        // hook line at index 10.
        ASSERT_EQ(log.size(), 20u);
        EXPECT_EQ(log[0], "route Alpha");
        EXPECT_EQ(log[10], "route Charlie");
    }
    // The walks may be over before the editor has got far, so wait until at least five edits are
    // done; 3 + 5 gives the 8 way points expected below.
    while (edits < 5)
        std::this_thread::yield();
    stop = true;
    editor.join();
    EXPECT_GE(bravo->route->WayPoints().size(), 8u);
    db->ReleaseRoute("Bravo");
}

TEST_F(RouteDbQueryTest, ClonedObjectKeepsItsRouteLoaded) {
    const std::vector<std::string> names = {"Alpha"};
    TRouteQueryParam param{0, &names, 1};
    TGdbQuery query(*db);
    query.open(RouteGeo::RectOf(Deg(-1, -1), Deg(1, 1)), 3, &param);
    // The clone holds a reference of its own. It therefore keeps Alpha loaded once the query has
    // closed, and deleting it drops the last reference and unloads the route.
    std::unique_ptr<TGdbObject> copy(query.next()->clone());
    query.close();
    ASSERT_NE(db->FindHandle("Alpha"), nullptr);
    EXPECT_EQ(copy->GetLabel(), RouteWayPoint);
    copy.reset();
    EXPECT_EQ(db->FindHandle("Alpha"), nullptr);
}

} // namespace
