// The autopilot dialog docked at the bottom of a headless layout, over the real autopilot. The
// serial ports COM1 to COM32 are mapped onto pseudo-terminals (those a test opens) or onto
// devices that do not exist (all the others), so the port list shows exactly what a test made.
#include "src/apilot/AutoPilotDlg.h"

#include "platform/win32/comm/Comm.h"
#include "platform/win32/dialogs/MessageBox.h"
#include "src/ZevResources.h"
#include "src/apilot/AutoPilot.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/apilot/AutopilotTerminal.h"
#include "tests/src/framework/LayoutFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <pty.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The host sends this id when its dialog ends, and TOwner's response table maps the same id to
// CmClosed; both uses must stay equal or the closing goes unnoticed and the host stays open.
constexpr UINT kNotifyId = 1016;
// Complete settings with the autopilot present. A test that wants COM3 in the port list also has
// to call Terminal(3), because the name alone does not make the port open.
constexpr const char* kSettings = "[AutoPilot]\nPresent=1\nCOMName=COM3\nBitRate=4800\nLeftBoard=5.0\n"
                                  "StarBoard=6.5\nShipConstant=36\n";

// The desktop's side of the toggle: opens the host, and deletes it on the dialog's notification.
class TOwner : public TWindow {
public:
    // The font is kept by reference and must outlive this window; the fixture declares font before
    // owner, which ensures it.
    TOwner(TPVLayout* layout, const TFont& font) : TWindow(nullptr, "Owner"), m_layout(layout), m_font(font) {}
    ~TOwner() override { Toggle(false); }

    // Deletes an open host first, so Toggle(true) replaces an open dialog and Toggle(false) on a
    // closed one does nothing. The pointer is null while the new host is built: if the constructor
    // throws, it stays null and the destructor has nothing to delete twice.
    void Toggle(bool open) {
        delete host;
        host = nullptr;
        if (!open)
            return;
        host = new TAutoPilotDialog(m_layout, m_font, this, kNotifyId);
        host->Create();
    }
    // Deletes the very host that sent the notification, so a test must not use owner->host or its
    // dialog after this until it opens a new one. Counting comes first and is separate from the
    // deletion, which lets the tests tell one notification from two.
    void CmClosed() {
        ++notifications;
        Toggle(false);
    }

    // Owned by this window and null whenever no dialog is open; the tests take null as the sign
    // that the dialog has closed.
    TAutoPilotDialog* host = nullptr;
    int notifications = 0;

    DECLARE_RESPONSE_TABLE(TOwner);

private:
    TPVLayout* m_layout;
    const TFont& m_font;
};
DEFINE_RESPONSE_TABLE1(TOwner, TWindow)
EV_COMMAND(kNotifyId, CmClosed), END_RESPONSE_TABLE;

// Joins an owner window and a real TAutoPilot that reads a temporary NMEA.INI. A test maps its
// terminals, calls MakePilot and then Open, in this order: the port list holds what could be
// opened at the moment the dialog was created, and the dialog cannot be created without
// g_autoPilot.
class AutoPilotDlgTest : public testing::Test {
public:
    void SetUp() override {
        InstallZevResources();
        InstallCommDevices();
        // Has to run before a test calls Terminal, which then overrides single entries of this
        // mapping.
        for (int n = 1; n <= TAutoPilotDlg::kPortCount; ++n)
            MapPort(n, "/nonexistent/zev-serial");
        // Answers each box at once, so a failed start does not leave the test waiting in a modal
        // box. The lambda holds this, so TearDown has to remove it before the fixture is
        // destroyed.
        SetMessageBoxHook([this](const MessageBoxRecord& box) {
            boxes.push_back(box);
            return IDOK;
        });
    }
    void TearDown() override {
        // The order matters: the dialog goes before the autopilot it works on, the global pointer
        // is cleared before its target is destroyed, and the terminals are closed last, when no
        // output can still be using them.
        owner.reset();
        SetMessageBoxHook(nullptr);
        g_autoPilot = nullptr;
        pilot.reset();
        // The environment belongs to the whole process, so a mapping left behind would carry over
        // into the tests that run later.
        for (int n = 1; n <= TAutoPilotDlg::kPortCount; ++n)
            unsetenv(("ZEV_COM" + std::to_string(n)).c_str());
        for (auto& [master, slave] : terminals) {
            close(master);
            close(slave);
        }
    }

