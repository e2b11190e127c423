// A combo box: a list of strings with item data, and the text of its edit field (a drop-down
// list shows the selected item's text there). The text limit (characters including the
// terminator, 0 for none) is given to the edit field when the control is set up.
#pragma once

#include "platform/owl/Control.h"

#include <string>

class TComboBox : public TControl {
public:
    TComboBox(TWindow* parent, int id, int x, int y, int w, int h, DWORD style, UINT textLimit = 0,
              TModule* module = nullptr);
    TComboBox(TWindow* parent, int resourceId, UINT textLimit = 0, TModule* module = nullptr);

    const char* GetClassName() override;
    void SetupWindow() override;

    UINT GetTextLimit() const { return m_textLimit; }
    int AddString(const char* text);
    int InsertString(const char* text, int index);
    int DeleteString(int index);
    // Empties the list and the edit field.
    void ClearList();
    int GetCount() const;
    int FindString(const char* text, int indexStart = -1) const;
    int FindExactString(const char* text, int indexStart = -1) const;
    int GetStringLen(int index) const;
    int GetString(char* text, int index) const;
    std::string GetString(int index) const;
    LPARAM GetItemData(int index) const;
    int SetItemData(int index, LPARAM data);
    int GetSelIndex() const;
    int SetSelIndex(int index);
    // The edit field's text.
    int GetText(char* buffer, int size) const { return GetWindowText(buffer, size); }
    std::string GetText() const;
    int GetTextLen() const { return GetWindowTextLength(); }
    void SetText(const char* text);
    void ShowList(bool show = true);

private:
    UINT m_textLimit;
};
