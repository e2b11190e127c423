// Mariner objects edited on a map window over a real harbour cell with injected clicks and keys:
// what the point menu offers and what Delete leaves, the right click's menus with the object's
// cascading from the point's, Move and Insert by a click or a typed position (OK alone and
// Cancel changing nothing), the rubber point drawn, suspended and taken off again, and an edit
// that throws leaving the set free for the next one. Every change is checked in the set's
// reopened file.
#include "src/mob/GeoLineUI.h"
#include "src/mob/GeoObjectUI.h"
#include "src/mob/GeoPointUI.h"
#include "src/mob/MarinerEdit.h"
#include "src/mob/MarinerFailure.h"
#include "src/mob/RubberPoint.h"
#include "tests/src/mob/MarinerEditingFixture.h"

#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using MarinerFixtures::Points;

namespace {

namespace Classes = MarinerClasses;

// Adds helpers that turn stored geographic points back into screen pixels, so a test can state its
// expected result in the same coordinates as its clicks.
class GeoEditUITest : public MarinerEditingFixture {
public:
    // Gives the object's own node, not a copy. The UI objects are built on this pointer and tests
    // compare it by identity, so a node of another object at the same position would not do.
    TLGeoPoint* Node(TGeoObject* object, int index) const { return object->Metrics().GetPoints().at(index); }
    // The object's points as the screen pixels they lie on.
    std::vector<POINT> Pixels(TGeoObject* object) const {
        std::vector<POINT> pixels;
        // Follows the nodes from the first until next gives null, so a ring's closing point is
        // listed too: an expected ring starts and ends with the same corner.
        for (const TLGeoPoint* node = Node(object, 0); node; node = TGeoPolygone::next(node))
            pixels.push_back(ScreenOf(node->point));
        return pixels;
    }
    // Writes each pixel as "x,y" followed by a space, the last one included, so every expected
    // string ends in a space. Comparing text lets a failed check show the coordinates.
    std::string Described(const std::vector<POINT>& pixels) const {
        std::string out;
        for (const POINT& p : pixels)
            out += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
        return out;
    }
    std::string PixelsOf(TGeoObject* object) const { return Described(Pixels(object)); }
    // Copies the map area row by row, so pixel (x, y) lands at index y * kWidth + x, and two
    // copies can be compared as a whole.
    std::vector<std::uint8_t> MapOnScreen() {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < kMapHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(static_cast<std::uint8_t>(m_system.PixelAt(x, y)));
        return pixels;
    }
};

// Three corners are four stored points, because the last repeats the first: index 0 and index 3
// are the same corner.
const std::vector<POINT> kTriangle = {{400, 200}, {520, 200}, {460, 300}, {400, 200}};

// The smallest shapes kept are four stored points for a closed area, two for a line and one for a
// point object. Areas and lines are tried at that limit, where Delete is missing, and one point
// above it, where it works once.
TEST_F(GeoEditUITest, DeleteIsOfferedAndDoneOnlyWhereEnoughPointsStay) {
    REQUIRE_HARBOUR();
    struct Row {
        const char* name;
        std::uint32_t type;
        std::vector<POINT> pixels;
        bool deletes;
    } rows[] = {
        {"a closed triangle", Classes::GeometryArea, {{400, 200}, {520, 200}, {460, 300}, {400, 200}}, false},
        {"a closed square",
         Classes::GeometryArea,
         {{400, 200}, {520, 200}, {520, 300}, {400, 300}, {400, 200}},
         true},
        {"a two-point line", Classes::GeometryLine, {{400, 200}, {520, 200}}, false},
        {"a three-point line", Classes::GeometryLine, {{400, 200}, {520, 200}, {520, 300}}, true},
        {"a point object", Classes::GeometryPoint, {{400, 200}}, false},
    };
    // Objects of earlier rows stay on the map and overlap. That does no harm, since each menu is
    // built directly on a node and no click has to find it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TGeoObject* object = Place(1, row.type, row.pixels);
        // The modulo picks the second point where there is one and falls back to the only point of
        // a point object: 1 % 4 is 1, 1 % 1 is 0.
        TGeoPointUI menuOf(Node(object, 1 % row.pixels.size()), m_window.get(), object);
        EXPECT_EQ(MenuItems(*menuOf.GetPopupMenu()),
                  row.deletes ? "Info | --- | Move | Delete" : "Info | --- | Move");
        ASSERT_NE(menuOf.Next, nullptr);
        EXPECT_EQ(menuOf.Next->Name, "Object");

        // Nor does the command itself take a point the menu would not offer.
        const std::string before = Stored();
        // Taken before the command, as the closed square must go from 5 points to 4 while the
        // triangle stays at 4.
        const int count = object->Metrics().GetPoints().count();
        // A second UI object is made for the command, since the one above serves only to read the
        // menu. It is handed to Choose, and the test keeps no pointer to it.
        Choose(new TGeoPointUI(Node(object, 1 % row.pixels.size()), m_window.get(), object),
               TGeoPointUI::CmDelete);
        EXPECT_EQ(Caption().GetActiveUIObj(), nullptr) << "the command ended";
        EXPECT_EQ(object->Metrics().GetPoints().count(), row.deletes ? count - 1 : count);
        // The file has to differ exactly when a point was deleted; a refused Delete leaves its
        // text as it was.
        EXPECT_EQ(Stored() == before, !row.deletes);
    }
    // The refusals are silent: none of the rows, including the three that keep their points,
    // brought up a message.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GeoEditUITest, DeletingTheFirstCornerOfARingKeepsItClosed) {
    REQUIRE_HARBOUR();
    TGeoObject* square =
        Place(1, Classes::GeometryArea, {{400, 200}, {520, 200}, {520, 300}, {400, 300}, {400, 200}});
    // Node 0 and the closing point share 400,200. Removing only the first would leave the ring
    // open, so the closing point has to take over the new first corner, 520,200.
    Choose(new TGeoPointUI(Node(square, 0), m_window.get(), square), TGeoPointUI::CmDelete);
    EXPECT_EQ(PixelsOf(square), "520,200 520,300 400,300 520,200 ");
    EXPECT_NE(Stored().find(Points(*square)), std::string::npos) << Stored();
}

