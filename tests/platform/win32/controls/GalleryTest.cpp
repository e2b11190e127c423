// One dialog built from a template with every control the platform supplies, shown in the
// default colours and again in a dark scheme set through SetSysColors, kept under
// build/artefacts for a person to look at. A few pixels of each control are checked against
// the scheme's colours, so that a colour change that does not reach a control fails.
#include "platform/win32/controls/RichEdit.h"
#include "platform/win32/windows.h"
#include "tests/platform/win32/controls/SchemeColours.h"
#include "tests/support/DialogItem.h"
#include "tests/support/WindowTest.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// Ids are fixed at the start of each block and count up from there, so kCheck is 110, kThreeState
// 111 and kRadioBase 113. The three radio ids must remain consecutive, because Fill hands the
// first and last of them to CheckRadioButton as a range. Adding an id in the middle of a block
// shifts the ones behind it.
enum : int {
    kOk = IDOK,
    kCancel = IDCANCEL,
    kCheck = 110,
    kThreeState,
    kGroup,
    kRadioBase,
    kRadioStand,
    kRadioFull,
    kPushLike,
    kLabel,
    kCentred,
    kSunken,
    kEtched,
    kEdit = 130,
    kReadOnly,
    kList,
    kDropList,
    kDropDown,
    kScroll,
    kListView = 140,
    kTree,
    kTrack,
    kSpinEdit,
    kSpin,
    kRich,
    kLatLabel = 150,
    kLat,
    kLonLabel,
    kLon,
    kDate,
};

// Builds one template entry, naming its window class in one of two ways. A nonzero ordinal stands
// for a predefined class, and cls is then ignored and may be null; with ordinal 0 the class is
// looked up by the name in cls, which must be a real string. Position and size are in dialog
// units, as everywhere in a dialog template.
DialogItemSpec Item(WORD ordinal, const char* cls, const char* text, DWORD style, short x, short y, short cx,
                    short cy, int id, DWORD exStyle = 0) {
    DialogItemSpec item = DialogItem(ordinal ? "" : cls, text, id, style, x, y, cx, cy);
    item.exStyle = exStyle;
    // An ordinal replaces the class that DialogItem stored, which was built from an empty name.
    if (ordinal)
        item.windowClass = {ordinal, ""};
    return item;
}

