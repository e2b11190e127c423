/*
 * Checks that routes and voyage plans come back from disk as they were saved, that damaged files
 * are refused with a text naming the cause, and that a save that fails or dies halfway leaves the
 * earlier file alone. Sound routes go through RouteFiles both ways and are compared as text, made
 * by Dump or the fuller Details. Damaged ones are written straight to an object stream by
 * WriteForged, so that only the reader judges them. Each test works in a TempDirectory of its own.
 * The fault hook of AtomicFileFaults outlives the call that installs it, so a test that sets it in
 * its own process must clear it again.
 */
#include "src/rps/RouteFiles.h"

#include "platform/classlib/FileObjectStream.h"
#include "platform/win32/kernel/AtomicFile.h"
#include "src/rps/VoyagePlan.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/rps/ForgedRoute.h"
#include "tests/src/rps/RouteFixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace ForgedRoutes;
using namespace RouteFixtures;

namespace {

// An unexpected success turns into "(no error)", so the comparison fails with a readable
// difference and no message is asked of a result that holds a value.
template <typename T> std::string ErrorText(ErrorOr<T>&& result) {
    return result.HasValue() ? "(no error)" : result.ErrorMessage();
}

// A route with a branch that joins the way again and an open alternative way, the selected way
// switched onto the branch, and check results on some legs.
std::unique_ptr<TRoute> BranchedRoute() {
    // Four way points give three legs, W1 to W2 to W3 to W4. The calls below add three more: W2 to
    // X, X to W4 and W1 to the open end.
    auto route = RouteThrough({Deg(54.1, 10.1), Deg(54.2, 10.3), Deg(54.3, 10.2), Deg(54.5, 10.4)}, Template(),
                              "Kiel");
    TWayPoint* w2 = route->WayPointAt(1);
    TWayPoint* w4 = route->WayPointAt(3);
    auto* x = new TWayPoint(Deg(54.25, 10.45), 250, "X");
    x->m_remark = "branch";
    TLeg* toX = nullptr;
    TLeg branchLeg(1, 300, 8, "via X");
    // This call has to come first: it puts x into the route, and the next call starts from x. It
    // also hands back the leg to X, which SelectWay needs below.
    route->AddAlternativeWay(w2, x, &branchLeg, &toX);
    // Ending at W4, which is already in the route, is what makes the branch join again: W4 now has
    // two incoming legs, from W3 and from X.
    route->AddAlternativeWay(x, w4, &branchLeg, nullptr);
    route->AddAlternativeWay(route->WayPointAt(0), new TWayPoint(Deg(-33.5, -70.25), 0, "Open end"), &Template(),
                             nullptr);
    // The way changes from W1, W2, W3, W4 to W1, W2, X, W4, which leaves W3 off it. The round trip
    // test counts on this order for its numbers.
    route->SelectWay(toX);
    route->Legs()[0]->m_checkStatus = LegCheckSafe;
    route->Legs()[0]->m_checkedScale = 25000;
    route->Legs()[1]->m_checkStatus = LegCheckDanger;
    // The half in the scale shows up in Details if the file keeps only whole numbers.
    route->Legs()[1]->m_checkedScale = 12500.5;
    route->m_state = TRoute::StateCompleted;
    // Numbered backwards, as a reversed voyage leaves it: the file gives forward numbers.
    route->Renumber(true);
    return route;
}

// Puts the fields of way points and legs after the graph from Dump, so that one string comparison
// covers the route and a failure shows which line differs. std::to_string prints floating-point
// values with six decimals, so a smaller loss goes unnoticed. A stored field that neither Dump nor
// this function prints is not compared by the round trip test; add new ones here.
std::string Details(const TRoute& route) {
    std::string out = Dump(route) + route.m_name + " state " + std::to_string(route.m_state) + "\n";
    for (const TWayPoint* w : route.WayPoints())
        out += w->m_name + " " + std::to_string(w->m_position.lon) + "," + std::to_string(w->m_position.lat) + " r" +
               std::to_string(w->m_turnRadiusM) + " " + w->m_remark + "\n";
    for (const TLeg* l : route.Legs())
        out += std::to_string(l->m_sailingMethod) + " " + std::to_string(l->m_speedKn) + " " +
               std::to_string(l->m_checkStatus) + " " + std::to_string(l->m_checkedScale) + "\n";
    return out;
}

TEST(RouteFilesTest, RouteRoundTripKeepsGraphWayAndChecks) {
    TempDirectory dir;
    auto route = BranchedRoute();
    ASSERT_TRUE(RouteFiles::WriteRoute(dir / "Kiel", *route).HasValue());
    auto isRoute = RouteFiles::IsRouteFile(dir / "Kiel");
    ASSERT_TRUE(isRoute.HasValue());
    // Two separate answers: HasValue says the file could be examined, Value says whether it is a
    // route.
    EXPECT_TRUE(isRoute.Value());
    auto read = RouteFiles::ReadRoute(dir / "Kiel");
    ASSERT_TRUE(read.HasValue()) << read.ErrorMessage();
    // The first star opens the result, the second the pointer in it. The route still belongs to
    // read, which must stay alive as long as back is used.
    TRoute& back = **read;
    // Numbers are not stored: forward along the way, none off it.
    route->Renumber(false);
    // W3 and the open end are off the way. The original gets the -1 that the reader gives such way
    // points, or the texts below would differ in numbers the file never held.
    for (TWayPoint* w : route->WayPoints())
        if (!w->m_onWay)
            w->m_sequenceNumber = -1;
    EXPECT_EQ(Details(back), Details(*route));
    EXPECT_FALSE(back.m_modified);
    // Forward numbers along the selected way W1, W2, X, W4.
    EXPECT_EQ(back.m_first->m_sequenceNumber, 1);
    EXPECT_EQ(back.FindWayPoint("X", true)->m_sequenceNumber, 3);
    EXPECT_EQ(back.m_last->m_sequenceNumber, 4);
    // Of the six legs, the three on the way (W1 to W2, W2 to X, X to W4) must have their channel
    // computed after reading, and the other three must not.
    for (const TLeg* leg : back.Legs())
        EXPECT_EQ(leg->m_channelComputed, leg->m_onWay);
}

TEST(RouteFilesTest, EmptyRouteIsNeverWritten) {
    TempDirectory dir;
    TRoute empty("Empty");
    auto written = RouteFiles::WriteRoute(dir / "Empty", empty);
    ASSERT_TRUE(written.IsError());
    // The user's text stands alone here, with no second line for a cause, unlike the errors of the
    // reader.
    EXPECT_EQ(written.ErrorMessage(), "Route file corrupted");
    // The refusal must not leave an empty or partial file behind.
    EXPECT_FALSE(dir.Exists("Empty"));
}

TEST(RouteFilesTest, VoyageRoundTrip) {
    TempDirectory dir;
    TVoyagePlan plan;
    plan.m_routeName = "Kiel";
    plan.m_endIndex = 2;
    plan.m_startTime = TTime(1767225600);
    // Passed is a special value of TTime rather than an ordinary moment, and must come back
    // unchanged too.
    plan.m_eta = TTime(TTime::Passed);
    plan.m_reversed = 1;
    plan.m_remark = "night passage";
    ASSERT_TRUE(RouteFiles::WriteVoyage(dir / "VOYAGE", plan).HasValue());
    auto read = RouteFiles::ReadVoyage(dir / "VOYAGE");
    ASSERT_TRUE(read.HasValue());
    const TVoyagePlan& back = **read;
    EXPECT_EQ(back.m_routeName, "Kiel");
    EXPECT_EQ(back.m_endIndex, 2);
    EXPECT_EQ(back.m_startTime.Seconds(), 1767225600u);
    EXPECT_EQ(back.m_eta.Seconds(), TTime::Passed);
    EXPECT_EQ(back.m_reversed, 1u);
    EXPECT_EQ(back.m_remark, "night passage");
    // The file names the route but does not bring it along: after reading, the plan has
    // m_routeName and no route object.
    EXPECT_EQ(back.m_route, nullptr);

    // The user's text, then the cause naming the file.
    EXPECT_EQ(ErrorText(RouteFiles::ReadVoyage(dir / "missing")),
              "Voyage file not found\ncannot read " + dir / "missing" + ": No such file or directory");
    auto voyageIsRoute = RouteFiles::IsRouteFile(dir / "VOYAGE");
    ASSERT_TRUE(voyageIsRoute.HasValue());
    // A readable file of another kind is a plain "no", not an error; only the missing file below
    // gives an error.
    EXPECT_FALSE(voyageIsRoute.Value());
    auto missing = RouteFiles::IsRouteFile(dir / "missing");
    ASSERT_TRUE(missing.IsError()) << "a file that cannot be opened is not taken for a foreign one";
    EXPECT_EQ(missing.ErrorMessage(), "cannot read " + dir / "missing" + ": No such file or directory");
    EXPECT_EQ(ErrorText(RouteFiles::ReadRoute(dir / "VOYAGE")),
              "Route file corrupted\n" + dir / "VOYAGE" + " does not begin with PVROUTE");
    // A missing route is reported under the same first line as a damaged one, whereas a missing
    // voyage has its own text, "Voyage file not found". Only the second line tells the two route
    // cases apart.
    EXPECT_EQ(ErrorText(RouteFiles::ReadRoute(dir / "missing")),
              "Route file corrupted\ncannot read " + dir / "missing" + ": No such file or directory");
    dir.Write("junk", "not a stream at all");
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // rest of the message, after the file name, is left open.
    EXPECT_EQ(ErrorText(RouteFiles::ReadVoyage(dir / "junk")).rfind("Voyage file corrupted\nobject stream " + dir / "junk", 0),
              0u);
}

TEST(RouteFilesTest, TruncatedAtEveryByteIsRefused) {
    TempDirectory dir;
    auto route = BranchedRoute();
    ASSERT_TRUE(RouteFiles::WriteRoute(dir / "whole", *route).HasValue());
    const std::string whole = dir.Read("whole");
    // Runs from the empty file (length 0) to the file short of its last byte. The whole file is
    // left out, since that one must read.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        dir.Write("cut", whole.substr(0, length));
        auto read = RouteFiles::ReadRoute(dir / "cut");
        ASSERT_TRUE(read.IsError()) << "read a route cut at byte " << length;
        // The line break belongs to the expected beginning, so each refusal must go on to a second
        // line with the cause.
        EXPECT_EQ(read.ErrorMessage().rfind("Route file corrupted\n", 0), 0u) << read.ErrorMessage();
    }
}

