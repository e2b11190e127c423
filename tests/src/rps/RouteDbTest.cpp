/*
 * Checks the route database against real files in a temporary directory: creating, loading, saving
 * and deleting routes, scanning the directory, and storing and restoring the active voyage. Much
 * of it turns on reference counts: a route stays in memory while it is held, and the last release
 * unloads it, writing its file where there is something to keep. The active voyage counts as one
 * more holder. A restart is played by destroying one database and opening another on the same
 * directory, so only what reached the files carries over.
 */
#include "src/rps/RouteDb.h"

#include "src/rps/RouteDbDictionary.h"
#include "src/rps/RouteFiles.h"
#include "src/rps/VoyagePlan.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/rps/RouteFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace RouteFixtures;

namespace {

class FixedFix : public IVesselFixSource {
public:
    TVesselFix CurrentFix() const override { return fix; }
    // The vessel lies on the equator at 0.75 degrees heading east, between the test route's way
    // points at 0.5 and 1.0. A plan on that route therefore has index 2 as its next way point.
    TVesselFix fix{true, true, true, Deg(0, 0.75), 1.5707963, 10.0};
};

class RouteDbTest : public testing::Test {
protected:
    void SetUp() override { TVoyagePlan::SetFixSource(&vessel); }
    // The source is a static pointer to a member of the fixture, so it is cleared before that
    // member is destroyed.
    void TearDown() override { TVoyagePlan::SetFixSource(nullptr); }

    std::unique_ptr<TRouteDb> Open() { return std::make_unique<TRouteDb>(dictionary, dir.Path().c_str()); }

    // A route of three way points along the equator, created and filled through the database.
    TRouteHandle* MakeRoute(TRouteDb& db, const char* name) {
        // The new handle already counts 2, one for the creation and one for the caller, so a test
        // has to release the route twice to unload it.
        TRouteHandle* handle = db.CreateRoute(name);
        for (double lon : {0.0, 0.5, 1.0})
            handle->route->AppendWayPoint(new TWayPoint(Deg(0, lon), 0, ""), &Template(), nullptr, true);
        return handle;
    }

    TempDirectory dir;
    TRouteDbDictionary dictionary{"RouteDbDictionary", ""};
    FixedFix vessel;
};

TEST_F(RouteDbTest, CreateGetReleaseSavesAtZero) {
    auto db = Open();
    TRouteHandle* handle = MakeRoute(*db, "Alpha");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->count, 2);
    // A name already in use and an empty name give null, whereas an unsafe name throws.
    EXPECT_EQ(db->CreateRoute("Alpha"), nullptr);
    EXPECT_EQ(db->CreateRoute(""), nullptr);
    EXPECT_EQ(db->GetRoute("Alpha"), handle);
    EXPECT_EQ(handle->count, 3);
    // FindHandle only looks the handle up. Unlike GetRoute it adds no reference, so the count
    // stays at 3 and no release is owed for it.
    EXPECT_EQ(db->FindHandle("Alpha"), handle);
    EXPECT_EQ(handle->count, 3);

    EXPECT_TRUE(db->ReleaseRoute("Alpha"));
    EXPECT_TRUE(db->ReleaseRoute("Alpha"));
    // Two of the three references are gone and nothing has been written yet; the file appears only
    // with the release that reaches zero.
    EXPECT_FALSE(dir.Exists("Alpha"));
    EXPECT_TRUE(db->ReleaseRoute("Alpha"));
    EXPECT_EQ(db->FindHandle("Alpha"), nullptr);
    EXPECT_FALSE(db->ReleaseRoute("Alpha"));
    ASSERT_TRUE(dir.Exists("Alpha"));