TEST_F(GeoEditUITest, ARightClickOffersTheObjectMenuBehindThePointsAndDeletesOnlyWhenChosen) {
    REQUIRE_HARBOUR();
    TGeoObject* line = Place(1, Classes::GeometryLine, {{400, 200}, {520, 200}, {520, 300}});
    const std::string before = Stored();

    // One pixel off the vertex at 520,200 in both directions, so the hit has to allow some
    // distance. Escape closes the menu without a command and leaves the UI object active for the
    // checks below.
    RightClickAt({521, 201}, {VK_ESCAPE});
    auto* point = dynamic_cast<TGeoPointUI*>(Caption().GetActiveUIObj());
    ASSERT_NE(point, nullptr) << "a vertex under the click";
    EXPECT_EQ(point->Point(), Node(line, 1));
    ASSERT_NE(dynamic_cast<TGeoObjectUI*>(point->Next.get()), nullptr);

    // Sixty pixels from either vertex and one below the line, so only the segment is near enough.
    // It is identified by its starting node, here node 0.
    RightClickAt({460, 201}, {VK_ESCAPE});
    auto* segment = dynamic_cast<TGeoLineUI*>(Caption().GetActiveUIObj());
    ASSERT_NE(segment, nullptr) << "a segment between its vertices";
    EXPECT_EQ(segment->SegmentStart(), Node(line, 0));

    // The "Object" sub-menu is the last item; opened and left, it runs nothing.
    RightClickAt({520, 300}, {VK_UP, VK_RIGHT, VK_ESCAPE, VK_ESCAPE});
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(Marks().ObjectCount(), 1);

    // The same way into the sub-menu as above, but Return runs the item selected there, which
    // deletes the whole object and not just the point clicked.
    RightClickAt({520, 300}, {VK_UP, VK_RIGHT, VK_RETURN});
    EXPECT_EQ(Marks().ObjectCount(), 0);
    // The set itself stays in the file, with a count of 0 and no object after it.
    EXPECT_EQ(Stored(), "Marks cover 0\n");
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
    EXPECT_TRUE(boxes.empty());
}

