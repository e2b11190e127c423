/*
 * Wraps the list view control's messages and the column and item records they carry. A record
 * derives from the Win32 structure and keeps its text in a string of its own, so pszText must be
 * set again whenever that string is replaced or the record is copied. The mask tells the control
 * which fields count, and the setters add the matching bit as they store a value. TListWindow
 * passes the records' base part by address and keeps no rows or columns itself.
 */
#include "platform/owl/ListWindow.h"

#include "platform/win32/controls/CommonControls.h"
#include "platform/win32/windows.h"

#include <algorithm>

namespace {

// Compares the pointer, not the characters: LPSTR_TEXTCALLBACK is a marker value that addresses no
// text and must not be read.
bool IsTextCallback(const char* text) { return text == LPSTR_TEXTCALLBACK; }

} // namespace

TListWindColumn::TListWindColumn(const char* text, int width, TFormat how, int subItem) : LVCOLUMNA{} {
    // Format and sub-item are in force from the start; the text and width bits are added below
    // only when a value is given.
    mask = LVCF_FMT | LVCF_SUBITEM;
    fmt = how;
    iSubItem = subItem;
    SetText(text);
    if (width > 0)
        SetWidth(width);
}

// The base copy brings along a pszText into the other record's string. It is redirected to this
// record's copy, or it would dangle once the other record changes or is destroyed.
TListWindColumn::TListWindColumn(const TListWindColumn& other) : LVCOLUMNA(other), m_text(other.m_text) {
    if (mask & LVCF_TEXT)
        pszText = m_text.data();
}

TListWindColumn& TListWindColumn::operator=(const TListWindColumn& other) {
    if (this != &other) {
        static_cast<LVCOLUMNA&>(*this) = other;
        m_text = other.m_text;
        if (mask & LVCF_TEXT)
            pszText = m_text.data();
    }
    return *this;
}

void TListWindColumn::SetText(const char* text) {
    if (text == nullptr) {
        mask &= ~LVCF_TEXT;
        m_text.clear();
        pszText = nullptr;
        return;
    }
    mask |= LVCF_TEXT;
    m_text = text;
    // Taken after the assignment, which may move the string's storage. The size below counts the
    // terminator: "Qty" gives 4.
    pszText = m_text.data();
    cchTextMax = static_cast<int>(m_text.size()) + 1;
}

void TListWindColumn::SetWidth(int width) {
    mask |= LVCF_WIDTH;
    cx = width;
}

void TListWindColumn::SetFormat(TFormat how) {
    mask |= LVCF_FMT;
    fmt = how;
}

void TListWindColumn::SetSubItem(int subItem) {
    mask |= LVCF_SUBITEM;
    iSubItem = subItem;
}

TListWindItem::TListWindItem(const char* text, int subItem) : LVITEMA{} {
    iSubItem = subItem;
    SetText(text);
}

TListWindItem::TListWindItem(const TListWindItem& other)
    : LVITEMA(other), m_text(other.m_text), m_callback(other.m_callback) {
    PointAtText();
}

TListWindItem& TListWindItem::operator=(const TListWindItem& other) {
    if (this != &other) {
        static_cast<LVITEMA&>(*this) = other;
        m_text = other.m_text;
        m_callback = other.m_callback;
        PointAtText();
    }
    return *this;
}

// Has to run after each change of m_text or m_callback. Without LVIF_TEXT it leaves pszText alone,
// since the control then ignores that field.
void TListWindItem::PointAtText() {
    if (mask & LVIF_TEXT)
        pszText = m_callback ? LPSTR_TEXTCALLBACK : m_text.data();
}

void TListWindItem::SetText(const char* text) {
    if (text == nullptr) {
        mask &= ~LVIF_TEXT;
        m_text.clear();
        m_callback = false;
        pszText = nullptr;
        return;
    }
    mask |= LVIF_TEXT;
    m_callback = IsTextCallback(text);
    // A callback marker is remembered by the flag alone; building a string from it would read an
    // invalid address.
    m_text = m_callback ? std::string() : std::string(text);
    PointAtText();
    cchTextMax = static_cast<int>(m_text.size()) + 1;
}

// Prepares the record for GetItem, which needs the text bit, a writable buffer and its size. A
// size of 128 leaves room for 127 characters and the terminator; 0 or less still gives one byte,
// enough for an empty text.
void TListWindItem::SetTextBuffer(int size) {
    mask |= LVIF_TEXT;
    m_callback = false;
    m_text.assign(static_cast<std::size_t>(std::max(size, 1)), '\0');
    pszText = m_text.data();
    cchTextMax = static_cast<int>(m_text.size());
}

void TListWindItem::SetItemData(LPARAM data) {
    // Without this bit the control neither stores lParam on an insert nor fills it in on a
    // GetItem.
    mask |= LVIF_PARAM;
    lParam = data;
}

void TListWindItem::SetImageIndex(int image) {
    mask |= LVIF_IMAGE;
    iImage = image;
}

TListWindow::TListWindow(TWindow* parent, int id, int x, int y, int w, int h, TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module) {
    Attr.Style |= LVS_REPORT | WS_BORDER;
}

TListWindow::TListWindow(TWindow* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module) {}

const char* TListWindow::GetClassName() { return WC_LISTVIEW; }

