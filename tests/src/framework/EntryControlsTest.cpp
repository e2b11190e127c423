// Reading a date entry of a dialog as a TTime through its framework object.
#include "src/framework/EntryControls.h"

#include "platform/owl/Dialog.h"
#include "platform/win32/controls/DateEntry.h"
#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

// The constructor binds its objects by these ids and InstallDateTemplate gives the controls the
// same ones, so both places must change together.
constexpr int kDialogId = 7200;
constexpr int kDateId = 101;
constexpr int kStaticId = 102;

// Both objects are made before any window exists and know only their control ids. Create() builds
// the controls from the installed template, which must therefore be in place first. As children of
// the dialog they are deleted with it.
class TDateDialog : public TDialog {
public:
    TDateDialog()
        : TDialog(nullptr, kDialogId), date(new TDateTimeEdit(this, kDateId)),
          label(new TDateTimeEdit(this, kStaticId)) {}
    TDateTimeEdit* date;
    TDateTimeEdit* label; // bound to a control that is no date entry
};

void InstallDateTemplate() {
    DialogSpec dialog;
    dialog.style = WS_POPUP | WS_VISIBLE;
    dialog.cx = 120;
    dialog.cy = 40;
    DialogItemSpec date;
    date.style = WS_CHILD | WS_VISIBLE;
    date.x = date.y = 4;
    date.cx = 60;
    date.cy = 12;
    date.id = kDateId;
    date.windowClass.text = DATEENTRY_CLASS;
    // The copy keeps the style, x and size, so only the row, id and window class differ. The first
    // control ends at 4 + 12 = 16, so y = 20 keeps the two apart.
    DialogItemSpec label = date;
    label.y = 20;
    label.id = kStaticId;
    label.windowClass.text = "STATIC";
    dialog.items = {date, label};
    ResourceTable table;
    table.Dialog(kDialogId, dialog);
    InstallResources(nullptr, std::move(table));
}

} // namespace

TEST(EntryControls, ADateEntryReadsAsSecondsSince1970) {
    struct Case {
        const char* name;
        WORD year, month, day;
        bool read;
        std::uint32_t seconds;
    };
    // 19 December 2026 is 20806 days after 1 January 1970, and 20806 * 86400 = 1797638400,
    // midnight of that day.
    const Case cases[] = {
        {"the first day of the epoch", 1970, 1, 1, true, 0},
        {"a date of this century", 2026, 12, 19, true, 1797638400},
        {"a date before the epoch is no TTime", 1969, 12, 31, false, 0},
    };
    TestWindowSystem system;
    InstallDateTemplate();
    TDateDialog dialog;
    dialog.Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SYSTEMTIME date{};
        date.wYear = c.year;
        date.wMonth = c.month;
        date.wDay = c.day;
        ASSERT_NE(dialog.date->SendMessage(DTE_SETDATE, DTE_SYSTEMTIME, reinterpret_cast<LPARAM>(&date)), 0);
        // A value that no case expects, so a failed read that stored 0 would still be noticed.
        std::uint32_t seconds = 12345;
        EXPECT_EQ(GetControlTime(*dialog.date, &seconds), c.read);
        EXPECT_EQ(seconds, c.read ? c.seconds : 12345u) << "a failed read leaves the result alone";
    }
    std::uint32_t seconds = 0;
    EXPECT_FALSE(GetControlTime(*dialog.label, &seconds)) << "a control that does not answer";
}
