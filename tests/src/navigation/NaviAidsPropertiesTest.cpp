// The navigation aids dialog docked by its host in a headless layout, driven by clicks
// and typed text: the logbook's periods, the secondary list, the swap, the correction.
#include "src/navigation/NaviAidsProperties.h"
#include "src/FontLoader.h"

#include "engine/geo/Angles.h"
#include "platform/display/Inject.h"
#include "platform/owl/ComboBox.h"
#include "platform/win32/resources/ResourceTable.h"
#include "src/AppGlobals.h"
#include "src/framework/PVDialogZone.h"
#include "src/log/LogBook.h"
#include "src/log/LogEventType.h"
#include "src/navigation/NaviAid.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviData.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/framework/LayoutFixture.h"
#include "tests/src/log/LogBookFakes.h"
#include "tests/src/navigation/DockedDialogFixture.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace NVS;

// The dialog gets this id to notify its owner with, and the owner counts the commands that carry
// it.
constexpr UINT kNotifyId = 1006;

// Counts the key-1 notifications of one source.
struct Listener {
    // The registration holds this object's address until the destructor removes it, so a listener
    // must stay where it was built.
    explicit Listener(TNaviSource* watched) : watched(watched) {
        RegisterClient(BindClient<&Listener::On>(this), 1);
    }
    ~Listener() { UnregisterClient(BindClient<&Listener::On>(this), 1); }
    void On(DWORD, TData* record) { count += record->Source() == watched; }
    TNaviSource* watched;
    int count = 0;
};

// Holds everything the dialog needs, but opens it only on Open, so a test can first set
// corrections or choose a secondary. It is an ordinary local object and not a test fixture class,
// which lets a test build a fresh one for each case.
struct AidsFixture : LayoutFixture {
    explicit AidsFixture(bool withLogBook = true) {
        ResourceTable table;
        table.Dialog(TNaviAidsProperties::kTemplateName, TNaviAidsProperties::Template());
        // The dialog's template has to be installed before Open creates the dialog from it.
        InstallResources(nullptr, std::move(table));
        for (TNaviSource* source : {&gps, &loran, &decca})
            source->params.valid = NP_POSITION | NP_COURSE | NP_SPEED;
        // The flags stay valid but the speed is lost, which is enough to keep DECCA out of the
        // secondary list.
        decca.params.lost = NP_SPEED; // not eligible
        EXPECT_EQ(SetPrimaryAidByName("GPS"), 0);
        if (withLogBook) {
            // The watch period starts at 10, the value the tests find in the dialog and expect
            // after Cancel.
            logBook = std::make_unique<TLogBook>(dictionary, (dir.Path() + "\\logs").c_str(), 10, 5);
            g_logBook = logBook.get();
        }
    }
    ~AidsFixture() {
        // The dialog goes first, while the logbook and the aids it shows still exist. The global
        // pointer is cleared before the logbook it points to is destroyed with the members.
        Close();
        g_logBook = nullptr;
        ClearSecondaryAid();
    }
    void Open() {
        zone = new TNaviAidsDialog(layout, font, &owner, kNotifyId);
        // The dialog belongs to its zone; this pointer is valid only until Close.
        dialog = zone->GetHostedDialog();
        zone->Create();
        system.PumpUntilIdle();
        EXPECT_EQ(zone->GetSide(), pvSideBottom);
    }
    void Close() {
        // Deleting a null zone does nothing, so a test may close the dialog itself and the
        // destructor may call this again.
        delete zone;
        zone = nullptr;
        dialog = nullptr;
    }
    HWND Item(int id) const { return dialog->GetDlgItem(id); }
    std::string Text(int id) const { return ControlText(Item(id)); }
    void Click(int id) { ClickControl(system, Item(id)); }
    // Types over the whole text of an edit, then leaves it (the edit loses the focus).
    void Type(int id, const char* text) {
        Click(id);
        // Selecting from 0 to -1 marks the whole text, so the typed characters replace it.
        SendMessage(Item(id), EM_SETSEL, 0, -1);
        Inject::Text(text);
        system.PumpUntilIdle();
        // Leaving the edit makes the dialog limit and rewrite a correction, such as 75 to +60.00.
        // Without this step the raw text would still be there.
        SetFocus(Item(IDCANCEL));
        system.PumpUntilIdle();
    }
    // Lists the entries in their order and marks the selected one with a star, so one comparison
    // covers both contents and choice.
    std::vector<std::string> SecondaryList() const {
        auto* combo = dynamic_cast<TComboBox*>(dialog->ChildWithId(TNaviAidsProperties::SecondaryId));
        std::vector<std::string> items;
        for (int i = 0; i < combo->GetCount(); ++i)
            items.push_back(combo->GetString(i) + (i == combo->GetSelIndex() ? " *" : ""));
        return items;
    }
    // Needs a logbook, so it cannot be used on a fixture built without one.
    int SensorEvents() {
        int count = 0;
        for (TLogEvent* e = logBook->Events()->head(); e; e = e->nextItem())
            count += e->type == kLogSensorChanged;
        return count;
    }