    // An implicit save keeps a route being edited in state 0: not yet fit for a voyage.
    TRouteHandle* again = db->GetRoute("Alpha");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->route->m_state, TRoute::StateEditing);
    EXPECT_EQ(again->route->WayPoints().size(), 3u);
    EXPECT_FALSE(again->route->m_modified);
    // The explicit save completes the editing.
    EXPECT_TRUE(db->SaveRoute("Alpha"));
    EXPECT_EQ(again->route->m_state, TRoute::StateCompleted);
    db->ReleaseRoute("Alpha");
    // The release above dropped the only reference, so the state seen here has been read back from
    // the file.
    EXPECT_EQ(db->GetRoute("Alpha")->route->m_state, TRoute::StateCompleted);
    db->ReleaseRoute("Alpha");
}

TEST_F(RouteDbTest, EmptyRouteIsNeverWritten) {
    auto db = Open();
    ASSERT_NE(db->CreateRoute("Empty"), nullptr);
    // A route without way points is refused by the explicit save and skipped by the one at the
    // last release, so neither leaves a file.
    EXPECT_FALSE(db->SaveRoute("Empty"));
    db->ReleaseRoute("Empty");
    db->ReleaseRoute("Empty");
    EXPECT_FALSE(dir.Exists("Empty"));
    EXPECT_FALSE(db->SaveRoute("Nobody"));
}

TEST_F(RouteDbTest, UnsafeNamesAreRefusedAtCreation) {
    auto db = Open();
    // The names cover different grounds for refusal: path separators and parent directories, a
    // drive colon, the voyage file's own name in either case, the endings of other files kept
    // here, a control character, and a leading space or trailing dot. Win32 ignores case in file
    // names and drops a trailing dot, so such names could land on another file.
    for (const char* name : {"../escape", "a/b", "a\\b", "C:x", "..", "VOYAGE", "voyage", "marks.gds", "tab\there",
                             "Saved.~12-0", " lead", "trail."}) {
        SCOPED_TRACE(name);
        try {
            db->CreateRoute(name);
            ADD_FAILURE() << "accepted";
        } catch (const TRouteFailure& failure) {
            EXPECT_GT(std::string(failure.what()).size(), 10u);
        }
        EXPECT_FALSE(db->IsRouteName(name));
    }
    // A refusal has to come before anything is created on disk, so the directory is still empty.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 0);
    EXPECT_NE(db->CreateRoute("Kiel - Oslo, 2nd"), nullptr);
    db->ReleaseRoute("Kiel - Oslo, 2nd");
    db->ReleaseRoute("Kiel - Oslo, 2nd");
}

TEST_F(RouteDbTest, DirectoryScanListsOnlyRouteFiles) {
    {
        auto db = Open();
        // MakeRoute leaves two references and one is released, so both routes are still held when
        // the scope ends. Destroying the database writes them, and the copies below need those
        // files.
        MakeRoute(*db, "Beta");
        db->ReleaseRoute("Beta");
        MakeRoute(*db, "Alpha");
        db->ReleaseRoute("Alpha");
    }
    dir.Write("notes.txt", "hello");
    std::filesystem::create_directory(dir / "sub");
    // This copy and the next hold a whole, readable route, so the scan has to leave them out by
    // their names and not by their content.
    std::filesystem::copy_file(dir / "Alpha", dir / "Alpha.~99-0"); // left by a crash mid-save
    std::filesystem::copy_file(dir / "Alpha", dir / "marks.gds");
    TVoyagePlan plan;
    plan.m_routeName = "Alpha";
    ASSERT_TRUE(RouteFiles::WriteVoyage(dir / "VOYAGE", plan).HasValue());

    // The path is given with a trailing backslash this time; the message checked below shows that
    // it is not doubled.
    auto db = std::make_unique<TRouteDb>(dictionary, (dir.Path() + "\\").c_str());
    EXPECT_EQ(db->GetRouteNames(), (std::vector<std::string>{"Alpha", "Beta"}));

    // A listed route whose file is damaged does not load; its name stays.
    dir.Write("Beta", "PVROUTE but not a stream");
    EXPECT_EQ(db->GetRoute("Beta"), nullptr);
    EXPECT_TRUE(db->IsRouteName("Beta"));
    // Why is kept, and a voyage on it says so under its own text.
    EXPECT_EQ(db->LastFileError().rfind("Route file corrupted\nobject stream " + dir.Path() + "\\Beta", 0), 0u)
        << db->LastFileError();
    plan.m_routeName = "Beta";
    ASSERT_TRUE(RouteFiles::WriteVoyage(dir / "VOYAGE", plan).HasValue());
    try {
        db->RestoreVoyage();
        ADD_FAILURE();
    } catch (const TRouteFailure& failure) {
        // The restore puts its own line first and the reason for the failed load after it. For a
        // route that does not exist the first line stands alone.
        EXPECT_EQ(std::string(failure.what()).rfind("Route not found\nRoute file corrupted\nobject stream ", 0), 0u)
            << failure.what();
    }
}

