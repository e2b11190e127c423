/*
 * Drives the map's properties dialog, shown modeless over a live map window, with injected clicks,
 * keystrokes and control messages. The usual path is Open, a change to some controls, then Press
 * with IDOK or IDCANCEL, after which the tests compare the map's mode, view and contents with what
 * was stored in the ini file. The dialog fills its controls from the map when it is created, so a
 * test that needs a special starting state opens the map and alters it before calling Open.
 */
#include "src/zev/MapProperties.h"

#include "platform/display/Inject.h"
#include "platform/win32/controls/PositionEntry.h"
#include "src/zev/ShadowPainter.h"
#include "tests/src/zev/MapViewFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using TDlg = TMapCaption::TPropertiesDlg;

class MapPropertiesTest : public MapViewFixture {
protected:
    void TearDown() override {
        // The dialog was built on the caption of the window that the base class destroys, so it
        // has to go first.
        m_dialog.reset();
        MapViewFixture::TearDown();
    }
    // The dialog shown modeless over the main map (OK and Cancel close it all the same).
    TDlg& Open() {
        // A map already open is kept, so options or mode bits set beforehand, or left by an
        // earlier round of a loop, are what the dialog shows.
        if (!HasMap())
            OpenMap();
        m_dialog = std::make_unique<TDlg>(&Caption(), nullptr);
        m_dialog->Create();
        ::ShowWindow(m_dialog->GetHandle(), SW_SHOW);
        m_system.PumpUntilIdle();
        return *m_dialog;
    }
    HWND Item(int id) { return m_dialog->GetDlgItem(id); }
    std::string Text(int id) {
        char text[64] = {};
        ::GetWindowTextA(Item(id), text, sizeof text);
        return text;
    }
    bool Checked(int id) { return ::SendMessage(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    bool Enabled(int id) { return ::IsWindowEnabled(Item(id)) != FALSE; }
    // The click is real input at the centre of the control's screen rectangle, so the control must
    // be visible, uncovered and enabled to react; edges 100 and 120 give 110.
    void Click(int id) {
        RECT rect{};
        ::GetWindowRect(Item(id), &rect);
        Inject::Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        m_system.PumpUntilIdle();
    }
    void TypeInto(int id, const std::string& text) {
        ::SetFocus(Item(id));
        Inject::KeyPress(VK_END);
        // The length is read once, before the first deletion, and one backspace is sent per
        // character from the end. Text reads at most 63 characters, so longer contents would not
        // be emptied.
        for (std::size_t i = Text(id).size(); i > 0; --i)
            Inject::KeyPress(VK_BACK);
        Inject::Text(text);
        m_system.PumpUntilIdle();
    }
    // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand; without it
    // the dialog would not refill the scale list. Both messages reach the box even while it is
    // disabled.
    void ChooseLevel(int level) {
        ::SendMessage(Item(TDlg::LevelId), CB_SETCURSEL, static_cast<WPARAM>(level), 0);
        ::SendMessage(m_dialog->GetHandle(), WM_COMMAND, MAKEWPARAM(TDlg::LevelId, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(Item(TDlg::LevelId)));
        m_system.PumpUntilIdle();
    }
    std::vector<std::string> ScaleList() {
        std::vector<std::string> list;
        const int count = static_cast<int>(::SendMessage(Item(TDlg::ScaleId), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // CB_GETLBTEXT takes no buffer size, so each entry must fit in 31 characters and the
            // terminator.
            char text[32] = {};
            ::SendMessage(Item(TDlg::ScaleId), CB_GETLBTEXT, static_cast<WPARAM>(i),
                          reinterpret_cast<LPARAM>(text));
            list.push_back(text);
        }
        return list;
    }
    // Sends what a button click would, since BN_CLICKED is 0, without depending on the mouse or on
    // what covers the button.
    void Press(int id) {
        ::SendMessage(m_dialog->GetHandle(), WM_COMMAND, static_cast<WPARAM>(id), 0);
        m_system.PumpUntilIdle();
    }

    // Null until Open; the helpers that reach controls dereference it unchecked. It stays set
    // after OK or Cancel has closed the window.
    std::unique_ptr<TDlg> m_dialog;
};

TEST_F(MapPropertiesTest, ShowsTheMapsViewAndFollowsItsBoxes) {
    TDlg& dialog = Open();
    // The constructed view: Mode follow, best scale and targets; Options grid and track.
    EXPECT_TRUE(Checked(TDlg::BestScaleId));
    EXPECT_FALSE(Enabled(TDlg::LevelId)) << "best scale chooses the level";
    EXPECT_FALSE(Enabled(TDlg::ScaleId));
    EXPECT_TRUE(Checked(TDlg::TargetsId));
    EXPECT_FALSE(Checked(TDlg::RelativeId));
    EXPECT_FALSE(Enabled(TDlg::CourseUpId)) << "course up needs relative motion";
    EXPECT_FALSE(Enabled(TDlg::CentreId));
    EXPECT_FALSE(Enabled(TDlg::CirclesId)) << "no radar range";
    EXPECT_TRUE(Checked(TDlg::StandId)) << "Contents 3";
    EXPECT_TRUE(Checked(TDlg::GridId));
    EXPECT_TRUE(Checked(TDlg::LogId));
    EXPECT_FALSE(Checked(TDlg::TideId));
    std::int32_t lat = 0, lon = 0;
    EXPECT_NE(::SendMessage(Item(TDlg::LatId), GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&lat)), 0);
    EXPECT_NE(::SendMessage(Item(TDlg::LonId), GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&lon)), 0);
    EXPECT_NEAR(lat, View().Centre.lat, 2000) << "minutes with three decimals";
    EXPECT_NEAR(lon, View().Centre.lon, 2000);
    EXPECT_EQ(Text(TDlg::ScaleId), "12 000");
    EXPECT_EQ(::SendMessage(Item(TDlg::LevelId), CB_GETCURSEL, 0, 0), View().Level);
    // Zero marks a level without a chart, such as level 4, where the scale box falls back to the
    // first entry of its list.
    const std::uint32_t natives[8] = {10000000, 2500000, 0, 0, 0, 50000, 12000, 5000};
    for (int level = 0; level < 8; ++level)
        EXPECT_EQ(dialog.NativeScales[level], natives[level]) << "level " << level;

    std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
    EXPECT_TRUE(m_system.Screenshot(ZEV_SOURCE_DIR "/build/artefacts/map-properties.png"));

    Click(TDlg::BestScaleId);
    EXPECT_TRUE(Enabled(TDlg::LevelId));
    EXPECT_TRUE(Enabled(TDlg::ScaleId));
    // Must precede the click on course up, which is disabled until relative motion is on.
    Click(TDlg::RelativeId);
    EXPECT_TRUE(Enabled(TDlg::CourseUpId));
    EXPECT_TRUE(Enabled(TDlg::CentreId));
    Click(TDlg::CourseUpId);
    EXPECT_FALSE(Checked(TDlg::GridId)) << "no grid while the view is turned";
    EXPECT_FALSE(Enabled(TDlg::GridId));
    Click(TDlg::CourseUpId);
    EXPECT_TRUE(Checked(TDlg::GridId));
    EXPECT_TRUE(Enabled(TDlg::GridId));

    RECT dialogRect{}, captionRect{};
    ::GetWindowRect(dialog.GetHandle(), &dialogRect);
    ::GetWindowRect(Caption().GetHandle(), &captionRect);
    EXPECT_EQ(dialogRect.left, captionRect.left) << "at the caption's corner";
    EXPECT_EQ(dialogRect.top, captionRect.top);

}

TEST_F(MapPropertiesTest, ALevelListsItsStandardScalesAndSelectsTheNativeOne) {
    Open();
    // The lists are in text order, not by size: "7 500" follows "15 000" because 7 sorts after 1.
    struct Row {
        int level;
        std::vector<std::string> list;
        std::string text;
    } rows[] = {
        {6, {"10 000", "12 000", "15 000", "7 500"}, "12 000"},  // the harbour chart's, added
        {5, {"20 000", "30 000", "40 000", "50 000"}, "50 000"}, // the coastal chart's, a standard one
        {4, {"100 000", "150 000", "75 000"}, "100 000"},        // nothing charted: the first entry
    };
    for (const Row& row : rows) {
        ChooseLevel(row.level);
        EXPECT_EQ(ScaleList(), row.list) << "level " << row.level;
        EXPECT_EQ(Text(TDlg::ScaleId), row.text) << "level " << row.level;
    }
}

TEST_F(MapPropertiesTest, OkWithoutChangesStoresOnlyTheModeWord) {
    Open();
    Press(IDOK);
    EXPECT_EQ(Stored("Mode"), std::to_string(Map().Mode));
    // Stored gives an empty string for a missing key, so this shows that OK left these unwritten.
    for (const char* key : {"Level", "Scale", "Centre", "Options", "Contents"})
        EXPECT_EQ(Stored(key), "") << key;
}

TEST_F(MapPropertiesTest, OkTurnsTheGridOnWhenTheViewIsNorthUp) {
    OpenMap();
    Map().SetOptions(0x20);
    Open();
    EXPECT_TRUE(Checked(TDlg::GridId)) << "north up shows the grid";
    Press(IDOK);
    // 0x20 gains the grid bit 0x02, and the file holds the sum in decimal: 32 + 2 = 34.
    EXPECT_EQ(View().Options, 0x22u);
    EXPECT_EQ(Stored("Options"), "34");
}

TEST_F(MapPropertiesTest, TypedScalesAreStoredWithTheChosenLevel) {
    struct Row {
        const char* typed;
        const char* scale;
    } rows[] = {
        {"45 000", "45000.000000"},
        {"0", "20000.000000"},             // the level's most detailed standard scale
        {"x", "20000.000000"},             // unreadable
        {"200000000", "20000.000000"},     // above 1:100,000,000
        {"99 000 000", "40000000.000000"}, // the window's largest
        {"1 200", "1200.000000"},
        {"900", "1000.000000"}, // the window's smallest
    };
    for (const Row& row : rows) {
        Open();
        // The map outlives each round, so best scale is already off from the second row on, and
        // another click would turn it back on.
        if (Checked(TDlg::BestScaleId))
            Click(TDlg::BestScaleId);
        // Comes before the scale is typed, because choosing a level overwrites the scale box.
        ChooseLevel(5);
        ::SetWindowTextA(Item(TDlg::ScaleId), row.typed);
        Press(IDOK);
        EXPECT_EQ(Stored("Level"), "5") << row.typed;
        EXPECT_EQ(Stored("Scale"), row.scale) << row.typed;
        EXPECT_EQ(Map().Mode & MapMode::BestScale, 0u);
        m_dialog.reset();
    }
}

TEST_F(MapPropertiesTest, RelativeOffClearsCourseUpAndVesselCentred) {
    OpenMap();
    Caption().SetModeBits(MapMode::VesselCentred | MapMode::CourseUp);
    // The mask covers three bits, which must all be set here so that the single click on relative
    // motion can be seen to clear them together.
    ASSERT_EQ(Map().Mode & 0x0E, 0x0Eu);
    Open();
    EXPECT_TRUE(Checked(TDlg::CourseUpId));
    EXPECT_TRUE(Checked(TDlg::CentreId));
    Click(TDlg::RelativeId);
    Press(IDOK);
    EXPECT_EQ(Map().Mode & 0x0E, 0u);
    EXPECT_EQ(Stored("Mode"), std::to_string(Map().Mode));
}

TEST_F(MapPropertiesTest, AnEnteredPositionCentresTheMap) {
    Open();
    Click(TDlg::BestScaleId);
    TypeInto(TDlg::LatId, "38 52.000 N");
    TypeInto(TDlg::LonId, "076 25.000 W");
    // Checked before OK, so that a failure of the typing is told apart from a failure to apply the
    // position.
    ASSERT_NE(::SendMessage(Item(TDlg::LatId), GPM_ISENTERED, 0, 0), 0);
    Press(IDOK);
    // Longitude comes first and west is negative: 76 25.000 W is about -76.4167, and 38 52.000 N
    // about 38.8667.
    const GeoPoint expected = CatalogPointAt(-(76 + 25.0 / 60), 38 + 52.0 / 60);
    EXPECT_NEAR(View().Centre.lat, expected.lat, 2000);
    EXPECT_NEAR(View().Centre.lon, expected.lon, 2000);
    EXPECT_EQ(Stored("Centre"), std::to_string(View().Centre.lon) + "," + std::to_string(View().Centre.lat));
}

TEST_F(MapPropertiesTest, ADisplayChangeIsStoredAndReported) {
    Open();
    Click(TDlg::FullId);
    Press(IDOK);
    // The contents start at 3, so the full display adds the bit 4.
    EXPECT_EQ(Map().Contents, 7u);
    EXPECT_EQ(Stored("Contents"), "7");
    EXPECT_EQ(m_sink.Count("Full"), 1);
    EXPECT_EQ(m_sink.Count("Stnd"), 0) << "the display class holds one message";
}

TEST_F(MapPropertiesTest, CancelAppliesNothing) {
    Open();
    Click(TDlg::BestScaleId);
    Click(TDlg::FullId);
    Press(IDCANCEL);
    // Stronger than comparing keys: neither opening the map nor the cancelled dialog may create
    // the file.
    EXPECT_FALSE(FileExists());
    EXPECT_EQ(Map().Contents, 3u);
    EXPECT_NE(Map().Mode & MapMode::BestScale, 0u);
}

} // namespace