    // The directory is declared before the logbook, so it is removed only after the logbook has
    // been destroyed.
    TempDirectory dir;
    TLogBook::TDictionary dictionary;
    RecordingLogHost host;
    FixedLogNavigation navigation;
    std::unique_ptr<TLogBook> logBook;
    TNaviSource gps{TalkerCode("GP"), "GPS", true};
    TNaviSource loran{TalkerCode("LC"), "LORAN", true};
    TNaviSource decca{TalkerCode("DE"), "DECCA", true};
    TNotifiedOwner owner{kNotifyId};
    TFont font{"Arial", -12};
    TNaviAidsDialog* zone = nullptr;
    TNaviAidsProperties* dialog = nullptr;
};

TEST(NaviAidsProperties, WithoutALogBookThePeriodsAreDisabled) {
    AidsFixture f(false);
    f.Open();
    for (int id : {TNaviAidsProperties::WatchId, TNaviAidsProperties::WatchSpinId,
                   TNaviAidsProperties::ArchiveId, TNaviAidsProperties::ArchiveSpinId})
        EXPECT_FALSE(IsWindowEnabled(f.Item(id))) << id;
    EXPECT_EQ(f.Text(TNaviAidsProperties::PrimaryId),
              NVS::TNaviAidID::TTalkerDescriptor::TList::GetName(TalkerCode("GP")));
    // OK must still work and notify the owner when there are no periods to store.
    f.Click(IDOK);
    EXPECT_EQ(f.owner.notified, 1);
}

// The long aid names ("Global Positioning System (GPS)") show whole in the small font, the
// primary's on its line and the secondary's in its list's field, before and after a swap that
// moves the long name from one to the other.
TEST(NaviAidsProperties, TheAidsNamesShowWholeInTheSmallFont) {
    // The font is loaded before the dialog is built and freed only after it is closed, so no
    // control is left with a deleted font.
    LoadFont(SMALL_FONT, nullptr);
    AidsFixture f;
    ASSERT_EQ(SetSecondaryAidByName("LORAN"), 0);
    f.Open();
    auto textWidth = [](HWND control, const std::string& text) {
        HDC dc = GetDC(control);
        // A fresh device context has the system's default font. Selecting the control's own font
        // makes the measured width the one really drawn, and the old font goes back before the
        // context is released.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0)));
        SIZE extent{};
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        return static_cast<int>(extent.cx);
    };
    auto expectWhole = [&](const char* when) {
        HWND primary = f.Item(TNaviAidsProperties::PrimaryId);
        RECT client{};
        GetClientRect(primary, &client);
        const std::string name = f.Text(TNaviAidsProperties::PrimaryId);
        EXPECT_LE(textWidth(primary, name), client.right) << when << ": " << name;
        HWND secondary = f.Item(TNaviAidsProperties::SecondaryId);
        COMBOBOXINFO info{};
        // GetComboBoxInfo fails unless the structure's size is filled in first.
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(secondary, &info));
        const std::string shown = f.Text(TNaviAidsProperties::SecondaryId);
        // The item rectangle leaves out the drop-down button, so the name must fit in the field
        // alone.
        EXPECT_LE(textWidth(secondary, shown), info.rcItem.right - info.rcItem.left) << when << ": " << shown;
    };
    const std::string gps = TNaviAidID::TTalkerDescriptor::TList::GetName(TalkerCode("GP"));
    ASSERT_EQ(f.Text(TNaviAidsProperties::PrimaryId), gps);
    expectWhole("as opened");
    f.Click(TNaviAidsProperties::SwapId);
    // Makes sure that the long name has moved into the list's field; otherwise the second
    // measurement would prove nothing about it.
    ASSERT_EQ(f.Text(TNaviAidsProperties::SecondaryId), gps);
    expectWhole("swapped");
    std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
    EXPECT_TRUE(f.system.Screenshot(ZEV_SOURCE_DIR "/build/artefacts/navi-aids-swapped-small-font.png"));
    f.Close();
    FreeFonts();
}

