// The list view's messages, its items and columns, and the notifications about them.
#include "platform/win32/controls/ListView.h"

#include "platform/win32/controls/CommonControls.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/controls/ControlText.h"
#include "platform/win32/controls/ListViewControl.h"
#include "platform/win32/window/Cursors.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/DialogConstants.h"
#include "platform/win32/window/Input.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Copies a text into a caller's buffer of `size` characters, cut and terminated; the length
// copied.
int CopyOut(const std::string& text, LPSTR buffer, int size) {
    // With no buffer or no room nothing is written, not even the terminator, and the length is 0.
    if (!buffer || size <= 0)
        return 0;
    // One character of the size is kept for the terminator: "abcdefg" into a buffer of 5 copies 4
    // characters, puts the terminator at index 4 and gives 4.
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

} // namespace

// The font is measured at once, so that the metrics exist before a WM_SETFONT arrives.
ListViewControl::ListViewControl(HWND hwnd) : m_hwnd(hwnd) { MeasureFont(); }

// Read from the window on each call rather than kept, so a style changed with SetWindowLong counts
// from the next use on.
DWORD ListViewControl::Style() const { return static_cast<DWORD>(GetWindowLongPtrA(m_hwnd, GWL_STYLE)); }

// Notifications run the parent's code, which may destroy this window before they return. The
// control is alive while the handle is a window and the pointer kept in its extra bytes at offset
// 0 is still this object. Methods that go on working after a notification ask this first and give
// up on false.
bool ListViewControl::Alive() const {
    return IsWindow(m_hwnd) && reinterpret_cast<ListViewControl*>(GetWindowLongPtrA(m_hwnd, 0)) == this;
}

