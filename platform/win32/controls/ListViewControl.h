// The list view's state and behaviour, shared by its message handling (ListView.cpp) and its
// geometry, painting and input (ListViewDisplay.cpp).
//
// Report mode: a header row of columns over rows of items, one row per item; column c shows
// sub-item `Column::subItem` (0 is the item's own text). Rows are `RowHeight()` pixels from
// `HeaderHeight()` down, the first shown being `m_top`; columns start at -`m_scrollX`.
//
// The parent hears of a change through WM_NOTIFY. It may do anything from inside a
// notification, destroying the control included, so every notification is sent with the
// state complete, and the sender checks that the window still lives (Alive()) and that an
// index is still in range before going on.
#pragma once

#include "platform/win32/controls/ListView.h"
#include "platform/win32/WinTypes.h"

#include <optional>
#include <string>
#include <vector>

class ListViewControl {
public:
    explicit ListViewControl(HWND hwnd);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // At WM_DESTROY: deletes every item, telling the parent of each.
    void OnDestroy();

private:
    struct Cell {
        std::string text;
        bool callback = false; // LPSTR_TEXTCALLBACK: asked for with LVN_GETDISPINFO
        int image = -1;
    };
    struct Item {
        std::vector<Cell> cells{1}; // by sub-item number
        UINT state = 0;
        LPARAM param = 0;
        int indent = 0;
    };
    struct Column {
        int fmt = LVCFMT_LEFT;
        int width = 0;
        std::string text;
        int subItem = 0;
        int image = -1;
    };
    enum class Drag { None, Item, RightItem, Header, ColumnWidth };

    // ListView.cpp: items, columns and the notifications about them.
    DWORD Style() const;
    bool SingleSelection() const { return (Style() & LVS_SINGLESEL) != 0; }
    bool FullRowSelect() const { return (m_exStyle & LVS_EX_FULLROWSELECT) != 0; }
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    bool Alive() const;
    LRESULT Notify(NMHDR& header, UINT code) const;
    LRESULT NotifyItem(UINT code, int item, int subItem, UINT newState, UINT oldState, UINT changed, LPARAM param,
                       POINT action = {0, 0}) const;
    void NotifyActivate(UINT code, int item, int subItem, POINT action) const;
    // The text of a cell, asked of the parent for callback cells.
    std::string TextOf(int index, int subItem) const;
    int ImageOf(int index) const;

    int InsertItem(const LVITEMA& item);
    bool SetItem(const LVITEMA& item);
    bool GetItem(LVITEMA& item) const;
    int CopyText(int index, LVITEMA& item) const;
    bool SetItemText(int index, const LVITEMA& item);
    bool DeleteItem(int index);
    bool DeleteAllItems();
    // Changes an item's state bits under `mask`, asking the parent first (LVN_ITEMCHANGING)
    // and telling it after (LVN_ITEMCHANGED); keeps one focused item, and one selected item
    // with LVS_SINGLESEL. False when the parent refused.
    bool ChangeState(int index, UINT state, UINT mask);
    bool SetItemState(int index, UINT state, UINT mask); // index -1: every item
    int NextItem(int start, UINT flags) const;
    int FocusedItem() const;
    int SelectedCount() const;

    int InsertColumn(int index, const LVCOLUMNA& column);
    bool SetColumn(int index, const LVCOLUMNA& column);
    bool GetColumn(int index, LVCOLUMNA& column) const;
    bool DeleteColumn(int index);
    bool SetColumnWidth(int index, int width);

    // ListViewDisplay.cpp: geometry, scrolling, painting and input.
    HFONT Font() const;
    void MeasureFont();
    int HeaderHeight() const;
    int RowHeight() const { return m_rowHeight; }
    int SmallImageWidth() const;
    int ColumnLeft(int index) const; // client x of a column's left edge
    int TotalWidth() const;
    RECT ClientArea() const;
    int CountPerPage() const;
    // The rectangle of an item part (LVIR_*) in client coordinates; nullopt for a bad index.
    std::optional<RECT> ItemRect(int index, int part) const;
    std::optional<RECT> SubItemRect(int index, int subItem, int part) const;
    int HitTest(LVHITTESTINFO& info, bool subItems) const;
    int ColumnAt(int x) const;
    int DividerAt(POINT pt) const; // the column whose right edge is under pt in the header, or -1
    void SetTop(int top);
    void SetScrollX(int x);
    bool EnsureVisible(int index, bool partialOk);
    void UpdateScrollBars();
    void InvalidateItem(int index) const;
    void InvalidateAll() const;
    void OnVScroll(int code);
    void OnHScroll(int code);
    void Paint();
    void PaintHeader(HDC hdc) const;
    void PaintItem(HDC hdc, int index, const RECT& row) const;
    COLORREF BackgroundColor() const;
    COLORREF TextColor() const;
    COLORREF TextBackgroundColor() const;
    int StringWidth(const std::string& text) const;

    void OnSetFont(HFONT font, bool redraw);
    void OnFocus(bool focused);
    LRESULT HandleItemMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleViewMessage(UINT message, WPARAM wParam, LPARAM lParam);
    HIMAGELIST SetImageList(int which, HIMAGELIST list);
    LRESULT ItemRectMessage(UINT message, int index, RECT* rect) const;
    void OnButtonDown(POINT pt, bool right, WPARAM keys);
    void OnButtonUp(POINT pt, bool right);
    void OnDoubleClick(POINT pt, bool right);
    void OnMouseMove(POINT pt);
    void OnKeyDown(WPARAM key);
    // Makes `index` the focused and only selected item (or, with `extend`, selects from the
    // selection mark to it), and scrolls it into view.
    void MoveCaret(int index, bool extend);

    HWND m_hwnd;
    std::vector<Item> m_items;
    std::vector<Column> m_columns;
    HFONT m_font = nullptr;
    int m_rowHeight = 16;
    int m_fontHeight = 13;
    int m_top = 0;
    int m_scrollX = 0;
    int m_selectionMark = -1;
    DWORD m_exStyle = 0;
    HIMAGELIST m_smallImages = nullptr;
    HIMAGELIST m_normalImages = nullptr;
    HIMAGELIST m_stateImages = nullptr;
    COLORREF m_background = CLR_DEFAULT; // CLR_DEFAULT: the system colours, as they are now
    COLORREF m_text = CLR_DEFAULT;
    COLORREF m_textBackground = CLR_DEFAULT;
    UINT m_callbackMask = 0;
    bool m_focused = false;
    bool m_redraw = true;
    Drag m_drag = Drag::None;
    int m_pressItem = -1;
    int m_pressSubItem = -1;
    int m_dragColumn = -1;
    int m_dragStartX = 0;
    int m_dragStartWidth = 0;
    POINT m_pressPoint{0, 0};
    bool m_updatingBars = false;
};
