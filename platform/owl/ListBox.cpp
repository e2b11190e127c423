/*
 * Each list box operation becomes one message to the control, which holds the strings, item data
 * and selection; nothing is cached here, so a call reflects the control's state at that moment.
 * Answers are only cast to the return type, so an error such as LB_ERR reaches the caller as a
 * negative number. The exception is the GetString that returns a std::string, which combines two
 * of these calls and turns failure into an empty string.
 */
#include "platform/owl/ListBox.h"

#include "platform/win32/windows.h"

TListBox::TListBox(TWindow* parent, int id, int x, int y, int w, int h, TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module) {
    // LBS_STANDARD includes LBS_SORT, so AddString may place a string before existing ones; use
    // the index it answers. InsertString puts the string at the given index without sorting.
    Attr.Style |= LBS_STANDARD;
}

TListBox::TListBox(TWindow* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module) {}

const char* TListBox::GetClassName() { return "LISTBOX"; }

int TListBox::AddString(const char* text) {
    return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
int TListBox::InsertString(const char* text, int index) {
    return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int TListBox::DeleteString(int index) { return static_cast<int>(SendMessage(LB_DELETESTRING, static_cast<WPARAM>(index))); }
void TListBox::ClearList() { SendMessage(LB_RESETCONTENT); }
int TListBox::GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
int TListBox::FindString(const char* text, int indexStart) const {
    return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(indexStart), reinterpret_cast<LPARAM>(text)));
}
int TListBox::FindExactString(const char* text, int indexStart) const {
    return static_cast<int>(
        SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(indexStart), reinterpret_cast<LPARAM>(text)));
}
int TListBox::GetStringLen(int index) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
int TListBox::GetString(char* text, int index) const {
    return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
std::string TListBox::GetString(int index) const {
    const int length = GetStringLen(index);
    // LB_ERR is negative and must not become a buffer size.
    if (length < 0)
        return {};
    // The extra character is for the terminator LB_GETTEXT writes: "abc" has length 3, so the
    // buffer holds 4.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetString(text.data(), index);
    // Trims to the count actually copied, dropping the terminator; an error leaves an empty
    // string.
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}
LPARAM TListBox::GetItemData(int index) const { return SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)); }
int TListBox::SetItemData(int index, LPARAM data) {
    return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), data));
}
int TListBox::GetSelIndex() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
int TListBox::SetSelIndex(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
int TListBox::GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
int TListBox::SetTopIndex(int index) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
