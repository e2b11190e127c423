/*
 * TTreeItem is a TVITEMA that owns its text, and TTreeWindow exchanges such records with the
 * control through TVM_ messages. The mask tells the control which fields count, so a setter turns
 * on the bit that goes with its field. pszText normally points into the record's own m_text and
 * has to be set again whenever that string is replaced or copied. To read an item, name it with
 * SetHTreeItem, call SetTextBuffer if the text is wanted, then call GetItem.
 */
#include "platform/owl/TreeWindow.h"

#include "platform/win32/controls/CommonControls.h"
#include "platform/win32/windows.h"

#include <algorithm>

TTreeItem::TTreeItem(const char* text, LPARAM data) : TVITEMA{} {
    SetText(text);
    if (data != 0)
        SetItemData(data);
}

// The copied pszText still points into the other record's string, so it is turned to this record's
// own copy; otherwise it would dangle once the other is gone.
TTreeItem::TTreeItem(const TTreeItem& other) : TVITEMA(other), m_text(other.m_text), m_callback(other.m_callback) {
    PointAtText();
}

TTreeItem& TTreeItem::operator=(const TTreeItem& other) {
    if (this != &other) {
        static_cast<TVITEMA&>(*this) = other;
        m_text = other.m_text;
        m_callback = other.m_callback;
        PointAtText();
    }
    return *this;
}

// Relies on mask, m_callback and m_text being up to date, so it is called after they are set.
void TTreeItem::PointAtText() {
    if (mask & TVIF_TEXT)
        pszText = m_callback ? LPSTR_TEXTCALLBACK : m_text.data();
}

void TTreeItem::SetText(const char* text) {
    if (text == nullptr) {
        mask &= ~TVIF_TEXT;
        m_text.clear();
        m_callback = false;
        pszText = nullptr;
        return;
    }
    mask |= TVIF_TEXT;
    // LPSTR_TEXTCALLBACK is a marker and not the address of a string, so it is compared as a
    // pointer and never read.
    m_callback = text == LPSTR_TEXTCALLBACK;
    m_text = m_callback ? std::string() : std::string(text);
    PointAtText();
    // Counts the terminator: "Root" gives 5, and a callback, whose m_text is empty, gives 1.
    cchTextMax = static_cast<int>(m_text.size()) + 1;
}

void TTreeItem::SetTextBuffer(int size) {
    mask |= TVIF_TEXT;
    m_callback = false;
    // A size of 0 or less still gives one byte, enough for a terminator. The string keeps its full
    // size after GetItem, so the text is to be read through pszText up to its terminator.
    m_text.assign(static_cast<std::size_t>(std::max(size, 1)), '\0');
    pszText = m_text.data();
    cchTextMax = static_cast<int>(m_text.size());
}

void TTreeItem::SetItemData(LPARAM data) {
    mask |= TVIF_PARAM;
    lParam = data;
}

void TTreeItem::SetHTreeItem(HTREEITEM item) {
    mask |= TVIF_HANDLE;
    hItem = item;
}

TTreeWindow::TTreeWindow(TWindow* parent, int id, int x, int y, int w, int h, TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module) {
    Attr.Style |= WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
}

TTreeWindow::TTreeWindow(TWindow* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module) {}

const char* TTreeWindow::GetClassName() { return WC_TREEVIEW; }

HTREEITEM TTreeWindow::InsertItem(HTREEITEM parentItem, HTREEITEM insertAfter, const TTreeItem& item) {
    TVINSERTSTRUCTA insert{};
    insert.hParent = parentItem;
    insert.hInsertAfter = insertAfter;
    // Copies only the TVITEMA part; its pszText still points into the caller's item, which lives
    // until the message returns.
    insert.item = item;
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
}

bool TTreeWindow::DeleteItem(HTREEITEM item) {
    return SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)) != 0;
}

// Deleting TVI_ROOT removes every item.
bool TTreeWindow::DeleteAllItems() { return SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)) != 0; }

bool TTreeWindow::ExpandItem(HTREEITEM item, UINT flag) {
    return SendMessage(TVM_EXPAND, flag, reinterpret_cast<LPARAM>(item)) != 0;
}

bool TTreeWindow::EnsureVisible(HTREEITEM item) {
    return SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item)) != 0;
}

bool TTreeWindow::SelectItem(HTREEITEM item, UINT flag) {
    return SendMessage(TVM_SELECTITEM, flag, reinterpret_cast<LPARAM>(item)) != 0;
}

HTREEITEM TTreeWindow::GetNextItem(HTREEITEM item, UINT flag) const {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, flag, reinterpret_cast<LPARAM>(item)));
}

bool TTreeWindow::GetItem(TTreeItem& item) const {
    return SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(static_cast<TVITEMA*>(&item))) != 0;
}

bool TTreeWindow::SetItem(const TTreeItem& item) {
    // The message takes a record that is not const, so a copy is sent; its text still belongs to
    // the caller's item.
    TVITEMA record = item;
    return SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&record)) != 0;
}

LPARAM TTreeWindow::GetItemData(HTREEITEM item) const {
    TVITEMA record{};
    record.mask = TVIF_PARAM | TVIF_HANDLE;
    record.hItem = item;
    // A null item gets 0 without a message. An item whose datum is 0 gives the same result, so 0
    // alone does not show that the item is missing.
    if (item == nullptr || SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&record)) == 0)
        return 0;
    return record.lParam;
}

UINT TTreeWindow::GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }

UINT TTreeWindow::GetIndent() const { return static_cast<UINT>(SendMessage(TVM_GETINDENT)); }

void TTreeWindow::SetIndent(UINT indentPixels) { SendMessage(TVM_SETINDENT, indentPixels); }
