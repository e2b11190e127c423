/*
 * Wraps a combo box window by turning calls into CB_ messages; the window holds the strings, item
 * data and selection, and this class adds only the text limit and the group of helpers around it.
 * The integer results come back as the control gives them, so callers must expect negative codes
 * such as CB_ERR (-1) for a bad index. The std::string forms ask for the length first, then fill a
 * buffer of that size.
 */
#include "platform/owl/ComboBox.h"

#include "platform/win32/windows.h"

TComboBox::TComboBox(TWindow* parent, int id, int x, int y, int w, int h, DWORD style, UINT textLimit,
                     TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module), m_textLimit(textLimit) {
    // The caller's style chooses the kind of combo box; WS_VSCROLL lets a long list scroll.
    Attr.Style |= style | WS_VSCROLL;
}

TComboBox::TComboBox(TWindow* parent, int resourceId, UINT textLimit, TModule* module)
    : TControl(parent, resourceId, module), m_textLimit(textLimit) {}

const char* TComboBox::GetClassName() { return "COMBOBOX"; }

void TComboBox::SetupWindow() {
    TControl::SetupWindow();
    // Sent here because the message needs an existing window. The stored limit counts the
    // terminator and CB_LIMITTEXT does not: 21 lets the user type 20 characters.
    if (m_textLimit > 0)
        SendMessage(CB_LIMITTEXT, m_textLimit - 1);
}

int TComboBox::AddString(const char* text) {
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
int TComboBox::InsertString(const char* text, int index) {
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int TComboBox::DeleteString(int index) { return static_cast<int>(SendMessage(CB_DELETESTRING, static_cast<WPARAM>(index))); }
void TComboBox::ClearList() {
    SendMessage(CB_RESETCONTENT);
    SetCaption("");
}
int TComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
// Matches the beginning of an item, while FindExactString needs the whole text. The search starts
// after indexStart and wraps round, so -1 starts at the first item.
int TComboBox::FindString(const char* text, int indexStart) const {
    return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(indexStart), reinterpret_cast<LPARAM>(text)));
}
int TComboBox::FindExactString(const char* text, int indexStart) const {
    return static_cast<int>(
        SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(indexStart), reinterpret_cast<LPARAM>(text)));
}
int TComboBox::GetStringLen(int index) const {
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}
int TComboBox::GetString(char* text, int index) const {
    return static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
std::string TComboBox::GetString(int index) const {
    const int length = GetStringLen(index);
    // A bad index gives -1, and the size computed below would then wrap to 0, leaving no room even
    // for the terminator.
    if (length < 0)
        return {};
    // CB_GETLBTEXT also writes a terminator: an item of 5 characters needs a buffer of 6, cut back
    // to 5 below.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetString(text.data(), index);
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}
LPARAM TComboBox::GetItemData(int index) const { return SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)); }
int TComboBox::SetItemData(int index, LPARAM data) {
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), data));
}
int TComboBox::GetSelIndex() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
int TComboBox::SetSelIndex(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
std::string TComboBox::GetText() const {
    // The size handed to GetText includes the terminator, and the count it returns does not, so
    // the resize drops the extra character.
    std::string text(static_cast<std::size_t>(GetTextLen()) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetText(text.data(), static_cast<int>(text.size()))));
    return text;
}
void TComboBox::SetText(const char* text) { SetCaption(text); }
void TComboBox::ShowList(bool show) { SendMessage(CB_SHOWDROPDOWN, show ? TRUE : FALSE); }
