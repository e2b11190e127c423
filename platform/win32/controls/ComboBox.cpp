// The "COMBOBOX" window class: a selection field over a list. The list is a list box of the
// class "ComboLBox" (the list box's own procedure) that reports to the combo box: a child
// always shown for CBS_SIMPLE, else a topmost popup shown while dropped, holding the mouse
// until an item is picked or a click falls outside it. CBS_SIMPLE and CBS_DROPDOWN edit
// their text in an "EDIT" child, subclassed only to pass the list keys to the combo box;
// CBS_DROPDOWNLIST draws the selected item itself and takes the focus itself.
//
// States: closed, dropped. Drop (CBN_DROPDOWN, list shown and captured) and CloseUp (list
// hidden, capture released, then CBN_SELENDOK or CBN_SELENDCANCEL and CBN_CLOSEUP) are the
// only transitions. The parent hears of a change only after the state is complete.
#include "platform/win32/controls/ComboBox.h"

#include "platform/win32/controls/ComboList.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/controls/Edit.h"
#include "platform/win32/controls/ListBox.h"
#include "platform/win32/controls/OwnerDraw.h"
#include "platform/win32/gdi/Brushes.h"
#include "platform/win32/gdi/Clipping.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/DrawText.h"
#include "platform/win32/gdi/Edges.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Rectangles.h"
#include "platform/win32/gdi/StockObjects.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/gdi/Text.h"
#include "platform/win32/window/Cursors.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/DialogConstants.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Input.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/Painting.h"
#include "platform/win32/window/SystemMetrics.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowLifecycle.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kEditId = 1001;     // the id of the edit child, as callers of the control expect
constexpr int kListId = 1000;     // the id of the list
// Paint draws this edge inside the client area, so the rectangles below step over it themselves.
constexpr int kBorderPx = 2;      // the sunken edge round the selection field
// Two border pixels and one free pixel, above and below: a font 16 high gives a field of 22, and
// ItemTextRect gets exactly 16 back.
constexpr int kFieldPaddingPx = 6; // field height = font height + this
constexpr int kSimpleGapPx = 2;   // between the edit and the list of CBS_SIMPLE

// GetKeyState reports a held key in the top bit, which makes the SHORT negative.
bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

// One object per window, made in WM_NCCREATE and deleted in WM_NCDESTROY. The list owns the items
// and the live selection; m_selection is a copy, and the difference between the two is how
// SyncFromList knows there is something to report. A parent may destroy the combo box while
// handling a notice, and this object goes with it, so code that runs on after a notice keeps the
// window handle in a local and tests IsWindow before it touches a member.
class ComboBoxControl {
public:
    explicit ComboBoxControl(HWND hwnd) : m_hwnd(hwnd) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Keys of the edit child that the combo box takes: true when it did.
    bool EditKey(UINT message, WPARAM key);
    // While the list is down the edit claims all keys, or a dialog would take Enter and Esc for
    // its own buttons before they could close the list.
    LRESULT EditDialogCode(LRESULT editCode) const { return m_dropped ? editCode | DLGC_WANTALLKEYS : editCode; }
    WNDPROC m_editProc = nullptr; // the edit's own procedure, called by the subclass
    // WS_VSCROLL of a combo box is its list's; the combo box itself shows no bar.
    void TakeScrollStyle();

private:
    // Read from the window at each use, so a style changed later takes effect at once for the
    // tests below.
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtrA(m_hwnd, GWL_STYLE)); }
    // The kind is a number in the low two bits: CBS_DROPDOWNLIST (3) contains the bits of
    // CBS_SIMPLE (1) and CBS_DROPDOWN (2), so it must be compared, not tested bit by bit.
    DWORD Kind() const { return Style() & 0x3; }
    bool Simple() const { return Kind() == CBS_SIMPLE; }
    bool DropList() const { return Kind() == CBS_DROPDOWNLIST; }
    bool OwnerDraw() const { return (Style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
    WORD Id() const { return static_cast<WORD>(GetWindowLongPtrA(m_hwnd, GWLP_ID)); }
    // Goes through SendMessageA, so the answer is there on return and the list's notices arrive in
    // OnCommand during the call.
    LRESULT List(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageA(m_list, message, wParam, lParam);
    }

    void OnCreate(const CREATESTRUCTA* cs);
    void OnDestroy();
    void OnSetFont(WPARAM wParam, LPARAM lParam);
    void OnEnable(bool enable);
    void OnSetFocus();
    void OnChar(UINT message, WPARAM key);
    void OnLButtonDown(POINT pt);
    void OnCommand(WORD code, HWND from);
    LRESULT OnSetText(LPARAM text);
    LRESULT OnGetText(WPARAM size, LPSTR buffer);
    LRESULT HandleComboMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnDeleteString(WPARAM index);
    LRESULT OnSelectString(WPARAM start, LPARAM text);
    LRESULT OnGetDroppedControlRect(RECT* rect) const;
    LRESULT OnGetComboBoxInfo(COMBOBOXINFO* info) const;
    LRESULT OnEditSelection(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnItemHeight(UINT message, WPARAM wParam, LPARAM lParam);
    // A drop-down box is always as tall as its selection field, whatever height it is given;
    // a height beyond the field is the dropped list's, when it is more than the list has.
    void KeepFieldHeight(WINDOWPOS& pos);
    void SetFont(HFONT font);
    RECT ButtonRect() const;
    // Where a drop list draws the selected item's text.
    RECT ItemTextRect() const;
    void Layout();
    std::string ItemText(int index) const;
    void ShowSelection(); // the selected item's text into the edit or the field
    void Select(int index);
    void SyncFromList();  // after the list changed its selection
    void Move(int delta, bool toEnd);
    void Drop();
    void CloseUp(bool accept);
    // Closing this way accepts: F4, Alt with an arrow, or a click on the field keeps what is
    // highlighted.
    void Toggle() {
        if (m_dropped)
            CloseUp(true);
        else
            Drop();
    }
    // The combo box and its edit count as one for the focus. The null test matters for a drop
    // list: it has no edit, and a null focus would otherwise equal the null m_edit.
    bool OwnsFocus(HWND focus) const { return focus == m_hwnd || (focus && focus == m_edit); }
    void GainFocus();
    void LoseFocus(HWND to);
    LRESULT ForwardOwnerDraw(UINT message, LPARAM lParam);
    void Paint();
    void Redraw() { InvalidateRect(m_hwnd, nullptr, TRUE); }

    HWND m_hwnd;
    // Null for CBS_DROPDOWNLIST; the code tests this handle to tell whether the text lives in an
    // edit or comes from the selected item.
    HWND m_edit = nullptr;
    HWND m_list = nullptr;
    // Null stands for the system font. The font stays its owner's and is not deleted here.
    HFONT m_font = nullptr;
    // Measured from the font by SetFont, which OnCreate calls before anything uses the height.
    int m_fieldHeight = 20;
    int m_listHeight = 100;   // dropped list height from the creation height
    int m_droppedWidth = 0;   // 0: the combo box's width
    int m_selection = -1;     // the selection the parent was last told of
    // Taken by Drop, put back by CloseUp when the user cancels.
    int m_selectionAtDrop = -1;
    bool m_dropped = false;
    bool m_focused = false;   // the combo box or its edit has the focus
    bool m_extendedUi = false;
    bool m_settingText = false; // the edit's text follows the selection: no edit notifications
    // Carries WS_VSCROLL from WM_NCCREATE, where it is taken off the combo box, to OnCreate, where
    // the list gets it.
    bool m_listScroll = false;
};

// Called in WM_NCCREATE ahead of the default handling, so the combo box has lost both scroll
// styles before the list exists. WS_HSCROLL is dropped without being kept.
void ComboBoxControl::TakeScrollStyle() {
    DWORD style = Style();
    m_listScroll = (style & WS_VSCROLL) != 0;
    SetWindowLongPtrA(m_hwnd, GWL_STYLE, static_cast<LONG_PTR>(style & ~(WS_VSCROLL | WS_HSCROLL)));
}

// Null before WM_NCCREATE has stored the object and after WM_NCDESTROY has cleared it; the window
// procedures test for both.
ComboBoxControl* ControlOf(HWND hwnd) { return reinterpret_cast<ComboBoxControl*>(GetWindowLongPtrA(hwnd, 0)); }

// Stands in front of the edit's own procedure and finds the control through the edit's parent.
// Keys the combo box takes end here; the rest goes on unchanged.
LRESULT CALLBACK ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND combo = GetParent(edit);
    ComboBoxControl* control = combo ? ControlOf(combo) : nullptr;
    if (!control || !control->m_editProc)
        return DefWindowProcA(edit, message, wParam, lParam);
    // A local copy, so the last call does not read the control again after EditKey, which can send
    // notices to the parent.
    WNDPROC editProc = control->m_editProc;
    if (message == WM_GETDLGCODE)
        return control->EditDialogCode(CallWindowProcA(editProc, edit, message, wParam, lParam));
    if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_CHAR) && control->EditKey(message, wParam))
        return 0;
    return CallWindowProcA(editProc, edit, message, wParam, lParam);
}

