/*
 * Describes the route dialogs as data; no window is created here. Small helpers make single items,
 * one builder per dialog lists them, and AddRouteDialogTemplates files each result under its
 * template id. The order within a list matters, because Windows takes tab order, label mnemonics
 * and radio groups from it. Control ids have meaning only within one dialog and must agree with
 * those its dialog class uses.
 */
#include "src/rps/RouteDialogTemplates.h"

#include "platform/win32/controls/CommonControls.h"
#include "platform/win32/controls/PositionEntry.h"
#include "platform/win32/controls/RichEdit.h"
#include "platform/win32/resources/DialogTemplate.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/windows.h"
#include "src/framework/DialogTemplateItem.h"

#include <initializer_list>

namespace {

// Positions and sizes are dialog units, so a layout scales with the dialog's font.
DialogSpec Dialog(DWORD style, const char* caption, short cx, short cy,
                  std::initializer_list<DialogItemSpec> items) {
    DialogSpec dialog = TemplateDialog(style, cx, cy);
    dialog.caption = caption;
    dialog.items = items;
    return dialog;
}

// WS_VISIBLE is left out, so a modeless dialog of this style stays hidden until it is shown;
// RouteManager spells out its own style with that bit.
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kDocked = WS_CHILD | WS_VISIBLE;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;

DialogItemSpec Label(const char* text, short x, short y, short cx) {
    // The id -1 suits a text that is not looked up; texts that start empty, as in RouteTable, have
    // ids of their own.
    return TemplateItem("STATIC", text, -1, SS_LEFT, x, y, cx, 8);
}

DialogItemSpec Hidden(DialogItemSpec item, bool disabled = false) {
    // Clears the bit in the finished item, so the control keeps its id and place and can be shown
    // later.
    item.style &= ~static_cast<DWORD>(WS_VISIBLE);
    // Showing such a control later does not enable it; that takes a separate call.
    if (disabled)
        item.style |= WS_DISABLED;
    return item;
}

DialogItemSpec Disabled(DialogItemSpec item) {
    item.style |= WS_DISABLED;
    return item;
}

DialogItemSpec DetailSlider(short x, short y) {
    return TemplateItem(TRACKBAR_CLASS, "", 111, TBS_AUTOTICKS | TBS_HORZ | TBS_BOTTOM | WS_TABSTOP, x, y,
                        100, 16);
}

// "Low", "Norm" and "High" under a slider of 100 units at x.
DialogItemSpec SliderMark(const char* text, short x, short y) {
    // Here x is the mark's own left edge. A centred text 24 units wide has its middle at x + 12,
    // so marks at 13, 63 and 113 stand under the start, middle and end of a slider at 25.
    return TemplateItem("STATIC", text, -1, SS_CENTER, x, y, 24, 8);
}

DialogSpec RouteManager() {
    // Buttons 101 to 107 must stay consecutive, since TRouteDlg switches them in one loop over
    // that range; Done, 108, lies outside it. CBS_DROPDOWN lets the user type a new name. The
    // combo box's height of 80 includes its dropped list.
    return Dialog(
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, "Routes", 182, 76,
        {
            Label("Available routes:", 6, 4, 120),
            TemplateItem("COMBOBOX", "", 110,
                         CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 6, 14, 124, 80),
            TemplateItem("BUTTON", "Done", 108, kPush, 136, 13, 40, 14),
            TemplateItem("BUTTON", "Edit", 101, kPush, 6, 36, 40, 14),
            TemplateItem("BUTTON", "Save", 102, kPush, 50, 36, 40, 14),
            TemplateItem("BUTTON", "New", 103, kPush, 94, 36, 40, 14),
            TemplateItem("BUTTON", "Delete", 104, kPush, 138, 36, 40, 14),
            TemplateItem("BUTTON", "Show", 105, kPush, 6, 56, 40, 14),
            TemplateItem("BUTTON", "Hide", 106, kPush, 50, 56, 40, 14),
            TemplateItem("BUTTON", "Table", 107, kPush, 94, 56, 40, 14),
        });
}

DialogSpec SelectRoute() {
    // CBS_DROPDOWNLIST allows no typing, so only a listed name can be chosen.
    return Dialog(
        kPopup, "Select route", 150, 62,
        {
            Label("Available routes", 6, 4, 120),
            TemplateItem("COMBOBOX", "", 110, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 6, 14, 138, 80),
            TemplateItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 22, 42, 46, 14),
            TemplateItem("BUTTON", "Cancel", IDCANCEL, kPush, 82, 42, 46, 14),
        });
}