// Lays the file out as the reader expects it, the PVROUTE mark and then the object, but without
// RouteFiles::WriteRoute. It returns void because ASSERT_TRUE needs that; a failed assertion
// leaves only this function, and the caller carries on.
void WriteForged(const std::string& path, const ForgedRoute& route) {
    ofpstream out(path.c_str());
    out.writeString("PVROUTE");
    out.writeObjectPointer(&route);
    ASSERT_TRUE(out.close());
}

// Reads the route forged as the function makes it from the sound one, written at the path.
ErrorOr<std::unique_ptr<TRoute>> ReadForged(const std::string& path, void (*forge)(ForgedRoute&)) {
    // Starts from a fresh sound forgery on each call, so the damage of one case cannot reach the
    // next.
    ForgedRoute forged;
    forge(forged);
    WriteForged(path, forged);
    return RouteFiles::ReadRoute(path);
}

// Each damaged route is refused with the user's text, then the file and what is wrong with it:
// a graph that saving would not give back as it was read, or a place no course can be taken to.
TEST(RouteFilesTest, CorruptRoutesAreRefusedSayingWhy) {
    // An empty cause means the route must read. That control case shows the unchanged forgery is
    // accepted, so a refusal in another case comes from the change its function makes.
    struct Case {
        const char* name;
        void (*forge)(ForgedRoute&);
        const char* cause;
    } cases[] = {
        {"sound forgery reads (control)", [](ForgedRoute&) {}, ""},
        {"leg end one past the way points", [](ForgedRoute& r) { r.legs[1].to = 3; }, "leg 1 ends outside the way points"},
        {"leg end far outside", [](ForgedRoute& r) { r.legs[0].from = 0x80000000; }, "leg 0 ends outside the way points"},
        {"first way point outside", [](ForgedRoute& r) { r.first = 3; }, "first or last way point outside"},
        {"last way point outside", [](ForgedRoute& r) { r.last = 0xFFFFFFFF; }, "first or last way point outside"},
        {"way-point count beyond the file", [](ForgedRoute& r) { r.wayPointCount = 0x10000000; }, "cannot fit"},
        {"string length beyond the file", [](ForgedRoute& r) { r.nameLength = 0x7FFFFFF0; }, "string length"},
        {"cycle on the selected way",
         [](ForgedRoute& r) {
             // With leg 1 off the way, the way 0, 1, 2 is sound in itself, and the only thing
             // wrong is the leg from 1 back into 0.
             r.legs = {{0, 1}, {1, 0}, {1, 2}};
             r.legs[1].onWay = 0;
         },
         "a leg leads into the first way point"},
        {"cycle off the selected way",
         [](ForgedRoute& r) {
             // The way 0, 1, 2 stays sound. The side branch goes 1, 3, 4 and back to 3, so the
             // circle can be found only by following legs off the way.
             r.wayPoints.resize(5);
             r.legs = {{0, 1}, {1, 2}, {1, 3}, {3, 4}, {4, 3}};
             r.legs[2].onWay = 0;
         },
         "the legs come back to way point 3"},
        {"way leaving the last way point", [](ForgedRoute& r) { r.legs = {{0, 1}, {2, 1}}; },
         "leg 1 is on the way but leads past the last way point"},
        {"leg from a way point to itself", [](ForgedRoute& r) { r.legs.push_back({2, 2}); },
         "leg 2 leads from way point 2 to itself"},
        {"leg on the way out of the last way point into the first", [](ForgedRoute& r) { r.legs.push_back({2, 0}); },
         "leg 0 is on the way but leads past the last way point"},
        {"leg on the way past the last way point",
         [](ForgedRoute& r) {
             // The added way point 3 gives the new leg a valid end. The last way point remains 2,
             // so the leg from 2 to 3 runs past it.
             r.wayPoints.resize(4);
             r.legs.push_back({2, 3});
         },
         "leg 2 is on the way but leads past the last way point"},
        {"two legs between the same way points", [](ForgedRoute& r) { r.legs = {{0, 1}, {0, 1}, {1, 2}}; },
         "leg 1 repeats another leg from way point 0 to way point 1"},
        {"way point on no leg", [](ForgedRoute& r) { r.wayPoints.resize(4); }, "way point 3 is on no leg"},
        {"three legs on the way out of one way point, two to dead ends",
         [](ForgedRoute& r) {
             // Only leg 2 reaches the last way point, 3, but all three legs are stored as on the
             // way, and the message names the first two that clash. With the flags of legs 0 and 1
             // cleared, the same graph is accepted in ForgedGraphsReadBackAsRead.
             r.wayPoints.resize(4);
             r.last = 3;
             r.legs = {{0, 1}, {0, 2}, {0, 3}};
         },
         "legs 0 and 1 both lead on the way out of way point 0"},
        {"negative half-width", [](ForgedRoute& r) { r.legs[0].halfWidthM = std::uint32_t(-502); },
         "half-width of -502 m, outside 0 to 18520 m"},
        {"huge half-width", [](ForgedRoute& r) { r.legs[1].halfWidthM = 1593836020; }, "half-width of 1593836020 m"},
        {"unreadable latitude text", [](ForgedRoute& r) { r.wayPoints[1].lat = "54 6x.0 N"; }, "unreadable latitude"},
        {"unreadable longitude text", [](ForgedRoute& r) { r.wayPoints[2].lon = ""; }, "unreadable longitude"},
        {"latitude letters on a longitude", [](ForgedRoute& r) { r.wayPoints[0].lon = "010 06.000000 N"; },
         "unreadable longitude"},
        // Latitudes past a pole gave their legs a NaN course and the leg check a meaningless corridor.
        {"latitude beyond 90 in degrees", [](ForgedRoute& r) { r.wayPoints[1].lat = " 99.45599998 N"; },
         "latitude \" 99.45599998 N\" is beyond 90 degrees"},
        {"latitude beyond 90 in degrees and minutes", [](ForgedRoute& r) { r.wayPoints[2].lat = " 0100.000001 N"; },
         "is beyond 90 degrees"},
        {"longitude beyond 180", [](ForgedRoute& r) { r.wayPoints[0].lon = "180 00.000001 W"; }, "unreadable longitude"},
    };
    TempDirectory dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = ReadForged(dir / "forged", c.forge);
        if (!*c.cause) {
            ASSERT_TRUE(read.HasValue()) << read.ErrorMessage();
            EXPECT_EQ((*read)->WayPoints().size(), 3u);
            continue;
        }
        ASSERT_TRUE(read.IsError());
        const std::string& message = read.ErrorMessage();
        // The message must give the file and a byte position, but the number itself is not
        // compared. The cause is then looked for anywhere in the text.
        EXPECT_EQ(message.rfind("Route file corrupted\nobject stream " + dir / "forged" + ", byte ", 0), 0u) << message;
        EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
}

