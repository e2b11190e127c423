// The tree view's state and behaviour, shared by its message handling (TreeView.cpp) and its
// geometry, painting and input (TreeViewDisplay.cpp).
//
// Items are nodes under an invisible root; a handle is a number given out once per control
// and looked up in a table, so a stale handle is refused rather than followed. The visible
// items are the root's children and, below each expanded item, its children, in order; row r
// of the control shows visible item `m_top + r`. An item of depth d (the root's children
// have depth 0) starts `Indent() * (d + 1)` pixels in with TVS_LINESATROOT, `Indent() * d`
// without; its button and lines sit in the indent before it, its image and label after.
//
// The parent hears of a change through WM_NOTIFY. It may do anything from inside a
// notification, destroying the control or deleting items included, so every sender checks
// that the window still lives (Alive()) and looks items up again by handle afterwards.
#pragma once

#include "platform/win32/controls/TreeView.h"
#include "platform/win32/WinTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class TreeViewControl {
public:
    explicit TreeViewControl(HWND hwnd);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // At WM_DESTROY: deletes every item, telling the parent of each.
    void OnDestroy();

private:
    struct Node {
        HTREEITEM handle = nullptr;
        Node* parent = nullptr;
        std::vector<Node*> children;
        std::string text;
        bool textCallback = false;
        int image = 0;
        int selectedImage = 0;
        int childrenFlag = 0; // cChildren: 0, 1, or I_CHILDRENCALLBACK
        bool childrenSet = false;
        LPARAM param = 0;
        UINT state = 0;
        bool deleting = false;
        int depth = 0;
    };
    enum class Press { None, Item, RightItem };
    // How an expansion was asked for: the message notifies only until the item has been
    // expanded once, as on the original; the user always notifies.
    enum class By { Message, User };

    // TreeView.cpp
    DWORD Style() const;
    bool Alive() const;
    Node* Find(HTREEITEM handle) const; // null for a stale handle and for TVI_ROOT
    Node* ParentOf(HTREEITEM parentHandle, bool& ok) const;
    LRESULT Notify(NMHDR& header, UINT code) const;
    LRESULT NotifyTree(UINT code, UINT action, const Node* oldItem, const Node* newItem, POINT drag = {0, 0}) const;
    void Describe(const Node* node, TVITEMA& item) const;
    std::string TextOf(const Node& node) const;
    bool HasChildren(const Node& node) const;
    int ImageOf(const Node& node, bool selected) const;

    HTREEITEM InsertItem(const TVINSERTSTRUCTA& insert);
    bool DeleteItem(HTREEITEM handle);
    void DeleteAll();
    bool SetItem(const TVITEMA& item);
    bool GetItem(TVITEMA& item) const;
    // TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE (with TVE_COLLAPSERESET): asks the parent
    // (TVN_ITEMEXPANDING), changes the state, tells the parent (TVN_ITEMEXPANDED).
    bool Expand(HTREEITEM handle, UINT action, By by);
    // Makes an item the selected one: TVN_SELCHANGING (which may refuse), TVN_SELCHANGED;
    // the item's ancestors are expanded and it is scrolled into view.
    bool Select(HTREEITEM handle, UINT cause);
    HTREEITEM NextItem(HTREEITEM handle, UINT relation) const;
    bool EnsureVisible(HTREEITEM handle);
    void SortChildren(Node& parent, bool recurse, PFNTVCOMPARE compare, LPARAM lParam);
    void Changed(); // the set of visible items changed

    // TreeViewDisplay.cpp
    HFONT Font() const;
    void MeasureFont();
    int Indent() const { return m_indent; }
    int RowHeight() const { return m_itemHeight > 0 ? m_itemHeight : m_rowHeight; }
    int ImageWidth() const;
    const std::vector<Node*>& Visible() const;
    int RowOf(const Node* node) const; // index among the visible items, or -1
    int ItemLeft(const Node& node) const;
    RECT LabelRect(const Node& node, int row) const;
    RECT ButtonRect(const Node& node, int row) const;
    int CountPerPage() const;
    HTREEITEM HitTest(TVHITTESTINFO& info) const;
    std::optional<RECT> ItemRect(HTREEITEM handle, bool textOnly) const;
    void SetTop(int top);
    void SetScrollX(int x);
    void ScrollIntoView(const Node* node);
    void UpdateScrollBars();
    void InvalidateNode(const Node* node) const;
    void InvalidateAll() const;
    void OnVScroll(int code);
    void OnHScroll(int code);
    void Paint();
    void PaintRow(HDC hdc, const Node& node, int row) const;
    int ContentWidth() const;
    int TextWidth(const std::string& text) const;
    COLORREF BackgroundColor() const;
    COLORREF TextColor() const;
    void OnFocus(bool focused);
    LRESULT HandleTreeMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ItemRectMessage(bool textOnly, RECT* rect) const;
    HIMAGELIST SetImageList(WPARAM which, HIMAGELIST list);
    LRESULT SelectItemMessage(UINT which, HTREEITEM handle);
    LRESULT SortChildrenMessage(UINT message, bool recurse, LPARAM lParam);
    COLORREF SetColour(COLORREF& slot, COLORREF colour);
    void OnButtonDown(POINT pt, bool right);
    void OnButtonUp(POINT pt, bool right);
    void OnDoubleClick(POINT pt);
    void OnMouseMove(POINT pt);
    void OnKeyDown(WPARAM key);

    HWND m_hwnd;
    Node m_root;
    std::unordered_map<ULONG_PTR, std::unique_ptr<Node>> m_nodes;
    ULONG_PTR m_nextHandle = 1;
    Node* m_selected = nullptr;
    Node* m_dropHighlight = nullptr;
    HFONT m_font = nullptr;
    HIMAGELIST m_normalImages = nullptr;
    HIMAGELIST m_stateImages = nullptr;
    int m_indent = 19;
    int m_rowHeight = 16;
    int m_itemHeight = 0; // TVM_SETITEMHEIGHT; 0 = from the font and images
    int m_top = 0;
    int m_scrollX = 0;
    COLORREF m_background = CLR_DEFAULT;
    COLORREF m_text = CLR_DEFAULT;
    bool m_focused = false;
    bool m_redraw = true;
    bool m_updatingBars = false;
    mutable bool m_visibleValid = false;
    mutable std::vector<Node*> m_visible;
    Press m_press = Press::None;
    HTREEITEM m_pressItem = nullptr;
    POINT m_pressPoint{0, 0};
    bool m_dragStarted = false;
};
