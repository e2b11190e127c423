// A new mariner object drawn on the chart as the mariner draws it: the map caption's command on a
// map window over the Annapolis harbour cell, the class and geometry chosen in the docked
// properties dialog, the points placed by clicks on the chart (or typed with OK), then Done or
// Cancel. What the "default" set and its file hold afterwards, and the beep of a refused step.
#include "platform/win32/controls/PositionEntry.h"
#include "platform/win32/sound/Sound.h"
#include "src/mob/GeoObjDlg.h"
#include "src/mob/GeoObjectSprite.h"
#include "src/mob/GeoObjectUI.h"
#include "src/zev/MapWindowSpriteStack.h"
#include "tests/src/mob/MarinerDrawingFixture.h"
#include "tests/src/rps/RouteEditingFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace MarinerFixtures;
using namespace MarinerDrawingFixture;

namespace {

namespace Classes = MarinerClasses;

// Works the command through the caption, the dialog's controls and clicks on the map window, then
// looks at the outcome in the set, in the bytes of its file and on the sprite stack. Start
// launches the command, Choose sets class and geometry, and ClickAt and Press follow; a click
// before both choices are made is refused. While the drawing runs, the caption's active UI object
// owns the way to the dialog and the unfinished object, so Dlg and DrawnPoints are for that time
// only. Positions are given as offsets in degrees from one point of the harbour.
GeoPoint Near(double dLat, double dLon) {
    return Deg(38.9625 + dLat, -76.4625 + dLon);
}

// The world of objects lives inside the base fixture's life: it is made after the base SetUp and
// dropped before the base TearDown.
class NewMarinerObjectTest : public RouteEditingFixture {
protected:
    void SetUp() override {
        RouteEditingFixture::SetUp();
        // Without the harbour cell no world is made and m_world stays null, so each test starts
        // with REQUIRE_HARBOUR before it touches the set.
        if (!Available())
            return;
        m_world = std::make_unique<TMarinerWorld>("default");
        // Sounds from setting up are forgotten, so that Beeps counts from zero.
        ClearRecordedSounds();
    }
    void TearDown() override {
        // Ends a drawing that a failed test left running. Its object holds a reference to the set,
        // so it has to go before the world does. There is no window if the setup stopped early.
        if (m_window)
            Caption().SetActiveUIObj(nullptr, -1);
        m_world.reset();
        RouteEditingFixture::TearDown();
    }

    // Null when no command is active or when the active one is of another type, which is how the
    // tests see that the drawing ended.
    TGeoObjectUI* NewObject() const { return dynamic_cast<TGeoObjectUI*>(Caption().GetActiveUIObj()); }
    TGeoObjDlg& Dlg() const { return *NewObject()->Dialog()->GetHostedDialog(); }
    TGeoDataSet& Set() const { return m_world->Set(); }
    bool Running() const { return NewObject() != nullptr && NewObject()->Command == 8201; }