    // The device for COMn is taken from the variable ZEV_COMn, ZEV_COM3 for COM3. The final 1
    // overwrites an existing value, so a port can be remapped at any time, even while a dialog
    // that lists it is open.
    static void MapPort(int n, const std::string& device) {
        setenv(("ZEV_COM" + std::to_string(n)).c_str(), device.c_str(), 1);
    }
    // COMn becomes a pseudo-terminal; returns the autopilot's (master) side.
    int Terminal(int n) {
        int master = -1, slave = -1;
        char name[256];
        // openpty puts the path of the slave side into name; that path is what the program opens
        // as its serial port.
        EXPECT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        // The slave stays open here as well, so the pair survives the program opening and closing
        // the port; on Linux a read from a master whose slave has no opener left fails.
        terminals.emplace_back(master, slave);
        MapPort(n, name);
        return master;
    }

    // Calling this again replaces the autopilot, and the old one is destroyed before g_autoPilot
    // is set to the new one. No dialog may be open at that time.
    void MakePilot(const char* settings = kSettings) {
        dir.Write("NMEA.INI", settings);
        pilot = std::make_unique<TAutoPilot>((dir / "NMEA.INI").c_str());
        g_autoPilot = pilot.get();
    }
    // Pumps until idle so that the controls are ready before the test reads them. The returned
    // reference is good only until the host is deleted, by OK for instance.
    TAutoPilotDlg& Open() {
        owner->Toggle(true);
        fixture.system.PumpUntilIdle();
        return *owner->host->GetHostedDialog();
    }
    // Needs an open dialog, as it goes through owner->host; so do all the helpers below that take
    // a control's id.
    HWND Item(int id) const { return owner->host->GetHostedDialog()->GetDlgItem(id); }
    std::string Text(int id) const {
        char text[64] = {};
        ::GetWindowText(Item(id), text, sizeof text);
        return text;
    }
    // Replaces the whole text without typing. This alone does not reach the autopilot: the Cancel
    // case enters 12 and still finds 10 afterwards.
    void SetText(int id, const char* text) { ::SetWindowText(Item(id), text); }
    bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
    std::vector<std::string> Entries(int id) const {
        std::vector<std::string> entries;
        const int count = static_cast<int>(::SendMessage(Item(id), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // CB_GETLBTEXT is not told the size of the buffer, so the entries have to stay shorter
            // than 32 characters.
            char text[32] = {};
            ::SendMessage(Item(id), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            entries.emplace_back(text);
        }
        return entries;
    }
    // CB_GETCURSEL answers CB_ERR, which is -1, when no entry is selected; the tests compare with
    // that value.
    int Selection(int id) const { return static_cast<int>(::SendMessage(Item(id), CB_GETCURSEL, 0, 0)); }
    // Presses the mouse at the centre of the control in screen coordinates: edges at 100 and 180
    // give 140. The control therefore has to be visible and enabled to react. The pump lets the
    // click and whatever it posts finish, so after OK or Cancel the host is already gone when this
    // returns.
    void Click(int id) {
        RECT rect{};
        ::GetWindowRect(Item(id), &rect);
        Inject::Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        fixture.system.PumpUntilIdle();
    }
    // The keys of the settings file's [AutoPilot] section with their values.
    std::map<std::string, std::string> SavedKeys() const {
        std::map<std::string, std::string> keys;
        // Lines without an equals sign, such as the section header, are skipped; "LeftBoard=5.0"
        // is cut at its first one. Sections are not told apart, so this suits only files that hold
        // nothing but [AutoPilot].
        std::istringstream lines(dir.Read("NMEA.INI"));
        for (std::string line; std::getline(lines, line);)
            if (const auto equals = line.find('='); equals != std::string::npos)
                keys[line.substr(0, equals)] = line.substr(equals + 1);
        return keys;
    }

    // Members are built in the order they are declared: the layout and the font have to exist
    // before the owner window that is given both.
    LayoutFixture fixture;
    TFont font{"Arial", -16, 0, 0, 0, FW_BOLD};
    std::unique_ptr<TOwner> owner = std::make_unique<TOwner>(fixture.layout, font);
    TempDirectory dir;
    std::unique_ptr<TAutoPilot> pilot;
    std::vector<std::pair<int, int>> terminals;
    std::vector<MessageBoxRecord> boxes;
};

// The terminals are made as 12 and then 3, yet COM3 must come first. That is the order of the port
// numbers, neither that of creation nor that of the text, in which "COM12" sorts before "COM3".
TEST_F(AutoPilotDlgTest, ShowsTheSettingsAndListsOnlyThePortsThatOpen) {
    Terminal(12);
    Terminal(3);
    MakePilot();
    Open();
    // The settings file holds neither the period nor the pre-turn alarm, so these are the values a
    // new autopilot starts with.
    EXPECT_EQ(Text(TAutoPilotDlg::ApbPeriodId), "10");
    EXPECT_EQ(Text(TAutoPilotDlg::PreTurnAlarmId), "30");
    // Radii are shown with two decimals and padded to five characters, so 6.5 appears with a
    // leading blank.
    EXPECT_EQ(Text(TAutoPilotDlg::StarBoardId), " 6.50");
    EXPECT_EQ(Text(TAutoPilotDlg::LeftBoardId), " 5.00");
    EXPECT_EQ(Text(TAutoPilotDlg::ShipConstantId), "36");
    EXPECT_EQ(Entries(TAutoPilotDlg::PortId), (std::vector<std::string>{"COM3", "COM12"}));
    EXPECT_EQ(Selection(TAutoPilotDlg::PortId), 0);
    EXPECT_EQ(Entries(TAutoPilotDlg::RateId), (std::vector<std::string>{"1200", "2400", "4800", "9600", "14400",
                                                                        "19200", "38400", "56000"}));
    EXPECT_EQ(Selection(TAutoPilotDlg::RateId), 2);
    EXPECT_EQ(Text(TAutoPilotDlg::StartId), "Start autopilot");
    for (int id : std::initializer_list<int>{TAutoPilotDlg::StartId, TAutoPilotDlg::ApbPeriodId, TAutoPilotDlg::PortId, TAutoPilotDlg::RateId})
        EXPECT_TRUE(Enabled(id)) << id;

    // Docked at the bottom of the layout, below the chart.
    const TRect zone = LayoutRect(*owner->host);
    EXPECT_EQ(zone.bottom, LayoutFixture::kHeight);
    // One shared edge means that the chart gave up exactly the height the dialog took, with no gap
    // and no overlap.
    EXPECT_EQ(LayoutRect(*fixture.layout->GetClientZone()).bottom, zone.top);
    std::filesystem::create_directories("build/artefacts");
    EXPECT_TRUE(fixture.system.Screenshot("build/artefacts/autopilot-dialog.png"));
}

// With Present=0 the settings need neither COMName nor BitRate. Saving has to keep Present at 0,
// so that editing the ship data does not switch the autopilot on.
TEST_F(AutoPilotDlgTest, WithoutAnAutopilotOnlyTheShipDataCanBeEditedAndSaved) {
    MakePilot("[AutoPilot]\nPresent=0\nLeftBoard=5.0\nStarBoard=6.5\nShipConstant=36\n");
    Open();
    for (int id : std::initializer_list<int>{TAutoPilotDlg::StartId, TAutoPilotDlg::ApbPeriodId, TAutoPilotDlg::PreTurnAlarmId,
                   TAutoPilotDlg::PortId, TAutoPilotDlg::RateId})
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id : std::initializer_list<int>{TAutoPilotDlg::StarBoardId, TAutoPilotDlg::LeftBoardId, TAutoPilotDlg::ShipConstantId,
                   TAutoPilotDlg::SaveId, int(IDOK), int(IDCANCEL)})
        EXPECT_TRUE(Enabled(id)) << id;
    SetText(TAutoPilotDlg::LeftBoardId, "7.25");
    Click(TAutoPilotDlg::SaveId);
    // 7.25 is exact in binary, so plain equality holds; in the file the same value is written with
    // six decimals.
    EXPECT_EQ(pilot->GetLeftBoard(), 7.25);
    EXPECT_EQ(SavedKeys()["LeftBoard"], "7.250000");
    EXPECT_EQ(SavedKeys()["Present"], "0");
}

// Each entry is read, brought into its range and applied by OK.
TEST_F(AutoPilotDlgTest, EntriesAreBroughtIntoTheirRanges) {
    struct Case {
        int id;
        const char* text;
        // A double, so that the whole-number settings and the radii fit into one table.
        double applied;
    };
    // The period is held between 2 and 15, the alarm between 10 and 300 and the ship constant
    // between 30 and 1000; radii end at 1000. A text that does not start with a number ends at the
    // lower limit, so "ten" gives 2. Numbers too large for their type, such as "9999999999" or
    // "1e9999", end at the upper one. "0x10" is not taken as hexadecimal: it gives 1, not 16.
    const Case cases[] = {
        {TAutoPilotDlg::ApbPeriodId, "7", 7},       {TAutoPilotDlg::ApbPeriodId, "1", 2},
        {TAutoPilotDlg::ApbPeriodId, "16", 15},     {TAutoPilotDlg::ApbPeriodId, "ten", 2},
        {TAutoPilotDlg::PreTurnAlarmId, "9", 10},   {TAutoPilotDlg::PreTurnAlarmId, "301", 300},
        {TAutoPilotDlg::PreTurnAlarmId, "-40", 10}, {TAutoPilotDlg::ShipConstantId, "29", 30},
        {TAutoPilotDlg::ShipConstantId, "1001", 1000}, {TAutoPilotDlg::ShipConstantId, "9999999999", 1000},
        {TAutoPilotDlg::StarBoardId, "2.5", 2.5},   {TAutoPilotDlg::StarBoardId, "1500", 1000},
        {TAutoPilotDlg::StarBoardId, "1e9999", 1000},
        // A radius of 0 would stop the next program start: it becomes 1.0 as a negative one does.
        {TAutoPilotDlg::StarBoardId, "0", 1},       {TAutoPilotDlg::LeftBoardId, " 0.00", 1},
        {TAutoPilotDlg::LeftBoardId, "-3", 1},      {TAutoPilotDlg::LeftBoardId, "nan", 1},
        {TAutoPilotDlg::LeftBoardId, "0x10", 1},
    };
    // One autopilot serves all the cases, while each opens its own dialog because OK closes it.
    MakePilot();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " \"" + c.text + "\"");
        Open();
        SetText(c.id, c.text);
        Click(IDOK);
        // An assertion, since the next Open would quietly replace a dialog that OK had failed to
        // close.
        ASSERT_EQ(owner->host, nullptr);
        // values and ids run in parallel: index i has to mean the same setting in both, and the
        // loop's 5 is their common length.
        const double values[] = {double(pilot->GetApbPeriod()), double(pilot->GetPreTurnAlarm()),
                                 pilot->GetStarBoard(), pilot->GetLeftBoard(), double(pilot->GetShipConstant())};
        const int ids[] = {TAutoPilotDlg::ApbPeriodId, TAutoPilotDlg::PreTurnAlarmId, TAutoPilotDlg::StarBoardId,
                           TAutoPilotDlg::LeftBoardId, TAutoPilotDlg::ShipConstantId};
        for (int i = 0; i < 5; ++i) {
            if (ids[i] == c.id) {
                EXPECT_EQ(values[i], c.applied);
            }
        }
        // Back to the starting values. The last LeftBoard cases all expect 1, so a 1 left over
        // from the case before would let them pass even if their entry were never applied.
        pilot->SetApbPeriod(10);
        pilot->SetPreTurnAlarm(30);
        pilot->SetStarBoard(6.5);
        pilot->SetLeftBoard(5.0);
        pilot->SetShipConstant(36);
    }
}