// A route file that cannot be read stays listed and untouched, and is handed out once with
// why, whether it was found damaged at the scan or only when it was loaded.
TEST_F(RouteDbTest, UnreadableRouteFilesAreToldOnceAndLeftAsTheyAre) {
    {
        auto db = Open();
        for (const char* name : {"Alpha", "Beta", "Gamma"}) {
            MakeRoute(*db, name);
            db->ReleaseRoute(name);
        }
    }
    const std::string whole = dir.Read("Beta");
    const std::string cut = whole.substr(0, whole.size() - 9); // begins as a route file
    dir.Write("Beta", cut);
    auto db = Open();
    EXPECT_EQ(db->GetRouteNames(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    // Taking the list also empties it, so the next call returns nothing until another damaged file
    // is met.
    auto told = db->TakeUnreadableRoutes();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].name, "Beta");
    EXPECT_EQ(told[0].reason.rfind("Route file corrupted\nobject stream " + dir.Path() + "\\Beta", 0), 0u)
        << told[0].reason;
    // Beta was already reported from the scan, so failing again at the load must not queue it a
    // second time.
    EXPECT_EQ(db->GetRoute("Beta"), nullptr);
    EXPECT_TRUE(db->TakeUnreadableRoutes().empty()) << "told once";

    // Damaged after the scan: told when it fails to load, once.
    dir.Write("Gamma", "PVROUTE");
    EXPECT_EQ(db->GetRoute("Gamma"), nullptr);
    // The second failed load adds no further entry, hence the single one expected below.
    EXPECT_EQ(db->GetRoute("Gamma"), nullptr);
    told = db->TakeUnreadableRoutes();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].name, "Gamma");
    EXPECT_TRUE(db->TakeUnreadableRoutes().empty());
    EXPECT_NE(db->GetRoute("Alpha"), nullptr);
    db->ReleaseRoute("Alpha");
    // Closing is the database's last chance to write, so the damaged files are compared only
    // afterwards.
    db.reset();
    EXPECT_EQ(dir.Read("Beta"), cut) << "left as it was";
    EXPECT_EQ(dir.Read("Gamma"), "PVROUTE");
}

TEST_F(RouteDbTest, MissingDirectoryIsCreatedBadOnesRefused) {
    const std::string routes = dir / "Routes";
    TRouteDb db(dictionary, routes.c_str());
    EXPECT_TRUE(std::filesystem::is_directory(routes));
    // The stored directory ends with a backslash even though it was given without one.
    EXPECT_EQ(db.GetDirectory(), routes + "\\");
    try {
        TRouteDb empty(dictionary, "");
        ADD_FAILURE();
    } catch (const TRouteFailure& failure) {
        EXPECT_STREQ(failure.what(), "Error creating Routes directory\n Wrong path name");
    }
    try {
        // Only the last level of the path is created. Here its parent is missing too, so the
        // creation fails and the text carries the system's error code.
        TRouteDb unreachable(dictionary, (dir / "missing/deeper").c_str());
        ADD_FAILURE();
    } catch (const TRouteFailure& failure) {
        EXPECT_EQ(std::string(failure.what()).rfind("Error creating Routes directory\n Error code: ", 0), 0u);
    }
}