// Sends WM_NOTIFY synchronously and hands back the parent's answer, or 0 without a parent, which
// callers read as "no objection". The handler may insert, delete or change items before it
// returns, so an index or a reference into m_items taken earlier has to be checked or fetched
// again afterwards.
LRESULT ListViewControl::Notify(NMHDR& header, UINT code) const {
    header.hwndFrom = m_hwnd;
    header.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrA(m_hwnd, GWLP_ID));
    header.code = code;
    HWND parent = GetParent(m_hwnd);
    return parent ? SendMessageA(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

// Wraps the fields in an NMLISTVIEW, whose first member is the header, so the parent can cast the
// pointer it gets back to the whole structure. The answer matters for LVN_ITEMCHANGING, where
// nonzero refuses the change, and for LVN_DELETEALLITEMS.
LRESULT ListViewControl::NotifyItem(UINT code, int item, int subItem, UINT newState, UINT oldState, UINT changed,
                                    LPARAM param, POINT action) const {
    NMLISTVIEW nm{};
    nm.iItem = item;
    nm.iSubItem = subItem;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = changed;
    nm.ptAction = action;
    nm.lParam = param;
    return Notify(nm.hdr, code);
}

void ListViewControl::NotifyActivate(UINT code, int item, int subItem, POINT action) const {
    NMITEMACTIVATE nm{};
    nm.iItem = item;
    nm.iSubItem = subItem;
    nm.ptAction = action;
    // An action may fall on no item; the parameter is then 0 instead of a read outside m_items.
    nm.lParam = Valid(item) ? m_items[static_cast<std::size_t>(item)].param : 0;
    nm.uKeyFlags = (GetKeyState(VK_SHIFT) < 0 ? 0x0004u : 0u) | (GetKeyState(VK_CONTROL) < 0 ? 0x0001u : 0u);
    Notify(nm.hdr, code);
}

// Gives the stored text, or asks the parent for it when the cell is a callback cell. Reading a
// text can therefore run the parent's code, once per call, since the answer is not stored in the
// cell.
std::string ListViewControl::TextOf(int index, int subItem) const {
    if (!Valid(index))
        return {};
    const Item& item = m_items[static_cast<std::size_t>(index)];
    // A row has cells just as far as its highest sub-item set so far, so a column beyond them
    // reads as empty.
    if (subItem < 0 || subItem >= static_cast<int>(item.cells.size()))
        return {};
    const Cell& cell = item.cells[static_cast<std::size_t>(subItem)];
    if (!cell.callback)
        return cell.text;
    // The parent may write into this buffer or point pszText at a string of its own. Both are
    // passed to DispInfoText, and the zeroed buffer yields an empty text if the parent does
    // neither.
    char buffer[kDispInfoChars] = {};
    NMLVDISPINFOA info{};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = index;
    info.item.iSubItem = subItem;
    info.item.pszText = buffer;
    info.item.cchTextMax = kDispInfoChars;
    info.item.lParam = item.param;
    Notify(info.hdr, LVN_GETDISPINFOA);
    return DispInfoText(info.item.pszText, buffer);
}

// Works like TextOf for the image index: a stored index is returned directly, and I_IMAGECALLBACK
// asks the parent.
int ListViewControl::ImageOf(int index) const {
    if (!Valid(index))
        return -1;
    const Item& item = m_items[static_cast<std::size_t>(index)];
    int image = item.cells[0].image;
    if (image != I_IMAGECALLBACK)
        return image;
    NMLVDISPINFOA info{};
    info.item.mask = LVIF_IMAGE;
    info.item.iItem = index;
    // Preset to "no image", which is what remains when the parent does not fill the field in.
    info.item.iImage = -1;
    info.item.lParam = item.param;
    Notify(info.hdr, LVN_GETDISPINFOA);
    return info.item.iImage;
}

// Adds a row and returns the index it really got, which can differ from the one asked for, or -1.
// The row goes in without its state; that is applied at the end through ChangeState, so that the
// parent is notified of it and the rules for focus and single selection hold.
int ListViewControl::InsertItem(const LVITEMA& in) {
    // Sub-items are not rows of their own and are set later with SetItem or SetItemText.
    if (in.iSubItem != 0 || in.iItem < 0)
        return -1;
    Item item;
    if (in.mask & LVIF_TEXT) {
        item.cells[0].callback = IsTextCallback(in.pszText);
        if (!item.cells[0].callback && in.pszText)
            item.cells[0].text = in.pszText;
    }
    if (in.mask & LVIF_IMAGE)
        item.cells[0].image = in.iImage;
    if (in.mask & LVIF_PARAM)
        item.param = in.lParam;
    if (in.mask & LVIF_INDENT)
        item.indent = in.iIndent;
    // Bits outside stateMask are dropped, and without LVIF_STATE nothing is left to apply.
    UINT state = (in.mask & LVIF_STATE) ? (in.state & in.stateMask) : 0;

    // An index past the end appends: with 3 items, a request for 10 becomes 3.
    int index = std::min(in.iItem, Count());
    DWORD style = Style();
    // A sort style overrides the index asked for, unless the new text is a callback, which is not
    // known here. The scan stops at the first row that must come after the new one, so equal texts
    // keep their order of insertion. Ascending, "Melon" into "apple", "pear" passes "apple" and
    // stops at "pear", giving index 1. Callback rows count as smaller: passed when ascending,
    // stopped at when descending.
    if ((style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && !item.cells[0].callback) {
        bool descending = (style & LVS_SORTDESCENDING) != 0;
        index = 0;
        while (index < Count()) {
            const Cell& other = m_items[static_cast<std::size_t>(index)].cells[0];
            int order = other.callback ? -1 : CompareNoCase(other.text, item.cells[0].text);
            if (descending ? order < 0 : order > 0)
                break;
            ++index;
        }
    }
    m_items.insert(m_items.begin() + index, std::move(item));
    // The mark follows its item: a mark at 2 becomes 3 after an insertion at 1. A mark of -1 is
    // below any index and stays.
    if (m_selectionMark >= index)
        ++m_selectionMark;
    // A row inserted below the visible page moves nothing on screen; the extra 1 allows for a
    // partly visible last row.
    if (index < m_top + CountPerPage() + 1)
        InvalidateAll();
    UpdateScrollBars();
    // The parameter is read from the list because the local item has been moved from.
    NotifyItem(LVN_INSERTITEM, index, 0, 0, 0, 0, m_items[static_cast<std::size_t>(index)].param);
    if (!Alive())
        return -1;
    // The handler of LVN_INSERTITEM may have deleted rows, so the index is checked again.
    if (state && Valid(index))
        ChangeState(index, state, in.stateMask);
    return index;
}

// Changes the masked fields of a row between LVN_ITEMCHANGING, which the parent can refuse, and
// LVN_ITEMCHANGED. State is left out of that pair and goes through ChangeState, which sends its
// own. A message with both text and state thus sends two pairs, and the text stays changed even if
// the state is refused.
bool ListViewControl::SetItem(const LVITEMA& in) {
    if (!Valid(in.iItem) || in.iSubItem < 0)
        return false;
    if (in.iSubItem > 0) {
        // Sub-items carry a text (and an image with LVS_EX_SUBITEMIMAGES) only.
        if (in.mask & LVIF_TEXT)
            return SetItemText(in.iItem, in);
        // Other fields on a sub-item are ignored, yet the call counts as successful.
        return true;
    }
    Item& item = m_items[static_cast<std::size_t>(in.iItem)];
    UINT changed = in.mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
    if (changed) {
        if (NotifyItem(LVN_ITEMCHANGING, in.iItem, 0, item.state, item.state, changed, item.param))
            return false;
        if (!Alive() || !Valid(in.iItem))
            return false;
        // Fetched anew, because the handler may have inserted or deleted rows and so moved the
        // storage behind the earlier reference.
        Item& now = m_items[static_cast<std::size_t>(in.iItem)];
        if (in.mask & LVIF_TEXT) {
            now.cells[0].callback = IsTextCallback(in.pszText);
            now.cells[0].text = now.cells[0].callback || !in.pszText ? std::string() : std::string(in.pszText);
        }
        if (in.mask & LVIF_IMAGE)
            now.cells[0].image = in.iImage;
        if (in.mask & LVIF_PARAM)
            now.param = in.lParam;
        if (in.mask & LVIF_INDENT)
            now.indent = in.iIndent;
        InvalidateItem(in.iItem);
        NotifyItem(LVN_ITEMCHANGED, in.iItem, 0, now.state, now.state, changed, now.param);
        if (!Alive() || !Valid(in.iItem))
            return false;
    }
    if (in.mask & LVIF_STATE)
        return ChangeState(in.iItem, in.state, in.stateMask);
    return true;
}

bool ListViewControl::GetItem(LVITEMA& out) const {
    if (!Valid(out.iItem) || out.iSubItem < 0)
        return false;
    const Item& item = m_items[static_cast<std::size_t>(out.iItem)];
    // For callback cells the text and the image are asked of the parent here, so this getter can
    // send notifications.
    if (out.mask & LVIF_TEXT)
        CopyText(out.iItem, out);
    // Images belong to the main item; a sub-item reports -1.
    if (out.mask & LVIF_IMAGE)
        out.iImage = out.iSubItem == 0 ? ImageOf(out.iItem) : -1;
    if (out.mask & LVIF_PARAM)
        out.lParam = item.param;
    if (out.mask & LVIF_STATE)
        out.state = item.state & out.stateMask;
    if (out.mask & LVIF_INDENT)
        out.iIndent = item.indent;
    return true;
}

// Returns the number of characters copied, which LVM_GETITEMTEXT passes on. The mask and iItem of
// the structure are not looked at.
int ListViewControl::CopyText(int index, LVITEMA& out) const { return CopyOut(TextOf(index, out.iSubItem), out.pszText, out.cchTextMax); }

// Sub-item 0 takes the way through SetItem with its notifications; a higher sub-item is written
// directly and the parent is not told. The limit of 1024 also bounds how far one message can grow
// the cells of a row.
bool ListViewControl::SetItemText(int index, const LVITEMA& in) {
    if (!Valid(index) || in.iSubItem < 0 || in.iSubItem > 1024)
        return false;
    if (in.iSubItem == 0) {
        // A copy, so that the mask and the row can be set without touching the caller's structure;
        // the row comes from the message, not from iItem.
        LVITEMA item = in;
        item.mask = LVIF_TEXT;
        item.iItem = index;
        return SetItem(item);
    }
    Item& item = m_items[static_cast<std::size_t>(index)];
    // The gap is filled with default cells: a row with 1 cell that gets sub-item 3 ends up with 4.
    if (static_cast<int>(item.cells.size()) <= in.iSubItem)
        item.cells.resize(static_cast<std::size_t>(in.iSubItem) + 1);
    Cell& cell = item.cells[static_cast<std::size_t>(in.iSubItem)];
    cell.callback = IsTextCallback(in.pszText);
    cell.text = cell.callback || !in.pszText ? std::string() : std::string(in.pszText);
    InvalidateItem(index);
    return true;
}

bool ListViewControl::DeleteItem(int index) {
    if (!Valid(index))
        return false;
    // Sent before the erase, while the index still names the item and the parent can free what the
    // parameter refers to. The answer is not used.
    NotifyItem(LVN_DELETEITEM, index, 0, 0, 0, 0, m_items[static_cast<std::size_t>(index)].param);
    if (!Alive() || !Valid(index))
        return false;
    m_items.erase(m_items.begin() + index);
    // The mark is cleared with its own item and moves up by one when an earlier item goes, so it
    // keeps naming the same row.
    if (m_selectionMark == index)
        m_selectionMark = -1;
    else if (m_selectionMark > index)
        --m_selectionMark;
    // Set again from its own value because there is now one row less to scroll over.
    SetTop(m_top);
    InvalidateAll();
    UpdateScrollBars();
    return true;
}

bool ListViewControl::DeleteAllItems() {
    // An empty list succeeds without any notification.
    if (m_items.empty())
        return true;
    // A parent answering TRUE to LVN_DELETEALLITEMS wants no LVN_DELETEITEM for each.
    bool each = !NotifyItem(LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, 0);
    if (!Alive())
        return false;
    std::vector<Item> gone;
    // The rows leave the list before the single notifications go out. Handlers then find an empty
    // list, and whatever they do to m_items does not disturb the loop over the local vector. The
    // indexes reported are the positions the rows had before.
    gone.swap(m_items);
    m_selectionMark = -1;
    m_top = 0;
    InvalidateAll();
    UpdateScrollBars();
    if (each)
        for (std::size_t i = 0; i < gone.size(); ++i) {
            NotifyItem(LVN_DELETEITEM, static_cast<int>(i), 0, 0, 0, 0, gone[i].param);
            if (!Alive())
                return false;
        }
    return true;
}

// The one place where an existing item's state changes. It asks the parent, makes other items give
// up focus or single selection, stores the state and then reports it. False means that a handler
// refused, the item is gone or the window was destroyed; other items may already have changed by
// then.
bool ListViewControl::ChangeState(int index, UINT state, UINT mask) {
    if (!Valid(index))
        return false;
    UINT old = m_items[static_cast<std::size_t>(index)].state;
    // Bits under the mask come from the new state, the others stay: old 1 with state 2 and mask 3
    // gives 2, while mask 2 would give 3.
    UINT wanted = (old & ~mask) | (state & mask);
    // Nothing to change is a success and sends no notification.
    if (wanted == old)
        return true;
    LPARAM param = m_items[static_cast<std::size_t>(index)].param;
    if (NotifyItem(LVN_ITEMCHANGING, index, 0, wanted, old, LVIF_STATE, param))
        return false;
    if (!Alive() || !Valid(index))
        return false;
    // One focused item; with LVS_SINGLESEL one selected item: the others give theirs up first.
    if ((wanted & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) {
        // The nested call merely clears the bit, so it does not enter this branch again. If the
        // parent refuses it, this item is left unfocused rather than having two focused items.
        int focused = FocusedItem();
        if (focused >= 0 && focused != index && !ChangeState(focused, 0, LVIS_FOCUSED))
            return false;
    }
    if ((wanted & LVIS_SELECTED) && !(old & LVIS_SELECTED) && SingleSelection()) {
        // Count and the states are read afresh on each round, because every nested change runs the
        // parent's handlers.
        for (int i = 0; i < Count(); ++i)
            if (i != index && (m_items[static_cast<std::size_t>(i)].state & LVIS_SELECTED))
                if (!ChangeState(i, 0, LVIS_SELECTED) || !Valid(index))
                    return false;
    }
    if (!Alive() || !Valid(index))
        return false;
    // Read again, since the handlers above may have changed the state; the mark and the final
    // notification compare with the fresh value.
    old = m_items[static_cast<std::size_t>(index)].state;
    m_items[static_cast<std::size_t>(index)].state = wanted;
    // The mark moves when an item becomes selected, not when it loses the selection or was
    // selected already.
    if ((wanted & LVIS_SELECTED) && !(old & LVIS_SELECTED))
        m_selectionMark = index;
    InvalidateItem(index);
    NotifyItem(LVN_ITEMCHANGED, index, 0, wanted, old, LVIF_STATE, param);
    return Alive();
}

// An index of -1 applies the change to the whole list. With LVS_SINGLESEL, selecting all makes
// each item take the selection from the one before, so the last one ends up with it if nothing is
// refused.
bool ListViewControl::SetItemState(int index, UINT state, UINT mask) {
    if (index != -1)
        return ChangeState(index, state, mask);
    bool all = true;
    // ChangeState stands before the && so that it still runs for the remaining items after one has
    // failed.
    for (int i = 0; i < Count() && Alive(); ++i)
        all = ChangeState(i, state, mask) && all;
    return all;
}

// Searches from the item next to `start`, which itself is not tested: start 2 looks at 3, 4 and
// on, or with LVNI_ABOVE at 1 and 0. Gives -1 when nothing matches.
int ListViewControl::NextItem(int start, UINT flags) const {
    UINT stateWanted = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    // All wanted bits must be set together; with none wanted, every item matches.
    auto matches = [&](int i) { return (m_items[static_cast<std::size_t>(i)].state & stateWanted) == stateWanted; };
    // One row per item in report mode: above is before, below (and the default) is after.
    int step = (flags & LVNI_ABOVE) ? -1 : 1;
    // A row has no neighbour to its left or right.
    if ((flags & (LVNI_TOLEFT | LVNI_TORIGHT)) && !(flags & (LVNI_ABOVE | LVNI_BELOW)))
        return -1;
    // A negative start means before the first item: downwards the search begins at 0, upwards
    // there is nothing and the loop does not run.
    int i = start < 0 ? (step > 0 ? 0 : -1) : start + step;
    for (; i >= 0 && i < Count(); i += step)
        if (matches(i))
            return i;
    return -1;
}

int ListViewControl::FocusedItem() const {
    for (int i = 0; i < Count(); ++i)
        if (m_items[static_cast<std::size_t>(i)].state & LVIS_FOCUSED)
            return i;
    return -1;
}

int ListViewControl::SelectedCount() const {
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const Item& i) { return (i.state & LVIS_SELECTED) != 0; }));
}