// Describes the whole dialog as data and returns it as the in-memory template that
// CreateDialogIndirectParamA reads. A control added here needs an id in the enum, content in Fill
// if it would otherwise be empty, and a row in ExpectSchemeReachesControls if its colours are to
// be checked.
std::vector<std::uint8_t> GalleryTemplate() {
    DialogSpec dialog;
    // WS_VISIBLE shows the dialog as it is created, since the test makes no ShowWindow call.
    // DS_SETFONT says that the template carries a font, so it belongs with the point size and face
    // name set below.
    dialog.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT | DS_MODALFRAME;
    dialog.x = 4;
    dialog.y = 4;
    dialog.cx = 400;
    dialog.cy = 252;
    dialog.caption = "Control gallery";
    dialog.pointSize = 8;
    dialog.faceName = "MS Sans Serif";
    // Items of these classes pass a null class name, which Item does not read when the ordinal is
    // nonzero.
    constexpr WORD B = kDialogClassButton, E = kDialogClassEdit, S = kDialogClassStatic,
                   L = kDialogClassListBox, SB = kDialogClassScrollBar, C = kDialogClassComboBox;
    // The order of the items matters. It is the tab order, and a label's mnemonic moves the focus
    // to the control that follows it, so "La&t" must come directly before its entry. UDS_AUTOBUDDY
    // makes the up-down control adopt the window before it, so kSpinEdit must stay directly ahead
    // of kSpin. WS_GROUP on the first radio button starts the group in which checking one button
    // clears the others.
    dialog.items = {
        // Buttons.
        Item(B, nullptr, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 290, 230, 50, 14, kOk),
        Item(B, nullptr, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 344, 230, 50, 14, kCancel),
        Item(B, nullptr, "&Grid", BS_AUTOCHECKBOX | WS_TABSTOP, 8, 8, 60, 10, kCheck),
        Item(B, nullptr, "Tide", BS_AUTO3STATE | WS_TABSTOP, 70, 8, 60, 10, kThreeState),
        Item(B, nullptr, "Display", BS_GROUPBOX, 8, 22, 122, 52, kGroup),
        Item(B, nullptr, "&Base", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 16, 34, 50, 10, kRadioBase),
        Item(B, nullptr, "Stand", BS_AUTORADIOBUTTON, 16, 46, 50, 10, kRadioStand),
        Item(B, nullptr, "Full", BS_AUTORADIOBUTTON | WS_DISABLED, 16, 58, 50, 10, kRadioFull),
        Item(B, nullptr, "Lock", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 76, 34, 46, 14, kPushLike),
        // Statics.
        Item(S, nullptr, "Left aligned label", SS_LEFT, 8, 80, 80, 8, kLabel),
        Item(S, nullptr, "Centred", SS_CENTER, 90, 80, 40, 8, kCentred),
        Item(S, nullptr, "UNKNOWN", SS_CENTER | SS_SUNKEN, 8, 92, 60, 10, kSunken),
        Item(S, nullptr, "", SS_ETCHEDHORZ, 72, 97, 58, 2, kEtched),
        // Edits, lists and combos.
        Item(E, nullptr, "Waypoint 12", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 108, 122, 12, kEdit),
        Item(E, nullptr, "Read-only", ES_AUTOHSCROLL | ES_READONLY | WS_BORDER, 8, 124, 122, 12, kReadOnly),
        Item(L, nullptr, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 8, 140, 60, 50, kList),
        Item(C, nullptr, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 72, 140, 58, 60, kDropList),
        Item(C, nullptr, "", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 72, 158, 58, 60, kDropDown),
        Item(SB, nullptr, "", SBS_HORZ, 8, 196, 122, 10, kScroll),
        // Common controls.
        Item(0, WC_LISTVIEW, "", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 138,
             8, 150, 70, kListView),
        Item(0, "SysTreeView32", "",
             TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER, 294, 8, 100, 70,
             kTree),
        Item(0, TRACKBAR_CLASS, "", TBS_AUTOTICKS | WS_TABSTOP, 138, 84, 150, 20, kTrack),
        Item(E, nullptr, "15", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 294, 86, 50, 12, kSpinEdit),
        Item(0, UPDOWN_CLASS, "", UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 10,
             12, kSpin),
        Item(0, RICHEDIT_CLASS, "", ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL, 138, 110, 256, 60,
             kRich),
        // The position and date entries.
        Item(S, nullptr, "La&t", SS_LEFT, 138, 178, 20, 8, kLatLabel),
        Item(0, GEOPOSITION_CLASS, "Lat", WS_BORDER | WS_TABSTOP, 160, 176, 80, 12, kLat),
        Item(S, nullptr, "Lo&n", SS_LEFT, 138, 194, 20, 8, kLonLabel),
        Item(0, GEOPOSITION_CLASS, "Lon", WS_BORDER | WS_TABSTOP, 160, 192, 80, 12, kLon),
        Item(0, DATEENTRY_CLASS, "", WS_BORDER | WS_TABSTOP, 250, 176, 60, 12, kDate),
    };
    return BuildDialogTemplate(dialog);
}

// TRUE for WM_INITDIALOG lets the dialog manager give the focus to its default control, which Fill
// later moves to the edit. FALSE for any other message leaves it to the default dialog handling.
INT_PTR CALLBACK GalleryProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Feeds the rich edit from a std::string whose address travels in the cookie. A call copies as
// much as fits and cuts it off the front of the string, so the string itself records the progress.
// With 150 characters and a buffer of 100 the calls deliver 100, then 50, then 0, and the count of
// 0 ends the stream. The returned 0 means no error; a nonzero value would abort the read.
DWORD CALLBACK StreamRtf(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    auto* rest = reinterpret_cast<std::string*>(cookie);
    const auto count = std::min<std::size_t>(rest->size(), static_cast<std::size_t>(size));
    std::memcpy(buffer, rest->data(), count);
    rest->erase(0, count);
    *done = static_cast<LONG>(count);
    return 0;
}