    void Start() {
        // Counted before the command adds its sprite, so a test can check that the stack is back
        // to this number afterwards.
        m_spritesBefore = m_window->SpriteStack->count();
        Caption().OnNewMarinerObject();
        m_system.PumpUntilIdle();
        ASSERT_TRUE(Running());
        ASSERT_NE(NewObject()->Dialog(), nullptr);
    }
    void ChooseClass(int index) {
        // CB_SETCURSEL changes the selection without notifying the parent, so the CBN_SELCHANGE
        // that a user's choice would cause is sent by hand.
        HWND combo = Item(Dlg(), TGeoObjDlg::kClassId);
        ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessage(Dlg().GetHandle(), WM_COMMAND, MAKEWPARAM(TGeoObjDlg::kClassId, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(combo));
        m_system.PumpUntilIdle();
    }
    // The class and the geometry, as a mariner chooses them.
    void Choose(int classIndex, int geometryId) {
        ChooseClass(classIndex);
        ClickItem(Dlg(), geometryId);
    }
    void ClickAt(const GeoPoint& geo) { ClickMapAt(ScreenOf(geo)); }
    void Press(int id) { ClickItem(Dlg(), id); }
    // Counts only the MB_ICONHAND beep of a refused step; other recorded sounds do not matter
    // here. The count runs from the last ClearRecordedSounds.
    int Beeps() const {
        int n = 0;
        for (const SoundRecord& sound : RecordedSounds())
            n += sound.kind == SoundRecord::Kind::Beep && sound.beepType == MB_ICONHAND;
        return n;
    }
    // The points of the object being drawn.
    std::vector<GeoPoint> DrawnPoints() const {
        // Copies the points in the order they were placed. The copy stays valid after the object
        // is gone.
        std::vector<GeoPoint> points;
        for (const TLGeoPoint* node = NewObject()->Object()->Metrics().GetPoints().head(); node;
             node = TGeoPolygone::next(node))
            points.push_back(node->point);
        return points;
    }
    std::string FileBytes() const {
        // Read in binary, so that two results compare byte for byte. A file that cannot be opened
        // gives an empty string.
        std::ifstream file(m_world->Directory() + "/default.gds", std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    // The set as a fresh database reads it back from its file.
    std::string Reopened() const {
        // A second database over the same directory has to load the set from disk, so this shows
        // what was saved and not what the first one holds in memory.
        DatabaseHolder db(TMarinerDatabase::Create("Reopened", m_world->Directory().c_str()));
        TGeoDataSet* dataSet = db->GetDataSet("default");
        const std::string dump = Dump(*dataSet);
        // The set goes back before the holder releases its database at the end of the scope.
        db->ReleaseDataSet(dataSet);
        return dump;
    }

    std::unique_ptr<TMarinerWorld> m_world;
    int m_spritesBefore = 0;
};

TEST_F(NewMarinerObjectTest, AnAreaOfThreeClicksAndDoneIsStoredAsAClosedRing) {
    REQUIRE_HARBOUR();
    Start();
    Choose(1, TGeoObjDlg::kAreaId); // "Mariners' Feature"
    // The chart shows each click: the rubber moved there.
    const GeoPoint corners[] = {Near(0.002, -0.004), Near(0.002, 0.004), Near(-0.002, 0.0)};
    for (const GeoPoint& corner : corners)
        ClickAt(corner);
    ASSERT_EQ(DrawnPoints().size(), 3u);
    const auto sprite = dynamic_cast<const TGeoObjectSprite*>(NewObject()->Sprite());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Points(), DrawnPoints()) << "the sprite shows every point placed";
    // Until Done, the object exists only in the drawing command, even with all its corners placed.
    EXPECT_EQ(Set().ObjectCount(), 0) << "not in the set before Done";
    // The rubber from the last corner to the cursor, on its way to a fourth.
    const POINT cursor = ScreenOf(Near(-0.001, -0.003));
    // A move without a click: it stretches the rubber for the kept picture but must not add a
    // point.
    Inject::MouseMove(cursor.x, cursor.y);
    m_system.PumpUntilIdle();
    Keep("mariner-dialog.png");

    Press(TGeoObjDlg::kDoneId);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Beeps(), 0);
    ASSERT_EQ(Set().ObjectCount(), 1);
    TGeoDataSet::TIterator walk(&Set());
    TGeoObject* stored = walk.Next();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetClass(), 1);
    EXPECT_EQ(stored->Metrics().GetType(), Classes::GeometryArea);
    std::vector<GeoPoint> ring;
    for (const TLGeoPoint* node = stored->Metrics().GetPoints().head(); node; node = TGeoPolygone::next(node))
        ring.push_back(node->point);
    stored->Release();
    // Takes the iterator off the set before the set is dumped and compared with its file.
    walk.Attach(nullptr);
    // Three clicks give four points, because the first corner is repeated at the end.
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_EQ(ring.front(), ring.back()) << "the ring closed";
    EXPECT_EQ(Reopened(), Dump(Set())) << "and saved in the set's file";
    EXPECT_EQ(m_window->SpriteStack->count(), m_spritesBefore) << "the drawing came off the chart";
}

TEST_F(NewMarinerObjectTest, APointObjectIsStoredAtItsOneClickWithItsLimitsAndRemark) {
    REQUIRE_HARBOUR();
    Start();
    Choose(2, TGeoObjDlg::kPointId); // "Mariner's Note"
    // Limits and remark are typed before the click, since the click completes a point object and
    // ends the drawing at once.
    TypeInto(Dlg(), TGeoObjDlg::kScaleMinId, "50000");
    TypeInto(Dlg(), TGeoObjDlg::kScaleMaxId, "5000");
    TypeInto(Dlg(), TGeoObjDlg::kRemarkId, "Mooring buoy");
    const GeoPoint at = Near(0.001, 0.002);
    ClickAt(at);

    EXPECT_FALSE(Running()) << "a point object is complete at its point";
    ASSERT_EQ(Set().ObjectCount(), 1);
    TGeoDataSet::TIterator walk(&Set());
    TGeoObject* stored = walk.Next();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetClass(), 2);
    EXPECT_EQ(stored->Metrics().GetType(), Classes::GeometryPoint);
    ASSERT_EQ(stored->Metrics().GetPoints().count(), 1);
    const GeoPoint placed = stored->Metrics().GetPoints().head()->point;
    // A click lands on a whole pixel, so the expected position is that of the pixel and not
    // exactly the one asked for.
    EXPECT_EQ(placed, GeoOf(ScreenOf(at))) << "where the click was";
    EXPECT_EQ(stored->ScaleLimit(TGeoAttribute::CodeScaleMinimum), 50000);
    EXPECT_EQ(stored->ScaleLimit(TGeoAttribute::CodeScaleMaximum), 5000);
    EXPECT_EQ(MarinerRemarkText(*stored), "Mooring buoy");
    stored->Release();
    walk.Attach(nullptr);
    EXPECT_EQ(Reopened(), Dump(Set()));
}