// Puts in a default column first and lets SetColumn fill it, since SetColumn accepts existing
// indexes only. Columns pushed to the right keep their subItem and so go on showing the same
// cells.
int ListViewControl::InsertColumn(int index, const LVCOLUMNA& in) {
    if (index < 0 || m_columns.size() >= 1024)
        return -1;
    index = std::min(index, static_cast<int>(m_columns.size()));
    Column column;
    // Without LVCF_SUBITEM the column shows the cell of its own position: inserted at 2, it shows
    // sub-item 2.
    column.subItem = (in.mask & LVCF_SUBITEM) ? in.iSubItem : index;
    m_columns.insert(m_columns.begin() + index, column);
    SetColumn(index, in);
    if (!(in.mask & LVCF_SUBITEM))
        m_columns[static_cast<std::size_t>(index)].subItem = index;
    // Column 0 is always left-aligned, as on the original.
    if (index == 0)
        m_columns[0].fmt &= ~LVCFMT_JUSTIFYMASK;
    UpdateScrollBars();
    InvalidateAll();
    return index;
}

bool ListViewControl::SetColumn(int index, const LVCOLUMNA& in) {
    if (index < 0 || index >= static_cast<int>(m_columns.size()))
        return false;
    Column& column = m_columns[static_cast<std::size_t>(index)];
    if (in.mask & LVCF_FMT)
        column.fmt = index == 0 ? (in.fmt & ~LVCFMT_JUSTIFYMASK) : in.fmt;
    // Negative widths become 0 here; the LVSCW_* values have a meaning in SetColumnWidth alone.
    if (in.mask & LVCF_WIDTH)
        column.width = std::max(0, in.cx);
    // A callback title is ignored and the old text stays, whereas a null pointer clears it.
    if ((in.mask & LVCF_TEXT) && !IsTextCallback(in.pszText))
        column.text = in.pszText ? in.pszText : "";
    if (in.mask & LVCF_SUBITEM)
        column.subItem = std::max(0, in.iSubItem);
    if (in.mask & LVCF_IMAGE)
        column.image = in.iImage;
    UpdateScrollBars();
    InvalidateAll();
    return true;
}