// Puts the controls into states worth looking at: checked, half-checked, selected, expanded,
// scrolled. It is meant to run once on a fresh dialog, as the strings, columns, rows and tree
// items are added to what is there and a second call would double them.
void Fill(HWND dialog) {
    CheckDlgButton(dialog, kCheck, BST_CHECKED);
    CheckDlgButton(dialog, kThreeState, BST_INDETERMINATE);
    // Checks kRadioStand and clears the other ids from kRadioBase to kRadioFull, the disabled
    // button included.
    CheckRadioButton(dialog, kRadioBase, kRadioFull, kRadioStand);
    for (const char* text : {"Buoy", "Beacon", "Light", "Wreck", "Rock"})
        SendDlgItemMessageA(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // The list has no LBS_SORT style, so the strings keep the order they were added in and index 2
    // is "Light".
    SendDlgItemMessageA(dialog, kList, LB_SETCURSEL, 2, 0);
    for (int id : {kDropList, kDropDown})
        for (const char* text : {"Base", "Standard", "Full"})
            SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendDlgItemMessageA(dialog, kDropList, CB_SETCURSEL, 1, 0);
    // This text is not among the strings just added. A CBS_DROPDOWN combo can show it because it
    // has an edit field of its own, whereas kDropList can show nothing but one of its items and is
    // therefore set by index.
    SetDlgItemTextA(dialog, kDropDown, "1:25000");
    // The fields after the mask are minimum 0, maximum 100, page 25 and position 30. With a page
    // set, the furthest position is 100 - 25 + 1 = 76, so 30 stands as given and the thumb sits
    // about a third of the way along.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 100, 25, 30, 0};
    SetScrollInfo(GetDlgItem(dialog, kScroll), SB_CTL, &info, TRUE);

    HWND list = GetDlgItem(dialog, kListView);
    const char* titles[] = {"Name", "Lat", "Lon"};
    // The columns must exist before the rows get their second and third texts. The casts are there
    // because the structure is shared with the messages that read text back, so its pointer is not
    // const; inserting does not write through it.
    for (int c = 0; c < 3; ++c) {
        LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH, 0, 70, const_cast<char*>(titles[c]), 0, 0, 0, 0};
        SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
    }
    const char* rows[][3] = {{"WP1", "53 17.364 N", "002 34.345 W"}, {"WP2", "53 18.000 N", "002 36.120 W"}};
    // Inserting an item creates the row and gives it the text of column 0. The other two columns
    // are then set one by one, with the row in wParam and the column in iSubItem. LVM_SETITEMTEXTA
    // needs no mask, so sub leaves it zero.
    for (int r = 0; r < 2; ++r) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = r;
        item.pszText = const_cast<char*>(rows[r][0]);
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        for (int c = 1; c < 3; ++c) {
            LVITEMA sub{};
            sub.iSubItem = c;
            sub.pszText = const_cast<char*>(rows[r][c]);
            SendMessageA(list, LVM_SETITEMTEXTA, r, reinterpret_cast<LPARAM>(&sub));
        }
    }
    // stateMask limits the change to the selected bit, leaving the row's other states alone. The
    // row is index 1, "WP2", and LVS_SHOWSELALWAYS keeps it marked although the focus ends up in
    // the edit.
    LVITEMA selected{};
    selected.state = selected.stateMask = LVIS_SELECTED;
    SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&selected));

    if (HWND tree = GetDlgItem(dialog, kTree)) {
        // Appends an item under the given parent and returns its handle, which serves as the
        // parent for the next level down. TVI_LAST makes the order on screen the order of the
        // calls.
        auto insert = [tree](HTREEITEM parent, const char* text) {
            TVINSERTSTRUCTA insert{};
            insert.hParent = parent;
            insert.hInsertAfter = TVI_LAST;
            insert.item.mask = TVIF_TEXT;
            insert.item.pszText = const_cast<char*>(text);
            return reinterpret_cast<HTREEITEM>(
                SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
        };
        HTREEITEM routes = insert(TVI_ROOT, "Routes");
        insert(routes, "Harbour approach");
        HTREEITEM selectedRoute = insert(routes, "Channel");
        insert(TVI_ROOT, "Tracks");
        // Expanding comes after the children are in, as an item without children has nothing to
        // open. The child selected next is then in plain sight.
        SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(routes));
        SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selectedRoute));
    }

    HWND track = GetDlgItem(dialog, kTrack);
    // The trackbar takes its minimum in the low word and its maximum in the high word, here 0 to
    // 10, and TBS_AUTOTICKS draws a tick for each step.
    SendMessageA(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendMessageA(track, TBM_SETPOS, TRUE, 3);
    // The up-down control packs its range the other way round from the trackbar: the upper limit
    // 60 is in the low word and the lower limit 5 in the high word. The range is set before the
    // position because a position is held within the current range. UDS_SETBUDDYINT then writes
    // the 15 into the buddy edit.
    SendDlgItemMessageA(dialog, kSpin, UDM_SETRANGE, 0, MAKELPARAM(60, 5));
    SendDlgItemMessageA(dialog, kSpin, UDM_SETPOS, 0, MAKELPARAM(15, 0));

    // The colour table begins with an empty entry, which is colour 0, the default, so \cf1 picks
    // the red one. \fs20 counts in half points and gives 10 point text.
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                      "\\pard\\fs20 {\\b Leg 3} of {\\i Channel}\\par {\\cf1 Depth under keel 1.8 m}\\par"
                      "\\tab XTD\\tab 0.05 nm\\par}";
    // The cookie points at the local string, which is sound because SendDlgItemMessageA returns
    // after the streaming has ended. StreamRtf eats the string up on the way, so it cannot be
    // streamed a second time.
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rtf), 0, StreamRtf};
    SendDlgItemMessageA(dialog, kRich, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    // This message stores a colour value, not a system colour index. The control cannot follow a
    // later scheme change on its own, which is why the test sends it again after SetSysColors.
    SendDlgItemMessageA(dialog, kRich, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_3DFACE)));

    SendDlgItemMessageA(dialog, kLat, GPM_SETVALUE, 0, 635767306);
    SendDlgItemMessageA(dialog, kLon, GPM_SETVALUE, 0, -30690126);
    SYSTEMTIME date{};
    date.wYear = 2026;
    date.wMonth = 12;
    date.wDay = 18;
    SendDlgItemMessageA(dialog, kDate, DTE_SETDATE, DTE_SYSTEMTIME, reinterpret_cast<LPARAM>(&date));
    // Coming last, this leaves the focus in the same known control for both pictures, whatever the
    // dialog manager chose at creation.
    SetFocus(GetDlgItem(dialog, kEdit));
}

