// A tree view control, with the item record it takes. Items are named by their HTREEITEM;
// a record owns a copy of its text, and a text of LPSTR_TEXTCALLBACK is passed on as it is
// (the parent gives it on TVN_GETDISPINFO).
#pragma once

#include "platform/owl/Control.h"
#include "platform/win32/controls/TreeView.h"

#include <string>

class TTreeItem : public TVITEMA {
public:
    explicit TTreeItem(const char* text = nullptr, LPARAM data = 0);
    TTreeItem(const TTreeItem& other);
    TTreeItem& operator=(const TTreeItem& other);

    void SetText(const char* text);
    const char* GetText() const { return pszText; }
    void SetItemData(LPARAM data);
    LPARAM GetItemData() const { return lParam; }
    void SetHTreeItem(HTREEITEM item);
    HTREEITEM GetHTreeItem() const { return hItem; }
    // Makes room for a text of up to size - 1 characters that GetItem copies in.
    void SetTextBuffer(int size);

private:
    void PointAtText();
    std::string m_text;
    bool m_callback = false;
};

class TTreeWindow : public TControl {
public:
    TTreeWindow(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);
    TTreeWindow(TWindow* parent, int resourceId, TModule* module = nullptr);

    const char* GetClassName() override;

    // Inserts under `parentItem` (TVI_ROOT at the top) after `insertAfter` (TVI_LAST,
    // TVI_FIRST, TVI_SORT or a sibling); the new item, or null.
    HTREEITEM InsertItem(HTREEITEM parentItem, HTREEITEM insertAfter, const TTreeItem& item);
    bool DeleteItem(HTREEITEM item);
    bool DeleteAllItems();
    bool ExpandItem(HTREEITEM item, UINT flag = TVE_EXPAND);
    bool EnsureVisible(HTREEITEM item);
    bool SelectItem(HTREEITEM item, UINT flag = TVGN_CARET);

    HTREEITEM GetNextItem(HTREEITEM item, UINT flag) const;
    HTREEITEM GetRoot() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetSelection() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }

    // The fields of the item its record names (hItem), as its mask asks.
    bool GetItem(TTreeItem& item) const;
    bool SetItem(const TTreeItem& item);
    // The item's datum, 0 for a missing item.
    LPARAM GetItemData(HTREEITEM item) const;
    UINT GetCount() const;
    UINT GetIndent() const;
    void SetIndent(UINT indentPixels);
};
