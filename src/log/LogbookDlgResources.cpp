// The logbook window's resources: dialog #8200 and the 15 x 15 pictures of its replay buttons
// (8211 first, 8212 previous, 8213 next, 8214 last).
#include "platform/win32/resources/DialogTemplate.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/windows.h"
#include "src/framework/ButtonPicture.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/log/LogbookDlg.h"

#include <cstdlib>

namespace {

constexpr int kSide = 15;
// Integer division gives row 7, the exact middle, with seven rows above it and seven below.
constexpr int kMid = kSide / 2;
constexpr int kArrowLength = 6;
constexpr int kArrowHalfHeight = 4;

// A solid triangle whose tip is at column tip, pointing left (towards smaller x) or right.
bool Arrow(int x, int y, int tip, bool left) {
    // Counts columns from the tip towards the base: negative in front of the tip, 0 at it, 6 at
    // the base.
    const int along = left ? x - tip : tip - x;
    // Cross-multiplied to stay in whole numbers. The half height is 4/6 of along, so the tip inks
    // row 7 alone, along 3 inks rows 5 to 9 and the base rows 3 to 11.
    return along >= 0 && along <= kArrowLength &&
           std::abs(y - kMid) * kArrowLength <= along * kArrowHalfHeight;
}

// Two columns wide and as tall as an arrow's base, rows 3 to 11.
bool Bar(int x, int y, int column) {
    return (x == column || x == column + 1) && std::abs(y - kMid) <= kArrowHalfHeight;
}

// The tip at column 5 touches the bar in columns 3 and 4; the base ends at column 11.
bool FirstInk(int x, int y) {
    return Bar(x, y, 3) || Arrow(x, y, 5, true);
}
bool PreviousInk(int x, int y) {
    return Arrow(x, y, 4, true);
}
bool NextInk(int x, int y) {
    return Arrow(x, y, kSide - 1 - 4, false);
}
// FirstInk mirrored about column 7: the bar in columns 10 and 11, the tip at 9, the base at 3.
bool LastInk(int x, int y) {
    return Bar(x, y, kSide - 1 - 4) || Arrow(x, y, kSide - 1 - 5, false);
}

} // namespace

// Sized for the bridge display's bottom zone beside the controls zone.
DialogSpec TLogbookDlg::Template() {
    DialogSpec dialog = TemplateDialog(WS_CHILD | WS_VISIBLE | WS_BORDER, 440, 96);
    // With BS_BITMAP the button draws a picture in place of its text.
    const DWORD replay = BS_PUSHBUTTON | BS_BITMAP | BS_CENTER | BS_VCENTER | WS_TABSTOP;
    const DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    dialog.items = {
        TemplateItem("COMBOBOX", "", kFilterId, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 4, 4, 90, 80),
        TemplateItem(WC_LISTVIEW, "", kGridId, LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP,
                     4, 20, 356, 72),
        TemplateItem("BUTTON", "Go to...", kGoToId, push, 366, 4, 70, 14),
        TemplateItem("BUTTON", "Playback", kPlaybackId, BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 366, 20, 70, 14),
        TemplateItem("BUTTON", "First", kFirstId, replay, 366, 38, 16, 14),
        TemplateItem("BUTTON", "Previous", kPreviousId, replay, 384, 38, 16, 14),
        TemplateItem("BUTTON", "Next", kNextId, replay, 402, 38, 16, 14),
        TemplateItem("BUTTON", "Last", kLastId, replay, 420, 38, 16, 14),
        TemplateItem("BUTTON", "Select Logbook...", kSelectLogbookId, push, 366, 58, 70, 14),
        TemplateItem("BUTTON", "Done", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 366, 78, 70, 14),
    };
    return dialog;
}

// The pictures go under the same IDs as the replay buttons in Template, so the two lists have to
// change together.
void TLogbookDlg::AddResources(ResourceTable& table) {
    table.Dialog(kResourceId, Template());
    table.Add(RT_BITMAP, kFirstId, ButtonPicture(kSide, FirstInk));
    table.Add(RT_BITMAP, kPreviousId, ButtonPicture(kSide, PreviousInk));
    table.Add(RT_BITMAP, kNextId, ButtonPicture(kSide, NextInk));
    table.Add(RT_BITMAP, kLastId, ButtonPicture(kSide, LastInk));
}