// What OK stores of typed periods and corrections.
TEST(NaviAidsProperties, OkStoresTheEntriesWithinTheirLimits) {
    // One set of typed texts with the values expected in the logbook and in the primary's
    // correction.
    struct Case {
        const char* name;
        const char* watch;
        const char* archive;
        const char* dLat;
        const char* dLon;
        int watchStored, archiveStored;
        double dLatStored, dLonStored; // minutes
        const char* dLatShown;         // after leaving the edit
    };
    // The watch period is kept within 1 to 60, the archive period within 1 to 24 and each
    // correction within 60 minutes either way. Text that is no number counts as 0, so "x" gives a
    // watch period of 1. The number 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits;
    // it must give the upper limit of 60. Values that are not finite give a correction of 0.
    const Case cases[] = {
        {"watch 0, archive 30, +75 minutes shown as the +60 kept", "0", "30", "75", "0", 1, 24, 60.0, 0.0, "+60.00"},
        {"watch 75, minus half a minute", "75", "3", "-0.5", "1.25", 60, 3, -0.5, 1.25, "-0.50"},
        {"text that is no number", "x", "7", "north", "-61", 1, 7, 0.0, -60.0, "+0.00"},
        {"numbers past the integer range", "4294967297", "-4294967295", "1e300", "-1e300", 60, 1, 60.0, -60.0, "+60.00"},
        {"no finite number", "10", "2", "nan", "-inf", 10, 2, 0.0, 0.0, "+0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so the periods and the correction start from the same
        // values.
        AidsFixture f;
        f.Open();
        EXPECT_EQ(f.Text(TNaviAidsProperties::WatchId), "10");
        EXPECT_EQ(f.Text(TNaviAidsProperties::DLatId), "+0.00");
        f.Type(TNaviAidsProperties::WatchId, c.watch);
        f.Type(TNaviAidsProperties::ArchiveId, c.archive);
        f.Type(TNaviAidsProperties::DLatId, c.dLat);
        f.Type(TNaviAidsProperties::DLonId, c.dLon);
        EXPECT_EQ(f.Text(TNaviAidsProperties::DLatId), c.dLatShown);
        // Created after the typing, so it counts only what OK sends.
        Listener listener(&f.gps);
        f.Click(IDOK);
        EXPECT_EQ(f.owner.notified, 1);
        EXPECT_EQ(f.logBook->GetWatchPeriod(), c.watchStored);
        EXPECT_EQ(f.logBook->GetArchivePeriod(), c.archiveStored);
        // TGeoDelta takes the longitude first, the reverse of the order in the table.
        EXPECT_EQ(f.gps.params.correction, (TGeoDelta{min2nrm(c.dLonStored), min2nrm(c.dLatStored)}));
        const bool changed = c.dLatStored != 0 || c.dLonStored != 0;
        EXPECT_EQ(listener.count, changed ? 1 : 0);
        // A changed correction logs one event before and one after the change; an unchanged one
        // logs none, even if the periods were altered.
        EXPECT_EQ(f.SensorEvents(), changed ? 2 : 0);
    }
}

TEST(NaviAidsProperties, AnUnchangedCorrectionSendsNothingAndCancelChangesNothing) {
    AidsFixture f;
    // The dialog shows this only as +0.06. If OK stored the shown text again, the finer value
    // would be lost and a change would be published.
    f.gps.params.correction = {12345, -7}; // finer than the dialog shows
    f.Open();
    EXPECT_EQ(f.Text(TNaviAidsProperties::DLonId), "+0.06");
    Listener listener(&f.gps);
    f.Click(IDOK);
    EXPECT_EQ(f.gps.params.correction, (TGeoDelta{12345, -7}));
    EXPECT_EQ(listener.count, 0);
    EXPECT_EQ(f.SensorEvents(), 0);

    AidsFixture g;
    g.Open();
    g.Type(TNaviAidsProperties::WatchId, "30");
    g.Type(TNaviAidsProperties::DLatId, "5");
    g.Click(IDCANCEL);
    // Cancel notifies the owner as OK does, although it stores nothing.
    EXPECT_EQ(g.owner.notified, 1);
    EXPECT_EQ(g.logBook->GetWatchPeriod(), 10);
    EXPECT_EQ(g.gps.params.correction, (TGeoDelta{0, 0}));
}

TEST(NaviAidsProperties, TheSecondaryListOffersEligibleAidsAndKeepsTheCurrentOne) {
    AidsFixture f;
    const std::string gp = TNaviAidID::TTalkerDescriptor::TList::GetName(TalkerCode("GP"));
    const std::string lc = TNaviAidID::TTalkerDescriptor::TList::GetName(TalkerCode("LC"));
    f.Open();
    // The primary is not offered as its own secondary, and "(none)" comes first and is selected
    // while no secondary is set.
    EXPECT_EQ(f.SecondaryList(), (std::vector<std::string>{"(none) *", lc})) << "DECCA's SOG is lost";
    f.Close();

    // The secondary goes stale for a moment: opening the dialog keeps it, Cancel too.
    ASSERT_EQ(SetSecondaryAidByName("LORAN"), 0);
    // LORAN is no longer eligible, but it stays in the list because it is the current choice.
    // Dropping it would make opening the dialog change the secondary.
    f.loran.params.lost = NP_SPEED;
    f.Open();
    EXPECT_EQ(f.SecondaryList(), (std::vector<std::string>{"(none)", lc + " *"}));
    f.Click(IDCANCEL);
    EXPECT_EQ(SecondaryAid(), &f.loran);

    // "(none)" clears it.
    f.Close();
    f.Open();
    auto* combo = dynamic_cast<TComboBox*>(f.dialog->ChildWithId(TNaviAidsProperties::SecondaryId));
    combo->SetSelIndex(0);
    // Selecting an entry from code sends no CBN_SELCHANGE, so the test sends the notification a
    // user's choice would cause. The choice takes effect at once, without OK.
    SendMessage(f.dialog->GetHandle(), WM_COMMAND,
                MAKEWPARAM(TNaviAidsProperties::SecondaryId, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(combo->GetHandle()));
    EXPECT_EQ(SecondaryAid(), nullptr);
    EXPECT_EQ(gp, f.Text(TNaviAidsProperties::PrimaryId));
}

TEST(NaviAidsProperties, SwapAidsIsBracketedByTwoSensorEvents) {
    AidsFixture f;
    // The correction belongs to the aid, so after the swap it stays with the GPS and the dialog
    // must show LORAN's zero.
    f.gps.params.correction = {0, min2nrm(1.0)};
    ASSERT_EQ(SetSecondaryAidByName("LORAN"), 0);
    f.Open();
    EXPECT_EQ(f.Text(TNaviAidsProperties::DLatId), "+1.00");
    f.Click(TNaviAidsProperties::SwapId);
    EXPECT_EQ(PrimaryAid(), &f.loran);
    EXPECT_EQ(SecondaryAid(), &f.gps);
    EXPECT_EQ(f.SensorEvents(), 2);
    EXPECT_EQ(f.Text(TNaviAidsProperties::PrimaryId),
              TNaviAidID::TTalkerDescriptor::TList::GetName(TalkerCode("LC")));
    EXPECT_EQ(f.Text(TNaviAidsProperties::DLatId), "+0.00") << "the new primary's correction";

    // The secondary is cleared behind the open dialog's back, so the second click has nothing to
    // swap with and must log nothing.
    ClearSecondaryAid();
    f.Click(TNaviAidsProperties::SwapId);
    EXPECT_EQ(PrimaryAid(), &f.loran);
    EXPECT_EQ(f.SensorEvents(), 2) << "no secondary: nothing";
    std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
    EXPECT_TRUE(f.system.Screenshot(ZEV_SOURCE_DIR "/build/artefacts/navi-aids-dialog.png"));
}

// Clearing the secondary takes the aid list's lock, as every change of the choice does.
TEST(NaviAidsProperties, ClearingTheSecondaryWaitsForTheAidListLock) {
    TNaviSource gps{TalkerCode("GP"), "GPS", true};
    TNaviSource loran{TalkerCode("LC"), "LORAN", true};
    ASSERT_EQ(SetPrimaryAidByName("GPS"), 0);
    ASSERT_EQ(SetSecondaryAidByName("LORAN"), 0);
    std::atomic<bool> cleared{false};
    // Declared outside the block so that it can be joined after the lock is released. Joining it
    // inside would wait forever for a thread that itself waits for the lock.
    std::thread clearer;
    {
        std::lock_guard guard(TNaviAid::TList::Mutex());
        clearer = std::thread([&] {
            ClearSecondaryAid();
            cleared = true;
        });
        // Gives the other thread up to 50 chances to run, and ends early if it clears the
        // secondary despite the lock, which the check below then reports.
        for (int i = 0; i < 50 && !cleared; ++i)
            std::this_thread::yield();
        EXPECT_FALSE(cleared.load());
        EXPECT_EQ(SecondaryAid(), &loran);
    }
    clearer.join();
    EXPECT_EQ(SecondaryAid(), nullptr);
}

} // namespace