// Each control's ground is the scheme's face or window colour, and its text is drawn in the
// scheme's text colour.
void ExpectSchemeReachesControls(const TestWindowSystem& system, HWND dialog, const char* scheme) {
    const int face = IndexOf(GetSysColor(COLOR_3DFACE));
    const int window = IndexOf(GetSysColor(COLOR_WINDOW));
    const int buttonText = IndexOf(GetSysColor(COLOR_BTNTEXT));
    const int windowText = IndexOf(GetSysColor(COLOR_WINDOWTEXT));
    // A row gives the id, the name for failure messages, the ground and the text colour. Buttons
    // and labels stand on the face colour, controls that hold data on the window colour. The rich
    // edit has the face as its ground, matching the colour the test sends it, and -1 where the
    // others have a text colour.
    const ControlColours expects[] = {
        {kCancel, "push button", face, buttonText},   {kCheck, "check box", face, buttonText},
        {kLabel, "label", face, buttonText},          {kEdit, "edit", window, windowText},
        {kList, "list box", window, windowText},      {kListView, "list view", window, windowText},
        {kTree, "tree view", window, windowText},     {kRich, "rich edit", face, -1},
        {kLat, "position entry", window, windowText}, {kDate, "date entry", window, windowText},
    };
    ExpectControlColours(system, dialog, expects, scheme);
    RECT face1{};
    GetClientRect(dialog, &face1);
    // The point lies three pixels in from the right and top client edges, where no control
    // reaches: the rightmost ones end at 394 of 400 dialog units and the highest start at 8.
    // PixelAt reads the screen, hence the conversion.
    POINT corner{face1.right - 3, 3};
    ClientToScreen(dialog, &corner);
    EXPECT_EQ(system.PixelAt(corner.x, corner.y), face) << scheme << ": the dialog's face";
}