// Found by the fuzz test: a leg off the way stored with the on-way flag came first among the
// last way point's incoming legs, so a walk backwards left the way.
TEST(RouteFilesTest, StoredOnWayFlagsDoNotOverrideTheWay) {
    TempDirectory dir;
    ForgedRoute forged;
    forged.legs = {{0, 2}, {1, 2}}; // both stored on the way; only the first is
    WriteForged(dir / "forged", forged);
    auto read = RouteFiles::ReadRoute(dir / "forged");
    ASSERT_TRUE(read.HasValue());
    const TRoute& route = **read;
    // The way starts at way point 0 and reaches the last one, 2, by leg 0. Leg 1 starts at way
    // point 1, which no leg leads to, so it cannot be part of the way whatever its flag says.
    EXPECT_EQ(route.m_last->FirstIncoming(), route.Legs()[0]);
    EXPECT_FALSE(route.Legs()[1]->m_onWay);
    EXPECT_FALSE(route.WayPointAt(1)->m_onWay);
}

// Graphs the reader takes must be saved and read back as they were read, the order of every
// way point's legs included: the writer keeps only the legs' order and the on-way flags.
TEST(RouteFilesTest, ForgedGraphsReadBackAsRead) {
    struct Case {
        const char* name;
        void (*forge)(ForgedRoute&);
    } cases[] = {
        {"way by the last of three legs out of a way point, two to dead ends",
         [](ForgedRoute& r) {
             // The way is 0 to 3, by the last of the three legs out of way point 0. Its place
             // behind the two dead ends must survive the save.
             r.wayPoints.resize(4);
             r.last = 3;
             r.legs = {{0, 1}, {0, 2}, {0, 3}};
             r.legs[0].onWay = r.legs[1].onWay = 0;
         }},
        {"no leg stored on the way",
         [](ForgedRoute& r) {
             // Without flags, way point 0 offers legs to 1 and to 3. Only the one to 1 goes on to
             // the last way point, 2; the other is a dead end.
             r.wayPoints.resize(4);
             r.legs = {{0, 1}, {1, 2}, {0, 3}};
             for (ForgedLeg& leg : r.legs)
                 leg.onWay = 0;
         }},
        {"leg off the way stored on it, out of a way point off the way",
         [](ForgedRoute& r) {
             // The way is 0, 1, 2. Leg 4, from 3 to 2, keeps its flag although way point 3 is off
             // the way, and it comes second among the legs out of 3, after the dead end to 4.
             r.wayPoints.resize(5);
             r.legs = {{0, 1}, {1, 2}, {0, 3}, {3, 4}, {3, 2}};
             r.legs[2].onWay = r.legs[3].onWay = 0;
         }},
    };
    TempDirectory dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = ReadForged(dir / "forged", c.forge);
        ASSERT_TRUE(read.HasValue()) << read.ErrorMessage();
        ASSERT_TRUE(RouteFiles::WriteRoute(dir / "saved", **read).HasValue());
        auto back = RouteFiles::ReadRoute(dir / "saved");
        ASSERT_TRUE(back.HasValue()) << back.ErrorMessage();
        // The second reading is compared with the first, not with the forgery, because the reader
        // may settle the on-way flags differently from how they were stored.
        EXPECT_EQ(Dump(**back), Dump(**read));
    }
}