// Builds the children in a fixed order: the font is measured first because the field height splits
// the creation height between field and list, and Layout comes last because it needs the children
// and the final size.
void ComboBoxControl::OnCreate(const CREATESTRUCTA* cs) {
    DWORD style = Style();
    SetFont(nullptr);
    int createHeight = cs ? cs->cy : 100;
    HINSTANCE instance = cs ? cs->hInstance : nullptr;
    if (!DropList()) {
        // Only CBS_SIMPLE gives its edit a border; for CBS_DROPDOWN Paint draws the sunken edge
        // round it.
        DWORD editStyle = WS_CHILD | WS_VISIBLE | (Simple() ? WS_BORDER : 0);
        if (style & CBS_AUTOHSCROLL)
            editStyle |= ES_AUTOHSCROLL;
        if (style & CBS_UPPERCASE)
            editStyle |= ES_UPPERCASE;
        if (style & CBS_LOWERCASE)
            editStyle |= ES_LOWERCASE;
        // The size here is provisional; Layout places the edit at the end.
        m_edit = CreateWindowExA(0, "EDIT", "", editStyle, 0, 0, 10, 10, m_hwnd,
                                 reinterpret_cast<HMENU>(static_cast<LONG_PTR>(kEditId)), instance, nullptr);
        if (m_edit) {
            // Stored before the subclass goes in, since ComboEditProc has nothing to pass messages
            // on to without it.
            m_editProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_edit, GWLP_WNDPROC));
            SetWindowLongPtrA(m_edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ComboEditProc));
        }
    }
    // LBS_NOTIFY makes the list report selection changes, which OnCommand needs;
    // LBS_NOINTEGRALHEIGHT lets it keep the exact height that Drop or Layout gives it.
    DWORD listStyle = LBS_COMBOBOX | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | (m_listScroll ? WS_VSCROLL : 0);
    if (style & CBS_SORT)
        listStyle |= LBS_SORT;
    if (style & CBS_HASSTRINGS)
        listStyle |= LBS_HASSTRINGS;
    if (style & CBS_OWNERDRAWFIXED)
        listStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_DISABLENOSCROLL)
        listStyle |= LBS_DISABLENOSCROLL;
    if (Simple()) {
        m_list = CreateWindowExA(0, kComboListClass, "", WS_CHILD | WS_VISIBLE | listStyle, 0, 0, 10, 10, m_hwnd,
                                 reinterpret_cast<HMENU>(static_cast<LONG_PTR>(kListId)), instance, m_hwnd);
    } else {
        // A popup is not clipped to the dialog, so the list can hang over its edge. Its owner is
        // the root window, not the combo box, which is why OnDestroy must destroy it. The combo
        // box's handle goes along as the creation parameter.
        HWND owner = GetAncestor(m_hwnd, GA_ROOT);
        m_list = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kComboListClass, "", WS_POPUP | listStyle, 0, 0, 10,
                                 10, owner, nullptr, instance, m_hwnd);
        // The window shows the selection field; the rest of the height it was made with is
        // the dropped list's.
        m_listHeight = std::max(createHeight - m_fieldHeight, 0);
        // A box created 100 high with a field of 22 has 78 left for the list. A height smaller
        // than the field leaves 0, and Drop then still shows one row.
        RECT window{};
        GetWindowRect(m_hwnd, &window);
        SetWindowPos(m_hwnd, nullptr, 0, 0, window.right - window.left, m_fieldHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // Position and size stay as they are; SWP_FRAMECHANGED has the frame worked out anew without
    // the scroll styles that were removed.
    if (Simple())
        SetWindowPos(m_hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (m_font)
        List(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
    Layout();
}

// Measures the font on a memory DC and sets the field height from it. It neither resizes the
// window nor tells the children: OnSetFont does both.
void ComboBoxControl::SetFont(HFONT font) {
    m_font = font;
    HDC hdc = CreateCompatibleDC(nullptr);
    SelectObject(hdc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC metrics{};
    GetTextMetrics(hdc, &metrics);
    DeleteDC(hdc);
    m_fieldHeight = static_cast<int>(metrics.tmHeight) + kFieldPaddingPx;
}

// The drop button, as wide as a vertical scroll bar, inside the border. With a bar of 16, a client
// area of 120 by 22 gives 102 to 118 across and 2 to 20 down. In a very narrow box the left side
// stops at the border.
RECT ComboBoxControl::ButtonRect() const {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    int width = GetSystemMetrics(SM_CXVSCROLL);
    return RECT{std::max(client.left + kBorderPx, client.right - kBorderPx - width), client.top + kBorderPx,
                client.right - kBorderPx, client.bottom - kBorderPx};
}

// For that same client area the text gets 5 to 100 across and 3 to 19 down.
RECT ComboBoxControl::ItemTextRect() const {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    const RECT button = ButtonRect();
    // Inside the sunken edge, a pixel off the field's fill (the highlight's ring), two more
    // before the text and one after it.
    return RECT{client.left + kBorderPx + 3, client.top + kBorderPx + 1, button.left - 2, client.bottom - kBorderPx - 1};
}

// Places the children that lie inside the combo box. The popup list is not among them: Drop places
// it each time it opens.
void ComboBoxControl::Layout() {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    if (Simple()) {
        if (m_edit)
            MoveWindow(m_edit, 0, 0, client.right, m_fieldHeight, TRUE);
        // With a field of 22 the list starts at 24, and a client height of 120 leaves it 96. A box
        // too short for a list gives it height 0 instead of a negative one.
        int top = m_fieldHeight + kSimpleGapPx;
        if (m_list)
            MoveWindow(m_list, 0, top, client.right, std::max(0, static_cast<int>(client.bottom) - top), TRUE);
        return;
    }
    if (m_edit) {
        RECT button = ButtonRect();
        // One pixel inside the border and up to the button: 3 to 102 in a client area 120 wide
        // whose button starts at 102.
        MoveWindow(m_edit, kBorderPx + 1, kBorderPx, std::max(0, static_cast<int>(button.left) - kBorderPx - 1),
                   std::max(0, static_cast<int>(client.bottom) - 2 * kBorderPx), TRUE);
    }
}

std::string ComboBoxControl::ItemText(int index) const {
    LRESULT length = List(LB_GETTEXTLEN, static_cast<WPARAM>(index));
    // Without CBS_HASSTRINGS an owner-drawn item is the application's own data, not text, so it
    // must not be read as a string.
    if (length == LB_ERR || (OwnerDraw() && !(Style() & CBS_HASSTRINGS)))
        return {};
    // One more byte for the terminating zero that LB_GETTEXT writes, cut off again below.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    List(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Brings the visible text in line with m_selection, and empties it when nothing is selected. It
// reads the item through the list, so m_selection must be set first.
void ComboBoxControl::ShowSelection() {
    if (m_edit) {
        std::string text = m_selection >= 0 ? ItemText(m_selection) : std::string();
        // The edit sends EN_UPDATE and EN_CHANGE while it handles WM_SETTEXT; OnCommand sees this
        // flag and does not report them to the parent as typing.
        m_settingText = true;
        CallWindowProcA(m_editProc, m_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        m_settingText = false;
        // With the focus in the box the new text is selected whole, so that the next typed
        // character replaces it.
        if (m_focused)
            CallWindowProcA(m_editProc, m_edit, EM_SETSEL, 0, -1);
    }
    Redraw();
}

// Selection by the program, for CB_SETCURSEL and its like: the parent gets no CBN_SELCHANGE,
// unlike in SyncFromList. Index -1 clears the selection, and an index the list refuses also ends
// as -1.
void ComboBoxControl::Select(int index) {
    LRESULT result = List(LB_SETCURSEL, static_cast<WPARAM>(index));
    m_selection = result == LB_ERR ? -1 : static_cast<int>(result);
    ShowSelection();
}

// The one place that sends CBN_SELCHANGE. Calling it when nothing changed does no harm, so callers
// need not check first.
void ComboBoxControl::SyncFromList() {
    LRESULT current = List(LB_GETCURSEL);
    int selection = current == LB_ERR ? -1 : static_cast<int>(current);
    if (selection == m_selection)
        return;
    // Updated before the notice, so a parent that asks for CB_GETCURSEL or the text while handling
    // it gets the new values.
    m_selection = selection;
    HWND hwnd = m_hwnd;
    ShowSelection();
    NotifyParent(hwnd, CBN_SELCHANGE);
}

// Arrow keys of a closed or dropped list: the list moves its selection as for its own keys.
void ComboBoxControl::Move(int delta, bool toEnd) {
    int count = static_cast<int>(List(LB_GETCOUNT));
    if (count == 0)
        return;
    // With toEnd only the sign of delta counts. Otherwise the target is held to the list: in five
    // items, 4 on from index 3 gives 4, not 7.
    int target = toEnd ? (delta < 0 ? 0 : count - 1) : std::clamp(m_selection < 0 ? 0 : m_selection + delta, 0, count - 1);
    // With nothing selected the first key press picks the first item, whatever its direction or
    // distance.
    if (m_selection < 0 && !toEnd)
        target = 0;
    if (target == m_selection)
        return;
    // LB_SETCURSEL sends no LBN_SELCHANGE of its own, so the change is reported by the call that
    // follows.
    List(LB_SETCURSEL, static_cast<WPARAM>(target));
    SyncFromList();
}

// Opens the list. Nothing happens if it is open already, for CBS_SIMPLE, or while the box is
// disabled.
void ComboBoxControl::Drop() {
    if (m_dropped || Simple() || !IsWindowEnabled(m_hwnd))
        return;
    HWND hwnd = m_hwnd;
    if (!OwnsFocus(GetFocus()))
        SetFocus(m_edit ? m_edit : m_hwnd);
    // Sent before the items are counted, so a parent may fill the list in answer to it and the
    // height still fits.
    NotifyParent(hwnd, CBN_DROPDOWN);
    if (!IsWindow(hwnd))
        return;
    RECT window{};
    GetWindowRect(m_hwnd, &window);
    int itemHeight = std::max(1, static_cast<int>(List(LB_GETITEMHEIGHT)));
    int count = static_cast<int>(List(LB_GETCOUNT));
    int border = 2 * GetSystemMetrics(SM_CYBORDER);
    // With 78 pixels to spare, rows of 16 and 2 for the border, three items give 50 and ten give
    // 78. An empty list counts as one row, and the next line ensures one full row even when the
    // spare height is 0.
    int height = std::min(m_listHeight, std::max(1, count) * itemHeight + border);
    height = std::max(height, itemHeight + border);
    // A dropped width only widens the list; it never makes it narrower than the field.
    int width = std::max(static_cast<int>(window.right - window.left), m_droppedWidth);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int top = window.bottom;
    // On a screen 600 high, a list of 50 under a field from 558 to 580 would end at 630, so it
    // goes to 508. If it does not fit above either, it stays below.
    if (top + height > screenHeight && window.top - height >= 0)
        top = window.top - height; // no room below: above the field
    // Taken after CBN_DROPDOWN, so that cancelling returns to a selection the parent may have made
    // there.
    m_selectionAtDrop = m_selection;
    m_dropped = true;
    SetWindowPos(m_list, HWND_TOPMOST, window.left, top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (m_selection >= 0)
        List(LB_SETTOPINDEX, static_cast<WPARAM>(m_selection));
    SetCapture(m_list);
    Redraw();
}

// Closes the list and keeps or takes back the selection. The end notice always precedes
// CBN_CLOSEUP, and a selection change comes last.
void ComboBoxControl::CloseUp(bool accept) {
    if (!m_dropped)
        return;
    // Cleared first, so that a second call arriving while the list is hidden or the capture
    // released returns at once.
    m_dropped = false;
    ShowWindow(m_list, SW_HIDE);
    // Something else may have taken the capture meanwhile; it is released only if it is still the
    // list's.
    if (GetCapture() == m_list)
        ReleaseCapture();
    // Cancelling takes back what the keys or the hovering mouse highlighted.
    if (!accept)
        List(LB_SETCURSEL, static_cast<WPARAM>(m_selectionAtDrop));
    HWND hwnd = m_hwnd;
    Redraw();
    NotifyParent(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (!IsWindow(hwnd))
        return;
    NotifyParent(hwnd, CBN_CLOSEUP);
    // Reports what differs by now. If the keys moved the selection from 2 to 4 and Esc took it
    // back, the parent has heard of 4, so it gets another CBN_SELCHANGE for 2.
    if (IsWindow(hwnd))
        SyncFromList();
}

// Handles keys for the edit and for a drop list alike, since Handle and OnChar call it too. False
// hands the key back to the caller for its usual treatment.
bool ComboBoxControl::EditKey(UINT message, WPARAM key) {
    bool alt = KeyDown(VK_MENU);
    if (message == WM_CHAR) {
        // Enter and Esc of a dropped list close it, without the edit beeping at them.
        if (m_dropped && (key == '\r' || key == 0x1B))
            return true;
        return false;
    }
    switch (key) {
    case VK_F4:
        if (message == WM_KEYDOWN)
            Toggle();
        return true;
    case VK_UP:
    case VK_DOWN:
        // Alt with an arrow opens or closes the list. CBS_SIMPLE has nothing to open, so there the
        // arrow just moves the selection.
        if (alt && !Simple()) {
            Toggle();
            return true;
        }
        // With the extended interface, Down on a closed list opens it instead of changing the
        // selection unseen.
        if (m_extendedUi && !m_dropped && !Simple() && key == VK_DOWN) {
            Drop();
            return true;
        }
        Move(key == VK_UP ? -1 : 1, false);
        return true;
    case VK_PRIOR:
    case VK_NEXT:
        // While the list is closed an edit keeps its own page keys; a drop list has no edit and
        // pages in either state.
        if (!m_dropped && !Simple() && !DropList())
            return false;
        // A page is one row less than the list height holds, so one row carries over: 78 pixels at
        // 16 a row hold 4, so it moves 3. It is at least 1.
        Move(key == VK_PRIOR ? -std::max(1, m_listHeight / std::max(1, static_cast<int>(List(LB_GETITEMHEIGHT))) - 1)
                             : std::max(1, m_listHeight / std::max(1, static_cast<int>(List(LB_GETITEMHEIGHT))) - 1),
             false);
        return true;
    case VK_HOME:
    case VK_END:
        if (!DropList())
            return false; // the edit moves its caret
        Move(key == VK_HOME ? -1 : 1, true);
        return true;
    case VK_RETURN:
    case VK_ESCAPE:
        // With the list closed, Enter and Esc are left alone so that they can reach the dialog.
        if (!m_dropped)
            return false;
        CloseUp(key == VK_RETURN);
        return true;
    default: return false;
    }
}

// Reached directly for a drop list and through EN_SETFOCUS for the kinds with an edit; the flag
// keeps CBN_SETFOCUS to one for each stay.
void ComboBoxControl::GainFocus() {
    if (m_focused)
        return;
    m_focused = true;
    if (m_edit)
        CallWindowProcA(m_editProc, m_edit, EM_SETSEL, 0, -1);
    Redraw();
    NotifyParent(m_hwnd, CBN_SETFOCUS);
}

// `to` is the window that gets the focus. A move between the combo box and its edit is no loss and
// is ignored; leaving for another window cancels an open list first, so its closing notices come
// before CBN_KILLFOCUS.
void ComboBoxControl::LoseFocus(HWND to) {
    if (!m_focused || OwnsFocus(to))
        return;
    m_focused = false;
    HWND hwnd = m_hwnd;
    CloseUp(false);
    if (!IsWindow(hwnd))
        return;
    Redraw();
    NotifyParent(hwnd, CBN_KILLFOCUS);
}

// The list sends its owner-draw messages to the combo box, which passes them to the parent under
// its own id and control type, so the parent deals with one control and not with the list inside.
LRESULT ComboBoxControl::ForwardOwnerDraw(UINT message, LPARAM lParam) {
    HWND parent = GetParent(m_hwnd);
    if (!parent)
        return FALSE;
    if (message == WM_DRAWITEM) {
        // A copy is changed, since the structure belongs to the list.
        DRAWITEMSTRUCT info = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        info.CtlType = ODT_COMBOBOX;
        info.CtlID = Id();
        info.hwndItem = m_hwnd;
        return SendMessageA(parent, message, info.CtlID, reinterpret_cast<LPARAM>(&info));
    }
    if (message == WM_MEASUREITEM) {
        // Changed in place: the parent writes the item's height into this structure, and the list
        // reads it from there.
        auto* info = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        info->CtlType = ODT_COMBOBOX;
        info->CtlID = Id();
        return SendMessageA(parent, message, info->CtlID, lParam);
    }
    DELETEITEMSTRUCT info = *reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
    info.CtlType = ODT_COMBOBOX;
    info.CtlID = Id();
    info.hwndItem = m_hwnd;
    return SendMessageA(parent, message, info.CtlID, reinterpret_cast<LPARAM>(&info));
}

void ComboBoxControl::Paint() {
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(m_hwnd, &ps);
    if (!hdc)
        return;
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // A parent-DC class may reach past its own client area: never draw there.
    IntersectClipRect(hdc, client.left, client.top, client.right, client.bottom);
    bool enabled = IsWindowEnabled(m_hwnd) != FALSE;
    if (Simple()) {
        // The edit and the list cover most of a simple box; only the background round them is
        // painted here.
        FillRect(hdc, &client, ControlBrush(m_hwnd, hdc, WM_CTLCOLORSTATIC));
        EndPaint(m_hwnd, &ps);
        return;
    }
    HBRUSH brush = ControlBrush(m_hwnd, hdc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    // Read after ControlBrush, because the parent may set the text colour while it answers for the
    // brush. A disabled box uses grey whatever the parent set.
    COLORREF textColor = enabled ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    RECT field = client;
    // BF_ADJUST shrinks `field` to the inside of the edge, so the fill below leaves the edge
    // alone.
    DrawEdge(hdc, &field, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(hdc, &field, brush);
    RECT button = ButtonRect();
    DrawFrameControl(hdc, &button, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (m_dropped ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
    // With an edit child the frame and button are all that is drawn here, as the edit paints its
    // own text.
    if (DropList()) {
        RECT text{field.left + 1, field.top + 1, button.left - 1, field.bottom - 1};
        // While the list is down the highlight belongs to the list, not to the field.
        bool highlight = m_focused && !m_dropped;
        if (OwnerDraw()) {
            UINT state = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
            ULONG_PTR data = m_selection >= 0 ? static_cast<ULONG_PTR>(List(LB_GETITEMDATA, static_cast<WPARAM>(m_selection))) : 0;
            // With nothing selected the item id is -1 as a UINT and the data is 0; the parent is
            // still asked, so that it can draw an empty field.
            DRAWITEMSTRUCT info{ODT_COMBOBOX, Id(), static_cast<UINT>(m_selection), ODA_DRAWENTIRE, state, m_hwnd, hdc,
                                text, data};
            HWND hwnd = m_hwnd;
            if (HWND parent = GetParent(m_hwnd))
                SendMessageA(parent, WM_DRAWITEM, info.CtlID, reinterpret_cast<LPARAM>(&info));
            // The parent's drawing code may have destroyed the combo box, and then neither the
            // object nor the paint is there to finish.
            if (!IsWindow(hwnd))
                return;
        } else {
            if (highlight) {
                FillRect(hdc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
                textColor = ReadableTextColour(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT));
            }
            HGDIOBJ oldFont = SelectObject(hdc, m_font ? static_cast<HGDIOBJ>(m_font) : GetStockObject(SYSTEM_FONT));
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, textColor);
            std::string label = m_selection >= 0 ? ItemText(m_selection) : std::string();
            RECT inner = ItemTextRect();
            // DT_NOPREFIX shows an ampersand in an item as itself rather than as an underline.
            DrawTextA(hdc, label.c_str(), static_cast<int>(label.size()), &inner,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
            SelectObject(hdc, oldFont);
            // Round the highlight, on the ring the field leaves free, not over the text's cell.
            RECT ring{text.left - 1, text.top - 1, text.right + 1, text.bottom + 1};
            if (highlight)
                DrawFocusRect(hdc, &ring);
        }
    }
    EndPaint(m_hwnd, &ps);
}

// Sends each window message to its handler. What is not taken here, including keys that EditKey
// gives back, goes on to HandleComboMessage and from there to the default procedure.
LRESULT ComboBoxControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: OnCreate(reinterpret_cast<const CREATESTRUCTA*>(lParam)); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_SETFONT: OnSetFont(wParam, lParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    // Comes before the new size is applied, so the height can still be changed here.
    case WM_WINDOWPOSCHANGING: KeepFieldHeight(*reinterpret_cast<WINDOWPOS*>(lParam)); return 0;
    case WM_SIZE: Layout(); Redraw(); return 0;
    case WM_ENABLE: OnEnable(wParam != 0); return 0;
    // Claims the erasing as done: Paint fills the whole client area, and erasing first would
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    // Arrows and characters are wanted at any time, but Enter, Esc and Tab only while the list is
    // down.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS: OnSetFocus(); return 0;
    case WM_KILLFOCUS: LoseFocus(reinterpret_cast<HWND>(wParam)); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (EditKey(message, wParam))
            return 0;
        break;
    case WM_CHAR: OnChar(message, wParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnLButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_MOUSEWHEEL:
        if (!m_dropped) {
            // The wheel's distance is the signed high word. Away from the user goes up an item,
            // and one message moves one item whatever its distance.
            Move(static_cast<SHORT>(HIWORD(wParam)) > 0 ? -1 : 1, false);
            return 0;
        }
        return List(message, wParam, lParam);
    case WM_CANCELMODE: CloseUp(false); return 0;
    case WM_COMMAND: OnCommand(HIWORD(wParam), reinterpret_cast<HWND>(lParam)); return 0;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM: return ForwardOwnerDraw(message, lParam);
    case WM_SETTEXT: return OnSetText(lParam);
    case WM_GETTEXT: return OnGetText(wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
        if (m_edit)
            return SendMessageA(m_edit, WM_GETTEXTLENGTH, 0, 0);
        return m_selection >= 0 ? static_cast<LRESULT>(ItemText(m_selection).size()) : 0;
    default: break;
    }
    return HandleComboMessage(message, wParam, lParam);
}

void ComboBoxControl::OnDestroy() {
    // The popup is not a child and would outlive the combo box; the list of CBS_SIMPLE is a child
    // and goes with it. Clearing the handle keeps late notices from matching in OnCommand.
    if (m_list && !Simple())
        DestroyWindow(m_list);
    m_list = nullptr;
}

// A field shorter than its font cuts its text and lets the focus frame run through it. The
// dropped list keeps the height the box was made with, and takes a greater one it is given
// (a dialog rescaled to a larger font gives field and list together), so that it keeps its rows.
void ComboBoxControl::KeepFieldHeight(WINDOWPOS& pos) {
    if (Simple() || (pos.flags & SWP_NOSIZE))
        return;
    // With a list of 78 and a field of 22, a new height of 150 makes the list 128, while a height
    // of 22 leaves it at 78. The window itself gets 22 either way.
    m_listHeight = std::max(m_listHeight, pos.cy - m_fieldHeight);
    pos.cy = m_fieldHeight;
}

// SetFont must come first: the resize and Layout both use the field height it measures.
void ComboBoxControl::OnSetFont(WPARAM wParam, LPARAM lParam) {
    SetFont(reinterpret_cast<HFONT>(wParam));
    if (m_edit)
        SendMessageA(m_edit, WM_SETFONT, wParam, lParam);
    List(WM_SETFONT, wParam, lParam);
    if (!Simple()) {
        RECT window{};
        GetWindowRect(m_hwnd, &window);
        // This passes through KeepFieldHeight with exactly the field's height, so the list height
        // is not changed by it.
        SetWindowPos(m_hwnd, nullptr, 0, 0, window.right - window.left, m_fieldHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Needed even when the window kept its size and got no WM_SIZE, and for CBS_SIMPLE, whose list
    // starts below the field.
    Layout();
    if (LOWORD(lParam))
        Redraw();
}

void ComboBoxControl::OnEnable(bool enable) {
    if (m_edit)
        EnableWindow(m_edit, enable);
    // The popup list is not a child, so it has to be told separately.
    EnableWindow(m_list, enable);
    if (!enable)
        CloseUp(false);
    Redraw();
}

void ComboBoxControl::OnSetFocus() {
    if (m_edit) {
        SetFocus(m_edit); // the edit tells us through EN_SETFOCUS
        return;
    }
    GainFocus();
}

// Characters for a drop list only; the other kinds have an edit to type into. Space and control
// characters do not search.
void ComboBoxControl::OnChar(UINT message, WPARAM key) {
    if (!DropList() || EditKey(message, key) || key <= ' ')
        return;
    // Type-ahead on the closed list, as the list does it.
    char letter[2] = {static_cast<char>(key), '\0'};
    // The search starts after the selected item and wraps round, so repeating a letter walks
    // through the items that begin with it: in Alpha, Beta, Bravo, "b" goes from Beta to Bravo and
    // then back to Beta.
    LRESULT found = List(LB_FINDSTRING, static_cast<WPARAM>(m_selection), reinterpret_cast<LPARAM>(letter));
    if (found != LB_ERR && found != m_selection) {
        List(LB_SETCURSEL, static_cast<WPARAM>(found));
        SyncFromList();
    }
}

void ComboBoxControl::OnLButtonDown(POINT pt) {
    RECT button = ButtonRect();
    bool onButton = pt.x >= button.left && pt.x < button.right && pt.y >= button.top && pt.y < button.bottom;
    if (!OwnsFocus(GetFocus()))
        SetFocus(m_edit ? m_edit : m_hwnd);
    // A drop list opens wherever it is clicked; a box with an edit opens on its button only.
    if (!Simple() && (DropList() || onButton))
        Toggle();
}

// Notices of the edit and the list children.
void ComboBoxControl::OnCommand(WORD code, HWND from) {
    // The null test keeps a command without a sender from matching the missing edit of a drop
    // list; the list's branch below does the same.
    if (from == m_edit && m_edit) {
        switch (code) {
        case EN_SETFOCUS: GainFocus(); break;
        // The edit's notice does not say where the focus went, so it is asked for; LoseFocus
        // ignores it if that is the combo box itself.
        case EN_KILLFOCUS: LoseFocus(GetFocus()); break;
        case EN_CHANGE:
            if (!m_settingText)
                NotifyParent(m_hwnd, CBN_EDITCHANGE);
            break;
        case EN_UPDATE:
            if (!m_settingText)
                NotifyParent(m_hwnd, CBN_EDITUPDATE);
            break;
        default: break;
        }
    } else if (from == m_list && m_list) {
        switch (code) {
        case LBN_SELCHANGE: SyncFromList(); break;
        case LBN_DBLCLK:
            // In a dropped list a pick closes it and is reported that way, so double clicks count
            // for CBS_SIMPLE alone.
            if (Simple())
                NotifyParent(m_hwnd, CBN_DBLCLK);
            break;
        case kComboListPicked: CloseUp(true); break;
        case kComboListDismissed: CloseUp(false); break;
        default: break;
        }
    }
}

// With an edit any text is accepted, and the list's selection stays as it is. A drop list can only
// show an item, so the text must equal one in full, or CB_ERR is returned and nothing changes.
LRESULT ComboBoxControl::OnSetText(LPARAM text) {
    if (m_edit) {
        m_settingText = true;
        LRESULT result = SendMessageA(m_edit, WM_SETTEXT, 0, text);
        m_settingText = false;
        return result;
    }
    LRESULT found = List(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text);
    if (found == LB_ERR)
        return CB_ERR;
    Select(static_cast<int>(found));
    return TRUE;
}

LRESULT ComboBoxControl::OnGetText(WPARAM size, LPSTR buffer) {
    if (m_edit)
        return SendMessageA(m_edit, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer));
    if (!buffer || size == 0)
        return 0;
    std::string text = m_selection >= 0 ? ItemText(m_selection) : std::string();
    // Leaves room for the terminating zero: a buffer of 5 gets "Hell" of "Hello", and 4 is
    // returned.
    std::size_t count = std::min<std::size_t>(text.size(), size - 1);
    text.copy(buffer, count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

// The CB_* messages: most go on to the list as their LB_* twins.
LRESULT ComboBoxControl::HandleComboMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    auto index = static_cast<WPARAM>(wParam);
    switch (message) {
    case CB_ADDSTRING: return List(LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING: return List(LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: return OnDeleteString(wParam);
    case CB_RESETCONTENT:
        // Clears items, selection and shown text together, without a notice to the parent.
        List(LB_RESETCONTENT);
        m_selection = -1;
        ShowSelection();
        return CB_OKAY;
    case CB_GETCOUNT: return List(LB_GETCOUNT);
    case CB_SETCURSEL: {
        // Goes through LONG so that -1 arrives as -1 however wide WPARAM is.
        Select(static_cast<int>(static_cast<LONG>(wParam)));
        // Clearing the selection with -1 also answers CB_ERR.
        return m_selection >= 0 ? m_selection : CB_ERR;
    }
    case CB_GETCURSEL: return m_selection >= 0 ? m_selection : CB_ERR;
    case CB_GETLBTEXT: return List(LB_GETTEXT, index, lParam);
    case CB_GETLBTEXTLEN: return List(LB_GETTEXTLEN, index);
    case CB_SETITEMDATA: return List(LB_SETITEMDATA, index, lParam);
    case CB_GETITEMDATA: return List(LB_GETITEMDATA, index);
    case CB_FINDSTRING: return List(LB_FINDSTRING, index, lParam);
    case CB_FINDSTRINGEXACT: return List(LB_FINDSTRINGEXACT, index, lParam);
    case CB_SELECTSTRING: return OnSelectString(index, lParam);
    case CB_SHOWDROPDOWN:
        if (wParam)
            Drop();
        else
            CloseUp(false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return m_dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: return OnGetDroppedControlRect(reinterpret_cast<RECT*>(lParam));
    case CB_GETCOMBOBOXINFO: return OnGetComboBoxInfo(reinterpret_cast<COMBOBOXINFO*>(lParam));
    case CB_LIMITTEXT:
        // A drop list has no text to limit, yet the message still answers TRUE.
        if (m_edit)
            SendMessageA(m_edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_SETEDITSEL:
    case CB_GETEDITSEL: return OnEditSelection(message, wParam, lParam);
    case CB_SETITEMHEIGHT:
    case CB_GETITEMHEIGHT: return OnItemHeight(message, wParam, lParam);
    case CB_GETTOPINDEX: return List(LB_GETTOPINDEX);
    case CB_SETTOPINDEX: return List(LB_SETTOPINDEX, wParam);
    case CB_SETDROPPEDWIDTH: m_droppedWidth = static_cast<int>(wParam); return m_droppedWidth;
    case CB_GETDROPPEDWIDTH: {
        RECT window{};
        GetWindowRect(m_hwnd, &window);
        return std::max(static_cast<int>(window.right - window.left), m_droppedWidth);
    }
    case CB_SETEXTENDEDUI: m_extendedUi = wParam != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return m_extendedUi ? TRUE : FALSE;
    default: break;
    }
    return DefWindowProcA(m_hwnd, message, wParam, lParam);
}

LRESULT ComboBoxControl::OnDeleteString(WPARAM index) {
    LRESULT result = List(LB_DELETESTRING, index);
    // Deleting an item can renumber or remove the selected one, so the index is read back from the
    // list. The parent gets no CBN_SELCHANGE, and an edit keeps its text.
    LRESULT current = List(LB_GETCURSEL);
    m_selection = current == LB_ERR ? -1 : static_cast<int>(current);
    Redraw();
    return result;
}

// Matches the start of an item, searching on from `start`; without a match the selection stays.
LRESULT ComboBoxControl::OnSelectString(WPARAM start, LPARAM text) {
    LRESULT found = List(LB_FINDSTRING, start, text);
    if (found == LB_ERR)
        return CB_ERR;
    Select(static_cast<int>(found));
    return found;
}

// Field and list together in screen coordinates, with the list at its full height, whereas Drop
// may shorten it to its items or open it above the field.
LRESULT ComboBoxControl::OnGetDroppedControlRect(RECT* rect) const {
    if (!rect)
        return CB_ERR;
    RECT window{};
    GetWindowRect(m_hwnd, &window);
    *rect = RECT{window.left, window.top, std::max(window.right, window.left + m_droppedWidth),
                 window.bottom + m_listHeight};
    return TRUE;
}

LRESULT ComboBoxControl::OnGetComboBoxInfo(COMBOBOXINFO* info) const {
    // The caller must have set cbSize; another size means another layout, and nothing is written.
    if (!info || info->cbSize != sizeof(COMBOBOXINFO))
        return FALSE;
    info->rcItem = ItemTextRect();
    if (m_edit) {
        // Where there is an edit its rectangle replaces the text area, turned from screen into
        // client coordinates.
        GetWindowRect(m_edit, &info->rcItem);
        MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&info->rcItem), 2);
    }
    info->rcButton = Simple() ? RECT{} : ButtonRect();
    info->stateButton = Simple() ? STATE_SYSTEM_INVISIBLE : (m_dropped ? STATE_SYSTEM_PRESSED : 0);
    info->hwndCombo = m_hwnd;
    info->hwndItem = m_edit;
    info->hwndList = m_list;
    return TRUE;
}

// CB_SETEDITSEL and CB_GETEDITSEL, on the edit child.
LRESULT ComboBoxControl::OnEditSelection(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_edit)
        return CB_ERR;
    if (message == CB_GETEDITSEL)
        return CallWindowProcA(m_editProc, m_edit, EM_GETSEL, wParam, lParam);
    // Start and end come packed in one value, in the low and the high word. They are widened with
    // their sign, so 0xFFFF arrives as -1, which EM_SETSEL treats specially, and not as 65535.
    CallWindowProcA(m_editProc, m_edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                    static_cast<LPARAM>(static_cast<SHORT>(HIWORD(lParam))));
    return TRUE;
}

// CB_SETITEMHEIGHT and CB_GETITEMHEIGHT: index -1 is the field, which follows the font.
LRESULT ComboBoxControl::OnItemHeight(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool field = static_cast<int>(static_cast<LONG>(wParam)) == -1;
    // The field's height cannot be set, as it comes from the font. For the items, the index is not
    // passed on and 0 goes to the list.
    if (message == CB_SETITEMHEIGHT)
        return field ? CB_ERR : List(LB_SETITEMHEIGHT, 0, lParam);
    return field ? m_fieldHeight : List(LB_GETITEMHEIGHT);
}

// Ties the object to its window. The pointer is stored before WM_NCCREATE is passed on, and
// messages that come without an object get the default handling.
LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* control = new ComboBoxControl(hwnd);
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(control));
        control->TakeScrollStyle();
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    ComboBoxControl* control = ControlOf(hwnd);
    if (message == WM_NCDESTROY) {
        // Cleared before the delete, so a message that still comes finds no object instead of a
        // dangling pointer.
        SetWindowLongPtrA(hwnd, 0, 0);
        delete control;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (!control)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return control->Handle(message, wParam, lParam);
}

} // namespace

BOOL GetComboBoxInfo(HWND combo, COMBOBOXINFO* info) {
    if (!info)
        return FALSE;
    // The control does the work in OnGetComboBoxInfo; a window that does not know the message
    // decides the result itself.
    return static_cast<BOOL>(SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(info)));
}

// The extra window bytes hold the one pointer that ControlOf reads. It must run before the first
// combo box is created.
void RegisterComboBoxClass() {
    RegisterControlClass("COMBOBOX", ComboBoxProc, CS_PARENTDC | CS_HREDRAW | CS_VREDRAW,
                         sizeof(ComboBoxControl*));
}