bool ListViewControl::GetColumn(int index, LVCOLUMNA& out) const {
    if (index < 0 || index >= static_cast<int>(m_columns.size()))
        return false;
    const Column& column = m_columns[static_cast<std::size_t>(index)];
    if (out.mask & LVCF_FMT)
        out.fmt = column.fmt;
    if (out.mask & LVCF_WIDTH)
        out.cx = column.width;
    if (out.mask & LVCF_TEXT)
        CopyOut(column.text, out.pszText, out.cchTextMax);
    if (out.mask & LVCF_SUBITEM)
        out.iSubItem = column.subItem;
    if (out.mask & LVCF_IMAGE)
        out.iImage = column.image;
    if (out.mask & LVCF_ORDER)
        out.iOrder = index;
    return true;
}

// Just the column goes: the items keep their cells, and the remaining columns keep their subItem,
// so no text shifts to another column.
bool ListViewControl::DeleteColumn(int index) {
    if (index < 0 || index >= static_cast<int>(m_columns.size()))
        return false;
    m_columns.erase(m_columns.begin() + index);
    SetScrollX(m_scrollX);
    UpdateScrollBars();
    InvalidateAll();
    return true;
}

// Sets a width in pixels, or for the two LVSCW_* values finds it by measuring the cell of every
// row. Callback cells are asked of the parent for this, one notification for each.
bool ListViewControl::SetColumnWidth(int index, int width) {
    if (index < 0 || index >= static_cast<int>(m_columns.size()))
        return false;
    Column& column = m_columns[static_cast<std::size_t>(index)];
    constexpr int kPad = 12; // the cell's text margins
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        // With a title 60 wide and cells 40 and 55 wide in a column other than the first,
        // LVSCW_AUTOSIZE gives 55 + 12 = 67 and LVSCW_AUTOSIZE_USEHEADER gives 60 + 12 = 72. The
        // first column also needs room for the small image.
        int widest = width == LVSCW_AUTOSIZE_USEHEADER ? StringWidth(column.text) + kPad : 0;
        for (int i = 0; i < Count(); ++i)
            widest = std::max(widest, StringWidth(TextOf(i, column.subItem)) + kPad + (index == 0 ? SmallImageWidth() : 0));
        // The last column with LVSCW_AUTOSIZE_USEHEADER fills the rest of the control.
        if (width == LVSCW_AUTOSIZE_USEHEADER && index + 1 == static_cast<int>(m_columns.size())) {
            RECT client = ClientArea();
            // Adding m_scrollX takes the scrolling out of the column's left edge. With a client
            // width of 300 and an unscrolled left edge of 180, the column gets at least 120.
            widest = std::max(widest, static_cast<int>(client.right) - (ColumnLeft(index) + m_scrollX));
        }
        width = widest;
    }
    column.width = std::max(0, width);
    SetScrollX(m_scrollX);
    UpdateScrollBars();
    InvalidateAll();
    return true;
}