// The Save button writes the five settings that outlast the program, and what it wrote starts
// the program again even after a radius of 0 was entered.
TEST_F(AutoPilotDlgTest, SaveWritesOnlyTheSettingsThatOutlastTheProgram) {
    Terminal(3);
    MakePilot();
    Open();
    // The two periods are edited to show that Save applies them to the autopilot and yet leaves
    // them out of the file.
    SetText(TAutoPilotDlg::ApbPeriodId, "5");
    SetText(TAutoPilotDlg::PreTurnAlarmId, "120");
    SetText(TAutoPilotDlg::StarBoardId, "0");
    SetText(TAutoPilotDlg::ShipConstantId, "90");
    ::SendMessage(Item(TAutoPilotDlg::RateId), CB_SETCURSEL, 6, 0);
    Click(TAutoPilotDlg::SaveId);
    // Compared as a whole map, so a surplus key fails just as a missing one does. The rate comes
    // from list index 6, LeftBoard was not edited, and the StarBoard entry of 0 has become 1.
    const std::map<std::string, std::string> expected = {
        {"Present", "1"},         {"COMName", "COM3"},        {"BitRate", "38400"},
        {"LeftBoard", "5.000000"}, {"StarBoard", "1.000000"}, {"ShipConstant", "90"},
    };
    EXPECT_EQ(SavedKeys(), expected);
    EXPECT_EQ(pilot->GetApbPeriod(), 5u);
    EXPECT_EQ(pilot->GetPreTurnAlarm(), 120u);
    EXPECT_NE(owner->host, nullptr) << "saving leaves the dialog open";

    // Reads the saved file as a restart would. The constructor throws on a radius of 0, so getting
    // past this line already shows that none was stored.
    TAutoPilot restarted((dir / "NMEA.INI").c_str());
    EXPECT_EQ(restarted.GetStarBoard(), 1.0);
    EXPECT_EQ(restarted.GetApbPeriod(), 10u) << "the periods are not stored";
}

