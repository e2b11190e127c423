// A list view control (report mode: rows of items with sub-item columns), with the column and
// item records it takes. A record owns a copy of its text, so it may be made from a temporary;
// a text of LPSTR_TEXTCALLBACK is passed on as it is (the parent gives it on LVN_GETDISPINFO).
#pragma once

#include "platform/owl/Control.h"
#include "platform/owl/Geometry.h"
#include "platform/win32/controls/ImageList.h"
#include "platform/win32/controls/ListView.h"

#include <string>

class TListWindColumn : public LVCOLUMNA {
public:
    enum TFormat { Left = LVCFMT_LEFT, Center = LVCFMT_CENTER, Right = LVCFMT_RIGHT };

    // A column of `width` pixels; a width of 0 leaves it to the control.
    explicit TListWindColumn(const char* text = nullptr, int width = 0, TFormat how = Left, int subItem = 0);
    TListWindColumn(const TListWindColumn& other);
    TListWindColumn& operator=(const TListWindColumn& other);

    void SetText(const char* text);
    void SetWidth(int width);
    void SetFormat(TFormat how);
    void SetSubItem(int subItem);

private:
    std::string m_text;
};

class TListWindItem : public LVITEMA {
public:
    explicit TListWindItem(const char* text = nullptr, int subItem = 0);
    TListWindItem(const TListWindItem& other);
    TListWindItem& operator=(const TListWindItem& other);

    void SetText(const char* text);
    // The text a GetItem filled in.
    const char* GetText() const { return pszText; }
    void SetIndex(int index) { iItem = index; }
    int GetIndex() const { return iItem; }
    void SetSubItem(int subItem) { iSubItem = subItem; }
    int GetSubItem() const { return iSubItem; }
    void SetItemData(LPARAM data);
    LPARAM GetItemData() const { return lParam; }
    void SetImageIndex(int image);
    int GetImageIndex() const { return iImage; }
    // Makes room for a text of up to size - 1 characters that GetItem copies in.
    void SetTextBuffer(int size);

private:
    void PointAtText();
    std::string m_text;
    bool m_callback = false;
};

class TListWindow : public TControl {
public:
    TListWindow(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);
    TListWindow(TWindow* parent, int resourceId, TModule* module = nullptr);

    const char* GetClassName() override;

    // Columns; the answer of InsertColumn is the new column's index or -1.
    int InsertColumn(int colNum, const TListWindColumn& column);
    bool DeleteColumn(int colNum);
    bool SetColumn(int colNum, const TListWindColumn& column);
    int GetColumnWidth(int colNum) const;
    bool SetColumnWidth(int colNum, int width);

    // Items; InsertItem puts the item at `index` (-1: after the last) and answers where it went,
    // or -1.
    int InsertItem(TListWindItem& item, int index = -1);
    // The fields of `item` its mask names, for item `index` (-1: the item's own index).
    bool SetItem(TListWindItem& item, int index = -1, int subItem = -1);
    bool GetItem(TListWindItem& item, int index = -1, int subItem = -1) const;
    // Sets the text of the sub-item `item` names in row `index`.
    bool SetItemText(int index, const TListWindItem& item);
    bool SetItemText(int index, int subItem, const char* text);
    // Copies at most size - 1 characters of a cell; its length.
    int GetItemText(int index, int subItem, char* text, int size) const;
    std::string GetItemText(int index, int subItem) const;
    bool DeleteItem(int index);
    bool DeleteAllItems();
    int GetItemCount() const;
    int GetNextItem(int index, UINT flags) const;
    UINT GetItemState(int index, UINT mask) const;
    bool SetItemState(int index, UINT state, UINT mask);
    // The item's rectangle of kind `type` (LVIR_BOUNDS ...) in client coordinates.
    bool GetItemRect(int index, TRect* rect, int type) const;
    // The item at info.pt (client coordinates), or -1; fills the flags and the item.
    int HitTest(LVHITTESTINFO& info) const;
    bool EnsureVisible(int index, bool partialOk);

    bool SetBkColor(COLORREF color);
    bool SetTextBkColor(COLORREF color);
    bool SetTextColor(COLORREF color);
    // The image list of kind `which` (LVSIL_SMALL ...); the previous one.
    HIMAGELIST SetImageList(HIMAGELIST list, int which);
};