TEST_F(RouteDbTest, DeleteWhileReferencedKeepsTheHandleUntilReleased) {
    auto db = Open();
    TRouteHandle* handle = MakeRoute(*db, "Gone");
    EXPECT_TRUE(db->SaveRoute("Gone"));
    ASSERT_TRUE(dir.Exists("Gone"));
    EXPECT_TRUE(db->DeleteRoute("Gone"));
    EXPECT_FALSE(dir.Exists("Gone"));
    EXPECT_FALSE(db->IsRouteName("Gone"));
    // The name is free of the route at once, although the handle still carries the two references
    // from MakeRoute.
    EXPECT_EQ(db->FindHandle("Gone"), nullptr);
    // The holders still reach a whole route through their handle.
    EXPECT_TRUE(handle->deleted);
    EXPECT_EQ(handle->route->WayPoints().size(), 3u);
    // A modified route would normally be written by its last release; the deletion has to win over
    // that, or the file would come back.
    handle->route->SetModified();
    // A release by name still reaches the deleted handle although FindHandle no longer does. The
    // second reference is given back through the handle itself.
    EXPECT_TRUE(db->ReleaseRoute("Gone"));
    EXPECT_TRUE(db->ReleaseHandle(handle));
    // Never saved again.
    EXPECT_FALSE(dir.Exists("Gone"));
    EXPECT_FALSE(db->DeleteRoute("Gone"));
}

TEST_F(RouteDbTest, VoyageIsStoredAndRestoredAfterARestart) {
    {
        auto db = Open();
        TRouteHandle* handle = MakeRoute(*db, "Trip");
        ASSERT_TRUE(db->SaveRoute("Trip"));
        auto* plan = new TVoyagePlan(handle->route, TTime(1767225600), 0, nullptr, nullptr);
        plan->m_remark = "restored";
        // The database takes over the plan, writes the voyage file and adds its own reference to
        // the route.
        db->SetVoyage(plan);
        EXPECT_TRUE(db->IsVoyageStored());
        EXPECT_EQ(db->GetVoyage(), plan);
        EXPECT_EQ(db->GetVoyageOfRoute("Trip"), plan);
        EXPECT_EQ(db->GetVoyageOfRoute("Other"), nullptr);
        // Every other holder lets go: the voyage keeps the route loaded.
        db->ReleaseRoute("Trip");
        db->ReleaseRoute("Trip");
        ASSERT_NE(db->FindHandle("Trip"), nullptr);
        EXPECT_EQ(db->FindHandle("Trip")->count, 1);
    }
    // Shut down with the voyage active: its file stays.
    ASSERT_TRUE(dir.Exists("VOYAGE"));
    auto db = Open();
    // A stored voyage is recognised from its file, before RestoreVoyage has made it active.
    EXPECT_TRUE(db->IsVoyageStored());
    db->RestoreVoyage();
    TVoyagePlan* plan = db->GetVoyage();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->m_remark, "restored");
    EXPECT_EQ(plan->m_startTime.Seconds(), 1767225600u);
    // The way points have to be those of the newly loaded route, since pointers from the first
    // database mean nothing after a restart.
    EXPECT_EQ(plan->m_endWayPoint, plan->m_route->m_last);
    EXPECT_EQ(plan->m_nextWayPoint, plan->m_route->WayPointAt(2));
    EXPECT_EQ(db->FindHandle("Trip")->count, 1);

    // Ending the voyage removes its file and drops the last reference, which unloads the route.
    db->SetVoyage(nullptr);
    EXPECT_FALSE(db->IsVoyageStored());
    EXPECT_EQ(db->GetVoyage(), nullptr);
    EXPECT_EQ(db->FindHandle("Trip"), nullptr);
}