TEST(RouteFilesTest, FailedSaveKeepsThePreviousFile) {
    TempDirectory dir;
    auto old = RouteThrough({Deg(1, 1), Deg(1, 2)}, Template(), "Keep");
    ASSERT_TRUE(RouteFiles::WriteRoute(dir / "Keep", *old).HasValue());
    const std::string oldBytes = dir.Read("Keep");
    auto changed = BranchedRoute();
    for (AtomicFileFaults::Step failing : {AtomicFileFaults::Step::Write, AtomicFileFaults::Step::SyncFile,
                                           AtomicFileFaults::Step::Rename}) {
        // Returning false makes that one step fail while the others go ahead, so each pass stops
        // the save at a different point.
        AtomicFileFaults::Install([failing](AtomicFileFaults::Step step) { return step != failing; });
        EXPECT_TRUE(RouteFiles::WriteRoute(dir / "Keep", *changed).IsError());
        // Taken out before anything else is written, or the fault would also hit later saves in
        // this process.
        AtomicFileFaults::Install({});
        EXPECT_EQ(dir.Read("Keep"), oldBytes);
    }
}

// The save runs in a child process that ends at the chosen step, and the parent then looks at what
// is left on disk. The hook is installed in the child only, so the parent has nothing to clear.
TEST(RouteFilesDeathTest, CrashMidWriteKeepsThePreviousFile) {
    TempDirectory dir;
    auto old = RouteThrough({Deg(1, 1), Deg(1, 2)}, Template(), "Keep");
    ASSERT_TRUE(RouteFiles::WriteRoute(dir / "Keep", *old).HasValue());
    const std::string oldBytes = dir.Read("Keep");
    for (AtomicFileFaults::Step crashing : {AtomicFileFaults::Step::Write, AtomicFileFaults::Step::SyncFile,
                                            AtomicFileFaults::Step::Rename}) {
        EXPECT_EXIT(
            {
                AtomicFileFaults::Install([crashing](AtomicFileFaults::Step step) {
                    // _exit ends the process at once, without destructors or exit handlers, much
                    // as a crash would. Code 3 proves the step was reached; a save that never met
                    // it would end with 0 below and fail the test.
                    if (step == crashing)
                        _exit(3);
                    // Earlier steps really happen: a crash at Rename, for example, comes after the
                    // new data has been written and synced.
                    return true;
                });
                auto changed = BranchedRoute();
                (void)RouteFiles::WriteRoute(dir / "Keep", *changed).HasValue();
                _exit(0);
            },
            testing::ExitedWithCode(3), "");
        EXPECT_EQ(dir.Read("Keep"), oldBytes);
        auto read = RouteFiles::ReadRoute(dir / "Keep");
        ASSERT_TRUE(read.HasValue());
        // Two way points are those of the old route; the branched one that was being saved has
        // six.
        EXPECT_EQ((*read)->WayPoints().size(), 2u);
    }
}

} // namespace