DialogSpec ShowRoute() {
    // The list has no LBS_SORT, so names stand in the order they are added.
    return Dialog(kPopup, "Show route", 150, 124,
                  {
                      Label("Available routes", 6, 4, 120),
                      TemplateItem("LISTBOX", "", 101, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 6,
                                   14, 138, 48),
                      Label("Details", 6, 66, 60),
                      DetailSlider(25, 76),
                      SliderMark("Low", 13, 94),
                      SliderMark("Norm", 63, 94),
                      SliderMark("High", 113, 94),
                      TemplateItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 22, 106, 46, 14),
                      TemplateItem("BUTTON", "Cancel", IDCANCEL, kPush, 82, 106, 46, 14),
                  });
}

DialogSpec RouteDetails() {
    // Slider and marks are laid out as in ShowRoute, 62 units higher: 76 becomes 14 and 94 becomes
    // 32.
    return Dialog(kPopup, "Route details", 150, 64,
                  {
                      Label("Details", 6, 4, 60),
                      DetailSlider(25, 14),
                      SliderMark("Low", 13, 32),
                      SliderMark("Norm", 63, 32),
                      SliderMark("High", 113, 32),
                      TemplateItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 22, 46, 46, 14),
                      TemplateItem("BUTTON", "Cancel", IDCANCEL, kPush, 82, 46, 46, 14),
                  });
}

DialogSpec WayPointProperties() {
    constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    // ES_NUMBER takes only digits from the keyboard, so neither a sign nor a decimal point can be
    // typed.
    constexpr DWORD kNumber = ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP;
    // Without UDS_AUTOBUDDY a spin control adopts no edit by itself: code must set its buddy
    // before UDS_SETBUDDYINT has a field to write to.
    constexpr DWORD kSpin = UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
    // Hidden items share space with visible ones: the turn radius items start at x 150, inside the
    // remark field that spans 42 to 198, so showing them means moving or hiding others. The
    // mnemonics in "La&t" and "Lo&n" move the focus to the next item, so each label must stay
    // directly before its position field.
    return Dialog(
        kDocked, "", 372, 62,
        {
            TemplateItem("BUTTON", "Waypoint", 990, BS_GROUPBOX, 4, 2, 200, 58),
            TemplateItem("EDIT", "", 101, kEdit, 10, 12, 188, 12),
            Label("La&t", 10, 28, 14),
            TemplateItem(GEOPOSITION_CLASS, "Lat", 501, kEdit, 26, 27, 72, 12),
            Label("Lo&n", 104, 28, 14),
            TemplateItem(GEOPOSITION_CLASS, "Lon", 502, kEdit, 120, 27, 78, 12),
            Hidden(Label("Turn. rad.", 150, 44, 34)),
            Hidden(
                TemplateItem("COMBOBOX", "", 102, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 150, 52, 30, 40)),
            Hidden(TemplateItem(UPDOWN_CLASS, "", 103, kSpin, 180, 52, 8, 12)),
            Hidden(Label("m", 190, 54, 8)),
            Label("Remark", 10, 44, 30),
            TemplateItem("EDIT", "", 104, kEdit, 42, 43, 156, 12),
            TemplateItem("BUTTON", "Leg", 991, BS_GROUPBOX, 208, 2, 112, 58),
            Hidden(TemplateItem("BUTTON", "", 201, BS_GROUPBOX, 214, 8, 100, 14)),
            Hidden(TemplateItem("BUTTON", "Rh.line", 202, BS_AUTORADIOBUTTON | WS_GROUP, 216, 12, 44, 8)),
            Hidden(Disabled(TemplateItem("BUTTON", "Gr.circle", 203, BS_AUTORADIOBUTTON, 262, 12, 48, 8))),
            Label("Deviat.", 214, 14, 30),
            TemplateItem("EDIT", "", 205, kNumber, 246, 13, 46, 12),
            TemplateItem(UPDOWN_CLASS, "", 206, kSpin, 292, 13, 8, 12),
            Label("m", 304, 14, 10),
            Label("Speed", 214, 30, 30),
            TemplateItem("EDIT", "", 207, kNumber, 246, 29, 46, 12),
            TemplateItem(UPDOWN_CLASS, "", 208, kSpin, 292, 29, 8, 12),
            Label("kN", 304, 30, 12),
            Hidden(Label("Label", 214, 46, 30), true),
            Hidden(TemplateItem("EDIT", "", 209, kEdit, 246, 45, 68, 12), true),
            TemplateItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 326, 10, 40, 14),
            TemplateItem("BUTTON", "Cancel", IDCANCEL, kPush, 326, 30, 40, 14),
        });
}