// Each row starts Move or Insert on a new triangle, performs one action and checks four things:
// the points, whether the command ended, the number of messages and the file.
TEST_F(GeoEditUITest, MoveAndInsertTakeAClickOrATypedPositionAndNothingElse) {
    REQUIRE_HARBOUR();
    enum class Command { Move, Insert };
    struct Row {
        const char* name;
        Command command;
        int point; // moved, or the start of the segment
        // Receives the running test as an argument because the dialog it works on exists only
        // after the row's command has started.
        std::function<void(GeoEditUITest&)> act;
        // Null for the typed position, which is checked in geographic units instead of pixels.
        const char* pixels; // the triangle's points afterwards
        // False where the command must stay active so the mariner can correct the entry.
        bool ended;
        int boxes;
    } rows[] = {
        {"moved by a click", Command::Move, 1,
         [](GeoEditUITest& t) {
             t.ClickMapAt({600, 250});
         },
         "400,200 600,250 460,300 400,200 ", true, 0},
        {"the ring's first corner moved with its closing point", Command::Move, 0,
         [](GeoEditUITest& t) {
             // Both ends of the ring have to follow the click; if only node 0 moved, the last
             // point would still read 400,200.
             t.ClickMapAt({300, 150});
         },
         "300,150 520,200 460,300 300,150 ", true, 0},
        {"moved to a typed latitude and longitude", Command::Move, 1,
         [](GeoEditUITest& t) {
             // In degrees this is 38 + 57/60 = 38.95, and the longitude below is -(76 + 27/60) =
             // -76.45, the values the check after the loop's action expects.
             t.TypeInto(*t.Dialog(), TGeoObjDlg::kLatitudeId, "38 57.000 N");
             t.TypeInto(*t.Dialog(), TGeoObjDlg::kLongitudeId, "076 27.000 W");
             t.ClickItem(*t.Dialog(), IDOK);
         },
         nullptr, true, 0},
        {"OK without typing, the cursor having crossed the chart", Command::Move, 1,
         [](GeoEditUITest& t) {
             // The cursor's move alone must not count as a position, so OK afterwards has to leave
             // the point at 520,200.
             Inject::MouseMove(700, 350);
             t.m_system.PumpUntilIdle();
             t.ClickItem(*t.Dialog(), IDOK);
         },
         "400,200 520,200 460,300 400,200 ", true, 0},
        {"Cancel", Command::Move, 1,
         [](GeoEditUITest& t) { t.ClickItem(*t.Dialog(), TGeoObjDlg::kCancelId); },
         "400,200 520,200 460,300 400,200 ", true, 0},
        {"a typed latitude that does not read", Command::Move, 1,
         [](GeoEditUITest& t) {
             // Neither the 99 minutes nor the letter Q can be read as a latitude. OK then gives
             // one message and keeps the command running, with the triangle unchanged.
             t.TypeInto(*t.Dialog(), TGeoObjDlg::kLatitudeId, "38 99 Q");
             t.ClickItem(*t.Dialog(), IDOK);
         },
         "400,200 520,200 460,300 400,200 ", false, 1},
        {"inserted by a click", Command::Insert, 0,
         [](GeoEditUITest& t) {
             // The new point goes between the segment's start, node 0, and the former node 1, so
             // the ring grows from four stored points to five.
             t.ClickMapAt({470, 150});
         },
         "400,200 470,150 520,200 460,300 400,200 ", true, 0},
        {"Insert's OK without typing", Command::Insert, 0,
         [](GeoEditUITest& t) { t.ClickItem(*t.Dialog(), IDOK); }, "400,200 520,200 460,300 400,200 ", true,
         0},
        {"Insert cancelled", Command::Insert, 0,
         [](GeoEditUITest& t) { t.ClickItem(*t.Dialog(), TGeoObjDlg::kCancelId); },
         "400,200 520,200 460,300 400,200 ", true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The unreadable latitude leaves its command active, so it is dropped before the next row
        // sets up its own triangle. The messages are emptied as well, because each row counts only
        // its own.
        Caption().SetActiveUIObj(nullptr, -1);
        Clear();
        boxes.clear();
        TGeoObject* triangle = Place(2, Classes::GeometryArea, kTriangle);
        // Every row begins with the cursor at the same place on the chart, wherever the row before
        // left it. Injected input takes effect only once the messages are pumped.
        Inject::MouseMove(300, 400);
        m_system.PumpUntilIdle();
        if (row.command == Command::Move)
            Choose(new TGeoPointUI(Node(triangle, row.point), m_window.get(), triangle), TGeoPointUI::CmMove);
        else
            Choose(new TGeoLineUI(Node(triangle, row.point), m_window.get(), triangle), TGeoLineUI::CmInsert);
        // The actions dereference the dialog without a check of their own, so the test has to stop
        // here if there is none.
        ASSERT_NE(Dialog(), nullptr) << "the properties dialog";
        ASSERT_NE(Editing()->Rubber(), nullptr);
        row.act(*this);

        EXPECT_EQ(Caption().GetActiveUIObj() == nullptr, row.ended);
        EXPECT_EQ(static_cast<int>(boxes.size()), row.boxes);
        if (row.pixels != nullptr) {
            EXPECT_EQ(PixelsOf(triangle), row.pixels);
        } else {
            using MarinerFixtures::Deg;
            // Compared exactly as a geographic point: a pixel comparison would hide an error
            // smaller than a pixel.
            const GeoPoint typed = Deg(38.95, -76.45);
            EXPECT_EQ(Node(triangle, 1)->point, typed);
        }
        // Checked in every row, also where nothing changed, so a cancelled command cannot leave
        // the file different from the set.
        EXPECT_NE(Stored().find(Points(*triangle)), std::string::npos) << "the file as the set";
    }
}

TEST_F(GeoEditUITest, TheRubberJoinsTheRingsNeighboursAndLeavesNoTrace) {
    REQUIRE_HARBOUR();
    TGeoObject* triangle = Place(0, Classes::GeometryArea, kTriangle);
    ASSERT_TRUE(FreshFrame());
    Inject::MouseMove(300, 400);
    m_system.PumpUntilIdle();
    // The picture with the triangle but no command, taken as the reference for every later
    // comparison. It has to be captured before Move starts.
    const auto bare = MapOnScreen();

    Choose(new TGeoPointUI(Node(triangle, 0), m_window.get(), triangle), TGeoPointUI::CmMove);
    TRubberPoint* rubber = Editing()->Rubber();
    ASSERT_NE(rubber, nullptr);
    // The ring's first corner is joined to the corner before the closing point and to the next.
    std::vector<POINT> anchors;
    // Node 0 has no node before it, and the closing point lies on the same spot, so the neighbour
    // on that side is the corner at index 2, 460,300. The other is index 1, 520,200.
    for (const GeoPoint& anchor : rubber->Anchors())
        anchors.push_back(ScreenOf(anchor));
    EXPECT_EQ(Described(anchors), "460,300 520,200 ");
    Inject::MouseMove(330, 260);
    m_system.PumpUntilIdle();
    // One pixel is allowed because the cursor's position is turned into geographic units and back.
    EXPECT_NEAR(ScreenOf(rubber->DrawnPoint()).x, 330, 1);
    EXPECT_NE(MapOnScreen(), bare) << "the rubber is drawn";
    Keep("mariner-editing.png");

    // Near the window's edge the command is suspended: the rubber goes, and comes back with the
    // cursor.
    Inject::MouseMove(330, 3);
    m_system.PumpUntilIdle();
    // The rubber is gone but the command is not: the dialog is still there to be cancelled at the
    // end. The pointer taken earlier must not be used after this.
    EXPECT_EQ(Editing()->Rubber(), nullptr);
    EXPECT_EQ(MapOnScreen(), bare);
    Inject::MouseMove(340, 250);
    m_system.PumpUntilIdle();
    ASSERT_NE(Editing()->Rubber(), nullptr);
    // Asked for again through Editing(), because the rubber that was taken off at the edge is not
    // the one to look at now. It must also have both its neighbours back.
    EXPECT_NEAR(ScreenOf(Editing()->Rubber()->DrawnPoint()).x, 340, 1);
    EXPECT_EQ(Editing()->Rubber()->AnchorCount(), 2);

    ClickItem(*Dialog(), TGeoObjDlg::kCancelId);
    EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
    // A last move after the command has ended would show a rubber that still followed the cursor.
    Inject::MouseMove(300, 400);
    m_system.PumpUntilIdle();
    EXPECT_EQ(MapOnScreen(), bare) << "nothing of the rubber left";
}

TEST_F(GeoEditUITest, InfoShowsThePropertiesUntilTheDialogAnswers) {
    REQUIRE_HARBOUR();
    TGeoObject* line = Place(1, Classes::GeometryLine, {{400, 200}, {520, 200}});
    const std::string before = Stored();
    // All three UI objects are made before the first row runs. Their nodes stay valid because no
    // row changes the line's points.
    struct Row {
        const char* name;
        TPvUIObj* object;
        UINT command;
        int answer;
    } rows[] = {
        {"a point's", new TGeoPointUI(Node(line, 1), m_window.get(), line), TGeoPointUI::CmInfo, IDOK},
        {"a segment's", new TGeoLineUI(Node(line, 0), m_window.get(), line), TGeoLineUI::CmInfo,
         TGeoObjDlg::kCancelId},
        // Done stores the fields: an object without limits gets none from the map's scale.
        {"a point's with Done", new TGeoPointUI(Node(line, 0), m_window.get(), line), TGeoPointUI::CmInfo,
         TGeoObjDlg::kDoneId},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Choose(row.object, row.command);
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_EQ(Editing()->Rubber(), nullptr);
        // Starts as "?", so a failed read of the field cannot pass for an empty one.
        char scaleMin[16] = "?";
        ::GetDlgItemTextA(Dialog()->GetHandle(), TGeoObjDlg::kScaleMinId, scaleMin, sizeof scaleMin);
        EXPECT_STREQ(scaleMin, "");
        ClickMapAt({700, 350}); // the chart's clicks leave it open
        // The click on the chart would have ended a Move; here the dialog must still be open, and
        // the next line dereferences it.
        ASSERT_NE(Dialog(), nullptr);
        ClickItem(*Dialog(), row.answer);
        EXPECT_EQ(Caption().GetActiveUIObj(), nullptr);
    }
    // Compared once after all three answers, so Done with empty fields must have written nothing
    // new either.
    EXPECT_EQ(Stored(), before);
}

TEST_F(GeoEditUITest, AnEditThatThrowsLeavesTheSetFreeForTheNextOne) {
    REQUIRE_HARBOUR();
    TGeoObject* line = Place(1, Classes::GeometryLine, {{400, 200}, {520, 200}});
    // The exception has to stop inside EditMarinerSet, which reports it as false and as one
    // message carrying the exception's text.
    EXPECT_FALSE(EditMarinerSet(Marks(), [] { throw std::runtime_error("no room left"); }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The data set \"Marks\" was not changed: no room left");
    EXPECT_FALSE(Marks().IsEditing());

    bool otherBegan = false;
    // Tried from a second thread because a lock left behind would keep other threads out, whatever
    // it allows the thread that holds it.
    std::thread other([&] {
        otherBegan = Marks().BeginEdit();
        // An edit is ended only if it began, and it has to be ended here, or the Move below would
        // find the set locked.
        if (otherBegan) {
            EXPECT_TRUE(Marks().EndEdit().HasValue());
        }
    });
    // Joining first makes the plain bool safe to read, as the other thread has finished writing
    // it.
    other.join();
    EXPECT_TRUE(otherBegan) << "another thread gets the set's lock";

    Choose(new TGeoPointUI(Node(line, 1), m_window.get(), line), TGeoPointUI::CmMove);
    ClickMapAt({600, 250});
    EXPECT_EQ(PixelsOf(line), "400,200 600,250 ");
    EXPECT_NE(Stored().find(Points(*line)), std::string::npos);
    // Still the one message of the failed edit: the Move after it went through without any.
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(GeoEditUITest, AMissingOrForeignElementIsAnInvalidObject) {
    REQUIRE_HARBOUR();
    TGeoObject* line = Place(1, Classes::GeometryLine, {{400, 200}, {520, 200}});
    TGeoObject* other = Place(1, Classes::GeometryLine, {{400, 300}, {520, 300}});
    TMapWindow* window = m_window.get();
    // Each constructor call is wrapped in a function so that it throws inside the loop's try and
    // not while the table is built.
    const std::function<void()> rows[] = {
        [&] { TGeoObjectUI object(nullptr, window); },
        [&] { TGeoPointUI point(nullptr, window, line); },
        [&] { TGeoPointUI point(Node(line, 0), window, nullptr); },
        [&] { TGeoPointUI point(Node(other, 0), window, line); },
        [&] { TGeoLineUI segment(Node(other, 0), window, line); },
        [&] { TGeoLineUI segment(Node(line, 1), window, line); }, // no segment after the last point
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        try {
            rows[i]();
            // Reached only if the constructor accepted the bad element. The failure does not stop
            // the loop, so the remaining rows are still tried.
            ADD_FAILURE() << "made";
        } catch (const TMarinerFailure& failure) {
            EXPECT_STREQ(failure.what(), "Invalid object");
        }
    }
    EXPECT_EQ(Marks().ObjectCount(), 2);
}

} // namespace
