// The "LISTBOX" window class, and "ComboLBox", the same procedure as the list of a combo box.
// Items are kept in order with their texts (or, for owner-drawn lists without LBS_HASSTRINGS,
// only their data), a selected flag each, the caret item (the one with the focus rectangle),
// the anchor of extended selections and the top item shown. The state object sits in the
// window's extra bytes from WM_NCCREATE to WM_NCDESTROY; the parent hears of a change only
// after the state is complete, since it may destroy the list from inside a notification.
#include "platform/win32/controls/ListBox.h"

#include "platform/win32/controls/ComboList.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/controls/ControlText.h"
#include "platform/win32/controls/OwnerDraw.h"
#include "platform/win32/controls/ScrollBar.h"
#include "platform/win32/gdi/Brushes.h"
#include "platform/win32/gdi/Clipping.h"
#include "platform/win32/gdi/DeviceContext.h"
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
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowLifecycle.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWheelItems = 3; // items scrolled by one notch of the wheel

// GetKeyState sets the high bit of its SHORT while a key is down, so a negative value means
// pressed. It gives the state as of the message being handled, which keeps Shift and Ctrl in step
// with queued input.
bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

// The size test comes first so that a text shorter than the prefix fails instead of being compared
// in part. Letter case is ignored through CompareNoCase, the comparison that sorting and exact
// search use too.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// For a list with strings, `data` starts at 0 and is set by LB_SETITEMDATA. For one without,
// `data` is the value given when the item was added and `text` stays empty.
struct Item {
    std::string text;
    ULONG_PTR data = 0;
    bool selected = false;
};