// Settings that the lists do not offer select nothing, and stay as configured until another
// entry is chosen: never another serial device than the one configured.
TEST_F(AutoPilotDlgTest, SettingsTheListsDoNotOfferSelectNothing) {
    // COM5 lies between the ports on offer, and the rate 4000 between 2400 and 4800, so falling
    // back to a neighbouring or the first entry would show up as a selection other than -1.
    for (int n : {1, 2, 4, 6})
        Terminal(n);
    MakePilot("[AutoPilot]\nPresent=1\nCOMName=COM5\nBitRate=4000\nLeftBoard=5\nStarBoard=6\nShipConstant=36\n");
    Open();
    EXPECT_EQ(Entries(TAutoPilotDlg::PortId), (std::vector<std::string>{"COM1", "COM2", "COM4", "COM6"}));
    EXPECT_EQ(Selection(TAutoPilotDlg::PortId), -1);
    EXPECT_EQ(Selection(TAutoPilotDlg::RateId), -1);
    // OK with no selection must leave the name and the rate alone rather than treat -1 as an
    // entry.
    Click(IDOK);
    EXPECT_EQ(owner->notifications, 1);
    EXPECT_STREQ(pilot->GetComName(), "COM5");
    EXPECT_EQ(pilot->GetBitRate(), 4000u);
}