int TListWindow::InsertColumn(int colNum, const TListWindColumn& column) {
    // The cast to the base goes first so that the address sent is that of the LVCOLUMNA part,
    // wherever it lies in the derived object.
    return static_cast<int>(
        SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(colNum), reinterpret_cast<LPARAM>(static_cast<const LVCOLUMNA*>(&column))));
}

bool TListWindow::DeleteColumn(int colNum) { return SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(colNum)) != 0; }

bool TListWindow::SetColumn(int colNum, const TListWindColumn& column) {
    return SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(colNum),
                       reinterpret_cast<LPARAM>(static_cast<const LVCOLUMNA*>(&column))) != 0;
}

int TListWindow::GetColumnWidth(int colNum) const {
    return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(colNum)));
}

bool TListWindow::SetColumnWidth(int colNum, int width) {
    // The width stays signed on its way to LPARAM, so the negative LVSCW_AUTOSIZE values arrive
    // intact.
    return SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(colNum), width) != 0;
}

int TListWindow::InsertItem(TListWindItem& item, int index) {
    // With 5 rows and index -1 the item gets index 5, just after the last. The index is written
    // into the caller's record and stays there.
    item.iItem = index >= 0 ? index : GetItemCount();
    return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(static_cast<LVITEMA*>(&item))));
}

// A negative index or sub-item keeps what the record holds: with iItem 2, SetItem(item, -1, 1)
// addresses row 2, sub-item 1. Values passed in remain in the record for later calls.
bool TListWindow::SetItem(TListWindItem& item, int index, int subItem) {
    if (index >= 0)
        item.iItem = index;
    if (subItem >= 0)
        item.iSubItem = subItem;
    return SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(static_cast<LVITEMA*>(&item))) != 0;
}

// To fetch text, call SetTextBuffer first. The control may point pszText at its own storage
// instead of filling the buffer, which is why GetText reads pszText and not m_text.
bool TListWindow::GetItem(TListWindItem& item, int index, int subItem) const {
    if (index >= 0)
        item.iItem = index;
    if (subItem >= 0)
        item.iSubItem = subItem;
    return SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(static_cast<LVITEMA*>(&item))) != 0;
}

bool TListWindow::SetItemText(int index, const TListWindItem& item) {
    // The message takes a writable record while `item` is const, so a shallow copy is sent. Its
    // pszText still refers to the text owned by `item`, which outlives the call.
    LVITEMA record = item;
    return SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&record)) != 0;
}

bool TListWindow::SetItemText(int index, int subItem, const char* text) {
    // A null text would clear the text bit and leave pszText null; the empty string blanks the
    // cell instead.
    TListWindItem item(text != nullptr ? text : "", subItem);
    return SetItemText(index, item);
}

int TListWindow::GetItemText(int index, int subItem, char* text, int size) const {
    if (text == nullptr || size <= 0)
        return 0;
    // LVM_GETITEMTEXT takes the row from wParam and needs only these three fields, so no mask is
    // set.
    LVITEMA record{};
    record.iSubItem = subItem;
    record.pszText = text;
    record.cchTextMax = size;
    return static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&record)));
}

std::string TListWindow::GetItemText(int index, int subItem) const {
    // Cells of the system's grids are at most a few hundred characters (a remark holds 128).
    std::string text(1024, '\0');
    // The buffer is filled before resize cuts it to the copied length. A longer cell is cut to
    // 1023 characters, as one place goes to the terminator.
    text.resize(static_cast<std::size_t>(std::max(GetItemText(index, subItem, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

bool TListWindow::DeleteItem(int index) { return SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index)) != 0; }

bool TListWindow::DeleteAllItems() { return SendMessage(LVM_DELETEALLITEMS) != 0; }

int TListWindow::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }

// The search starts after `index`, so -1 includes the first row. To walk the selected rows, pass
// each answer back in until -1 comes.
int TListWindow::GetNextItem(int index, UINT flags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(index), static_cast<LPARAM>(flags)));
}

UINT TListWindow::GetItemState(int index, UINT mask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), static_cast<LPARAM>(mask)));
}

// Only the bits in `mask` change: state 0 with mask LVIS_SELECTED deselects the row and leaves its
// focus alone. Index -1 applies the change to all rows.
bool TListWindow::SetItemState(int index, UINT state, UINT mask) {
    LVITEMA record{};
    record.state = state;
    record.stateMask = mask;
    return SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&record)) != 0;
}

bool TListWindow::GetItemRect(int index, TRect* rect, int type) const {
    if (rect == nullptr)
        return false;
    rect->left = type; // LVM_GETITEMRECT reads the kind from the rectangle's left edge
    return SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(static_cast<RECT*>(rect))) != 0;
}

int TListWindow::HitTest(LVHITTESTINFO& info) const {
    return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
}

bool TListWindow::EnsureVisible(int index, bool partialOk) {
    return SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk ? TRUE : FALSE) != 0;
}

bool TListWindow::SetBkColor(COLORREF color) { return SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color)) != 0; }

bool TListWindow::SetTextBkColor(COLORREF color) {
    return SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(color)) != 0;
}

bool TListWindow::SetTextColor(COLORREF color) {
    return SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color)) != 0;
}

// The list being replaced is handed back and not destroyed, so the caller decides what becomes of
// it.
HIMAGELIST TListWindow::SetImageList(HIMAGELIST list, int which) {
    return reinterpret_cast<HIMAGELIST>(
        SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(list)));
}
