// Screenshots of the common controls for a person to look at: the Day colours, then a dark
// scheme set with SetSysColors. Kept in build/artefacts.
#include "platform/win32/controls/CommonControls.h"

#include "tests/platform/win32/controls/SchemeColours.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Takes the rectangle as edges and turns it into a width and a height. For a child window the menu
// argument carries the control's id, by which ExpectSchemeReachesControls names the controls it
// checks.
HWND Child(LPCSTR className, LPCSTR text, DWORD style, RECT r, HWND parent, int id) {
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

// Gives both list views the same content: columns first, then rows, then the cells of each row.
// The rows include empty cells and a remark too long for its column, so the pictures show these
// cases too.
void FillList(HWND list, HIMAGELIST images) {
    const char* titles[] = {"Type", "Time", "SOG(kn)", "Remark"};
    int formats[] = {LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_RIGHT, LVCFMT_LEFT};
    int widths[] = {110, 120, 70, 140};
    for (int c = 0; c < 4; ++c) {
        // The mask names the members that count, here text, alignment and width; the zeros after
        // the title are not read.
        LVCOLUMNA column{LVCF_TEXT | LVCF_FMT | LVCF_WIDTH, formats[c], widths[c], const_cast<char*>(titles[c]), 0, 0, 0, 0};
        SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
    }
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    const char* rows[][4] = {
        {"Watch", "18.12.26  14:00", " 12.3", "all well"},
        {"Position lost", "18.12.26  14:07", "unknown", ""},
        {"Sensor changed", "18.12.26  14:09", "  9.8", "GPS 2 primary"},
        {"Course change", "18.12.26  14:30", " 11.0", "a very long remark that does not fit in its column"},
        {"Anchored", "18.12.26  15:02", "  0.0", ""},
    };
    for (int r = 0; r < 5; ++r) {
        LVITEMA item{};
        // Inserting an item fills column 0 only. The other columns are set one by one afterwards,
        // since they need a row that exists.
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = r;
        // Alternates between the two images of MakeImages: 0, 1, 0, 1, 0.
        item.iImage = r % 2;
        item.pszText = const_cast<char*>(rows[r][0]);
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        for (int c = 1; c < 4; ++c) {
            LVITEMA sub{};
            sub.iSubItem = c;
            sub.pszText = const_cast<char*>(rows[r][c]);
            SendMessageA(list, LVM_SETITEMTEXTA, r, reinterpret_cast<LPARAM>(&sub));
        }
    }
    LVITEMA state{};
    // The mask says which state bits to change and the state gives their values, so both need the
    // same flags. Row 2, "Sensor changed", ends up selected and focused.
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
}

// Makes two 16 x 16 images from one 32 x 16 strip, with magenta as the transparent colour. The
// caller owns the list that is returned and has to destroy it.
HIMAGELIST MakeImages() {
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLORDDB | ILC_MASK, 2, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP strip = CreateBitmap(32, 16, 1, 8, nullptr);
    HGDIOBJ old = SelectObject(dc, strip);
    RECT all{0, 0, 32, 16};
    HBRUSH key = CreateSolidBrush(RGB(255, 0, 255));
    // A bitmap created without bits has undefined pixels, so the whole strip is first filled with
    // the transparent colour.
    FillRect(dc, &all, key);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // FillRect leaves out the right and bottom edges. The first square covers 3 to 12 both ways;
    // the second covers x 19 to 28, which is 3 to 12 within the second image, and is 12 high.
    RECT a{3, 3, 13, 13}, b{19, 2, 29, 14};
    FillRect(dc, &a, red);
    FillRect(dc, &b, blue);
    // The strip must leave the device context before the image list reads it, and a bitmap that is
    // still selected cannot be deleted. The image list keeps its own copy, so the strip can go
    // afterwards.
    SelectObject(dc, old);
    ImageList_AddMasked(images, strip, RGB(255, 0, 255));
    DeleteObject(red);
    DeleteObject(blue);
    DeleteObject(key);
    DeleteObject(strip);
    DeleteDC(dc);
    return images;
}

// Each control's ground is the scheme's window or face colour, and its text is in the scheme's
// text colour.
void ExpectSchemeReachesControls(const TestWindowSystem& system, HWND parent, const std::string& scheme) {
    // The colours are read at the time of the call, so the same table serves the day and the dark
    // scheme.
    const int face = IndexOf(GetSysColor(COLOR_3DFACE));
    const int window = IndexOf(GetSysColor(COLOR_WINDOW));
    const int buttonText = IndexOf(GetSysColor(COLOR_BTNTEXT));
    const int windowText = IndexOf(GetSysColor(COLOR_WINDOWTEXT));
    // The first number is the id given in Gallery. The grid list is expected in face colours
    // because Gallery sets them on it, and the trackbar has no text, hence the -1.
    const ControlColours expects[] = {
        {100, "list view", window, windowText}, {101, "grid list view", face, buttonText},
        {111, "trackbar", face, -1},            {300, "tree view", window, windowText},
        {301, "plain tree view", window, windowText},
    };
    ExpectControlColours(system, parent, expects, scheme);
}

// Builds the whole window anew for each scheme, takes the picture, checks the colours and removes
// everything again. The path also labels the colour checks, so a failure tells which scheme it
// came from.
void Gallery(TestWindowSystem& system, const std::string& path) {
    HWND parent = CreateTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 640, 480}, nullptr, {}, 0, "Common controls");
    // The brush belongs to the system and must not be deleted.
    SetClassLongPtrA(parent, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(GetSysColorBrush(COLOR_3DFACE)));
    HIMAGELIST images = MakeImages();
    HWND list = Child(WC_LISTVIEW, "", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER, {10, 10, 400, 150}, parent, 100);
    FillList(list, images);
    HWND grid = Child(WC_LISTVIEW, "", LVS_REPORT | LVS_SINGLESEL | WS_BORDER, {10, 160, 400, 280}, parent, 101);
    // A mask of 0 applies the given extended styles as the complete new set.
    SendMessageA(grid, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    FillList(grid, images);
    // These are fixed colour values that do not follow a later change of scheme. They come out
    // right because the list is made after the scheme is set. The ground behind the text is set
    // separately from the list's own.
    SendMessageA(grid, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_3DFACE)));
    SendMessageA(grid, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_3DFACE)));
    SendMessageA(grid, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_BTNTEXT)));
    // With the focus on the grid, the first list shows how LVS_SHOWSELALWAYS draws a selection
    // without the focus.
    SetFocus(grid);

    HWND track = Child(TRACKBAR_CLASS, "", TBS_AUTOTICKS, {420, 10, 620, 50}, parent, 111);
    SendMessageA(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendMessageA(track, TBM_SETPOS, TRUE, 3);
    HWND trackBoth = Child(TRACKBAR_CLASS, "", TBS_AUTOTICKS | TBS_BOTH | TBS_VERT, {420, 60, 470, 270}, parent, 112);
    SendMessageA(trackBoth, TBM_SETRANGE, TRUE, MAKELPARAM(0, 20));
    // A tick every 5 units from 0 to 20, so the position 15 falls on a tick.
    SendMessageA(trackBoth, TBM_SETTICFREQ, 5, 0);
    SendMessageA(trackBoth, TBM_SETPOS, TRUE, 15);

    HWND edit = Child("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, {490, 70, 590, 92}, parent, 1201);
    // UDS_AUTOBUDDY takes the window created just before as its partner, so nothing may be created
    // between the edit and this control. UDS_ALIGNRIGHT then places it at the edit's right edge,
    // whatever position is given here.
    HWND spin = Child(UPDOWN_CLASS, "", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_AUTOBUDDY, {0, 0, 16, 10}, parent, 1202);
    // The low word is the upper limit and the high word the lower one: 5 to 60. The position 15 is
    // written into the edit through UDS_SETBUDDYINT.
    SendMessageA(spin, UDM_SETRANGE, 0, MAKELPARAM(60, 5));
    SendMessageA(spin, UDM_SETPOS, 0, MAKELPARAM(15, 0));
    HWND horizontal = Child(UPDOWN_CLASS, "", UDS_HORZ, {490, 110, 530, 130}, parent, 1203);
    EnableWindow(Child(UPDOWN_CLASS, "", 0, {540, 110, 556, 140}, parent, 1204), FALSE);
    (void)edit;
    (void)horizontal;

    HWND tree = Child(WC_TREEVIEW, "", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER,
                      {10, 290, 300, 450}, parent, 300);
    // Holds tree by reference, so it inserts into whichever tree the variable names at the time of
    // the call.
    auto insert = [&](HTREEITEM under, const char* text) {
        TVINSERTSTRUCTA item{};
        item.hParent = under;
        item.hInsertAfter = TVI_LAST;
        item.item.mask = TVIF_TEXT;
        item.item.pszText = const_cast<char*>(text);
        return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    };
    HTREEITEM routes = insert(TVI_ROOT, "Routes");
    insert(routes, "Harbour approach");
    HTREEITEM coastal = insert(routes, "Coastal passage");
    insert(coastal, "Leg 1");
    insert(coastal, "Leg 2");
    insert(routes, "Return");
    HTREEITEM logbooks = insert(TVI_ROOT, "Logbooks");
    insert(logbooks, "2026-12-18");
    insert(TVI_ROOT, "Mariner objects");
    // Items are expanded only once they have children, as there is nothing to expand before.
    // "Logbooks" stays collapsed, so both states of the button are in the picture.
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(routes));
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(coastal));
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(coastal));
    HWND plainTree = Child(WC_TREEVIEW, "", TVS_HASBUTTONS | WS_BORDER, {310, 290, 470, 450}, parent, 301);
    // From here on insert fills the second tree.
    tree = plainTree;
    HTREEITEM one = insert(TVI_ROOT, "No lines");
    insert(one, "child");
    SendMessageA(plainTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(one));

    // The controls must have painted before the screen is saved and its pixels are read.
    system.PumpUntilIdle();
    std::filesystem::create_directories("build/artefacts");
    EXPECT_TRUE(system.Screenshot(path));
    ExpectSchemeReachesControls(system, parent, path);
    // The window goes first, because its lists draw from the images for as long as they exist.
    DestroyWindow(parent);
    ImageList_Destroy(images);
}

} // namespace

TEST(CommonControlsGallery, DayAndDarkSchemes) {
    TestWindowSystem system(640, 480);
    Gallery(system, "build/artefacts/common-controls-day.png");
    // Colours are matched to these by position, so both arrays must keep the same length and
    // order: the window is black with light grey text, the face mid grey with white text, and the
    // highlight dark red with yellow text.
    int indices[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_3DFACE, COLOR_BTNTEXT, COLOR_3DHIGHLIGHT, COLOR_3DSHADOW,
                     COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT};
    // Colours of the 20 static palette entries, so that the screen shows them as they are.
    COLORREF dark[] = {RGB(0, 0, 0),     RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 255, 255), RGB(192, 192, 192),
                       RGB(0, 0, 128),   RGB(0, 0, 0),       RGB(160, 160, 164), RGB(128, 0, 0),     RGB(255, 255, 0)};
    SetSysColors(static_cast<int>(std::size(indices)), indices, dark);
    Gallery(system, "build/artefacts/common-controls-dark.png");
    // Restores the colours for the tests that run afterwards.
    ResetSysColors();
}