// OK applies only what the user changed: a ship constant below the field's range, a radius with
// more decimals than the field shows and an unlisted port and rate stay as they were when only
// the pre-turn alarm is edited. (Every OK once moved the ship constant to 30.)
TEST_F(AutoPilotDlgTest, OkChangesOnlyTheFieldsTheUserChanged) {
    // No terminal is mapped, so the port list has no COM5 to select. The radius 3.333 has a third
    // decimal that a field with two cannot show: applying the shown text would turn it into 3.33.
    MakePilot("[AutoPilot]\nPresent=1\nCOMName=COM5\nBitRate=4000\nLeftBoard=3.333\nStarBoard=6.5\n"
              "ShipConstant=20\n");
    Open();
    SetText(TAutoPilotDlg::PreTurnAlarmId, "120");
    Click(IDOK);
    ASSERT_EQ(owner->host, nullptr);
    EXPECT_EQ(pilot->GetPreTurnAlarm(), 120u);
    EXPECT_EQ(pilot->GetShipConstant(), 20u);
    EXPECT_DOUBLE_EQ(pilot->GetLeftBoard(), 3.333);
    EXPECT_EQ(pilot->GetStarBoard(), 6.5);
    EXPECT_EQ(pilot->GetApbPeriod(), 10u);
    EXPECT_STREQ(pilot->GetComName(), "COM5");
    EXPECT_EQ(pilot->GetBitRate(), 4000u);
}