// Takes the window messages itself and passes the rest down a chain: HandleItemMessage, then
// HandleViewMessage, then DefWindowProcA. A new message has to be handled before the default of
// the last link.
LRESULT ListViewControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    // Nonzero tells Windows that the background is dealt with, so no separate erase comes before
    // Paint.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT: OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(static_cast<DWORD_PTR>(lParam)) != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    case WM_SETREDRAW:
        // Without redrawing, the scroll bars change without being painted too; turned back on,
        // the frame with its bars is painted again with the rows.
        m_redraw = wParam != 0;
        if (m_redraw) {
            RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
            InvalidateAll();
        }
        return 0;
    case WM_SIZE:
        SetTop(m_top);
        SetScrollX(m_scrollX);
        UpdateScrollBars();
        InvalidateAll();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: OnFocus(message == WM_SETFOCUS); return 0;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE: InvalidateAll(); return 0;
    // Inside a dialog this keeps the arrow keys and characters coming here instead of being used
    // for moving between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        OnButtonDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, message == WM_RBUTTONDOWN, wParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: OnButtonUp({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, message == WM_RBUTTONUP); return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        OnDoubleClick({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, message == WM_RBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE: OnMouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends a drag under way, as its button-up may not
        // arrive here.
        if (reinterpret_cast<HWND>(lParam) != m_hwnd)
            m_drag = Drag::None;
        return 0;
    case WM_KEYDOWN: OnKeyDown(wParam); return 0;
    case WM_MOUSEWHEEL: {
        constexpr int kWheelRows = 3;
        // The high word is a signed distance: 120 moves the top row up by 3, -240 moves it down by
        // 6.
        SetTop(m_top - static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA * kWheelRows);
        return 0;
    }
    case WM_VSCROLL: OnVScroll(LOWORD(wParam)); return 0;
    case WM_HSCROLL: OnHScroll(LOWORD(wParam)); return 0;
    default: return HandleItemMessage(message, wParam, lParam);
    }
}