TEST_F(RouteDbTest, VoyageCanEndWhenItsFileIsAlreadyGone) {
    auto db = Open();
    TRouteHandle* handle = MakeRoute(*db, "Trip");
    ASSERT_TRUE(db->SaveRoute("Trip"));
    db->SetVoyage(new TVoyagePlan(handle->route, TTime(), 0, nullptr, nullptr));
    std::filesystem::remove(dir / "VOYAGE");
    // The aim of ending a voyage is that no file remains, so a file that is already gone does not
    // count as a failure.
    EXPECT_NO_THROW(db->SetVoyage(nullptr));
    EXPECT_EQ(db->GetVoyage(), nullptr);
    db->ReleaseRoute("Trip");
    db->ReleaseRoute("Trip");
}

TEST_F(RouteDbTest, VoyageThatCannotBeStoredStaysActiveAndOwned) {
    auto db = Open();
    TRouteHandle* handle = MakeRoute(*db, "Trip");
    ASSERT_TRUE(db->SaveRoute("Trip"));
    std::filesystem::create_directory(dir / "VOYAGE"); // the file cannot replace a directory
    auto* plan = new TVoyagePlan(handle->route, TTime(), 0, nullptr, nullptr);
    try {
        // The plan becomes active before it is written. When the write fails the call throws, yet
        // the database keeps the plan, so the caller must not delete it.
        db->SetVoyage(plan);
        ADD_FAILURE();
    } catch (const TRouteFailure& failure) {
        EXPECT_EQ(std::string(failure.what()).rfind("Voyage writing error", 0), 0u) << failure.what();
    }
    EXPECT_EQ(db->GetVoyage(), plan);
    std::filesystem::remove(dir / "VOYAGE");
    // With the obstacle gone, the plan that stayed active can be written without setting it again.
    db->StoreVoyage();
    EXPECT_TRUE(db->IsVoyageStored());
    db->ReleaseRoute("Trip");
    db->ReleaseRoute("Trip");
}

TEST_F(RouteDbTest, VoyageFileFailures) {
    auto db = Open();
    auto restoreText = [&] {
        try {
            db->RestoreVoyage();
        } catch (const TRouteFailure& failure) {
            return std::string(failure.what());
        }
        return std::string("(restored)");
    };
    // The cases follow the order in which a restore can fail: no file, an unreadable one, no route
    // name, an unknown route, a bad index. Each step mends the previous fault so that the next one
    // is reached.
    EXPECT_EQ(restoreText().rfind("Voyage file not found\ncannot read ", 0), 0u);
    dir.Write("VOYAGE", "garbage");
    EXPECT_EQ(restoreText().rfind("Voyage file corrupted\nobject stream ", 0), 0u);
    TVoyagePlan plan;
    ASSERT_TRUE(RouteFiles::WriteVoyage(dir / "VOYAGE", plan).HasValue());
    EXPECT_EQ(restoreText(), "Route name not defined");
    plan.m_routeName = "Nowhere";
    ASSERT_TRUE(RouteFiles::WriteVoyage(dir / "VOYAGE", plan).HasValue());
    EXPECT_EQ(restoreText(), "Route not found");
    MakeRoute(*db, "Trip");
    ASSERT_TRUE(db->SaveRoute("Trip"));
    plan.m_routeName = "Trip";
    // Trip has way points 0 to 2, so 7 lies past the end.
    plan.m_endIndex = 7;
    ASSERT_TRUE(RouteFiles::WriteVoyage(dir / "VOYAGE", plan).HasValue());
    EXPECT_EQ(restoreText(), "Incorrect end way point");
    EXPECT_EQ(db->GetVoyage(), nullptr);
    // Nothing was left referenced by the failures.
    EXPECT_EQ(db->FindHandle("Trip")->count, 2);
    try {
        // With no active voyage there is nothing to write, and the call throws instead of
        // returning quietly.
        db->StoreVoyage();
        ADD_FAILURE();
    } catch (const TRouteFailure& failure) {
        EXPECT_STREQ(failure.what(), "There is not any voyage active");
    }
    db->ReleaseRoute("Trip");
    db->ReleaseRoute("Trip");
}

} // namespace