// Saves the screen as a picture beneath the source tree, wherever the test is run from. A folder
// that exists is no error, and with the error code argument a failed creation does not throw but
// shows up in the Screenshot check. That check does not stop the test, so the colours are still
// compared.
void Keep(const TestWindowSystem& system, const char* name) {
    const std::filesystem::path folder = std::filesystem::path(ZEV_SOURCE_DIR) / "build" / "artefacts";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    EXPECT_TRUE(system.Screenshot((folder / name).string())) << name;
}

} // namespace

// One dialog goes through both schemes instead of being created anew, so a control that holds on
// to the colours it had at creation is caught by the second round.
TEST(Gallery, EveryControlInTheDefaultAndADarkScheme) {
    TestWindowSystem system(640, 480);
    const std::vector<std::uint8_t> bytes = GalleryTemplate();
    HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                             nullptr, GalleryProc, 0);
    ASSERT_NE(dialog, nullptr);
    Fill(dialog);
    // Painting happens through messages, so they must run dry before the screen is saved or a
    // pixel is read.
    system.PumpUntilIdle();
    Keep(system, "gallery-default.png");
    ExpectSchemeReachesControls(system, dialog, "default");

    // A dark scheme from the static colours, so that the palette display shows it as set.
    const INT elements[] = {COLOR_3DFACE,        COLOR_BTNTEXT,       COLOR_3DHILIGHT,  COLOR_3DLIGHT,
                            COLOR_3DSHADOW,      COLOR_3DDKSHADOW,    COLOR_GRAYTEXT,   COLOR_WINDOW,
                            COLOR_WINDOWTEXT,    COLOR_WINDOWFRAME,   COLOR_SCROLLBAR,  COLOR_HIGHLIGHT,
                            COLOR_HIGHLIGHTTEXT, COLOR_ACTIVECAPTION, COLOR_CAPTIONTEXT};
    // The colours pair with the elements by position: the face becomes RGB(0, 0, 128), the button
    // text white, the window black. The assertion below compares the lengths alone, so an entry
    // must be added or moved in both arrays together. Face and window differ here, which shows up
    // a control that takes the wrong one of the two.
    const COLORREF dark[] = {RGB(0, 0, 128),     RGB(255, 255, 255), RGB(0, 0, 255),     RGB(0, 0, 128),
                             RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(128, 128, 128), RGB(0, 0, 0),
                             RGB(192, 192, 192), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(128, 0, 0),
                             RGB(255, 255, 0),   RGB(0, 0, 0),       RGB(192, 192, 192)};
    static_assert(std::size(elements) == std::size(dark));
    // If this failed, the checks below would read the default colours back and pass without
    // testing anything, so the test stops here.
    ASSERT_TRUE(SetSysColors(static_cast<int>(std::size(elements)), elements, dark));
    // The rich edit's ground is the program's to set: the dialogs set it to the face colour.
    SendDlgItemMessageA(dialog, kRich, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_3DFACE)));
    // Apart from the rich edit's message nothing here asks a control to repaint; the redrawing has
    // to come from the colour change itself.
    system.PumpUntilIdle();
    Keep(system, "gallery-dark.png");
    ExpectSchemeReachesControls(system, dialog, "dark");
    // System colours belong to no window, so destroying the dialog would not bring the old ones
    // back for whatever runs next.
    ResetSysColors();
    DestroyWindow(dialog);
}