void ListViewControl::OnSetFont(HFONT font, bool redraw) {
    m_font = font;
    // Measured before the scroll position and bars are set again, because the number of rows that
    // fit depends on the font.
    MeasureFont();
    SetTop(m_top);
    UpdateScrollBars();
    if (redraw)
        InvalidateAll();
}

void ListViewControl::OnFocus(bool focused) {
    // The control's own state is brought up to date first, so the parent's handler already sees
    // the new focus.
    m_focused = focused;
    InvalidateAll();
    NMHDR header{};
    Notify(header, m_focused ? NM_SETFOCUS : NM_KILLFOCUS);
}

// The LVM_* messages of the colours, the image lists, the items and their states; the others
// go on to HandleViewMessage.
LRESULT ListViewControl::HandleItemMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Cast before the message is known; it is a pointer only for some messages, and those test it
    // for null before use.
    auto item = reinterpret_cast<LVITEMA*>(lParam);
    int index = static_cast<int>(wParam);
    switch (message) {
    case LVM_GETBKCOLOR: return BackgroundColor();
    case LVM_SETBKCOLOR: m_background = static_cast<COLORREF>(lParam); InvalidateAll(); return TRUE;
    case LVM_GETTEXTCOLOR: return TextColor();
    case LVM_SETTEXTCOLOR: m_text = static_cast<COLORREF>(lParam); InvalidateAll(); return TRUE;
    case LVM_GETTEXTBKCOLOR: return TextBackgroundColor();
    case LVM_SETTEXTBKCOLOR: m_textBackground = static_cast<COLORREF>(lParam); InvalidateAll(); return TRUE;
    case LVM_GETIMAGELIST:
        // An unknown slot reads as the normal list here, while SetImageList refuses it.
        return reinterpret_cast<LRESULT>(index == LVSIL_SMALL ? m_smallImages : index == LVSIL_STATE ? m_stateImages : m_normalImages);
    case LVM_SETIMAGELIST: return reinterpret_cast<LRESULT>(SetImageList(index, reinterpret_cast<HIMAGELIST>(lParam)));
    case LVM_GETITEMCOUNT: return Count();
    case LVM_SETITEMCOUNT:
        // A hint for the storage that leaves the item count as it is. The cap of 1 << 20 keeps a
        // huge number from reserving memory in one go.
        if (index >= 0)
            m_items.reserve(static_cast<std::size_t>(std::min(index, 1 << 20)));
        return TRUE;
    case LVM_GETITEMA: return item && GetItem(*item);
    case LVM_SETITEMA: return item && SetItem(*item);
    case LVM_INSERTITEMA: return item ? InsertItem(*item) : -1;
    case LVM_DELETEITEM: return DeleteItem(index);
    case LVM_DELETEALLITEMS: return DeleteAllItems();
    case LVM_GETCALLBACKMASK: return m_callbackMask;
    case LVM_SETCALLBACKMASK: m_callbackMask = static_cast<UINT>(wParam); return TRUE;
    case LVM_GETNEXTITEM: return NextItem(index, LOWORD(static_cast<DWORD_PTR>(lParam)));
    case LVM_SETITEMSTATE: return item && SetItemState(index, item->state, item->stateMask);
    case LVM_GETITEMSTATE: return Valid(index) ? static_cast<LRESULT>(m_items[static_cast<std::size_t>(index)].state & static_cast<UINT>(lParam)) : 0;
    case LVM_GETITEMTEXTA: return item ? CopyText(index, *item) : 0;
    case LVM_SETITEMTEXTA: return item && SetItemText(index, *item);
    case LVM_GETSELECTEDCOUNT: return SelectedCount();
    case LVM_GETSELECTIONMARK: return m_selectionMark;
    case LVM_SETSELECTIONMARK: {
        int previous = m_selectionMark;
        // An index without an item, -1 included, clears the mark.
        m_selectionMark = Valid(static_cast<int>(lParam)) ? static_cast<int>(lParam) : -1;
        return previous;
    }
    default: return HandleViewMessage(message, wParam, lParam);
    }
}

