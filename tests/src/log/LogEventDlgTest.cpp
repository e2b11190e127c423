// The log event dialog docked on a headless layout: the event's own type chosen at once, the
// recorded values in its one row, a remark of 127 characters kept whole and no more typed, OK
// without a type refused, and Cancel leaving the event as it was; both tell the owner.
#include "src/log/LogEventDlg.h"

#include "platform/display/Inject.h"
#include "platform/win32/resources/ResourceTable.h"
#include "src/log/LogEvent.h"
#include "src/log/LogEventType.h"
#include "src/log/PVLogGrid.h"
#include "tests/src/framework/LayoutFixture.h"
#include "tests/src/navigation/DockedDialogFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kNotifyId = 1002;

struct EventDialogFixture : LayoutFixture {
    EventDialogFixture() {
        ResourceTable table;
        table.Dialog(TLogEventDlg::kResourceId, TLogEventDlg::Template());
        InstallResources(nullptr, std::move(table));
        event.position = {0x0A000000, 0x25000000};
        event.sog = 123;
    }
    void Open() {
        host = std::make_unique<TLogEventDialog>(layout, &event, font, &owner, kNotifyId);
        host->Create();
        system.PumpUntilIdle();
    }
    TLogEventDlg& dialog() const { return *host->GetHostedDialog(); }
    HWND Item(int id) const { return dialog().GetDlgItem(id); }
    int SelectedType() const { return static_cast<int>(SendMessage(Item(TLogEventDlg::kTypeId), CB_GETCURSEL, 0, 0)); }
    void Click(int id) { ClickControl(system, Item(id)); }
    // Typed into the remark edit as a user types, one character after the other.
    void TypeRemark(const std::string& text) {
        SetFocus(Item(TLogEventDlg::kRemarkId));
        for (char c : text)
            SendMessage(Item(TLogEventDlg::kRemarkId), WM_CHAR, static_cast<WPARAM>(c), 0);
        system.PumpUntilIdle();
    }

    TFont font{"Arial", -12};
    TLogEvent event{kLogEvent, TTime(1797501930), ""};
    TNotifiedOwner owner{kNotifyId};
    std::unique_ptr<TLogEventDialog> host;
};

TEST(LogEventDlg, OkAtOnceLogsTheEventsOwnTypeWithItsRow) {
    EventDialogFixture f;
    f.Open();
    HWND combo = f.Item(TLogEventDlg::kTypeId);
    ASSERT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 4);
    char name[32] = {};
    SendMessage(combo, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(name));
    EXPECT_STREQ(name, "Man over board");
    EXPECT_EQ(f.SelectedType(), kLogEvent) << "the event's own type, not the first entry";
    // The row shows what was recorded, without the type and the remark.
    HWND grid = f.Item(TLogEventDlg::kGridId);
    ASSERT_EQ(SendMessage(grid, LVM_GETITEMCOUNT, 0, 0), 1);
    const std::vector<std::string> cells = LogGridCells(f.event, LogGridColumns::EventDialog);
    char text[64] = {};
    LVITEM item{};
    item.iSubItem = 4;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessage(grid, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(cells[4], " 12.3");
    EXPECT_STREQ(text, " 12.3");

    f.Click(IDOK);
    EXPECT_EQ(f.owner.notified, 1);
    EXPECT_EQ(f.event.type, kLogEvent);
    EXPECT_EQ(f.dialog().GetResult(), TPVDockedDlg::kResultOk);
}

TEST(LogEventDlg, TypeAndRemarkOfUpTo127CharactersGoIntoTheEvent) {
    EventDialogFixture f;
    f.Open();
    SendMessage(f.Item(TLogEventDlg::kTypeId), CB_SETCURSEL, kLogFixedPoint, 0);
    const std::string remark = std::string(120, 'r') + "abeam B";
    ASSERT_EQ(remark.size(), 127u);
    f.TypeRemark(remark + "XYZ");
    f.Click(IDOK);
    EXPECT_EQ(f.owner.notified, 1);
    EXPECT_EQ(f.event.type, kLogFixedPoint);
    EXPECT_EQ(f.event.remark, remark) << "127 characters whole, nothing typed after them";
}

TEST(LogEventDlg, OkWithoutATypeStaysAndCancelKeepsTheEvent) {
    EventDialogFixture f;
    f.event.remark = "before";
    f.Open();
    SendMessage(f.Item(TLogEventDlg::kTypeId), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    f.TypeRemark(" and after");
    f.Click(IDOK);
    EXPECT_EQ(f.owner.notified, 0);
    EXPECT_NE(f.dialog().GetHandle(), nullptr) << "the dialog stays";
    EXPECT_EQ(f.event.remark, "before");

    f.Click(IDCANCEL);
    EXPECT_EQ(f.owner.notified, 1);
    EXPECT_EQ(f.dialog().GetResult(), TPVDockedDlg::kResultCancel);
    EXPECT_EQ(f.event.type, kLogEvent);
    EXPECT_EQ(f.event.remark, "before");
}

} // namespace
