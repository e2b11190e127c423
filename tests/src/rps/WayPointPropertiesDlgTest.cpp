// The way point and leg properties dialog in a plain dialog zone: what it shows, what Apply
// takes and keeps, OK without a position or with one that gives no place, and re-targeting.
#include "src/rps/WayPointPropertiesDlg.h"

#include "platform/win32/controls/PositionEntry.h"
#include "src/VesselShape.h"
#include "src/rps/Leg.h"
#include "src/rps/WayPoint.h"
#include "tests/src/rps/RouteDialogFixtures.h"

#include <gtest/gtest.h>

using namespace RouteFixtures;

namespace {

// The id the dialog passes to its owner when it closes; the tests compare the recorded ids with
// it.
constexpr UINT kNotifyId = 6101;

// Owns the way point, the leg and the dialog host that gets their addresses. The destructor body
// runs before the members are destroyed, so the dialog is gone before the objects it points to.
struct PropertiesFixture : RouteDialogFixture {
    PropertiesFixture() { leg.m_label = "narrows"; }
    ~PropertiesFixture() { Close(); }

    void Open(TWayPoint* w, TLeg* l) {
        host = new TWayPointPropertiesDialog(layout, w, l, &owner, kNotifyId, *font);
        host->Create();
        // Result is copied while the owner is being notified, so a value still at 0 means that no
        // OK has come through yet.
        owner.onNotify = [this](UINT) { result = Dlg().GetResult(); };
        system.PumpUntilIdle();
    }
    // Clearing the pointer lets a second call pass without harm, since deleting null does nothing.
    void Close() {
        delete host;
        host = nullptr;
    }
    TWayPointPropertiesDlg& Dlg() const { return *host->GetHostedDialog(); }
    HWND Item(int id) const { return Dlg().GetDlgItem(id); }
    std::string Text(int id) const {
        // Longer texts are cut at 255 characters, and a failed read leaves the zeroed buffer,
        // which gives an empty string.
        char text[256] = {};
        ::GetWindowTextA(Item(id), text, sizeof text);
        return text;
    }
    // Replaces the text in one step without any key press, so limits that an edit control puts on
    // typing do not apply. TypeInto goes through the keyboard instead.
    void Set(int id, const std::string& text) { ::SetWindowTextA(Item(id), text.c_str()); }
    void TypeInto(int id, const std::string& text) {
        ::SetFocus(Item(id));
        // End puts the caret behind the last character, then one Backspace per character empties
        // the field: "Sharps" takes six. Without End the caret could stand at the front and the
        // old text would stay.
        Inject::KeyPress(VK_END);
        for (std::size_t i = Text(id).size(); i > 0; --i)
            Inject::KeyPress(VK_BACK);
        Type(text);
    }
    bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }

    // The 0 is the turn radius, which the dialog shows as an empty field.
    TWayPoint wayPoint{Deg(38.5, -76.25), 0, "Sharps"};
    // 300 is the half-width shown in field 205, and 12 the speed shown in field 207.
    TLeg leg{0, 300, 12, "narrows"};
    TWayPointPropertiesDialog* host = nullptr;
    int result = 0;
};

// With a null way point its name, position and remark fields are disabled, and OK has no position
// to ask for. The leg's half-width and speed stay open to editing.
TEST(WayPointPropertiesDlg, ALegAloneClosesOnOkWithoutAPosition) {
    PropertiesFixture f;
    f.Open(nullptr, &f.leg);
    for (int id : {990, 101, 501, 502, 104})
        EXPECT_FALSE(f.Enabled(id)) << id;
    for (int id : {991, 205, 207})
        EXPECT_TRUE(f.Enabled(id)) << id;
    EXPECT_EQ(f.Text(205), "300");
    EXPECT_EQ(f.Text(207), "12");
    EXPECT_EQ(::SendMessage(f.Item(202), BM_GETCHECK, 0, 0), BST_CHECKED);
    ::SendMessage(f.Dlg().GetHandle(), WM_COMMAND, IDOK, 0);
    f.system.PumpUntilIdle();
    EXPECT_EQ(f.result, 1);
    // Comparing the whole list also proves that OK notified the owner once and not twice.
    EXPECT_EQ(f.owner.notifications, std::vector<UINT>{kNotifyId});
}