DialogSpec RouteTable() {
    // LVS_SHOWSELALWAYS keeps the selected row marked while a button has the focus.
    return Dialog(kDocked, "", 520, 96,
                  {
                      TemplateItem(WC_LISTVIEW, "", 101,
                                   LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 4,
                                   4, 440, 88),
                      TemplateItem("STATIC", "", 103, SS_LEFT, 450, 4, 66, 8),
                      Label("DTR (NM):", 450, 16, 66),
                      TemplateItem("STATIC", "", 104, SS_LEFT, 450, 24, 66, 8),
                      Label("TTG:", 450, 34, 20),
                      TemplateItem("STATIC", "", 105, SS_LEFT, 472, 34, 44, 8),
                      Label("ETA:", 450, 44, 20),
                      TemplateItem("STATIC", "", 106, SS_LEFT, 450, 52, 66, 8),
                      TemplateItem("BUTTON", "Legs", 108, kPush, 450, 64, 32, 12),
                      TemplateItem("BUTTON", "Go to...", 102, kPush, 484, 64, 32, 12),
                      TemplateItem("BUTTON", "Done", IDOK, kPush, 467, 80, 32, 12),
                  });
}

DialogSpec LegCheck() {
    // The rich edit's window class must be registered before this dialog is created, or the
    // creation fails. The lower buttons are 25 wide at steps of 28, so the last ends at 369 of
    // 372.
    return Dialog(kDocked, "", 372, 62,
                  {
                      TemplateItem(RICHEDIT_CLASS, "", 101,
                                   ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL, 4, 4, 250, 54),
                      TemplateItem("STATIC", "Checking...", 102, SS_LEFT, 260, 4, 108, 8),
                      TemplateItem("BUTTON", "Stop", 103, kPush, 260, 16, 34, 14),
                      TemplateItem("BUTTON", "Edit", 104, kPush, 297, 16, 34, 14),
                      TemplateItem("BUTTON", "Ignore", 105, kPush, 334, 16, 34, 14),
                      TemplateItem("BUTTON", "|<", 106, kPush, 260, 40, 25, 14),
                      TemplateItem("BUTTON", "<", 107, kPush, 288, 40, 25, 14),
                      TemplateItem("BUTTON", ">", 108, kPush, 316, 40, 25, 14),
                      TemplateItem("BUTTON", ">|", 109, kPush, 344, 40, 25, 14),
                  });
}

} // namespace

void AddRouteDialogTemplates(ResourceTable& table) {
    // Each id must be the one its dialog is created with, as TRouteDlg passes kRouteDlgId to its
    // base.
    table.Dialog(kSelectRouteDlgId, SelectRoute());
    table.Dialog(kShowRouteDlgId, ShowRoute());
    table.Dialog(kRouteDetailsDlgId, RouteDetails());
    table.Dialog(kRouteDlgId, RouteManager());
    table.Dialog(kWayPointPropertiesDlgId, WayPointProperties());
    table.Dialog(kRouteTableDlgId, RouteTable());
    table.Dialog(kLegCheckDlgId, LegCheck());
}