// The shipped settings lie inside the dialog's ranges: entering each field's own text again
// (with a leading blank, so that it counts as changed) applies the value it had.
TEST_F(AutoPilotDlgTest, ShippedSettingsSurviveBeingEnteredAgain) {
    std::ifstream shipped(ZEV_SOURCE_DIR "/data/NMEA.INI");
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // the declaration of a function.
    const std::string settings((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    // A file that could not be opened also reads as empty, so a wrong path is caught here.
    ASSERT_FALSE(settings.empty());
    MakePilot(settings.c_str());
    const double before[] = {double(pilot->GetApbPeriod()), double(pilot->GetPreTurnAlarm()), pilot->GetStarBoard(),
                             pilot->GetLeftBoard(), double(pilot->GetShipConstant())};
    Open();
    // The shipped settings have no autopilot present, so the period and alarm fields are disabled
    // here. SetWindowText changes them all the same, since disabling a control only keeps the
    // user's input away.
    const int ids[] = {TAutoPilotDlg::ApbPeriodId, TAutoPilotDlg::PreTurnAlarmId, TAutoPilotDlg::StarBoardId,
                       TAutoPilotDlg::LeftBoardId, TAutoPilotDlg::ShipConstantId};
    for (int id : ids)
        SetText(id, (" " + Text(id)).c_str());
    Click(IDOK);
    ASSERT_EQ(owner->host, nullptr);
    const double after[] = {double(pilot->GetApbPeriod()), double(pilot->GetPreTurnAlarm()), pilot->GetStarBoard(),
                            pilot->GetLeftBoard(), double(pilot->GetShipConstant())};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(after[i], before[i]) << "field " << ids[i];
}

TEST_F(AutoPilotDlgTest, StartAndStopTheOutputOnTheChosenPort) {
    const int master = Terminal(5);
    MakePilot();
    // Without an active voyage the button would show a box instead of starting.
    pilot->SetVoyageActive(true);
    // The settings name COM3, which does not open in this test, so nothing is selected at first
    // and the port has to be chosen by hand.
    Open();
    ::SendMessage(Item(TAutoPilotDlg::PortId), CB_SETCURSEL, 0, 0); // COM5, the only one
    Click(TAutoPilotDlg::StartId);
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(pilot->IsRunning());
    EXPECT_STREQ(pilot->GetComName(), "COM5");
    EXPECT_EQ(Text(TAutoPilotDlg::StartId), "Stop autopilot");
    // Port and rate are locked while the output runs and are released again by the stop below.
    EXPECT_FALSE(Enabled(TAutoPilotDlg::PortId));
    EXPECT_FALSE(Enabled(TAutoPilotDlg::RateId));
    pilot->SendWPL(GeoPoint{}, 1);
    // Sentences are written apart from the caller, so the output is flushed before the master side
    // is read.
    pilot->Flush();
    EXPECT_EQ(ReadSentences(master).size(), 1u) << "the sentences reach the chosen port";

    Click(TAutoPilotDlg::StartId);
    EXPECT_FALSE(pilot->IsRunning());
    EXPECT_EQ(Text(TAutoPilotDlg::StartId), "Start autopilot");
    EXPECT_TRUE(Enabled(TAutoPilotDlg::PortId));
    EXPECT_TRUE(Enabled(TAutoPilotDlg::RateId));
}

// A start that cannot happen says why in a box, and the output stays stopped.
TEST_F(AutoPilotDlgTest, AFailedStartSaysWhyAndChangesNothing) {
    struct Case {
        const char* name;
        bool voyage;
        bool portGone; // the device went between the listing and the start
        const char* text;
        const char* caption;
    };
    // Each case has a single cause: the first has a port that opens but no voyage, the second a
    // voyage but a port that has gone.
    const Case cases[] = {
        {"no voyage", false, false, "Unable to start autopilot. You're not in a voyage.", "Operation cancelled"},
        {"port fails to open", true, true, "Unable to open communication port to write.", "Autopilot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        Terminal(3);
        MakePilot();
        pilot->SetVoyageActive(c.voyage);
        Open();
        // The list was filled while COM3 still opened, so it stays selected even when the device
        // is taken away next.
        ASSERT_EQ(Selection(TAutoPilotDlg::PortId), 0);
        if (c.portGone)
            MapPort(3, "/nonexistent/zev-serial");
        Click(TAutoPilotDlg::StartId);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, c.caption);
        // The mask keeps only the icon bits, so the box's buttons do not affect the comparison.
        EXPECT_EQ(boxes[0].style & MB_ICONMASK, UINT(MB_ICONERROR));
        EXPECT_FALSE(pilot->IsRunning());
        EXPECT_EQ(Text(TAutoPilotDlg::StartId), "Start autopilot");
        EXPECT_TRUE(Enabled(TAutoPilotDlg::PortId));
        // A failed start leaves the dialog open; it has to go before the next MakePilot destroys
        // the autopilot it works on.
        owner->Toggle(false);
    }
}

// The port the running output holds is listed without being opened again: here it no longer
// opens at all.
TEST_F(AutoPilotDlgTest, TheRunningPortIsListedWithoutOpeningIt) {
    Terminal(3);
    Terminal(8);
    // The name is in lower case on purpose of the comparison: it has to match the entry COM3 in
    // the list, and OK must not replace it with the list's spelling.
    MakePilot("[AutoPilot]\nPresent=1\nCOMName=com3\nBitRate=4800\nLeftBoard=5\nStarBoard=6\nShipConstant=36\n");
    pilot->SetVoyageActive(true);
    ASSERT_TRUE(pilot->Start());
    MapPort(3, "/nonexistent/zev-serial");
    Open();
    EXPECT_EQ(Entries(TAutoPilotDlg::PortId), (std::vector<std::string>{"COM3", "COM8"}));
    EXPECT_EQ(Selection(TAutoPilotDlg::PortId), 0);
    EXPECT_EQ(Text(TAutoPilotDlg::StartId), "Stop autopilot");
    EXPECT_FALSE(Enabled(TAutoPilotDlg::PortId));
    EXPECT_FALSE(Enabled(TAutoPilotDlg::RateId));
    Click(IDOK);
    EXPECT_STREQ(pilot->GetComName(), "com3") << "the list was not touched: the name stays as written";
    EXPECT_TRUE(pilot->IsRunning()) << "closing the dialog leaves the output running";
}

// OK applies the entries, Cancel and closing do not; each tells the owner once, which deletes
// the host.
TEST_F(AutoPilotDlgTest, EveryEndTellsTheOwnerOnlyOkApplies) {
    struct Case {
        const char* name;
        // Takes the fixture as an argument because the lambdas in the table capture nothing.
        std::function<void(AutoPilotDlgTest&)> end;
        // 12 where the entry is applied, 10 where it is dropped.
        std::uint32_t period;
    };
    const Case cases[] = {
        {"OK", [](AutoPilotDlgTest& t) { t.Click(IDOK); }, 12},
        {"Cancel", [](AutoPilotDlgTest& t) { t.Click(IDCANCEL); }, 10},
        {"WM_CLOSE",
         [](AutoPilotDlgTest& t) {
             // Posted rather than sent, so this call has returned before the dialog and its host
             // are deleted; the pump then delivers the message.
             t.owner->host->GetHostedDialog()->PostMessage(WM_CLOSE);
             t.fixture.system.PumpUntilIdle();
         },
         10},
    };
    Terminal(3);
    MakePilot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Owner and autopilot are shared by the cases, so the count and the period start afresh in
        // each.
        owner->notifications = 0;
        pilot->SetApbPeriod(10);
        Open();
        SetText(TAutoPilotDlg::ApbPeriodId, "12");
        c.end(*this);
        EXPECT_EQ(owner->notifications, 1);
        EXPECT_EQ(owner->host, nullptr);
        EXPECT_EQ(static_cast<int>(fixture.layout->GetZones(2).Count()), 0);
        EXPECT_EQ(pilot->GetApbPeriod(), c.period);
    }
}

// MakePilot is not called, so the host's constructor finds no autopilot and throws a plain string,
// hence the const char* handler. Toggle assigns host only after construction has succeeded; it
// stays null, and the layout must not be left with a zone.
TEST_F(AutoPilotDlgTest, NoDialogWithoutTheAutopilot) {
    std::string thrown;
    try {
        owner->Toggle(true);
    } catch (const char* text) {
        thrown = text;
    }
    EXPECT_EQ(thrown, "Unable to create dialog window");
    EXPECT_EQ(owner->host, nullptr);
    EXPECT_EQ(static_cast<int>(fixture.layout->GetZones(2).Count()), 0);
}

} // namespace