// The LVM_* messages of the columns, the rectangles, hit tests and scrolling.
LRESULT ListViewControl::HandleViewMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    auto column = reinterpret_cast<LVCOLUMNA*>(lParam);
    int index = static_cast<int>(wParam);
    switch (message) {
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: return ItemRectMessage(message, index, reinterpret_cast<RECT*>(lParam));
    case LVM_GETSTRINGWIDTHA: return lParam ? StringWidth(reinterpret_cast<LPCSTR>(lParam)) : 0;
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        return info ? HitTest(*info, message == LVM_SUBITEMHITTEST) : -1;
    }
    case LVM_ENSUREVISIBLE: return EnsureVisible(index, lParam != 0);
    case LVM_SCROLL:
        SetScrollX(m_scrollX + static_cast<int>(wParam));
        // The vertical distance comes in pixels but scrolling goes by whole rows: 40 with a row
        // height of 16 moves 2 rows. The lower bound of 1 prevents a division by zero.
        SetTop(m_top + static_cast<int>(lParam) / std::max(1, RowHeight()));
        return TRUE;
    case LVM_REDRAWITEMS:
        // The range is cut to existing rows, so a caller may pass a last index that is far too
        // large.
        for (int i = std::max(0, index); i <= std::min(static_cast<int>(lParam), Count() - 1); ++i)
            InvalidateItem(i);
        return TRUE;
    case LVM_UPDATE: InvalidateItem(index); return TRUE;
    case LVM_GETCOLUMNA: return column && GetColumn(index, *column);
    case LVM_SETCOLUMNA: return column && SetColumn(index, *column);
    case LVM_INSERTCOLUMNA: return column ? InsertColumn(index, *column) : -1;
    case LVM_DELETECOLUMN: return DeleteColumn(index);
    case LVM_GETCOLUMNWIDTH: return index >= 0 && index < static_cast<int>(m_columns.size()) ? m_columns[static_cast<std::size_t>(index)].width : 0;
    // The width is the signed low word, so that 0xFFFF arrives as -1, LVSCW_AUTOSIZE, and not as
    // 65535.
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(index, static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))));
    case LVM_GETHEADER: return 0; // the header row is drawn by the list view itself
    case LVM_GETTOPINDEX: return m_top;
    case LVM_GETCOUNTPERPAGE: return CountPerPage();
    case LVM_GETORIGIN:
        if (auto* pt = reinterpret_cast<POINT*>(lParam))
            *pt = {m_scrollX, 0};
        return TRUE;
    case LVM_GETVIEWRECT:
        // The rectangle spans all rows in client coordinates, scrolled ones included. With a
        // header of 20, rows of 16, 10 items and top row 3, it runs from 20 - 48 = -28 to 20 + 112
        // = 132, which is 160 high.
        if (auto* rect = reinterpret_cast<RECT*>(lParam)) {
            *rect = {-m_scrollX, HeaderHeight() - m_top * RowHeight(), TotalWidth() - m_scrollX,
                     HeaderHeight() + (Count() - m_top) * RowHeight()};
            return TRUE;
        }
        return FALSE;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD previous = m_exStyle;
        // A mask of 0 means all bits, so the whole style is replaced; otherwise the bits outside
        // the mask stay.
        DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        m_exStyle = (m_exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
        InvalidateAll();
        return previous;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return m_exStyle;
    default: break;
    }
    return DefWindowProcA(m_hwnd, message, wParam, lParam);
}

