// A list box of strings, each with a 32-bit item datum. Indices count from 0; the operations
// answer the class's own results (LB_ERR, -1, for a missing item or selection).
#pragma once

#include "platform/owl/Control.h"

#include <string>

class TListBox : public TControl {
public:
    TListBox(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);
    TListBox(TWindow* parent, int resourceId, TModule* module = nullptr);

    const char* GetClassName() override;

    int AddString(const char* text);
    int InsertString(const char* text, int index);
    int DeleteString(int index);
    void ClearList();
    int GetCount() const;
    // The first item from after `indexStart` (-1: the start) that begins (FindString) or is
    // (FindExactString) the text, without regard to case.
    int FindString(const char* text, int indexStart = -1) const;
    int FindExactString(const char* text, int indexStart = -1) const;
    int GetStringLen(int index) const;
    // Copies the item's text (the buffer must hold GetStringLen + 1 characters); its length.
    int GetString(char* text, int index) const;
    std::string GetString(int index) const;
    LPARAM GetItemData(int index) const;
    int SetItemData(int index, LPARAM data);
    int GetSelIndex() const;
    int SetSelIndex(int index);
    int GetTopIndex() const;
    int SetTopIndex(int index);
};