// Each row leaves the object short of what Done needs: Done beeps, stores nothing and the
// drawing goes on; a click before the class and geometry are chosen beeps and places nothing.
TEST_F(NewMarinerObjectTest, DoneIsRefusedWithABeepUntilTheObjectIsComplete) {
    REQUIRE_HARBOUR();
    // The last column is the number of points the object holds after the clicks. The corner
    // clicked three times does give 3, yet Done is refused: repeated clicks on one place make no
    // area.
    const struct {
        const char* name;
        int classIndex; // -1: none chosen
        int geometryId; // 0: none chosen
        std::vector<GeoPoint> clicks;
        std::size_t points;
    } rows[] = {
        {"nothing chosen", -1, 0, {Near(0.001, 0.001)}, 0},
        {"a class only", 1, 0, {Near(0.001, 0.001)}, 0},
        {"a line of one point", 1, TGeoObjDlg::kLineId, {Near(0.001, 0.001)}, 1},
        {"an area of two corners", 0, TGeoObjDlg::kAreaId, {Near(0.001, 0.001), Near(0.002, 0.003)}, 2},
        {"an area of one corner clicked thrice",
         0,
         TGeoObjDlg::kAreaId,
         {Near(0.001, 0.001), Near(0.001, 0.001), Near(0.001, 0.001)},
         3},
        {"a point object without its point", 3, TGeoObjDlg::kPointId, {}, 0},
    };
    // Taken once before all rows and compared once after them, so a write by any of the refused
    // steps or cancels would show.
    const std::string file = FileBytes();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ClearRecordedSounds();
        Start();
        if (row.classIndex >= 0)
            ChooseClass(row.classIndex);
        if (row.geometryId != 0)
            ClickItem(Dlg(), row.geometryId);
        for (const GeoPoint& click : row.clicks)
            ClickAt(click);
        ASSERT_EQ(DrawnPoints().size(), row.points);
        // Each click made without a geometry beeps once. For "a class only" that is 1 for its
        // click and 2 after Done; for "a line of one point" it is 0 and then 1.
        const int clickBeeps = row.geometryId == 0 ? static_cast<int>(row.clicks.size()) : 0;
        EXPECT_EQ(Beeps(), clickBeeps) << "a click on an object without class or geometry";

        Press(TGeoObjDlg::kDoneId);
        EXPECT_EQ(Beeps(), clickBeeps + 1);
        EXPECT_TRUE(Running()) << "the drawing goes on";
        EXPECT_EQ(NewObject()->Dialog()->GetResult(), TGeoObjDlg::kResultNone);
        EXPECT_EQ(Set().ObjectCount(), 0);
        // Ends this row's drawing, so that the next row's Start begins with a new object.
        Press(TGeoObjDlg::kCancelId);
        EXPECT_FALSE(Running());
    }
    EXPECT_EQ(FileBytes(), file);
}