// The object lives exactly as long as its window, so a SendMessageA to the owner can end with
// `this` deleted. Methods therefore finish their own state first and notify last, or keep a local
// copy of the window handle and test it with IsWindow before touching a member again.
class ListBoxControl {
public:
    explicit ListBoxControl(HWND hwnd) : m_hwnd(hwnd) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Read from the window at each call rather than cached, so a style changed after creation
    // takes effect at the next message.
    DWORD Style() const { return static_cast<DWORD>(GetWindowLongPtrA(m_hwnd, GWL_STYLE)); }
    bool MultiSelect() const { return (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool Extended() const { return (Style() & LBS_EXTENDEDSEL) != 0; }
    bool OwnerDraw() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool HasStrings() const { return !OwnerDraw() || (Style() & LBS_HASSTRINGS); }
    bool InCombo() const { return (Style() & LBS_COMBOBOX) != 0; }
    // The drop-down list of a combo box, as opposed to the always shown list of CBS_SIMPLE.
    bool DropDown() const { return InCombo() && (Style() & WS_POPUP); }
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(long index) const { return index >= 0 && index < Count(); }

    // Who hears of changes: the parent, or the combo box this list belongs to.
    HWND Target() const { return m_comboBox ? m_comboBox : GetParent(m_hwnd); }
    void Notify(WORD code);
    void NotifyUser(WORD code); // the notifications that need LBS_NOTIFY

    void OnCreate(const CREATESTRUCTA* cs);
    void SetFont(HFONT font);
    void FitWholeItems();
    int ClientHeight() const;
    // Counts whole rows only: a client height of 90 with 16-pixel items gives 5, though part of a
    // sixth row shows. The minimum of 1 keeps paging and scrolling working in a list lower than
    // one item.
    int VisibleCount() const { return std::max(1, ClientHeight() / m_itemHeight); }
    void UpdateScrollBar();
    void SetTop(long top);
    void EnsureVisible(int index);
    RECT ItemRect(int index) const;
    int ItemFromPoint(POINT pt, bool& outside) const;
    // The client area and, when the control has a scroll bar, the frame that holds it: both
    // are painted at the next WM_PAINT rather than at each change.
    void Redraw() { RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | (m_vscroll ? RDW_FRAME : 0)); }

    LRESULT Insert(long index, LPARAM value);
    LRESULT Delete(long index);
    void Reset();
    void SendDeleteItem(int index);
    LRESULT Find(long start, LPCSTR text, bool exact) const;
    LRESULT CopyText(long index, LPSTR buffer) const;

    void SelectOnly(int index); // clears the others
    void SelectRange(int from, int to, bool select);
    int SelectionSignature() const; // changes whenever the selection does
    void MoveCaretByUser(int index);
    void OnSetFont(HFONT font, bool redraw);
    void OnFocus(bool focused);
    void OnDoubleClick(POINT pt);
    void OnCaptureChanged();
    LRESULT HandleListMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleViewMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT AddString(LPARAM text);
    LRESULT SetCurSel(long index);
    LRESULT GetCurSel() const;
    LRESULT SetSel(bool select, long which);
    LRESULT GetSelItems(int room, int* out) const;
    void OnKeyDown(int vk);
    void OnChar(unsigned char c);
    void OnButtonDown(POINT pt);
    void OnMouseMove(POINT pt);
    void OnButtonUp(POINT pt);
    void OnVScroll(int code);
    void Paint();
    void DrawItem(HDC hdc, int index, const RECT& rect, UINT action);

    HWND m_hwnd;
    // Set from the creation parameter for a list with LBS_COMBOBOX. While it is null,
    // notifications go to the parent window.
    HWND m_comboBox = nullptr;
    std::vector<Item> m_items;
    // -1 while no item has been the caret. Insert and Delete shift it along with the items, so it
    // keeps naming the same item when others come or go before it.
    int m_caret = -1;  // the focus item
    int m_anchor = -1; // where an extended or shift selection started
    // Kept by SetTop between 0 and the item count less the visible count. Whatever changes either
    // count has to call SetTop again, or the list could show blank rows at its end.
    int m_top = 0;
    // At least 1, because it divides heights and mouse positions. The 16 stands until a font or
    // the owner gives another height.
    int m_itemHeight = 16;
    HFONT m_font = nullptr;
    bool m_focused = false;
    bool m_vscroll = false; // made with WS_VSCROLL: the bar comes and goes with the items
    int m_requestedHeight = 0; // the window height it was made with, before fitting whole items
    bool m_tracking = false; // the left button went down in the list and is still down
    // SelectionSignature as it was when the button went down. OnButtonUp compares against it, so a
    // drag that ends on the old selection is not reported as a change.
    int m_trackStartSignature = 0;
};

// Sends WM_COMMAND with the control id in the low word and the code in the high word. The call is
// synchronous and the receiver may destroy the list, so callers treat members as possibly gone
// afterwards.
void ListBoxControl::Notify(WORD code) {
    HWND target = Target();
    if (!target)
        return;
    auto id = static_cast<WORD>(GetWindowLongPtrA(m_hwnd, GWLP_ID));
    SendMessageA(target, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(m_hwnd));
}

// A list inside a combo box reports even without LBS_NOTIFY, since the combo box depends on these
// messages to follow the selection.
void ListBoxControl::NotifyUser(WORD code) {
    if ((Style() & LBS_NOTIFY) || InCombo())
        Notify(code);
}

// The order matters: SetFont and the owner's answer settle the item height, FitWholeItems rounds
// the window with it, and the scroll bar is set last from the resulting visible count.
void ListBoxControl::OnCreate(const CREATESTRUCTA* cs) {
    if (InCombo() && cs && cs->lpCreateParams)
        m_comboBox = static_cast<HWND>(cs->lpCreateParams);
    m_vscroll = cs && (cs->style & WS_VSCROLL);
    m_requestedHeight = cs ? cs->cy : 0;
    SetFont(nullptr);
    if (Style() & LBS_OWNERDRAWFIXED) {
        // SetFont leaves the height alone for this style, so the owner is offered the initial 16
        // and may overwrite it. An answer of 0 or above 255 is ignored and 16 stays.
        MEASUREITEMSTRUCT measure{ODT_LISTBOX, static_cast<UINT>(GetWindowLongPtrA(m_hwnd, GWLP_ID)), 0, 0,
                                  static_cast<UINT>(m_itemHeight), 0};
        if (HWND target = Target())
            SendMessageA(target, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
        if (measure.itemHeight > 0 && measure.itemHeight < 256)
            m_itemHeight = static_cast<int>(measure.itemHeight);
    }
    FitWholeItems();
    UpdateScrollBar();
}

// Without LBS_NOINTEGRALHEIGHT the list shows whole items only.
void ListBoxControl::FitWholeItems() {
    if (!(Style() & LBS_NOINTEGRALHEIGHT) && !InCombo()) {
        RECT window{};
        RECT client{};
        GetWindowRect(m_hwnd, &window);
        GetClientRect(m_hwnd, &client);
        int frame = static_cast<int>(window.bottom - window.top) - static_cast<int>(client.bottom);
        // The rounding starts from the height asked for at creation, not the present one, so
        // repeated font changes do not shrink the list step by step. Asked for 103 with a frame of
        // 4, the client gets 99; with 16-pixel items 99 % 16 = 3, so the window becomes 100 high
        // and shows 6 items. A client no higher than one item is left as it is.
        int clientHeight = m_requestedHeight - frame;
        if (clientHeight <= m_itemHeight)
            return;
        int height = m_requestedHeight - clientHeight % m_itemHeight;
        if (height != window.bottom - window.top)
            SetWindowPos(m_hwnd, nullptr, 0, 0, window.right - window.left, height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The font is only remembered, not owned: nothing here deletes it. It is stored before the early
// return, so WM_GETFONT and painting see it even when the item height is the owner's choice.
void ListBoxControl::SetFont(HFONT font) {
    m_font = font;
    if (Style() & LBS_OWNERDRAWFIXED)
        return; // the owner said how high its items are
    // A memory DC is enough to measure the font, so this works without the window being painted or
    // even visible. A null font means the stock system font, as it does in Paint.
    HDC hdc = CreateCompatibleDC(nullptr);
    SelectObject(hdc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC metrics{};
    GetTextMetrics(hdc, &metrics);
    DeleteDC(hdc);
    m_itemHeight = std::max(1, static_cast<int>(metrics.tmHeight));
}

int ListBoxControl::ClientHeight() const {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    return static_cast<int>(client.bottom - client.top);
}

void ListBoxControl::UpdateScrollBar() {
    if (!m_vscroll)
        return;
    // The range is inclusive, so its maximum is the count less 1. With 20 items and 5 visible the
    // range is 0 to 19 with page 5, which puts the last thumb position at 15, the same limit
    // SetTop uses. When the page covers the range the bar disappears, or is only disabled with
    // SIF_DISABLENOSCROLL.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, Count() - 1),
                    static_cast<UINT>(VisibleCount()), m_top, 0};
    if (Style() & LBS_DISABLENOSCROLL)
        info.fMask |= SIF_DISABLENOSCROLL;
    // FALSE leaves the bar undrawn here; Redraw invalidates the frame as well, so bar and items
    // are painted together.
    SetScrollInfo(m_hwnd, SB_VERT, &info, FALSE);
    Redraw();
}

// Clamps any request, so callers may pass positions beyond either end: with 10 items and 4 visible
// the last top is 6. It returns early when the top stays the same, which is why callers that
// changed the item count or height also call UpdateScrollBar themselves.
void ListBoxControl::SetTop(long top) {
    long last = std::max(0L, static_cast<long>(Count()) - VisibleCount());
    top = std::clamp(top, 0L, last);
    if (top == m_top)
        return;
    m_top = static_cast<int>(top);
    UpdateScrollBar();
    Redraw();
}

// Scrolls no further than needed: an item above the view becomes the first row, one below it the
// last whole row. With 5 rows and top 0, item 7 moves the top to 3, showing 3 to 7. An invalid
// index is ignored.
void ListBoxControl::EnsureVisible(int index) {
    if (!Valid(index))
        return;
    if (index < m_top)
        SetTop(index);
    else if (index >= m_top + VisibleCount())
        SetTop(index - VisibleCount() + 1);
}

// Client coordinates, relative to the top item; an item scrolled off above gets a negative top.
// The index is not checked, and Paint relies on that to get the first row of an empty list.
RECT ListBoxControl::ItemRect(int index) const {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    int top = (index - m_top) * m_itemHeight;
    return RECT{0, top, client.right, top + m_itemHeight};
}

// The index is clamped to an existing item even when the point misses, so a drag beyond the edge
// still has a target. `outside` also covers the blank space under the last item. An empty list
// answers 0 with `outside` set, so that 0 must not be used as an index.
int ListBoxControl::ItemFromPoint(POINT pt, bool& outside) const {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    outside = pt.x < 0 || pt.x >= client.right || pt.y < 0 || pt.y >= client.bottom;
    if (Count() == 0) {
        outside = true;
        return 0;
    }
    // Integer division rounds towards zero, so y = -5 would land in row 0; the explicit -1 names
    // the item just above the top instead, and a drag above the list scrolls up one item per move.
    // With top 3 and 16-pixel items, y = 40 is row 2, item 5.
    int row = pt.y < 0 ? -1 : static_cast<int>(pt.y) / m_itemHeight;
    int index = std::clamp(m_top + row, 0, Count() - 1);
    if (m_top + row >= Count())
        outside = true;
    return index;
}

// Puts an item before `index`; -1 or the count appends. `value` is a text pointer or the item's
// data, depending on HasStrings. No sort order is applied here: AddString works out the position
// before calling.
LRESULT ListBoxControl::Insert(long index, LPARAM value) {
    Item item;
    if (HasStrings())
        item.text = value ? reinterpret_cast<LPCSTR>(value) : "";
    else
        item.data = static_cast<ULONG_PTR>(value);
    if (index < -1 || index > Count())
        return LB_ERR;
    if (index == -1)
        index = Count();
    m_items.insert(m_items.begin() + index, std::move(item));
    // The caret and anchor stay on the items they named: with the caret at 2, an insertion at 2
    // moves it to 3. An unset -1 is below any index reached here and stays -1.
    if (m_caret >= index)
        ++m_caret;
    if (m_anchor >= index)
        ++m_anchor;
    UpdateScrollBar();
    Redraw();
    return index;
}

// Gives an owner-drawn list's owner the chance to free what the item's data refers to. The index
// must be valid, and the item must still be in the vector, as its data is read here.
void ListBoxControl::SendDeleteItem(int index) {
    if (!OwnerDraw())
        return;
    HWND target = Target();
    if (!target)
        return;
    DELETEITEMSTRUCT info{ODT_LISTBOX, static_cast<UINT>(GetWindowLongPtrA(m_hwnd, GWLP_ID)),
                          static_cast<UINT>(index), m_hwnd, m_items[static_cast<std::size_t>(index)].data};
    SendMessageA(target, WM_DELETEITEM, info.CtlID, reinterpret_cast<LPARAM>(&info));
}

// The owner is told before the item is erased, since the message carries the item's data. Answers
// the number of items left, or LB_ERR for a bad index.
LRESULT ListBoxControl::Delete(long index) {
    if (!Valid(index))
        return LB_ERR;
    HWND hwnd = m_hwnd;
    SendDeleteItem(static_cast<int>(index));
    if (!IsWindow(hwnd))
        return LB_ERR;
    m_items.erase(m_items.begin() + index);
    // An index past the removed item drops by one; one on it stays and so names the item that
    // moved up. The minimum handles the end: removing item 2 of 3 with the caret on it gives
    // min(2, 1) = 1, and removing the last remaining item gives -1.
    auto shift = [index, this](int& at) {
        if (at > index)
            --at;
        at = std::min(at, Count() - 1);
    };
    shift(m_caret);
    shift(m_anchor);
    // Fewer items may make the present top too large. SetTop corrects that but does nothing if the
    // top still fits, so the scroll bar range is updated separately.
    SetTop(m_top);
    UpdateScrollBar();
    Redraw();
    return Count();
}

// Items are reported from last to first while the vector is still whole, and cleared only
// afterwards. The window is tested at each step because the owner can destroy the list while
// handling one of the messages.
void ListBoxControl::Reset() {
    HWND hwnd = m_hwnd;
    for (int i = Count() - 1; i >= 0 && IsWindow(hwnd); --i)
        SendDeleteItem(i);
    if (!IsWindow(hwnd))
        return;
    m_items.clear();
    m_caret = m_anchor = -1;
    m_top = 0;
    UpdateScrollBar();
    Redraw();
}

// Looks at each item once, with `start` itself last: with 4 items and start 2 the order is 3, 0,
// 1, 2. A start of -1 or any other invalid index begins at item 0. A null text is taken as empty,
// and a list without strings answers LB_ERR.
LRESULT ListBoxControl::Find(long start, LPCSTR text, bool exact) const {
    if (Count() == 0 || !HasStrings())
        return LB_ERR;
    std::string_view wanted = text ? text : "";
    // The search starts after `start` and wraps round to it.
    int first = Valid(start) ? static_cast<int>(start) + 1 : 0;
    for (int step = 0; step < Count(); ++step) {
        int index = (first + step) % Count();
        const std::string& candidate = m_items[static_cast<std::size_t>(index)].text;
        if (exact ? CompareNoCase(candidate, wanted) == 0 : StartsWithNoCase(candidate, wanted))
            return index;
    }
    return LB_ERR;
}

// Copies the text with its terminating zero but answers the length without it, so the caller's
// buffer needs one byte more than LB_GETTEXTLEN reports. Without strings the item's data is copied
// instead, sizeof(ULONG_PTR) bytes.
LRESULT ListBoxControl::CopyText(long index, LPSTR buffer) const {
    if (!Valid(index) || !buffer)
        return LB_ERR;
    const Item& item = m_items[static_cast<std::size_t>(index)];
    if (!HasStrings()) {
        std::memcpy(buffer, &item.data, sizeof item.data);
        return sizeof item.data;
    }
    std::memcpy(buffer, item.text.c_str(), item.text.size() + 1);
    return static_cast<LRESULT>(item.text.size());
}

// Passing -1 matches no item and so clears the whole selection; several callers use it that way
// before selecting a range.
void ListBoxControl::SelectOnly(int index) {
    for (int i = 0; i < Count(); ++i)
        m_items[static_cast<std::size_t>(i)].selected = i == index;
}

// Both ends are included and may come in either order, since the anchor can lie after the caret.
// The range is cut to the existing items; those outside it keep their state.
void ListBoxControl::SelectRange(int from, int to, bool select) {
    if (from > to)
        std::swap(from, to);
    for (int i = std::max(0, from); i <= to && i < Count(); ++i)
        m_items[static_cast<std::size_t>(i)].selected = select;
}

// Folds the selected indexes, in ascending order, into one number, so it depends on what is
// selected and not on how it came about. Nothing selected gives 17; items 0 and 2 give 17 * 31 + 1
// = 528, then 528 * 31 + 3 = 16371.
int ListBoxControl::SelectionSignature() const {
    int signature = 17;
    for (int i = 0; i < Count(); ++i)
        if (m_items[static_cast<std::size_t>(i)].selected)
            signature = signature * 31 + i + 1;
    return signature;
}

// The user moved to `index` with a key: the selection follows as the style says.
void ListBoxControl::MoveCaretByUser(int index) {
    if (Count() == 0)
        return;
    // Key handling passes targets beyond the ends, such as caret - page; clamping makes them stop
    // at the first or last item.
    index = std::clamp(index, 0, Count() - 1);
    int before = SelectionSignature();
    bool shift = KeyDown(VK_SHIFT);
    if (!MultiSelect()) {
        SelectOnly(index);
        m_anchor = index;
    } else if (Extended()) {
        // The anchor stays put while Shift is held, and the range is rebuilt from it each time:
        // from anchor 2, moving to 5 selects 2 to 5, and going back to 4 leaves 2 to 4. With Ctrl
        // alone only the caret moves, as it does in an LBS_MULTIPLESEL list, where the space bar
        // does the selecting.
        if (shift && Valid(m_anchor)) {
            SelectOnly(-1);
            SelectRange(m_anchor, index, true);
        } else if (!KeyDown(VK_CONTROL)) {
            SelectOnly(index);
            m_anchor = index;
        }
    }
    m_caret = index;
    EnsureVisible(index);
    Redraw();
    // Compared by content, so pressing Up on the first item sends nothing. It is the last step
    // because the receiver may destroy the list.
    if (SelectionSignature() != before)
        NotifyUser(LBN_SELCHANGE);
}

void ListBoxControl::OnKeyDown(int vk) {
    // The owner sees the key first and answers -2 if it has dealt with it, an index to move to, or
    // -1 for the usual handling. The handle is copied beforehand because the object may be gone
    // when SendMessageA returns.
    if (Style() & LBS_WANTKEYBOARDINPUT) {
        HWND target = Target();
        HWND hwnd = m_hwnd;
        LRESULT answer = target ? SendMessageA(target, WM_VKEYTOITEM, MAKEWPARAM(static_cast<WORD>(vk), static_cast<WORD>(m_caret)),
                                               reinterpret_cast<LPARAM>(m_hwnd))
                                : -1;
        if (!IsWindow(hwnd) || answer == -2)
            return;
        if (answer >= 0) {
            MoveCaretByUser(static_cast<int>(answer));
            return;
        }
    }
    // One row less than is visible, so that an item stays in view as a landmark when paging; at
    // least 1 so that the keys still move in a tiny list.
    int page = std::max(1, VisibleCount() - 1);
    int caret = std::max(m_caret, 0);
    switch (vk) {
    // Without a caret, Up and Down both go to item 0. Using the substitute `caret` of 0 alone
    // would make Down skip to item 1.
    case VK_UP: MoveCaretByUser(m_caret < 0 ? 0 : caret - 1); break;
    case VK_DOWN: MoveCaretByUser(m_caret < 0 ? 0 : caret + 1); break;
    case VK_PRIOR: MoveCaretByUser(caret - page); break;
    case VK_NEXT: MoveCaretByUser(caret + page); break;
    case VK_HOME: MoveCaretByUser(0); break;
    case VK_END: MoveCaretByUser(Count() - 1); break;
    case VK_SPACE:
        // Toggles the caret item without moving it, which is how a multiple selection is built
        // from the keyboard. In a single-selection list the space bar does nothing.
        if (MultiSelect() && Valid(m_caret)) {
            Item& item = m_items[static_cast<std::size_t>(m_caret)];
            item.selected = !item.selected;
            m_anchor = m_caret;
            Redraw();
            NotifyUser(LBN_SELCHANGE);
        }
        break;
    default: break;
    }
}

void ListBoxControl::OnChar(unsigned char c) {
    if (c <= ' ' || !HasStrings() || Count() == 0)
        return;
    // Type-ahead by the first letter: the next item after the caret that starts with it.
    char letter[2] = {static_cast<char>(c), '\0'};
    // The caret item is tried last, so repeating a letter cycles through its items: with Ada,
    // Alan, Bob and the caret on Ada, "a" goes to Alan and the next "a" back to Ada. Space and
    // control characters were turned away above.
    LRESULT found = Find(m_caret, letter, false);
    if (found != LB_ERR)
        MoveCaretByUser(static_cast<int>(found));
}

void ListBoxControl::OnButtonDown(POINT pt) {
    bool outside = false;
    int index = ItemFromPoint(pt, outside);
    if (DropDown()) {
        RECT client{};
        GetClientRect(m_hwnd, &client);
        // A dropped list holds the mouse capture, so presses anywhere on the screen arrive here.
        // The test uses the client area rather than `outside`, as a press on blank space below the
        // last item should not close the list.
        bool inClient = pt.x >= 0 && pt.x < client.right && pt.y >= 0 && pt.y < client.bottom;
        if (!inClient) {
            Notify(kComboListDismissed);
            return;
        }
    } else {
        // A combo box's own list leaves the focus with the combo box (its edit).
        HWND focusTo = InCombo() && m_comboBox ? m_comboBox : m_hwnd;
        HWND focus = GetFocus();
        // Focus that already sits in a child of the combo box, such as its edit, is left there.
        // SetFocus sends messages to both windows, hence the check of the window right after it.
        if (focus != focusTo && !(InCombo() && focus && IsChild(focusTo, focus)))
            SetFocus(focusTo);
        if (!IsWindow(m_hwnd))
            return;
    }
    // Tracking, signature and capture are set before the `outside` return, so a press on blank
    // space can still be dragged onto an item. The signature has to be taken before the selection
    // changes below, or OnButtonUp would see no difference.
    m_tracking = true;
    m_trackStartSignature = SelectionSignature();
    SetCapture(m_hwnd);
    if (outside)
        return;
    // Selection by style: a single list moves it, LBS_MULTIPLESEL toggles the item, and an
    // extended list looks at Shift and Ctrl. Nothing is notified yet; the change is reported when
    // the button comes up.
    if (!MultiSelect()) {
        SelectOnly(index);
        m_anchor = index;
    } else if (!Extended()) {
        Item& item = m_items[static_cast<std::size_t>(index)];
        item.selected = !item.selected;
        m_anchor = index;
    } else if (KeyDown(VK_SHIFT) && Valid(m_anchor)) {
        // Shift alone replaces the selection by the range from the anchor; with Ctrl as well, the
        // range is added to what was selected. The anchor does not move in either case.
        if (!KeyDown(VK_CONTROL))
            SelectOnly(-1);
        SelectRange(m_anchor, index, true);
    } else if (KeyDown(VK_CONTROL)) {
        Item& item = m_items[static_cast<std::size_t>(index)];
        item.selected = !item.selected;
        m_anchor = index;
    } else {
        SelectOnly(index);
        m_anchor = index;
    }
    m_caret = index;
    Redraw();
}

void ListBoxControl::OnMouseMove(POINT pt) {
    // A dropped list that has the capture follows the mouse with no button down, highlighting the
    // item under it.
    bool dropped = DropDown() && GetCapture() == m_hwnd;
    if (!m_tracking && !dropped)
        return;
    bool outside = false;
    int index = ItemFromPoint(pt, outside);
    // Plain hovering outside the items leaves the highlight where it was. With the button held the
    // move goes on, using the clamped index, so that dragging past an edge can scroll.
    if (Count() == 0 || (dropped && !m_tracking && outside))
        return;
    // In an LBS_MULTIPLESEL list each press toggles one item, so dragging selects nothing further.
    if (!MultiSelect() || Extended()) {
        // Moves beyond the top or bottom edge scroll the list. With 5 rows of 16 pixels and top 0,
        // y = 85 is row 5, so item 5 is brought into view and the top becomes 1.
        if (pt.y < 0 || pt.y >= ClientHeight())
            EnsureVisible(index);
        if (!MultiSelect()) {
            SelectOnly(index);
        } else if (Valid(m_anchor)) {
            SelectOnly(-1);
            SelectRange(m_anchor, index, true);
        }
        if (index != m_caret || !MultiSelect())
            Redraw();
        m_caret = index;
    }
}

void ListBoxControl::OnButtonUp(POINT pt) {
    if (!m_tracking)
        return;
    m_tracking = false;
    // Settled before any message goes out, because a handler may change the selection or destroy
    // the list.
    bool changed = SelectionSignature() != m_trackStartSignature;
    if (DropDown()) {
        bool outside = false;
        ItemFromPoint(pt, outside);
        // The list stays captured while it is dropped; the combo box releases it on closing.
        if (changed)
            NotifyUser(LBN_SELCHANGE);
        // A pick is reported even if the selection did not change during the press, since hovering
        // may already have selected the item. It follows LBN_SELCHANGE, so the combo box knows the
        // new selection first. Releasing outside the items leaves the list open.
        if (!outside && IsWindow(m_hwnd))
            Notify(kComboListPicked);
        return;
    }
    // The mouse is let go before the parent hears of the change, so a handler that opens another
    // window does not find the list still holding the capture.
    ReleaseCapture();
    if (changed)
        NotifyUser(LBN_SELCHANGE);
}

void ListBoxControl::OnVScroll(int code) {
    int page = std::max(1, VisibleCount() - 1);
    // Lines move by 1 and pages by one row less than is visible. SetTop limits the result, so the
    // end position needs no adjusting here.
    SetTop(ScrollRequestPosition(m_hwnd, SB_VERT, code, m_top, 1, page, Count()));
}

// Paints one item; the index must be valid. An owner-drawn item is left entirely to the owner,
// including highlight and focus rectangle, with the state flags saying which apply.
void ListBoxControl::DrawItem(HDC hdc, int index, const RECT& rect, UINT action) {
    const Item& item = m_items[static_cast<std::size_t>(index)];
    bool focus = m_focused && index == m_caret;
    if (OwnerDraw()) {
        UINT state = (item.selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(m_hwnd) ? 0 : ODS_DISABLED);
        DRAWITEMSTRUCT info{ODT_LISTBOX, static_cast<UINT>(GetWindowLongPtrA(m_hwnd, GWLP_ID)), static_cast<UINT>(index),
                            action, state, m_hwnd, hdc, rect, item.data};
        if (HWND target = Target())
            SendMessageA(target, WM_DRAWITEM, info.CtlID, reinterpret_cast<LPARAM>(&info));
        return;
    }
    // The DC is shared by the items of one paint, so the colour is saved here and put back below;
    // otherwise a selected item would pass its colour on to the next. A selected item keeps the
    // highlight colours even in a disabled list.
    COLORREF oldText = GetTextColor(hdc);
    if (item.selected) {
        FillRect(hdc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!IsWindowEnabled(m_hwnd)) {
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    }
    TextOut(hdc, static_cast<int>(rect.left) + 2, static_cast<int>(rect.top), item.text.c_str(),
            static_cast<int>(item.text.size()));
    SetTextColor(hdc, oldText);
    // DrawFocusRect inverts pixels, so a second call on the same place would erase it. It is drawn
    // last, over a background that Paint has just filled.
    if (focus)
        DrawFocusRect(hdc, &rect);
}

void ListBoxControl::Paint() {
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(m_hwnd, &ps);
    if (!hdc)
        return;
    // Kept outside the object: an owner handling WM_DRAWITEM may destroy the list, after which
    // members cannot be read.
    HWND hwnd = m_hwnd;
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // A parent-DC class may reach past its own client area: never draw there.
    IntersectClipRect(hdc, client.left, client.top, client.right, client.bottom);
    // A combo box's list takes the colours the combo box's parent gives it.
    HBRUSH brush = ControlBrush(m_comboBox ? m_comboBox : m_hwnd, hdc, WM_CTLCOLORLISTBOX);
    // WM_ERASEBKGND answers 1 without drawing, so this fill is what clears old content, including
    // the area below the last item.
    FillRect(hdc, &client, brush);
    HGDIOBJ oldFont = SelectObject(hdc, m_font ? static_cast<HGDIOBJ>(m_font) : GetStockObject(SYSTEM_FONT));
    SetBkMode(hdc, TRANSPARENT);
    // One row more than fits whole, for the partly visible row at the bottom: with top 3 and 5
    // whole rows, items 3 to 8 are drawn if they exist.
    int last = std::min(Count(), m_top + VisibleCount() + 1);
    for (int index = m_top; index < last && IsWindow(hwnd); ++index)
        DrawItem(hdc, index, ItemRect(index), ODA_DRAWENTIRE);
    if (!IsWindow(hwnd))
        return;
    // With no item to carry the focus rectangle, it is shown where the first item would be, so the
    // user can still see that the list has the focus.
    if (m_focused && Count() == 0 && !OwnerDraw()) {
        RECT first = ItemRect(0);
        DrawFocusRect(hdc, &first);
    }
    SelectObject(hdc, oldFont);
    EndPaint(m_hwnd, &ps);
}

// First stage of the dispatch: window messages are handled here, the rest pass to
// HandleListMessage, then HandleViewMessage, and finally DefWindowProcA.
LRESULT ListBoxControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: OnCreate(reinterpret_cast<const CREATESTRUCTA*>(lParam)); return 0;
    case WM_SETFONT: OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    // A higher window shows more rows, which can make the present top too large. The bar is
    // updated separately because SetTop returns early when the top still fits.
    case WM_SIZE: SetTop(m_top); UpdateScrollBar(); Redraw(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_ENABLE: Redraw(); return 0;
    // Asks the dialog manager to leave arrow keys and characters to the list; otherwise arrows
    // would move between the dialog's controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: OnFocus(true); return 0;
    case WM_KILLFOCUS: OnFocus(false); return 0;
    case WM_KEYDOWN: OnKeyDown(static_cast<int>(wParam)); return 0;
    case WM_CHAR: OnChar(static_cast<unsigned char>(wParam)); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_MOUSEMOVE: OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_LBUTTONUP: OnButtonUp(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_LBUTTONDBLCLK: OnDoubleClick(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_CAPTURECHANGED: OnCaptureChanged(); return 0;
    case WM_MOUSEACTIVATE:
        // Clicking the popup must not activate it, or the window holding the combo box would lose
        // its activation.
        if (DropDown())
            return MA_NOACTIVATE;
        break;
    // The high word is signed, positive away from the user. One notch of 120 moves the top up by 3
    // and -240 moves it down by 6; a delta smaller than a notch divides to 0.
    case WM_MOUSEWHEEL: SetTop(m_top - static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA * kWheelItems); return 0;
    case WM_VSCROLL: OnVScroll(LOWORD(wParam)); return 0;
    default: return HandleListMessage(message, wParam, lParam);
    }
    return DefWindowProcA(m_hwnd, message, wParam, lParam);
}

// The new font changes the item height, so the window is fitted again before the scroll bar is
// computed from it.
void ListBoxControl::OnSetFont(HFONT font, bool redraw) {
    SetFont(font);
    FitWholeItems();
    UpdateScrollBar();
    if (redraw)
        Redraw();
}

void ListBoxControl::OnFocus(bool focused) {
    m_focused = focused;
    Redraw();
    // Sent through Notify, so focus changes are reported even without LBS_NOTIFY.
    Notify(focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

void ListBoxControl::OnDoubleClick(POINT pt) {
    bool outside = false;
    ItemFromPoint(pt, outside);
    // The second press of a double click arrives in place of WM_LBUTTONDOWN. A dropped list treats
    // it as a normal press; without that, tracking would not start and the release would pick
    // nothing.
    if (DropDown()) {
        OnButtonDown(pt);
        return;
    }
    if (!outside)
        NotifyUser(LBN_DBLCLK);
}

// Ends a drag whose button release may go to another window, so a later WM_LBUTTONUP is ignored.
// The visibility test keeps a list that is already hidden from reporting a dismissal.
void ListBoxControl::OnCaptureChanged() {
    m_tracking = false;
    // A dropped list that loses the mouse to someone else closes.
    if (DropDown() && IsWindowVisible(m_hwnd))
        Notify(kComboListDismissed);
}

// The LB_* messages of the items and the selection; the others go on to HandleViewMessage.
LRESULT ListBoxControl::HandleListMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Narrowed to 32 signed bits first, so a -1 passed as 0xFFFFFFFF in a 64-bit wParam still
    // reads as -1.
    auto index = static_cast<long>(static_cast<LONG>(wParam));
    switch (message) {
    case LB_ADDSTRING: return AddString(lParam);
    case LB_INSERTSTRING: return Insert(index, lParam);
    case LB_DELETESTRING: return Delete(index);
    case LB_RESETCONTENT: Reset(); return 0;
    case LB_GETCOUNT: return Count();
    case LB_SETCURSEL: return SetCurSel(index);
    case LB_GETCURSEL: return GetCurSel();
    // This message has its parameters the other way round: wParam says whether to select, lParam
    // names the item.
    case LB_SETSEL: return SetSel(wParam != 0, static_cast<long>(static_cast<LONG>(lParam)));
    case LB_SELITEMRANGE:
        if (!MultiSelect())
            return LB_ERR;
        // First and last item share lParam as two 16-bit words, so this message reaches indexes up
        // to 65535. SelectRange cuts the range to the items that exist.
        SelectRange(LOWORD(lParam), HIWORD(lParam), wParam != 0);
        Redraw();
        return 0;
    case LB_GETSEL:
        if (!Valid(index))
            return LB_ERR;
        return m_items[static_cast<std::size_t>(index)].selected ? 1 : 0;
    case LB_GETSELCOUNT:
        if (!MultiSelect())
            return LB_ERR;
        return std::count_if(m_items.begin(), m_items.end(), [](const Item& item) { return item.selected; });
    case LB_GETSELITEMS: return GetSelItems(static_cast<int>(wParam), reinterpret_cast<int*>(lParam));
    case LB_GETTEXT: return CopyText(index, reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN:
        if (!Valid(index))
            return LB_ERR;
        return HasStrings() ? static_cast<LRESULT>(m_items[static_cast<std::size_t>(index)].text.size())
                            : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_SETITEMDATA:
        if (!Valid(index))
            return LB_ERR;
        m_items[static_cast<std::size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
        return TRUE;
    case LB_GETITEMDATA:
        if (!Valid(index))
            return LB_ERR;
        return static_cast<LRESULT>(m_items[static_cast<std::size_t>(index)].data);
    case LB_FINDSTRING: return Find(index, reinterpret_cast<LPCSTR>(lParam), false);
    case LB_FINDSTRINGEXACT: return Find(index, reinterpret_cast<LPCSTR>(lParam), true);
    case LB_SELECTSTRING: {
        if (MultiSelect())
            return LB_ERR;
        LRESULT found = Find(index, reinterpret_cast<LPCSTR>(lParam), false);
        if (found != LB_ERR)
            SetCurSel(static_cast<long>(found));
        return found;
    }
    default: return HandleViewMessage(message, wParam, lParam);
    }
}

// The LB_* messages of what the list shows: the top item, item rectangles and heights, the
// caret and the anchor.
LRESULT ListBoxControl::HandleViewMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    auto index = static_cast<long>(static_cast<LONG>(wParam));
    switch (message) {
    case LB_SETTOPINDEX:
        // Index 0 is accepted for an empty list too, so a caller can reset the view without
        // checking the count.
        if (!Valid(index) && !(index == 0 && Count() == 0))
            return LB_ERR;
        SetTop(index);
        return 0;
    case LB_GETTOPINDEX: return m_top;
    case LB_GETITEMRECT:
        if (!lParam || (!Valid(index) && !(index == 0 && Count() == 0)))
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(static_cast<int>(index));
        return 1;
    case LB_SETITEMHEIGHT:
        // Accepts 1 to 255, the same range as the owner's answer in OnCreate; 0 would break the
        // divisions by the height. As the number of visible rows changes, the top is clamped
        // again.
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255)
            return LB_ERR;
        m_itemHeight = LOWORD(lParam);
        SetTop(m_top);
        UpdateScrollBar();
        Redraw();
        return 0;
    case LB_GETITEMHEIGHT: return m_itemHeight;
    case LB_ITEMFROMPOINT: {
        bool outside = false;
        int at = ItemFromPoint(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, outside);
        // Low word the nearest item, high word 1 if the point is not on an item.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(at), outside ? 1 : 0));
    }
    case LB_SETCARETINDEX:
        if (!Valid(index))
            return LB_ERR;
        // Moves only the focus rectangle and scrolls to it; selection and anchor stay, and no
        // notification is sent.
        m_caret = static_cast<int>(index);
        EnsureVisible(m_caret);
        Redraw();
        return 0;
    // A list with items but no caret yet answers 0, the item the arrow keys would go to first; an
    // empty list answers LB_ERR.
    case LB_GETCARETINDEX: return Valid(m_caret) ? m_caret : (Count() ? 0 : LB_ERR);
    case LB_SETANCHORINDEX:
        if (!Valid(index))
            return LB_ERR;
        m_anchor = static_cast<int>(index);
        return 0;
    case LB_GETANCHORINDEX: return Valid(m_anchor) ? m_anchor : LB_ERR;
    default: break;
    }
    return DefWindowProcA(m_hwnd, message, wParam, lParam);
}

// A sorted list with strings keeps its order; any other adds at the end.
LRESULT ListBoxControl::AddString(LPARAM text) {
    long at = Count();
    if ((Style() & LBS_SORT) && HasStrings()) {
        std::string_view wanted = text ? reinterpret_cast<LPCSTR>(text) : "";
        // Upper bound puts a text after those equal to it, so equal items keep the order they were
        // added in: "b" added to a, B, c goes to index 2. The binary search relies on the items
        // already being in CompareNoCase order.
        auto it = std::upper_bound(m_items.begin(), m_items.end(), wanted, [](std::string_view t, const Item& item) {
            return CompareNoCase(t, item.text) < 0;
        });
        at = static_cast<long>(it - m_items.begin());
    }
    return Insert(at, text);
}

LRESULT ListBoxControl::SetCurSel(long index) {
    if (MultiSelect())
        return LB_ERR;
    if (!Valid(index)) {
        SelectOnly(-1);
        Redraw();
        return LB_ERR; // -1 clears the selection and still answers LB_ERR
    }
    SelectOnly(static_cast<int>(index));
    // Caret and anchor follow the selection, so the next arrow key or Shift range starts from
    // here. No LBN_SELCHANGE is sent, as the program made this change itself.
    m_caret = m_anchor = static_cast<int>(index);
    EnsureVisible(m_caret);
    Redraw();
    return index;
}

LRESULT ListBoxControl::GetCurSel() const {
    // With multiple selection this is the caret item, whether or not it is selected; otherwise it
    // is the one selected item.
    if (MultiSelect())
        return Valid(m_caret) ? m_caret : LB_ERR;
    for (int i = 0; i < Count(); ++i)
        if (m_items[static_cast<std::size_t>(i)].selected)
            return i;
    return LB_ERR;
}

// LB_SETSEL of a multiple-selection list: item `which`, or every item for -1.
LRESULT ListBoxControl::SetSel(bool select, long which) {
    if (!MultiSelect() || (which != -1 && !Valid(which)))
        return LB_ERR;
    if (which == -1)
        SelectRange(0, Count() - 1, select);
    else
        m_items[static_cast<std::size_t>(which)].selected = select;
    // Selecting a single item also makes it the caret; changing every item at once leaves the
    // caret alone.
    if (which != -1)
        m_caret = static_cast<int>(which);
    Redraw();
    return 0;
}

LRESULT ListBoxControl::GetSelItems(int room, int* out) const {
    if (!MultiSelect())
        return LB_ERR;
    int written = 0;
    // Indexes are written in ascending order until `room` is used up; the answer is how many were
    // written, which is 0 for a null buffer.
    for (int i = 0; i < Count() && out && written < room; ++i)
        if (m_items[static_cast<std::size_t>(i)].selected)
            out[written++] = i;
    return written;
}

// Null before WM_NCCREATE has stored the object and again once WM_NCDESTROY has cleared the slot.
ListBoxControl* ControlOf(HWND hwnd) { return reinterpret_cast<ListBoxControl*>(GetWindowLongPtrA(hwnd, 0)); }

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new ListBoxControl(hwnd)));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    ListBoxControl* control = ControlOf(hwnd);
    if (message == WM_NCDESTROY) {
        // The slot is cleared before the delete, so a message arriving during or after it finds
        // null and goes to DefWindowProcA instead of a dead object.
        SetWindowLongPtrA(hwnd, 0, 0);
        delete control;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when there is no
    // object yet.
    if (!control)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return control->Handle(message, wParam, lParam);
}

void RegisterListClass(LPCSTR name, UINT extraStyle) {
    // The extra bytes hold one pointer, at offset 0, where ControlOf reads it.
    RegisterControlClass(name, ListBoxProc, extraStyle, sizeof(ListBoxControl*));
}

} // namespace

// Both classes run the same procedure; combo behaviour comes from the LBS_COMBOBOX style, not from
// the class name. CS_PARENTDC is the reason Paint clips to its client area, and CS_SAVEBITS suits
// a popup that covers other windows only briefly.
void RegisterListBoxClass() {
    RegisterListClass("LISTBOX", CS_PARENTDC);
    RegisterListClass(kComboListClass, CS_SAVEBITS);
}
