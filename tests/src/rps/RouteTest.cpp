/*
 * Checks that a route stays consistent while its way points and legs are edited, searched, timed
 * and walked. Most tests build a route with RouteThrough, change or query it through TRoute, then
 * look at three views of it: the stored order of way points and legs, the sequence numbers along
 * the selected way, and the links between neighbours. Refused or failed edits are judged by
 * comparing Dump texts taken before and after. The lock and the refresh receiver are shared beyond
 * a single route, so tests that take or set them must give them back before they end.
 */
#include "tests/src/rps/FailingAllocations.h"
#include "tests/src/rps/RouteFixtures.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

using namespace RouteFixtures;

namespace {

// Lists sequence numbers in stored order, not in order along the way. The two differ as soon as a
// way point is added anywhere but at the end, and the tests use that to check renumbering.
std::vector<int> Numbers(const TRoute& route) {
    std::vector<int> numbers;
    for (const TWayPoint* w : route.WayPoints())
        numbers.push_back(w->m_sequenceNumber);
    return numbers;
}

// Keeps the route's name for each refresh, in call order, so a test can check both how many
// refreshes came and for which route.
class RecordingRouteTable : public IRouteTableRefresh {
public:
    void RefreshRouteTable(const TRoute& route) override { refreshed.push_back(route.m_name); }
    std::vector<std::string> refreshed;
};

TEST(RouteTest, AppendAtEndAndStart) {
    TRoute route("R");
    // A deliberately bogus non-null pointer, never dereferenced: the null check below passes only
    // if AppendWayPoint writes the out parameter itself. The first way point has no neighbour, so
    // there is no leg to hand back.
    TLeg* leg = reinterpret_cast<TLeg*>(1);
    auto* a = new TWayPoint(Deg(0, 0), 0, "A");
    route.AppendWayPoint(a, &Template(), &leg, true);
    EXPECT_EQ(leg, nullptr);
    EXPECT_EQ(route.m_first, a);
    EXPECT_EQ(route.m_last, a);

    auto* b = new TWayPoint(Deg(0, 0.1), 0, "B");
    route.AppendWayPoint(b, &Template(), &leg, true);
    ASSERT_NE(leg, nullptr);
    EXPECT_EQ(leg->m_from, a);
    EXPECT_EQ(leg->m_to, b);
    EXPECT_TRUE(leg->m_onWay && leg->m_channelComputed);

    auto* c = new TWayPoint(Deg(0, -0.1), 0, "C");
    // With false the new way point goes before the first one, so the leg runs from the new way
    // point to the old start.
    route.AppendWayPoint(c, &Template(), &leg, false);
    EXPECT_EQ(leg->m_from, c);
    EXPECT_EQ(leg->m_to, a);
    EXPECT_EQ(route.m_first, c);
    // Stored order is A, B, C, the order of appending, while the way runs C, A, B. C therefore has
    // number 1, A 2 and B 3, which reads 2, 3, 1 in stored order.
    EXPECT_EQ(Numbers(route), (std::vector<int>{2, 3, 1}));
    EXPECT_TRUE(route.m_modified);
}

// Inserting into a leg shortens the existing TLeg object to end at the new way point and creates
// another for the rest. Pointers to the split leg stay valid, and its label and check status stay
// with it.
TEST(RouteTest, InsertKeepsTheSplitLegsDataOnTheFirstHalf) {
    auto route = RouteThrough({Deg(0, 0), Deg(0, 1)});
    TLeg* split = route->Legs()[0];
    split->m_label = "first";
    split->m_checkStatus = LegCheckSafe;
    // Only a pattern for the second half: its label is expected on the new leg, which is a
    // separate object returned through second.
    TLeg other(1, 200, 7, "second");
    TLeg* second = nullptr;
    auto* middle = new TWayPoint(Deg(0, 0.5), 0, "M");
    route->InsertWayPoint(split, middle, &other, &second);
    EXPECT_EQ(split->m_to, middle);
    EXPECT_EQ(split->m_label, "first");
    EXPECT_EQ(split->m_checkStatus, LegCheckSafe);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_label, "second");
    // The new half starts unchecked even though the leg it was cut from was marked as checked.
    EXPECT_EQ(second->m_checkStatus, LegCheckUnknown);
    EXPECT_EQ(second->m_to, route->m_last);
    EXPECT_EQ(route->m_last->FirstIncoming(), second);
    // M is stored third but lies second on the way, so the former second way point moves up to
    // number 3.
    EXPECT_EQ(Numbers(*route), (std::vector<int>{1, 3, 2}));
}