TEST(WayPointPropertiesDlg, AWayPointNeedsItsPositionEnteredForOk) {
    PropertiesFixture f;
    f.wayPoint.m_remark = "old";
    f.Open(&f.wayPoint, &f.leg);
    EXPECT_EQ(f.Text(101), "Sharps");
    EXPECT_EQ(f.Text(102), ""); // a turn radius of 0 shows empty
    EXPECT_EQ(f.Text(104), "old");
    std::int32_t shown = 0;
    // The latitude field already holds a value here, yet the first OK below is refused: a position
    // that is merely shown does not count as entered.
    ASSERT_NE(::SendMessage(f.Item(501), GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&shown)), 0);
    EXPECT_EQ(shown, f.wayPoint.m_position.lat);

    ::SendMessage(f.Dlg().GetHandle(), WM_COMMAND, IDOK, 0);
    f.system.PumpUntilIdle();
    EXPECT_TRUE(f.owner.notifications.empty()); // refused: the dialog stays open

    f.TypeInto(501, "38 30.5 N");
    ::SendMessage(f.Dlg().GetHandle(), WM_COMMAND, IDOK, 0);
    f.system.PumpUntilIdle();
    EXPECT_EQ(f.result, 1);
    // The fixture's owner just records the result, so the test calls Apply itself before it looks
    // at the model.
    f.Dlg().Apply();
    // "38 30.5 N" is 38 + 30.5 / 60 = 38.50833 degrees. Typing the latitude was enough for OK, and
    // the longitude keeps its -76.25.
    EXPECT_EQ(f.wayPoint.m_position.lat, Deg(38.0 + 30.5 / 60.0, 0).lat);
    EXPECT_EQ(f.wayPoint.m_position.lon, Deg(0, -76.25).lon);
    EXPECT_EQ(f.wayPoint.m_turnRadiusM, 0); // the empty field kept it
    EXPECT_EQ(f.wayPoint.m_name, "Sharps");
}

