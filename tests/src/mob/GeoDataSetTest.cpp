/*
 * Checks the data set's editing rules: the order of its objects, its cover, its reference counts
 * and its locks. An edit runs from BeginEdit to EndEdit, or inside a TEditBracket that ends it on
 * leaving the scope, and the set is saved when it ends. Readers walk the set with an iterator or a
 * query, and an attached iterator keeps editors out. Tests that ask whether a lock was freed use a
 * second thread, and the last test runs readers and an editor against each other.
 */
#include "src/mob/GeoDataSet.h"

#include "src/mob/GeoDataQuery.h"
#include "src/mob/MarinerFailure.h"
#include "tests/src/mob/MarinerFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace MarinerFixtures;

namespace {

class GeoDataSetTest : public testing::Test {
protected:
    void SetUp() override {
        db = OpenDatabase(dir);
        ASSERT_TRUE(db->CreateDataSet("default"));
        // This reference is held for the whole test, so the set counts 3 at rest: the database's
        // two and this one.
        dataSet = db->GetDataSet("default");
        ASSERT_NE(dataSet, nullptr);
    }
    void TearDown() override {
        db->ReleaseDataSet(dataSet);
        db->Release();
    }
    std::vector<std::int32_t> Classes() {
        std::vector<std::int32_t> out;
        // The iterator hands out a reference with each object, which the loop must release; it
        // detaches from the set when it goes out of scope.
        TGeoDataSet::TIterator walk(dataSet);
        while (TGeoObject* object = walk.Next()) {
            out.push_back(object->GetClass());
            object->Release();
        }
        return out;
    }

