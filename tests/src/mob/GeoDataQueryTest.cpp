/*
 * Checks that a query walks the objects of the data sets its cover meets, one priority level after
 * another, and that it gives back the set references it took. The fixture fills four small sets in
 * a temporary database, and the tests open queries on them by cover or by name. Walk takes a query
 * from opening to CloseQuery and returns short object names. Count reads a set's reference count,
 * so a test that takes its own reference to a set must release it before counting.
 */
#include "src/mob/GeoDataQuery.h"

#include "platform/classlib/ObjectStream.h"
#include "src/mob/GeoFileForm.h"
#include "tests/src/mob/MarinerFixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace MarinerFixtures;

namespace {

// Two sets near Kiel and one off Chile; every object is named by its class and set, e.g. "0a".
class GeoDataQueryTest : public testing::Test {
protected:
    void SetUp() override {
        db = OpenDatabase(dir);
        Fill("a", {{2, 54.1}, {0, 54.2}, {1, 54.3}, {0, 54.4}});
        Fill("b", {{7, 54.5}, {0, 54.6}, {2, 54.7}});
        Fill("c", {{3, 54.8}, {6, 54.9}}); // only priority 2
        Fill("far", {{0, -33.0}});
    }
    void TearDown() override { db->Release(); }

    // Writes one set of single-point objects at longitude 10, or -71 for a southern latitude. The
    // remark is one byte long, so the objects of "far" carry just "f", and Walk reports them as
    // "0f".
    void Fill(const char* name, std::vector<std::pair<std::int32_t, double>> objects) {
        ASSERT_TRUE(db->CreateDataSet(name));
        TGeoDataSet* dataSet = db->GetDataSet(name);
        {
            // The inner block ends the edit while the set is still referenced; the release comes
            // after it.
            TGeoDataSet::TEditBracket edit(*dataSet);
            for (auto [classCode, latDeg] : objects) {
                TGeoObject* object = AddObject(*dataSet, classCode, 4, {Deg(latDeg, latDeg < 0 ? -71 : 10)});
                object->AddAttribute(TGeoAttribute::CodeRemark, name, 1);
            }
        }
        db->ReleaseDataSet(dataSet);
    }

    // A square reaching one degree each way: Near(54.5, 10) spans latitudes 53.5 to 55.5 and
    // longitudes 9 to 11, which takes in all of a, b and c and leaves out far.
    static GeoCover Near(double latDeg, double lonDeg) {
        return GeoCover(GeoRect{Deg(latDeg - 1, lonDeg - 1), Deg(latDeg + 1, lonDeg + 1)});
    }

    // The objects of one walk as class and set letter.
    std::vector<std::string> Walk(GeoCover cover, std::int32_t category = -1) {
        std::vector<std::string> out;
        TGeoDataQuery* query = db->OpenQuery();
        if (query->Open(&cover, 50000, 0, 0, -1, category, nullptr)) {
            EXPECT_TRUE(cover.isEmpty()); // taken over
            while (TGeoObject* object = query->Next()) {
                TGeoAttribute* remark = object->FindAttribute(TGeoAttribute::CodeRemark);
                out.push_back(std::to_string(object->GetClass()) + char(remark->GetValue()[0]));
                object->ReleaseAttribute(remark);
                object->Release();
            }
            // Asking again after the end must keep answering null instead of starting over.
            EXPECT_EQ(query->Next(), nullptr);
            query->Close();
        }
        // A refused Open also ends here, so a walk that finds no set returns an empty list.
        db->CloseQuery(query);
        return out;
    }

    // GetDataSet adds a reference of its own, which is subtracted. A set that nobody else uses
    // therefore counts 2, the references the database holds itself.
    LONG Count(const char* name) {
        TGeoDataSet* dataSet = db->GetDataSet(name);
        const LONG count = dataSet->RefCount() - 1;
        db->ReleaseDataSet(dataSet);
        return count;
    }

