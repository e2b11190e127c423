/*
 * Exercises the mariner database through the files it keeps: listing, creating, loading and saving
 * data sets, and refusing damaged ones. Each test works in its own temporary directory and puts
 * files there before opening the database that should see them. To learn what really reached the
 * disk, tests close one database and open a second, or read the bytes directly. A set obtained
 * with GetDataSet is given back with ReleaseDataSet, and changes to it run inside an editing
 * bracket whose end saves the file. The last tests check the class table and the reference counts
 * of presentation and queries.
 */
#include "src/mob/MarinerDatabase.h"

#include "platform/classlib/FileObjectStream.h"
#include "platform/win32/kernel/AtomicFile.h"
#include "src/mob/GeoAttribute.h"
#include "src/mob/MarinerFailure.h"
#include "src/mob/MarinerPresentation.h"
#include "tests/src/mob/MarinerFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <unistd.h>

using namespace MarinerFixtures;

namespace {

// A set with objects of every geometry and several classes, attributes of every code.
void FillSample(TGeoDataSet& dataSet) {
    // Objects of a set refuse changes outside editing mode, so the bracket comes first. It is
    // ended explicitly below because only End reports whether the save worked.
    TGeoDataSet::TEditBracket edit(dataSet);
    ASSERT_TRUE(edit.Editing());
    TGeoObject* area = AddObject(dataSet, 0, 1, {Deg(54, 10), Deg(54, 11), Deg(55, 11), Deg(54, 10)});
    const std::int32_t minScale = 100000;
    const std::int32_t maxScale = 5000;
    area->AddAttribute(TGeoAttribute::CodeScaleMinimum, &minScale, 4);
    area->AddAttribute(TGeoAttribute::CodeScaleMaximum, &maxScale, 4);
    TGeoObject* line = AddObject(dataSet, 1, 2, {Deg(-33.5, -70.25), Deg(-33.6, -70.3), Deg(-33.7, -70.1)});
    line->AddAttribute(TGeoAttribute::CodeRemark, "Keep clear", 10);
    AddObject(dataSet, 2, 4, {Deg(0.5, 179.9)})->AddAttribute(TGeoAttribute::CodeRemark, "Note", 4);
    AddObject(dataSet, 7, 4, {Deg(60, -5)});
    // An unknown class with no geometry and no points is the extreme case for the round trip. It
    // brings the sample to five objects, a count later tests rely on.
    AddObject(dataSet, -1, 0, {});
    ASSERT_TRUE(edit.End().HasValue());
}

TEST(MarinerDatabaseTest, ConstructionRefusesUnusableDirectories) {
    TempDirectory dir;
    dir.Write("plain", "x");
    struct Case {
        const char* name;
        std::string directory;
        const char* text;
    } cases[] = {
        {"empty", "", "Error creating User database directory\n Wrong path name"},
        {"a file", dir / "plain", "Error creating User database directory\n Wrong path name"},
        {"under a file", dir / "plain/sub", "Error creating User database directory\n Error code: "},
    };
    for (const Case& c : cases) {
        try {
            // Create is expected to throw, so Release runs only if a bad directory was accepted.
            TMarinerDatabase::Create("MarinersDb", c.directory.c_str())->Release();
            ADD_FAILURE() << c.name << ": no throw";
        } catch (const TMarinerFailure& failure) {
            // Finding the text at position 0 is a prefix test, needed because the code after
            // "Error code: " depends on the system.
            EXPECT_EQ(std::string(failure.what()).rfind(c.text, 0), 0u) << c.name << ": " << failure.what();
        }
    }
    // A missing directory is made.
    DatabaseHolder db(TMarinerDatabase::Create("MarinersDb", (dir / "routes").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "routes"));
}

TEST(MarinerDatabaseTest, ScanListsDataSetFilesByTheNameBeforeTheirFirstDot) {
    TempDirectory dir;
    {
        DatabaseHolder db(OpenDatabase(dir));
        ASSERT_TRUE(db->CreateDataSet("a"));
    }
    // The copy has sound contents and only an unusual name. It is listed as x, the part before the
    // first dot.
    std::filesystem::copy_file(dir / "a.gds", dir / "x.y.gds");
    dir.Write("b.gds", "not a data set at all");
    dir.Write("c.gds", "");
    DatabaseHolder db(OpenDatabase(dir));
    EXPECT_TRUE(db->HasDataSet("a"));
    // Being listed depends on the contents too: foreign text and an empty file are both passed
    // over despite their extension.
    EXPECT_FALSE(db->HasDataSet("b"));
    EXPECT_FALSE(db->HasDataSet("c"));
    EXPECT_TRUE(db->HasDataSet("x"));
    // Loading x looks for x.gds, which is not there.
    EXPECT_EQ(db->GetDataSet("x"), nullptr);
    EXPECT_EQ(db->GetDataSet("nothing"), nullptr);
    TGeoDataSet* a = db->GetDataSet("a");
    ASSERT_NE(a, nullptr);
    db->ReleaseDataSet(a);
}

TEST(MarinerDatabaseTest, CreateDataSetWritesAnEmptySetOnce) {
    TempDirectory dir;
    DatabaseHolder db(OpenDatabase(dir));
    ASSERT_TRUE(db->CreateDataSet("default"));
    EXPECT_FALSE(db->CreateDataSet("default"));

    // Reads the file back field by field in the order it was written. A field added to the format
    // has to be added here at the same place.
    ifpstream in((dir / "default.gds").c_str());
    ASSERT_TRUE(in.is_open());
    EXPECT_EQ(in.readString(), "PVGEODS");
    // The record of the set: a new object's tag, class name, version, body length, the body.
    EXPECT_EQ(in.readByte(), 1u);
    EXPECT_EQ(in.readString(), "TGeoDataSet");
    EXPECT_EQ(in.readWord32(), 1u);
    // The body length is only stepped over; the fields after it and the final check for remaining
    // bytes cover the body.
    in.readWord32();
    EXPECT_EQ(in.readString(), "default");
    EXPECT_EQ(in.readWord32(), 0u); // rectangles
    EXPECT_EQ(in.readWord32(), 0u); // objects
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(MarinerDatabaseTest, SetNamesMustBeSafeFileNames) {
    TempDirectory dir;
    DatabaseHolder db(OpenDatabase(dir));
    for (const char* name : {"", "a.b", "../up", "a/b", "a\\b", "name.", " lead", "x.gds"})
        EXPECT_FALSE(db->CreateDataSet(name)) << name;
    EXPECT_FALSE(db->CreateDataSet(nullptr));
    // The limit is 200 characters: 201 are refused and 200 accepted.
    EXPECT_FALSE(db->CreateDataSet(std::string(201, 'n').c_str()));
    EXPECT_TRUE(db->CreateDataSet(std::string(200, 'n').c_str()));
    // Only the one accepted name may have left a file; a refused name must not leave even an empty
    // one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(MarinerDatabaseTest, AnUnreadableFileOfTheNameIsKeptNotReplaced) {
    TempDirectory dir;
    dir.Write("default.gds", "PVGEODS but not a stream");
    DatabaseHolder db(OpenDatabase(dir));
    // The name is taken as soon as a file has it, whether or not it can be loaded. Creating the
    // set would overwrite contents that cannot be recovered, so the bytes must stay as they were.
    EXPECT_FALSE(db->CreateDataSet("default"));
    EXPECT_EQ(dir.Read("default.gds"), "PVGEODS but not a stream");
}

TEST(MarinerDatabaseTest, PositionsAreStoredLatitudeFirstLittleEndian) {
    TempDirectory dir;
    DatabaseHolder db(OpenDatabase(dir));
    ASSERT_TRUE(db->CreateDataSet("default"));
    TGeoDataSet* dataSet = db->GetDataSet("default");
    {
        // The inner scope ends the bracket before the set is given back and the file is read.
        TGeoDataSet::TEditBracket edit(*dataSet);
        GeoPoint point;
        point.lon = 4096;
        point.lat = 8192;
        AddObject(*dataSet, 2, 4, {point});
    }
    db->ReleaseDataSet(dataSet);
    const std::string bytes = dir.Read("default.gds");
    // 8192 is 0x2000, stored as 00 20 00 00, and 4096 is 0x1000, stored as 00 10 00 00, latitude
    // in front. The explicit length 8 is needed because the literal starts with a zero byte, where
    // a C string would end.
    EXPECT_NE(bytes.find(std::string("\x00\x20\x00\x00\x00\x10\x00\x00", 8)), std::string::npos);
}

TEST(MarinerDatabaseTest, DataSetFilesRoundTripByteExact) {
    TempDirectory dir;
    std::string dump;
    {
        DatabaseHolder db(OpenDatabase(dir));
        ASSERT_TRUE(db->CreateDataSet("default"));
        TGeoDataSet* dataSet = db->GetDataSet("default");
        FillSample(*dataSet);
        dump = Dump(*dataSet);
        db->ReleaseDataSet(dataSet);
    }
    // Two comparisons follow: the dumps show that the content survives loading, and the bytes show
    // that saving the loaded set again changes nothing in the file.
    const std::string written = dir.Read("default.gds");
    DatabaseHolder db(OpenDatabase(dir));
    TGeoDataSet* back = db->GetDataSet("default");
    ASSERT_NE(back, nullptr) << db->LastLoadError();
    EXPECT_EQ(Dump(*back), dump);
    // The object without points spans the world until it gets one.
    EXPECT_EQ(back->Cover().count(), 5u);
    // An editing bracket without changes writes the same bytes again.
    ASSERT_TRUE(back->BeginEdit());
    ASSERT_TRUE(back->EndEdit().HasValue());
    EXPECT_EQ(dir.Read("default.gds"), written);
    db->ReleaseDataSet(back);
}

// A file out of display order (not one of ours) would hide from the query the objects that
// follow a later level's: a danger highlight after a note was never returned.
TEST(MarinerDatabaseTest, ObjectsOfAFileOutOfDisplayOrderAreOrderedAtLoad) {
    TempDirectory dir;
    // This set has no database behind it, so the test writes the file itself, with the classes in
    // the order 2, 1, 0, 7, 0.
    TGeoDataSet* mixed = TGeoDataSet::Create(nullptr, "mixed");
    ASSERT_TRUE(mixed->BeginEdit());
    for (std::int32_t classCode : {2, 1, 0, 7, 0})
        AddObject(*mixed, classCode, 4, {Deg(1, classCode)});
    ASSERT_TRUE(mixed->EndEdit().HasValue());
    ASSERT_TRUE(DataSetFile::Write(dir / "mixed.gds", *mixed).HasValue());
    mixed->Release();

    DatabaseHolder db(OpenDatabase(dir));
    TGeoDataSet* loaded = db->GetDataSet("mixed");
    ASSERT_NE(loaded, nullptr);
    TGeoDataSet::TIterator walk(loaded);
    std::string classes;
    // Next hands out each object with a reference, which the loop must release.
    while (TGeoObject* object = walk.Next()) {
        classes += std::to_string(object->GetClass());
        object->Release();
    }
    // By priority, both objects of class 0 come first (0), then class 1 (1), then 2 and 7 (both
    // 2). The two equal ones appear in the order they had in the file.
    EXPECT_EQ(classes, "00127");
    // The iterator lives until the end of the test, past the release of the set, so it is detached
    // first.
    walk.Attach(nullptr);
    db->ReleaseDataSet(loaded);
}

TEST(MarinerDatabaseTest, TheFileNameNamesTheSet) {
    TempDirectory dir;
    {
        DatabaseHolder db(OpenDatabase(dir));
        ASSERT_TRUE(db->CreateDataSet("inner"));
    }
    // The record inside still says "inner". After loading, the set must go by the file's name, or
    // it would not match the name it was asked for.
    std::filesystem::rename(dir / "inner.gds", dir / "outer.gds");
    DatabaseHolder db(OpenDatabase(dir));
    TGeoDataSet* dataSet = db->GetDataSet("outer");
    ASSERT_NE(dataSet, nullptr);
    EXPECT_EQ(dataSet->Name(), "outer");
    db->ReleaseDataSet(dataSet);
}

// A data-set file written field by field, so that each field can be forged.
struct Forged : TStreamableBase {
    explicit Forged(const char* className, std::function<void(opstream&)> body)
        : className(className), body(std::move(body)) {}
    // The stream writes this name into the record, so the loader takes the forged body for one of
    // the real class.
    const char* streamableName() const override { return className; }
    void Write(opstream& out) const override { body(out); }
    // Forged records are only written; the loader reads them back as the real classes, so there is
    // nothing to do here.
    void Read(ipstream&, std::uint32_t) override {}
    const char* className;
    std::function<void(opstream&)> body;
};

// The defaults describe a file that loads, and a case changes one of them. The counts and the
// length are only claims: the body holds one rectangle, one object, one point and one attribute of
// two bytes whatever they say.
struct ForgedFields {
    std::string name = "forged";
    std::uint32_t rectCount = 1;
    std::uint32_t objectCount = 1;
    std::uint32_t geometryType = 4;
    bool metrics = true;
    std::uint32_t pointCount = 1;
    std::uint32_t attributeCount = 1;
    std::uint32_t attributeLength = 2;
};

// Records are declared from the innermost outwards, because each body refers to the one before it.
// Nothing is written until the data set goes to the stream at the end, which runs the nested
// bodies in turn. The lambdas hold references, so all four records must still exist then.
std::string ForgedFile(const ForgedFields& f) {
    Forged attribute("TGeoAttribute", [&](opstream& out) {
        out.writeWord32(3);
        out.writeWord32(f.attributeLength);
        out.writeBytes("ab", 2);
    });
    Forged metrics("TGeoMetrics", [&](opstream& out) {
        out.writeWord32(f.geometryType);
        out.writeBytes("0123456701234567", 16); // latitudes within the poles
        out.writeWord32(f.pointCount);
        out.writeBytes("01234567", 8);
    });
    Forged object("TGeoObject", [&](opstream& out) {
        out.writeWord32(2);
        // A null pointer is written in place of the metrics to forge an object without geometry.
        out.writeObjectPointer(f.metrics ? &metrics : nullptr);
        out.writeWord32(f.attributeCount);
        out.writeObjectPointer(&attribute);
    });
    Forged dataSet("TGeoDataSet", [&](opstream& out) {
        out.writeString(f.name);
        out.writeWord32(f.rectCount);
        out.writeBytes("0123456701234567", 16); // latitudes within the poles
        out.writeWord32(f.objectCount);
        out.writeObjectPointer(&object);
    });
    opstream out;
    out.writeString("PVGEODS");
    out.writeObjectPointer(&dataSet);
    return out.Data();
}

TEST(MarinerDatabaseTest, CorruptFilesAreRefusedByNameAndTheOthersStillLoad) {
    // The huge counts probe size arithmetic. A rectangle takes 16 bytes and 0x10000000 * 16 is
    // 2^32; a point takes 8 and 0x20000000 * 8 is 2^32 as well. In 32 bits both products wrap to 0
    // and would seem to fit the file.
    struct Case {
        const char* name;
        void (*forge)(ForgedFields&);
        // The control row shows that an unchanged forgery loads, so a refusal in another row comes
        // from its one changed field.
        bool loads;
    } cases[] = {
        {"sound forgery (control)", [](ForgedFields&) {}, true},
        {"negative attribute length: no value", [](ForgedFields& f) { f.attributeLength = 0xFFFFFFFF; }, true},
        {"huge rectangle count", [](ForgedFields& f) { f.rectCount = 0x10000000; }, false},
        {"huge object count", [](ForgedFields& f) { f.objectCount = 0x7FFFFFFF; }, false},
        {"object count one too many", [](ForgedFields& f) { f.objectCount = 2; }, false},
        {"huge point count", [](ForgedFields& f) { f.pointCount = 0x20000000; }, false},
        {"huge attribute count", [](ForgedFields& f) { f.attributeCount = 0xFFFFFFFF; }, false},
        {"attribute longer than its record", [](ForgedFields& f) { f.attributeLength = 0x7FFFFFFF; }, false},
        {"unknown geometry type", [](ForgedFields& f) { f.geometryType = 3; }, false},
        {"object without metrics", [](ForgedFields& f) { f.metrics = false; }, false},
        {"name too long", [](ForgedFields& f) { f.name = std::string(300, 'n'); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        {
            DatabaseHolder db(OpenDatabase(dir));
            ASSERT_TRUE(db->CreateDataSet("good"));
        }
        ForgedFields fields;
        c.forge(fields);
        dir.Write("forged.gds", ForgedFile(fields));
        DatabaseHolder db(OpenDatabase(dir));
        // The forged file is still listed, even when it is damaged further in; the refusal comes
        // only when the set is asked for.
        EXPECT_TRUE(db->HasDataSet("forged"));
        TGeoDataSet* forged = db->GetDataSet("forged");
        EXPECT_EQ(forged != nullptr, c.loads) << db->LastLoadError();
        if (forged) {
            EXPECT_EQ(forged->ObjectCount(), 1);
            db->ReleaseDataSet(forged);
        } else {
            // The message has to name the file, so that a user with several sets can tell which
            // one is damaged.
            EXPECT_NE(db->LastLoadError().find("forged.gds"), std::string::npos) << db->LastLoadError();
            EXPECT_EQ(db->GetDataSet("forged"), nullptr); // refused once, not read again
        }
        // A refused neighbour must not keep a sound set of the same directory from loading.
        TGeoDataSet* good = db->GetDataSet("good");
        EXPECT_NE(good, nullptr);
        db->ReleaseDataSet(good);
    }
}

TEST(MarinerDatabaseTest, TruncatedFilesAreRefusedAtEveryLength) {
    TempDirectory dir;
    {
        DatabaseHolder db(OpenDatabase(dir));
        ASSERT_TRUE(db->CreateDataSet("whole"));
        TGeoDataSet* dataSet = db->GetDataSet("whole");
        FillSample(*dataSet);
        db->ReleaseDataSet(dataSet);
    }
    const std::string whole = dir.Read("whole.gds");
    // Runs through every proper prefix, from the empty file to one byte short. The full length is
    // left out because that file would load.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        dir.Write("cut.gds", whole.substr(0, length));
        // A fresh database is opened for each length, since one that has refused a file does not
        // read it again.
        DatabaseHolder db(OpenDatabase(dir));
        TGeoDataSet* cut = db->GetDataSet("cut");
        EXPECT_EQ(cut, nullptr) << "cut at byte " << length;
        if (cut)
            db->ReleaseDataSet(cut);
    }
}

// Starts each save test from a stored set "default" with the five sample objects, and keeps the
// file's bytes in oldBytes as the state a failed save must leave behind.
class MarinerSaveTest : public testing::Test {
protected:
    void SetUp() override {
        {
            DatabaseHolder db(OpenDatabase(dir));
            ASSERT_TRUE(db->CreateDataSet("default"));
            TGeoDataSet* dataSet = db->GetDataSet("default");
            FillSample(*dataSet);
            db->ReleaseDataSet(dataSet);
        }
        oldBytes = dir.Read("default.gds");
    }
    // Adds one object in a bracket and returns what the end of the bracket said.
    static ErrorOr<void> AddOne(TGeoDataSet& dataSet) {
        TGeoDataSet::TEditBracket edit(dataSet);
        AddObject(dataSet, 3, 4, {Deg(12, 34)});
        return edit.End();
    }
    TempDirectory dir;
    std::string oldBytes;
};

TEST_F(MarinerSaveTest, FailedSaveIsReportedKeepsTheOldFileAndIsRetriedAtShutDown) {
    // A plain pointer instead of a holder, because the final Release is part of the test and must
    // happen before the directory is reopened.
    TMarinerDatabase* db = OpenDatabase(dir);
    TGeoDataSet* dataSet = db->GetDataSet("default");
    for (AtomicFileFaults::Step failing :
         {AtomicFileFaults::Step::Write, AtomicFileFaults::Step::SyncFile, AtomicFileFaults::Step::Rename}) {
        // The hook is asked at each step of the save and makes it fail by returning false. Only
        // the chosen step fails, so the steps before it really run.
        AtomicFileFaults::Install([failing](AtomicFileFaults::Step step) { return step != failing; });
        ErrorOr<void> ended = AddOne(*dataSet);
        // The hook is removed before the assertions, as a failing ASSERT leaves the test at once
        // and would let the fault reach later tests.
        AtomicFileFaults::Install({});
        ASSERT_TRUE(ended.IsError());
        EXPECT_NE(ended.ErrorMessage().find("default.gds"), std::string::npos) << ended.ErrorMessage();
        EXPECT_EQ(dir.Read("default.gds"), oldBytes);
        // A failed save still ends editing mode; otherwise the next turn could not start its own
        // bracket.
        EXPECT_FALSE(dataSet->IsEditing());
    }
    db->ReleaseDataSet(dataSet);
    db->Release(); // saves what could not be saved

    DatabaseHolder reopened(OpenDatabase(dir));
    TGeoDataSet* back = reopened->GetDataSet("default");
    ASSERT_NE(back, nullptr);
    // The five stored objects plus one from each of the three failed saves: the changes stayed in
    // memory until the shutdown wrote them.
    EXPECT_EQ(back->ObjectCount(), 8);
    reopened->ReleaseDataSet(back);
}

TEST_F(MarinerSaveTest, CrashMidSaveKeepsTheOldFile) {
    for (AtomicFileFaults::Step crashing :
         {AtomicFileFaults::Step::Write, AtomicFileFaults::Step::SyncFile, AtomicFileFaults::Step::Rename}) {
        // The block runs in a child process that shares the directory but not the memory. _exit
        // skips destructors, so nothing can tidy up or save again, much as in a crash.
        EXPECT_EXIT(
            {
                TMarinerDatabase* db = OpenDatabase(dir);
                TGeoDataSet* dataSet = db->GetDataSet("default");
                AtomicFileFaults::Install([crashing](AtomicFileFaults::Step step) {
                    // Exit code 3 proves that the step was reached. If the save never came to it,
                    // the child would end with 0 and the test would fail.
                    if (step == crashing)
                        _exit(3);
                    return true;
                });
                (void)AddOne(*dataSet).HasValue();
                _exit(0);
            },
            testing::ExitedWithCode(3), "");
        EXPECT_EQ(dir.Read("default.gds"), oldBytes);
    }
    DatabaseHolder db(OpenDatabase(dir));
    TGeoDataSet* back = db->GetDataSet("default");
    ASSERT_NE(back, nullptr);
    // The sixth object is lost with the crash, but whatever the broken save left in the directory
    // does not disturb loading the old five.
    EXPECT_EQ(back->ObjectCount(), 5);
    db->ReleaseDataSet(back);
}

TEST(MarinerDatabaseTest, ClassTable) {
    TempDirectory dir;
    DatabaseHolder db(OpenDatabase(dir));
    EXPECT_EQ(db->GetClassCount(), 8);
    EXPECT_EQ(db->GetPriorityCount(), 5);
    // The rows pick some of the known classes and two unknown codes, 9 and -1. An unknown code
    // still gets usable answers: the name "Unknown", the primitives "N", and 0 for priority and
    // category.
    struct Row {
        std::int32_t classCode;
        const char* name;
        const char* primitives;
        std::int32_t priority;
        std::int32_t category;
    } rows[] = {
        {0, "Danger Highlight", "AP", 0, 8},   {1, "Mariners' Feature", "ALP", 1, 0},
        {2, "Mariner's Note", "P", 2, 16},    {5, "Public telefone", "P", 2, 0},
        {7, "Water tap", "P", 2, 0},          {9, "Unknown", "N", 0, 0},
        {-1, "Unknown", "N", 0, 0},
    };
    for (const Row& r : rows) {
        char text[32];
        // The result is the length of the text without its terminator.
        EXPECT_EQ(db->GetClassName(r.classCode, text, sizeof text), std::int32_t(std::strlen(r.name)));
        EXPECT_STREQ(text, r.name);
        EXPECT_EQ(db->GetClassPrimitives(r.classCode, text, sizeof text), std::int32_t(std::strlen(r.primitives)));
        EXPECT_STREQ(text, r.primitives);
        EXPECT_EQ(db->GetClassPriority(r.classCode), r.priority) << r.classCode;
        EXPECT_EQ(db->GetClassCategory(r.classCode), r.category) << r.classCode;
    }
    // The size passed includes the terminator: with 4, "Water tap" is cut to "Wat" and 3 is
    // returned. The buffer is larger and filled with z, so a missing terminator would show in the
    // comparison.
    char small[6] = "zzzzz";
    EXPECT_EQ(db->GetClassName(7, small, 4), 3);
    EXPECT_STREQ(small, "Wat");
    EXPECT_EQ(db->GetClassName(7, nullptr, 4), 0);
}

TEST(MarinerDatabaseTest, PresentationAndQueriesHoldReferences) {
    TempDirectory dir;
    TMarinerDatabase* db = OpenDatabase(dir);
    TGeoPresentation* presentation = TMarinerPresentation::Create("MarinersObjects", "");
    // SetPresentation returns the presentation it replaces, and there is none yet.
    EXPECT_EQ(db->SetPresentation(presentation), nullptr);
    EXPECT_EQ(db->GetPresentation(), presentation);
    TGeoDataQuery* query = db->OpenQuery();
    EXPECT_EQ(db->AddRef(), 3); // ours, the query's and this one
    db->Release();
    // This query is on the stack and did not come from OpenQuery, so CloseQuery has to leave it
    // alone.
    TGeoDataQuery stranger(db);
    db->CloseQuery(&stranger); // not one of the database's: ignored
    db->CloseQuery(nullptr);
    db->CloseQuery(query);
    // The database drops its own hold here. The returned pointer stays good because the test still
    // has the reference from Create, which the next Release takes to 0.
    EXPECT_EQ(db->SetPresentation(nullptr), presentation);
    EXPECT_EQ(presentation->Release(), 0);
    // Reaching 0 shows that the closed query gave back its reference to the database.
    EXPECT_EQ(db->Release(), 0);
}

} // namespace