    TempDirectory dir;
    TMarinerDatabase* db = nullptr;
    TGeoDataSet* dataSet = nullptr;
};

TEST_F(GeoDataSetTest, ObjectsStayInDisplayPriorityOrderAndEqualPrioritiesKeepTheirOrder) {
    ASSERT_TRUE(dataSet->BeginEdit());
    // The second call does not nest: the single EndEdit below is enough to leave the editing
    // state.
    EXPECT_TRUE(dataSet->BeginEdit()); // already editing: nothing changes
    // The priorities in this order are 2, 1, 0, 2, 0, 1, 2, 0. Sorting them stably gives 0, -1, 0,
    // then 1, 1, then 7, 2, 5, so 7 stays ahead of 2 although its class code is higher.
    for (std::int32_t classCode : {7, 1, 0, 2, -1, 1, 5, 0})
        ASSERT_NE(AddObject(*dataSet, classCode, 4, {Deg(1, 1)}), nullptr);
    ASSERT_TRUE(dataSet->EndEdit().HasValue());
    // Priorities: classes 0 and "no class" 0, class 1 1, classes 2 to 7 2.
    EXPECT_EQ(Classes(), (std::vector<std::int32_t>{0, -1, 0, 1, 1, 7, 2, 5}));
    EXPECT_FALSE(dataSet->IsEditing());
}

TEST_F(GeoDataSetTest, CoverIsTheUnionOfTheObjectsAfterTheBracket) {
    EXPECT_TRUE(dataSet->Cover().isEmpty());
    {
        TGeoDataSet::TEditBracket edit(*dataSet);
        ASSERT_TRUE(edit.Editing());
        AddObject(*dataSet, 1, 2, {Deg(10, 10), Deg(11, 12)});
        AddObject(*dataSet, 0, 4, {Deg(-5, 3)});
        // Ending the bracket explicitly lets the test see the result of the save, which the
        // destructor could not return.
        ASSERT_TRUE(edit.End().HasValue());
    }
    // The cover keeps one rectangle per object here: latitudes 10 to 11 by longitudes 10 to 12 for
    // the line, and a rectangle without extent for the point, which still contains its own
    // position.
    ASSERT_EQ(dataSet->Cover().count(), 2u);
    EXPECT_TRUE(Deg(10.5, 11) & dataSet->Cover());
    EXPECT_TRUE(Deg(-5, 3) & dataSet->Cover());
    EXPECT_FALSE(Deg(0, 0) & dataSet->Cover());
}

TEST_F(GeoDataSetTest, RemovedObjectStaysValidForItsHolderUntilItsLastRelease) {
    ASSERT_TRUE(dataSet->BeginEdit());
    TGeoObject* object = AddObject(*dataSet, 1, 2, {Deg(1, 1), Deg(2, 2)});
    // Taken with the object already in the list. The list's reference does not count on the set,
    // or set and object would keep each other alive; a further holder's reference does, which
    // keeps the set alive as long as that holder needs the object.
    const LONG setCount = dataSet->RefCount();
    object->AddRef(); // an editing object holds it
    EXPECT_EQ(dataSet->RefCount(), setCount + 1);
    dataSet->RemoveObject(object);
    EXPECT_EQ(dataSet->ObjectCount(), 0);
    EXPECT_EQ(object->RefCount(), 1);
    EXPECT_EQ(object->Metrics().GetPoints().count(), 2); // still whole
    dataSet->RemoveObject(object);                        // not in the list: nothing happens
    object->Release();
    EXPECT_EQ(dataSet->RefCount(), setCount);
    ASSERT_TRUE(dataSet->EndEdit().HasValue());
}

// A refused object is not taken over: the caller still owns the reference from Create and must
// release it. Afterwards the other set is back to its creator's single reference.
TEST_F(GeoDataSetTest, ObjectOfAnotherSetIsRefused) {
    TGeoDataSet* other = TGeoDataSet::Create(nullptr, "other");
    TGeoObject* stranger = TGeoObject::Create(other, 1, 4);
    ASSERT_TRUE(dataSet->BeginEdit());
    EXPECT_EQ(dataSet->AddObject(stranger), nullptr);
    EXPECT_EQ(dataSet->AddObject(nullptr), nullptr);
    ASSERT_TRUE(dataSet->EndEdit().HasValue());
    stranger->Release();
    EXPECT_EQ(other->RefCount(), 1);
    other->Release();
}

TEST_F(GeoDataSetTest, AnExceptionInsideABracketStillEndsTheEditAndFreesTheLocks) {
    try {
        TGeoDataSet::TEditBracket edit(*dataSet);
        ASSERT_TRUE(edit.Editing());
        AddObject(*dataSet, 0, 1, {Deg(0, 0), Deg(0, 1), Deg(1, 1), Deg(0, 0)});
        // Unwinding destroys the bracket before the handler runs, so the edit is already over when
        // the checks start.
        throw std::runtime_error("cancelled");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(dataSet->IsEditing());
    // The edit was saved, and another thread can take both locks at once.
    EXPECT_NE(dir.Read("default.gds").size(), 0u);
    // The attempt needs another thread, because BeginEdit succeeds again on a thread that is
    // already editing and would prove nothing here.
    bool began = false;
    std::thread other([&] {
        began = dataSet->BeginEdit();
        if (began)
            (void)dataSet->EndEdit().HasValue();
    });
    other.join();
    EXPECT_TRUE(began);
}

// BeginEdit needs the database's write lock as well as the set's. When the second cannot be had,
// the first must be given back, or edits of all other sets would stay blocked.
TEST_F(GeoDataSetTest, BeginEditWhoseSetLockTimesOutHoldsNothing) {
    // A reader that stays attached keeps the set's write lock out for the whole wait.
    TGeoDataSet::TIterator reader(dataSet);
    EXPECT_FALSE(dataSet->BeginEdit());
    EXPECT_FALSE(dataSet->IsEditing());
    // Detaching ends the read lock on the first set.
    reader.Attach(nullptr);
    // The database's write lock was given back: another thread edits another set at once.
    ASSERT_TRUE(db->CreateDataSet("second"));
    TGeoDataSet* second = db->GetDataSet("second");
    ASSERT_NE(second, nullptr);
    bool began = false;
    std::thread other([&] {
        began = second->BeginEdit();
        if (began)
            (void)second->EndEdit().HasValue();
    });
    other.join();
    EXPECT_TRUE(began);
    db->ReleaseDataSet(second);
}

// One thread may edit several sets of a database at once. The edits end here in the reverse order
// of their start, and each EndEdit has to save its own set.
TEST_F(GeoDataSetTest, TwoSetsEditedTogetherAreBothSaved) {
    ASSERT_TRUE(db->CreateDataSet("second"));
    TGeoDataSet* second = db->GetDataSet("second");
    ASSERT_TRUE(dataSet->BeginEdit());
    ASSERT_TRUE(second->BeginEdit());
    AddObject(*dataSet, 2, 4, {Deg(3, 3)});
    AddObject(*second, 3, 4, {Deg(4, 4)});
    ASSERT_TRUE(second->EndEdit().HasValue());
    ASSERT_TRUE(dataSet->EndEdit().HasValue());
    db->ReleaseDataSet(second);

    // A second database is opened on a copy of the directory, so the objects found come from the
    // saved files and not from the sets still in memory.
    TempDirectory copy;
    std::filesystem::copy(dir.Path(), copy.Path(), std::filesystem::copy_options::recursive);
    DatabaseHolder reopened(OpenDatabase(copy));
    for (const char* name : {"default", "second"}) {
        TGeoDataSet* back = reopened->GetDataSet(name);
        ASSERT_NE(back, nullptr) << name << reopened->LastLoadError();
        EXPECT_EQ(back->ObjectCount(), 1) << name;
        reopened->ReleaseDataSet(back);
    }
}

// The size includes the terminator: 4 leaves room for "def" and the zero, and the fifth byte must
// stay untouched. A size of zero or a null buffer yields null.
TEST_F(GeoDataSetTest, GetNameIsAlwaysTerminatedAndBounded) {
    char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(dataSet->GetName(buffer, 4), buffer);
    EXPECT_STREQ(buffer, "def");
    EXPECT_EQ(buffer[4], 'x');
    EXPECT_EQ(dataSet->GetName(buffer, 0), nullptr);
    EXPECT_EQ(dataSet->GetName(nullptr, 4), nullptr);
    char whole[16];
    EXPECT_STREQ(dataSet->GetName(whole, sizeof whole), "default");
}

// Eight readers walk the set (with queries and with iterators) while the GUI thread edits it;
// run under ThreadSanitizer this shows the locks and the reference counts.
TEST_F(GeoDataSetTest, ReadersAndOneEditorUnderContention) {
    {
        TGeoDataSet::TEditBracket edit(*dataSet);
        AddObject(*dataSet, 0, 1, {Deg(0, 0), Deg(0, 2), Deg(2, 2), Deg(0, 0)});
        AddObject(*dataSet, 2, 4, {Deg(1, 1)});
    }
    std::atomic<bool> stop = false;
    std::atomic<long> seen = 0;
    std::vector<std::thread> readers;
    for (int t = 0; t < 8; ++t)
        readers.emplace_back([&, t] {
            while (!stop) {
                // Even-numbered threads read through queries and odd-numbered ones through
                // iterators, four of each.
                if (t % 2 == 0) {
                    TGeoDataQuery* query = db->OpenQuery();
                    GeoCover cover(GeoRect{Deg(-10, -10), Deg(10, 10)});
                    if (query->Open(&cover, 50000, 0, 0, -1, -1, nullptr)) {
                        while (TGeoObject* object = query->Next()) {
                            seen += object->Metrics().GetPoints().count();
                            object->Release();
                        }
                        query->Close();
                    }
                    db->CloseQuery(query);
                } else {
                    TGeoDataSet* held = db->GetDataSet("default");
                    TGeoDataSet::TIterator walk(held);
                    while (TGeoObject* object = walk.Next()) {
                        TGeoMetrics* metrics = object->GetMetrics();
                        seen += metrics->GetPoints().count();
                        object->ReleaseMetrics(metrics);
                        object->Release();
                    }
                    // The iterator lets go of the set before the reference that keeps the set
                    // alive is returned.
                    walk.Attach(nullptr);
                    db->ReleaseDataSet(held);
                }
            }
        });
    for (int round = 0; round < 40; ++round) {
        TGeoDataSet::TEditBracket edit(*dataSet);
        // With readers coming and going the write lock may time out; such a round is skipped,
        // since changing the set without the edit would break its rules.
        if (!edit.Editing())
            continue;
        // Round 13, for example, adds class 5 at latitude 0.3, longitude 1 and moves it to
        // latitude 1, longitude 0.3. All positions stay within the readers' cover of 10 degrees
        // each way.
        TGeoObject* object = AddObject(*dataSet, round % 8, 4, {Deg(0.1 * (round % 10), 1)});
        TGeoObject::TPointsIterator points(object);
        object->MovePoint(points.Current(), Deg(1, 0.1 * (round % 10)));
        // Rounds 0, 3, 6 and so on take their object out again within the same edit, so the list
        // both grows and shrinks.
        if (round % 3 == 0)
            dataSet->RemoveObject(object);
        ASSERT_TRUE(edit.End().HasValue());
    }
    // The readers loop until they see this flag, so it must be set before the joins. The counts
    // below are exact only once all of them have finished.
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_GT(seen.load(), 0);
    // Every reference the readers took was given back: the database's two and ours.
    EXPECT_EQ(dataSet->RefCount(), 3);
    TGeoDataSet::TIterator walk(dataSet);
    while (TGeoObject* object = walk.Next()) {
        EXPECT_EQ(object->RefCount(), 2) << "the list's and this walk's";
        object->Release();
    }
}

} // namespace