// Deleting one of four way points leaves two of the three legs. For an inner one the incoming leg
// survives, stretched to the next way point, and is handed back; at either end the only adjoining
// leg goes and null is handed back.
TEST(RouteTest, DeleteWayPointCases) {
    struct Case {
        const char* name;
        int deleteIndex;
        std::vector<std::string> remaining; // along the way
        int legs;
    } cases[] = {
        {"inner keeps the incoming leg", 1, {"W1", "W3", "W4"}, 2},
        {"last deletes its incoming leg", 3, {"W1", "W2", "W3"}, 2},
        {"first deletes its outgoing leg", 0, {"W2", "W3", "W4"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto route = RouteThrough({Deg(0, 0), Deg(0, 1), Deg(0, 2), Deg(0, 3)});
        // Fetched before the deletion, because the way point cannot be asked for its leg
        // afterwards.
        TLeg* incoming = route->WayPointAt(c.deleteIndex)->FirstIncoming();
        TLeg* kept = nullptr;
        route->DeleteWayPoint(route->WayPointAt(c.deleteIndex), &kept);
        EXPECT_EQ(kept, c.deleteIndex == 1 ? incoming : nullptr);
        EXPECT_EQ(int(route->Legs().size()), c.legs);
        std::vector<std::string> names;
        TWayPoint* w = nullptr;
        TLeg* leg = nullptr;
        // The constructor sets w and leg through references, so the loop starts with w already on
        // the first way point. A null start means the beginning of the way.
        TRoute::TRouteIterator it(route.get(), w, leg, nullptr, false);
        for (; w; w = it.Next(leg, w)) {
            names.push_back(w->m_name);
            // The name has just been pushed, so the size is the one-based place on the way:
            // numbering must close up without gaps after each deletion.
            EXPECT_EQ(w->m_sequenceNumber, int(names.size()));
        }
        EXPECT_EQ(names, c.remaining);
    }
    // Removing the sole way point must clear both ends. Null is accepted for the leg when the
    // caller does not want it.
    auto single = RouteThrough({Deg(0, 0)});
    single->DeleteWayPoint(single->m_first, nullptr);
    EXPECT_EQ(single->m_first, nullptr);
    EXPECT_EQ(single->m_last, nullptr);
    EXPECT_TRUE(single->WayPoints().empty());
}

TEST(RouteTest, RefusedEditsChangeNothing) {
    auto route = RouteThrough({Deg(0, 0), Deg(0, 1), Deg(0, 2)});
    TWayPoint* branchEnd = new TWayPoint(Deg(1, 1), 0, "B");
    // The branch gives the first way point two outgoing legs, which makes it nodal, and adds the
    // leg to B as Legs()[2], after the two of the main way.
    route->AddAlternativeWay(route->WayPointAt(0), branchEnd, &Template(), nullptr);
    const std::string before = Dump(*route);
    // Runs one edit that must throw TRouteFailure with exactly this text, then compares the whole
    // dump, so a refusal that comes after a partial change is caught too.
    auto refused = [&](auto edit, const char* text) {
        try {
            edit();
            ADD_FAILURE() << "not refused: " << text;
        } catch (const TRouteFailure& failure) {
            EXPECT_STREQ(failure.what(), text);
        }
        EXPECT_EQ(Dump(*route), before);
    };
    refused([&] { route->DeleteWayPoint(route->WayPointAt(0), nullptr); }, "Deleting nodal way points is not allowed");
    refused([&] { route->AppendWayPoint(nullptr, &Template(), nullptr, true); },
            "You are to specify the new way point and leg");
    // B is reached from the first way point, so a leg back to it would close a loop. The next case
    // does the same from the end of the main way.
    refused([&] { route->AddAlternativeWay(branchEnd, route->WayPointAt(0), &Template(), nullptr); },
            "Cycled ways are not allowed");
    refused([&] { route->AddAlternativeWay(route->WayPointAt(2), route->WayPointAt(0), &Template(), nullptr); },
            "Cycled ways are not allowed");
    refused([&] { route->DeleteAlternativeWay(route->Legs()[0]); }, "This is not an alternative way");
    refused([&] { route->SelectWay(route->Legs()[0]); }, "This way is already selected");
    // The branch ends open: selecting it would leave the way short of the last way point.
    refused([&] { route->SelectWay(route->Legs()[2]); }, "This way is completed yet");
}

// Repeats each edit on a fresh route, letting an allocation fail one step later each round, until
// the edit gets through. Every failing round must leave the dump as it was, so each point of
// failure inside the edit is covered.
TEST(RouteTest, EditsRollBackWhenAnAllocationFails) {
    struct Edit {
        const char* name;
        void (*run)(TRoute&, TWayPoint*);
    } edits[] = {
        {"append at end", [](TRoute& r, TWayPoint* w) { r.AppendWayPoint(w, &Template(), nullptr, true); }},
        {"append at start", [](TRoute& r, TWayPoint* w) { r.AppendWayPoint(w, &Template(), nullptr, false); }},
        {"insert", [](TRoute& r, TWayPoint* w) { r.InsertWayPoint(r.Legs()[0], w, &Template(), nullptr); }},
        {"alternative way", [](TRoute& r, TWayPoint* w) { r.AddAlternativeWay(r.WayPointAt(1), w, &Template(), nullptr); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        for (std::size_t n = 1;; ++n) {
            auto route = RouteThrough({Deg(0, 0), Deg(0, 1), Deg(0, 2)});
            const std::string before = Dump(*route);
            auto* wayPoint = new TWayPoint(Deg(0.5, 0.5), 0, "N");
            bool threw = false;
            FailingAllocations::FailAfter(n);
            try {
                edit.run(*route, wayPoint);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            // Switched off before anything else is done, since Dump and the test's own messages
            // allocate as well.
            FailingAllocations::FailAfter(0);
            if (!threw) {
                // Reaching the end without a failure must also mean the edit took effect. The way
                // point is not deleted here, as it now belongs to the route.
                EXPECT_NE(Dump(*route), before);
                break;
            }
            EXPECT_EQ(Dump(*route), before) << "allocation " << n;
            delete wayPoint; // still the caller's after a refused edit
            // Bounds the loop, which otherwise ends only when an edit succeeds.
            ASSERT_LT(n, 100u);
        }
    }
}

TEST(RouteTest, AlternativeWaysSelectAndDelete) {
    auto route = RouteThrough({Deg(0, 0), Deg(0, 1), Deg(0, 2)});
    TWayPoint* a = route->WayPointAt(0);
    TWayPoint* last = route->m_last;
    auto* x = new TWayPoint(Deg(1, 1), 0, "X");
    TLeg* toX = nullptr;
    route->AddAlternativeWay(a, x, &Template(), &toX);
    TLeg* back = nullptr;
    // Joining X to the last way point closes the branch, so no open end remains and the way
    // through X can be selected.
    route->AddAlternativeWay(x, last, &Template(), &back);
    EXPECT_FALSE(toX->m_onWay);
    EXPECT_EQ(route->FindOpenEnd(), nullptr);

    // Selecting by the branch's first leg switches the whole branch: X and both its legs come onto
    // the way, the bypassed way point leaves it, and the numbers run first 1, X 2, last 3.
    route->SelectWay(toX);
    EXPECT_EQ(a->FirstOutgoing(), toX);
    EXPECT_TRUE(x->m_onWay && toX->m_onWay && back->m_onWay);
    EXPECT_FALSE(route->WayPointAt(1)->m_onWay);
    EXPECT_EQ(x->m_sequenceNumber, 2);
    EXPECT_EQ(last->m_sequenceNumber, 3);

    // Back to the original way, then the branch through X goes; the last way point stays.
    route->SelectWay(route->Legs()[0]);
    // Must follow the reselection, since a leg on the selected way is refused here. X goes with
    // both its legs, leaving three of four way points and two of four legs.
    route->DeleteAlternativeWay(toX);
    EXPECT_EQ(route->WayPoints().size(), 3u);
    EXPECT_EQ(route->Legs().size(), 2u);
    EXPECT_EQ(route->IndexOf(last), 2);
    EXPECT_EQ(last->Incoming().size(), 1u);
}

TEST(RouteTest, DistancesAndPassageTimesAlongTheWay) {
    auto route = RouteThrough({Deg(0, 0), Deg(0, 1), Deg(0, 2), Deg(0, 3)});
    TWayPoint* w2 = route->WayPointAt(1);
    double leg1 = 0, total = 0;
    route->Legs()[0]->GetCourse(leg1);
    for (const TLeg* leg : route->Legs()) {
        double length = 0;
        leg->GetCourse(length);
        total += length;
    }
    EXPECT_NEAR(route->GetDistance(route->m_first, route->m_last, false), total, 1e-9);
    EXPECT_NEAR(route->GetDistance(nullptr, w2, false), leg1, 1e-9);
    // Reversed, the walk starts at the last way point, so the distance to the second one covers
    // legs three and two: everything but the first leg.
    EXPECT_NEAR(route->GetDistance(nullptr, w2, true), total - leg1, 1e-9);
    EXPECT_EQ(route->GetDistance(w2, w2, false), 0.0);
    // A way point behind the start of the walk is not ahead: refused.
    EXPECT_THROW(route->GetDistance(w2, route->m_first, false), TRouteFailure);
    // For the same unreachable target the passage time reports UnknownTime instead of throwing.
    EXPECT_EQ(route->GetPassageTime(w2, route->m_first, false, 10), TRoute::UnknownTime);
    std::uint32_t seconds = 0;
    for (const TLeg* leg : route->Legs())
        seconds += leg->GetPassageTime(0.0);
    EXPECT_EQ(route->GetPassageTime(nullptr, nullptr, false, 0), seconds);

    route->Legs()[1]->m_speedKn = 0;
    // A speed argument of 0 means each leg's own speed. One leg without a speed makes the whole
    // time unknown, while the 12 passed next replaces the legs' speeds and gives a time again.
    EXPECT_EQ(route->GetPassageTime(nullptr, nullptr, false, 0.0), TRoute::UnknownTime);
    EXPECT_NE(route->GetPassageTime(nullptr, nullptr, false, 12.0), TRoute::UnknownTime);
}

TEST(RouteTest, NearestSearchesMeasureInAMetricPlane) {
    // At 70N a degree of longitude is a third of a degree of latitude: in raw units the
    // northern way point would look nearer.
    auto route = RouteThrough({Deg(70, 10), Deg(70, 10.5), Deg(70.1, 10.5)});
    const GeoPoint probe = Deg(70.03, 10.2);
    const GeoRect area = RouteGeo::RectOf(Deg(69, 9), Deg(71, 12));
    // Measured in degrees of latitude, the three way points lie about 0.075, 0.107 and 0.124 away,
    // so the first is nearest.
    EXPECT_EQ(route->FindNearestWayPoint(probe, area, false), route->WayPointAt(0));
    // The area filters candidates before distance counts: its southern edge at 70.05 leaves out
    // both way points at 70, and only the one at 70.1 remains. With none inside, the result is
    // null.
    EXPECT_EQ(route->FindNearestWayPoint(probe, RouteGeo::RectOf(Deg(70.05, 9), Deg(71, 12)), false),
              route->WayPointAt(2));
    EXPECT_EQ(route->FindNearestWayPoint(probe, RouteGeo::RectOf(Deg(50, 0), Deg(51, 1)), false), nullptr);

    int relation = -1;
    EXPECT_EQ(route->FindNearestLeg(probe, area, &relation, false), route->Legs()[0]);
    // Zero means the nearest point lies within the leg: longitude 10.2 falls between its ends at
    // 10 and 10.5.
    EXPECT_EQ(relation, 0);
    // Far beyond the end of an east-west leg: its end is the nearest, not a foot on its line.
    EXPECT_EQ(route->FindNearestLeg(Deg(69.9, 11.5), area, &relation, false), route->Legs()[0]);
    // The second way point ends the first leg and starts the second, so both legs are equally far
    // from this probe. The earlier leg is expected, with 2 standing for its end.
    EXPECT_EQ(relation, 2);
}

// The first leg spans 0.2 degrees across the 180 meridian, and the area's west edge, 179, is
// numerically greater than its east edge, -179. Plain subtraction of longitudes would make
// neighbours look almost 360 degrees apart.
TEST(RouteTest, NearestLegAcrossTheAntimeridian) {
    auto route = RouteThrough({Deg(10, 179.9), Deg(10, -179.9), Deg(10.5, -179.9)});
    const GeoRect area = RouteGeo::RectOf(Deg(9, 179), Deg(11, -179));
    int relation = -1;
    EXPECT_EQ(route->FindNearestLeg(Deg(10.01, 179.99), area, &relation, false), route->Legs()[0]);
    EXPECT_EQ(relation, 0);
    EXPECT_EQ(route->FindNearestWayPoint(Deg(10.01, -179.95), area, false), route->WayPointAt(1));
}

TEST(RouteTest, IteratorWalksEachLegOnceAndChecksItsStart) {
    auto route = RouteThrough({Deg(0, 0), Deg(0, 1), Deg(0, 2)});
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        std::vector<TLeg*> legs;
        TWayPoint* w = nullptr;
        TLeg* leg = nullptr;
        {
            TRoute::TRouteIterator it(route.get(), w, leg, nullptr, reversed);
            EXPECT_EQ(w, reversed ? route->m_last : route->m_first);
            while (w) {
                if (leg)
                    legs.push_back(leg);
                w = it.Next(leg, w);
            }
        }
        // Next updates leg as well as returning the way point. A leg still set once the walk is
        // over is counted too, so one reported twice would show up as a third.
        if (leg)
            legs.push_back(leg);
        EXPECT_EQ(legs.size(), 2u);
        EXPECT_NE(legs[0], legs[1]);
    }
    auto other = RouteThrough({Deg(5, 5)});
    TWayPoint* w = nullptr;
    TLeg* leg = nullptr;
    try {
        // A start way point belonging to another route is rejected by the constructor itself.
        TRoute::TRouteIterator it(route.get(), w, leg, other->m_first, false);
        ADD_FAILURE();
    } catch (const TRouteFailure& failure) {
        EXPECT_STREQ(failure.what(), "The start point not found");
    }
    // No lock is left behind: an edit goes through.
    route->AppendWayPoint(new TWayPoint(Deg(0, 3), 0, "W4"), &Template(), nullptr, true);
}

TEST(RouteTest, WriterTimesOutWhileAnotherThreadReads) {
    auto route = RouteThrough({Deg(0, 0), Deg(0, 1)});
    const std::string before = Dump(*route);
    // The read lock is held by this thread until DoneReading, so the writer has to run on another
    // thread; std::launch::async guarantees that.
    ASSERT_EQ(route->Guard().WaitToRead(0), WAIT_OBJECT_0);
    // All routes share the one lock "Route": even another route cannot be written.
    auto other = std::async(std::launch::async, [] {
        try {
            TRoute unrelated("Other");
            TSWMRWriteLock write(unrelated.Guard(), 10);
            return write.Locked();
        } catch (...) {
            // An exception counts as locked, so the expectation below fails on it rather than
            // mistaking it for a timeout.
            return true;
        }
    });
    // get waits for the writer to give up, which keeps the read lock in place during the whole
    // attempt.
    EXPECT_FALSE(other.get());
    route->Guard().DoneReading();
    EXPECT_EQ(Dump(*route), before);
}

TEST(RouteTest, EveryEditRefreshesTheRouteTable) {
    RecordingRouteTable table;
    TRoute::SetRouteTableRefresh(&table);
    auto route = RouteThrough({Deg(0, 0), Deg(0, 1)}, Template(), "Shown");
    route->DeleteWayPoint(route->m_last, nullptr);
    // The receiver is set for all routes and table is a local object, so it must be detached
    // before it goes out of scope.
    TRoute::SetRouteTableRefresh(nullptr);
    // Building the route from two points accounts for two refreshes and the deletion for the
    // third.
    EXPECT_EQ(table.refreshed, (std::vector<std::string>{"Shown", "Shown", "Shown"}));
}

} // namespace