TEST_F(NewMarinerObjectTest, OkPlacesATypedPointAndWithoutOneNothing) {
    REQUIRE_HARBOUR();
    Start();
    Choose(1, TGeoObjDlg::kLineId);
    ClickAt(Near(0.001, 0.001));
    ASSERT_EQ(DrawnPoints().size(), 1u);
    char shown[40] = {};
    ::GetWindowTextA(Item(Dlg(), TGeoObjDlg::kLongitudeId), shown, sizeof shown);
    // The click fills the position fields too. The harbour lies in western longitude, so the text
    // has to end in W.
    EXPECT_EQ(std::string(shown).back(), 'W') << "the clicked position shown as a longitude: " << shown;

    Press(1); // OK, nothing typed
    EXPECT_EQ(DrawnPoints().size(), 1u);
    EXPECT_TRUE(Running());

    // 38 57.900 N is 38.965 degrees and 076 27.600 W is 76.460, so the point lies 0.0025 north and
    // 0.0025 east of the tests' base position.
    TypeInto(Dlg(), TGeoObjDlg::kLatitudeId, "38 57.900 N");
    TypeInto(Dlg(), TGeoObjDlg::kLongitudeId, "076 27.600 W");
    Press(1);
    ASSERT_EQ(DrawnPoints().size(), 2u);
    std::int32_t lat = 0, lon = 0;
    // The expected value is read back from the control itself, so the check does not depend on how
    // the typed minutes are rounded. A non-zero answer means the field holds a position.
    ASSERT_NE(
        ::SendMessage(Item(Dlg(), TGeoObjDlg::kLatitudeId), GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&lat)),
        0);
    ASSERT_NE(
        ::SendMessage(Item(Dlg(), TGeoObjDlg::kLongitudeId), GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&lon)),
        0);
    // GeoPoint takes the longitude first, the reverse of the order in which the two fields are
    // read.
    EXPECT_EQ(DrawnPoints()[1], (GeoPoint{lon, lat})) << "the typed position";
    EXPECT_EQ(NewObject()->Dialog()->GetResult(), TGeoObjDlg::kResultNone);

    // Two points are enough for a line, one clicked and one typed, so Done accepts it.
    Press(TGeoObjDlg::kDoneId);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Set().ObjectCount(), 1);
}

TEST_F(NewMarinerObjectTest, CancelLeavesTheSetAndItsFileAsTheyWere) {
    REQUIRE_HARBOUR();
    const std::string file = FileBytes();
    // Taken before Start, because the new object holds a reference to the set for as long as it
    // exists.
    const LONG references = Set().RefCount();
    Start();
    Choose(0, TGeoObjDlg::kAreaId);
    // Three different corners would satisfy Done, so Cancel is shown to discard an object that was
    // ready to be stored.
    for (const GeoPoint& corner : {Near(0.002, -0.004), Near(0.002, 0.004), Near(-0.002, 0.0)})
        ClickAt(corner);
    Press(TGeoObjDlg::kCancelId);

    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
    EXPECT_EQ(Set().ObjectCount(), 0);
    EXPECT_EQ(FileBytes(), file);
    EXPECT_EQ(Set().RefCount(), references) << "the new object went, with its hold on the set";
    EXPECT_EQ(m_window->SpriteStack->count(), m_spritesBefore);
}

} // namespace