// LVM_SETIMAGELIST: the previous list of the slot, or null for an unknown slot.
HIMAGELIST ListViewControl::SetImageList(int which, HIMAGELIST list) {
    // Works on the address of the slot, so that the exchange below is the same for all three
    // lists.
    HIMAGELIST* slot = which == LVSIL_SMALL    ? &m_smallImages
                       : which == LVSIL_STATE  ? &m_stateImages
                       : which == LVSIL_NORMAL ? &m_normalImages
                                               : nullptr;
    if (!slot)
        return nullptr;
    // The old list is not destroyed here; its handle goes back to the caller.
    HIMAGELIST previous = *slot;
    *slot = list;
    MeasureFont();
    SetTop(m_top);
    UpdateScrollBars();
    InvalidateAll();
    return previous;
}

// LVM_GETITEMRECT and LVM_GETSUBITEMRECT: the part asked for comes in the rectangle.
LRESULT ListViewControl::ItemRectMessage(UINT message, int index, RECT* rect) const {
    if (!rect)
        return FALSE;
    // The rectangle is input as well as output: `left` holds the part, and for a sub-item `top`
    // holds its number. Both are read before the result overwrites them, and on failure the
    // rectangle is left as it came.
    std::optional<RECT> r = message == LVM_GETITEMRECT ? ItemRect(index, rect->left) : SubItemRect(index, rect->top, rect->left);
    if (!r)
        return FALSE;
    *rect = *r;
    return TRUE;
}

// The extra window bytes have room for one pointer, the one that Alive reads back at offset 0.
void RegisterListViewClass() {
    RegisterControlClass(WC_LISTVIEW, ControlObjectProc<ListViewControl>, 0, sizeof(ListViewControl*));
}

// Every item goes with LVN_DELETEITEM while the parent can still hear of it.
void ListViewControl::OnDestroy() { Handle(LVM_DELETEALLITEMS, 0, 0); }