// A typed position that gives no place is refused at OK with a box that names the field, its text
// and what is wrong: no notification, the text stays in the field, focused for typing over, and
// nothing of the dialog is applied. Once corrected, OK goes through.
TEST(WayPointPropertiesDlg, OkRefusesATypedPositionThatGivesNoPlace) {
    // The box text is compared as a prefix, so a row may give just the start of the message. The
    // first row breaks two limits at once, 95 degrees and 70 minutes, and expects one message for
    // both.
    struct Case {
        int id;
        const char* typed;
        const char* box;
    } cases[] = {
        {501, "95 70.000 N",
         "Error: The latitude \"95 70.000 N\" cannot be taken: minutes must be below 60 and a latitude is at "
         "most 90 degrees.\nCorrect it and press OK again."},
        {502, "181 15",
         "Error: The longitude \"181 15\" cannot be taken: a longitude is at most 180 degrees."},
        {502, "076 15.000 N",
         "Error: The longitude \"076 15.000 N\" cannot be taken: a longitude takes E or W."},
        {501, "", "Error: The latitude \"\" cannot be taken: nothing is typed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A refused dialog stays open with its wrong text, so every case starts with a new one.
        PropertiesFixture f;
        f.Open(&f.wayPoint, &f.leg);
        const TWayPoint before = f.wayPoint;
        // The name is valid by itself. If OK applied the good fields before it checked the
        // position, the way point would now be called "Renamed".
        f.TypeInto(101, "Renamed");
        f.TypeInto(c.id, c.typed);
        ::SendMessage(f.Dlg().GetHandle(), WM_COMMAND, IDOK, 0);
        f.system.PumpUntilIdle();
        // Must stop the test on failure, because the next line reads the first box.
        ASSERT_EQ(f.boxes.size(), 1u);
        EXPECT_EQ(f.BoxTexts()[0].substr(0, std::string(c.box).size()), c.box);
        EXPECT_TRUE(f.owner.notifications.empty()) << "the dialog stays open";
        ASSERT_NE(f.Dlg().GetHandle(), nullptr);
        EXPECT_EQ(f.Dlg().GetResult(), 0);
        EXPECT_EQ(f.Text(c.id), c.typed);
        EXPECT_EQ(::GetFocus(), f.Item(c.id));
        EXPECT_EQ(f.wayPoint.m_name, before.m_name) << "nothing applied";
        EXPECT_EQ(f.wayPoint.m_position, before.m_position);
    }

    // The same dialog is refused once and then corrected. The box count stays at 1, which shows
    // that the second OK raised no further message.
    PropertiesFixture f;
    f.Open(&f.wayPoint, &f.leg);
    f.TypeInto(501, "95 70.000 N");
    ::SendMessage(f.Dlg().GetHandle(), WM_COMMAND, IDOK, 0);
    f.system.PumpUntilIdle();
    f.TypeInto(501, "38 30.5 N");
    ::SendMessage(f.Dlg().GetHandle(), WM_COMMAND, IDOK, 0);
    f.system.PumpUntilIdle();
    EXPECT_EQ(f.boxes.size(), 1u);
    EXPECT_EQ(f.result, 1);
    f.Dlg().Apply();
    EXPECT_EQ(f.wayPoint.m_position, Deg(38.0 + 30.5 / 60.0, -76.25));
}

TEST(WayPointPropertiesDlg, NumbersOutsideTheirRangesKeepTheField) {
    // Read from the vessel's shape, so the rows at the limit and one above it hold for whatever
    // maximum speed is set.
    const int limit = GetVesselShape().MaxSpeed;
    struct Case {
        const char* name;
        int id;
        std::string typed;
        // What the model must hold after Apply. Each row changes one field, so the other two
        // columns repeat the starting values 0, 300 and 12.
        int radius, halfWidth, speed;
    };
    const Case cases[] = {
        {"a radius", 102, "120", 120, 300, 12},
        {"a negative half-width", 205, "-5", 0, 300, 12},
        {"the widest channel", 205, "10000", 0, 10000, 12},
        {"past the widest", 205, "10001", 0, 300, 12},
        {"the speed limit", 207, std::to_string(limit), 0, 300, limit},
        {"above the speed limit", 207, std::to_string(limit + 1), 0, 300, 12},
        {"not a number", 207, "1a", 0, 300, 12},
        {"empty", 207, "", 0, 300, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropertiesFixture f;
        f.Open(&f.wayPoint, &f.leg);
        // Set puts the text in directly, so "-5" and "1a" reach Apply even if the field would not
        // accept such keys.
        f.Set(c.id, c.typed);
        f.Dlg().Apply();
        EXPECT_EQ(f.wayPoint.m_turnRadiusM, c.radius);
        EXPECT_EQ(f.leg.m_halfWidthM, c.halfWidth);
        EXPECT_EQ(f.leg.m_speedKn, c.speed);
    }
}

// Typed by keys and longer than allowed: of 130 characters the remark keeps 128, and of 40 the
// name keeps 32.
TEST(WayPointPropertiesDlg, TextsAreTakenWholeUpToTheirLimits) {
    PropertiesFixture f;
    f.Open(&f.wayPoint, &f.leg);
    f.TypeInto(104, std::string(130, 'r'));
    f.TypeInto(101, std::string(40, 'n'));
    f.Dlg().Apply();
    EXPECT_EQ(f.wayPoint.m_remark, std::string(128, 'r'));
    EXPECT_EQ(f.wayPoint.m_name, std::string(32, 'n'));
    EXPECT_EQ(f.leg.m_label, "narrows"); // the hidden label row is read back unchanged
}

// The open dialog goes from a way point alone to a leg alone and then to both. Fields disabled for
// a missing object must come back when one is set, filled from the new object.
TEST(WayPointPropertiesDlg, RetargetingReenablesWhatWasDisabled) {
    PropertiesFixture f;
    f.Open(&f.wayPoint, nullptr);
    EXPECT_FALSE(f.Enabled(205));
    f.Dlg().SetObjects(nullptr, &f.leg);
    EXPECT_FALSE(f.Enabled(101));
    EXPECT_TRUE(f.Enabled(205));
    TWayPoint other(Deg(39, -76), 40, "Other");
    f.Dlg().SetObjects(&other, &f.leg);
    EXPECT_TRUE(f.Enabled(101));
    EXPECT_TRUE(f.Enabled(501));
    EXPECT_EQ(f.Text(101), "Other");
    EXPECT_EQ(f.Text(102), "40");
    EXPECT_EQ(f.Dlg().GetWayPoint(), &other);
}

} // namespace