    TempDirectory dir;
    TMarinerDatabase* db = nullptr;
};

// Class 0 has priority 0, class 1 has priority 1 and classes 2 to 7 have priority 2. Level 0
// yields 0a, 0a, 0b before level 1 yields 1a; within level 2 the sets follow by name and each
// keeps its insertion order, hence 7b before 2b.
TEST_F(GeoDataQueryTest, ObjectsComeLevelByLevelOverAllSetsInNameOrder) {
    EXPECT_EQ(Walk(Near(54.5, 10)), (std::vector<std::string>{"0a", "0a", "0b", "1a", "2a", "7b", "2b", "3c", "6c"}));
    EXPECT_EQ(Walk(Near(-33, -71)), (std::vector<std::string>{"0f"}));
}

// The word is a set of bits: 8 selects class 0 and 16 selects class 2, so 24 yields both. Bit 4
// matches nothing here, and -1 has all bits set and lets every class through.
TEST_F(GeoDataQueryTest, TheCategoryWordSelectsTheClasses) {
    struct Case {
        std::int32_t category;
        std::vector<std::string> expected;
    } cases[] = {
        {-1, {"0a", "0a", "0b", "1a", "2a", "7b", "2b", "3c", "6c"}},
        // The danger search: only danger highlights, never a note or a water tap.
        {8, {"0a", "0a", "0b"}},
        // The caution search: only the notes.
        {16, {"2a", "2b"}},
        {24, {"0a", "0a", "0b", "2a", "2b"}},
        {4, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Walk(Near(54.5, 10), c.category), c.expected) << "category " << c.category;
}

TEST_F(GeoDataQueryTest, ACoverMeetingNoSetOpensNothingAndHoldsNothing) {
    TGeoDataQuery* query = db->OpenQuery();
    GeoCover cover = Near(0, 100);
    EXPECT_FALSE(query->Open(&cover, 50000, 0, 0, -1, -1, nullptr));
    EXPECT_EQ(query->Next(), nullptr);
    for (const char* name : {"a", "b", "c", "far"})
        EXPECT_EQ(Count(name), 2) << name;
    db->CloseQuery(query);
}

// The second Open comes without a Close in between, so Open itself must drop the sets of the
// previous walk.
TEST_F(GeoDataQueryTest, ReopeningAndClosingGiveTheSetsBack) {
    TGeoDataQuery* query = db->OpenQuery();
    GeoCover kiel = Near(54.5, 10);
    ASSERT_TRUE(query->Open(&kiel, 50000, 0, 0, -1, -1, nullptr));
    TGeoObject* first = query->Next();
    ASSERT_NE(first, nullptr);
    first->Release();
    EXPECT_EQ(Count("a"), 4); // the database's two, the query's name and its iterator
    EXPECT_EQ(Count("b"), 3);
    GeoCover chile = Near(-33, -71);
    ASSERT_TRUE(query->Open(&chile, 50000, 0, 0, -1, -1, nullptr));
    EXPECT_EQ(Count("a"), 2);
    EXPECT_EQ(Count("b"), 2);
    EXPECT_EQ(Count("far"), 4);
    query->Close();
    EXPECT_EQ(Count("far"), 2);
    db->CloseQuery(query);
}

TEST_F(GeoDataQueryTest, AFailedOpenGivesBackTheSetsItSelected) {
    // A file whose cover meets the query but that holds no object: selected, never walked.
    opstream out;
    // Writes the fields of a data set by hand under its streamable name: the set's name, one cover
    // rectangle over latitudes 0 to 1 and longitudes 99 to 101, and zero objects.
    struct Hollow : TStreamableBase {
        const char* streamableName() const override { return "TGeoDataSet"; }
        void Write(opstream& o) const override {
            o.writeString("hollow");
            o.writeWord32(1);
            GeoFileForm::WriteRect(o, GeoRect{Deg(0, 99), Deg(1, 101)});
            o.writeWord32(0);
        }
        void Read(ipstream&, std::uint32_t) override {}
    } hollow;
    out.writeString("PVGEODS");
    out.writeObjectPointer(&hollow);
    dir.Write("hollow.gds", out.Data());
    // The database is opened anew to pick up the added file. The member is replaced because
    // TearDown releases whatever it points to.
    db->Release();
    db = OpenDatabase(dir);

    TGeoDataQuery* query = db->OpenQuery();
    GeoCover cover = Near(0.5, 100);
    EXPECT_FALSE(query->Open(&cover, 50000, 0, 0, -1, -1, nullptr));
    EXPECT_EQ(Count("hollow"), 2);
    db->CloseQuery(query);
}

// A painter's frame aborted while an edit holds a set: the query's wait for the set asks the
// stop test, gives up without throwing and holds nothing; a lock that is free never asks it.
TEST_F(GeoDataQueryTest, AStopTestEndsTheWaitForASetAnEditHolds) {
    struct Row {
        const char* name;
        const char* held;         // the set an edit holds once the query is open (none: before)
        bool opens;
        std::vector<std::string> walked;
    } rows[] = {
        {"held before Open: the cover's test waits", "a", false, {}},
        {"held after Open: the walk waits at the next set", "b", true, {"0a", "0a"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int asked = 0;
        TGeoDataQuery* query = db->OpenQuery();
        // The test answers true at once, so the first wait that asks it is given up; the counter
        // shows whether a wait happened at all.
        query->SetStopTest([&asked] {
            ++asked;
            return true;
        });
        GeoCover kiel = Near(54.5, 10);
        TGeoDataSet* held = db->GetDataSet(row.held);
        std::optional<THeldEdit> edit;
        // In the first row the edit starts before Open, in the second after it, so that Open
        // succeeds and the walk is what meets the busy set.
        if (!row.opens)
            edit.emplace(*held);
        std::vector<std::string> walked;
        ASSERT_EQ(query->Open(&kiel, 50000, 0, 0, -1, -1, nullptr), row.opens);
        if (row.opens) {
            EXPECT_EQ(asked, 0) << "no set was busy";
            // Set a is free and yields its two class 0 objects; the walk then needs b for the same
            // level, finds it held and ends there.
            edit.emplace(*held);
            while (TGeoObject* object = query->Next()) {
                TGeoAttribute* remark = object->FindAttribute(TGeoAttribute::CodeRemark);
                walked.push_back(std::to_string(object->GetClass()) + char(remark->GetValue()[0]));
                object->ReleaseAttribute(remark);
                object->Release();
            }
            EXPECT_EQ(query->Next(), nullptr) << "the walk stays over";
        }
        EXPECT_GT(asked, 0);
        EXPECT_EQ(walked, row.walked);
        query->Close();
        // The edit ends before its set is released, and both come before the counts: the reference
        // in held would make that set count 3 instead of 2.
        edit.reset();
        db->ReleaseDataSet(held);
        for (const char* name : {"a", "b", "c"})
            EXPECT_EQ(Count(name), 2) << name << ": the query holds nothing";
        db->CloseQuery(query);
    }
}

// An unknown name is skipped without failing the open. The levels still rule over the order of the
// names: class 0 of far comes before classes 3 and 6 of c, though c was named first.
TEST_F(GeoDataQueryTest, OpenByNamesWalksTheNamedSets) {
    TPVString::TList names;
    names.Add("c");
    names.Add("missing");
    names.Add("far");
    TGeoDataQuery* query = db->OpenQuery();
    ASSERT_TRUE(query->OpenByNames(names, 0, -1, -1, nullptr));
    std::vector<std::int32_t> classes;
    while (TGeoObject* object = query->Next()) {
        classes.push_back(object->GetClass());
        object->Release();
    }
    EXPECT_EQ(classes, (std::vector<std::int32_t>{0, 3, 6}));
    db->CloseQuery(query); // closes it and gives the sets back
    EXPECT_EQ(Count("c"), 2);
}

} // namespace
