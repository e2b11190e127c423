// The list view's geometry, scrolling, painting and mouse and keyboard input.
//
// Geometry of a row (client pixels): column 0 holds the small image (indented by `indent`
// images) and the label after it; sub-item columns hold their text. The row's bounds span
// every column. Without LVS_EX_FULLROWSELECT only column 0 answers a hit test, as on the
// original, and the selection is drawn behind the label's text only.
#include "platform/win32/controls/ListViewControl.h"

#include "platform/win32/controls/ControlNotify.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/controls/ImageList.h"
#include "platform/win32/controls/ScrollBar.h"
#include "platform/win32/gdi/Brushes.h"
#include "platform/win32/gdi/Clipping.h"
#include "platform/win32/gdi/Colors.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/DrawText.h"
#include "platform/win32/gdi/Edges.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Rectangles.h"
#include "platform/win32/gdi/StockObjects.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/gdi/Text.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Input.h"
#include "platform/win32/window/Painting.h"
#include "platform/win32/window/RectFunctions.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowPos.h"

#include <algorithm>

namespace {

constexpr int kHeaderPad = 6;   // header height over the font's
constexpr int kRowPad = 2;      // row height over the font's (or the image's)
constexpr int kIconGap = 2;     // between a column's edge, the image and the label
constexpr int kTextPad = 4;     // between a cell's edge and its text
constexpr int kDividerGrip = 3; // pixels either side of a header divider that grab it

// GetKeyState puts the key's down state in the high bit of a signed SHORT, so a negative value
// means held. The low bit is the toggle state and does not count here.
bool KeyHeld(int vk) { return GetKeyState(vk) < 0; }

// The mask strips the other format bits a column may carry, so they cannot defeat the match;
// anything but right or centre is drawn left-aligned.
UINT AlignmentOf(int fmt) {
    switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

} // namespace

HFONT ListViewControl::Font() const { return m_font ? m_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// Caches the two heights that the rest of the geometry is built on, so they are stale after a
// change of font or small image list until this runs again. With a 13-pixel font and 16-pixel
// images, rows are 16 + 2 = 18 and the header is 13 + 6 = 19; images make rows taller but not the
// header.
void ListViewControl::MeasureFont() {
    const TEXTMETRICA metrics = FontMetricsOn(m_hwnd, Font());
    m_fontHeight = std::max(1, static_cast<int>(metrics.tmHeight));
    int imageHeight = 0;
    int imageWidth = 0;
    if (m_smallImages)
        ImageList_GetIconSize(m_smallImages, &imageWidth, &imageHeight);
    m_rowHeight = std::max(m_fontHeight, imageHeight) + kRowPad;
}

// Measures on a temporary DC with the control's own font. The old font goes back before the DC is
// released, so the control's font is not left selected in it.
int ListViewControl::StringWidth(const std::string& text) const {
    HDC hdc = GetDC(m_hwnd);
    HGDIOBJ old = SelectObject(hdc, Font());
    SIZE size{0, 0};
    GetTextExtentPoint32(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(hdc, old);
    ReleaseDC(m_hwnd, hdc);
    return size.cx;
}

int ListViewControl::HeaderHeight() const { return (Style() & LVS_NOCOLUMNHEADER) ? 0 : m_fontHeight + kHeaderPad; }

// Zero when there is no image list, which makes the icon rectangle empty and cancels the indent in
// ItemRect.
int ListViewControl::SmallImageWidth() const {
    int cx = 0, cy = 0;
    if (m_smallImages && ImageList_GetIconSize(m_smallImages, &cx, &cy))
        return cx;
    return 0;
}

// Sums the widths to the left of the column, so an index equal to the column count gives the right
// edge of the last one. With widths 100 and 60 and a scroll of 20, columns 0, 1 and 2 give -20, 80
// and 140.
int ListViewControl::ColumnLeft(int index) const {
    int x = -m_scrollX;
    for (int i = 0; i < index && i < static_cast<int>(m_columns.size()); ++i)
        x += m_columns[static_cast<std::size_t>(i)].width;
    return x;
}

int ListViewControl::TotalWidth() const {
    int total = 0;
    for (const Column& c : m_columns)
        total += c.width;
    return total;
}

RECT ListViewControl::ClientArea() const {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    return client;
}

// Counts whole rows, leaving out a partly shown last one: a client 200 high with a 19-pixel header
// and 18-pixel rows gives 181 / 18 = 10. A client shorter than the header gives 0, which callers
// must allow for.
int ListViewControl::CountPerPage() const {
    int rows = (static_cast<int>(ClientArea().bottom) - HeaderHeight()) / std::max(1, RowHeight());
    return std::max(0, rows);
}

std::optional<RECT> ListViewControl::ItemRect(int index, int part) const {
    if (!Valid(index))
        return std::nullopt;
    // Rows are placed relative to m_top and not clipped, so an item scrolled off gets a rectangle
    // above the header or below the client. With a header of 19, rows of 18 and m_top 3, item 5
    // spans 55 to 73.
    int top = HeaderHeight() + (index - m_top) * RowHeight();
    int bottom = top + RowHeight();
    int left = ColumnLeft(0);
    int column0Right = m_columns.empty() ? left : left + m_columns[0].width;
    int iconLeft = left + kIconGap + m_items[static_cast<std::size_t>(index)].indent * SmallImageWidth();
    int iconRight = iconLeft + SmallImageWidth();
    // The gap after the image exists only when there are images. The label's left edge is held at
    // the column's right edge so that a narrow column gives an empty label, not an inverted one: a
    // 10-pixel column at x 0 with 16-pixel images wants the label at 20, but gets 10 to 10.
    int labelLeft = std::min(iconRight + (SmallImageWidth() ? kIconGap : 0), std::max(left, column0Right));
    switch (part) {
    case LVIR_BOUNDS: return RECT{left, top, left + TotalWidth(), bottom};
    case LVIR_ICON: return RECT{iconLeft, top, iconRight, bottom};
    case LVIR_LABEL: return RECT{labelLeft, top, std::max(labelLeft, column0Right), bottom};
    case LVIR_SELECTBOUNDS:
        return FullRowSelect() ? RECT{iconLeft, top, left + TotalWidth(), bottom} : RECT{iconLeft, top, std::max(labelLeft, column0Right), bottom};
    default: return std::nullopt;
    }
}

// Only column 0 is divided into image and label; for the others the whole cell is returned,
// whatever `part` asks for. The row can be dereferenced because the index has been checked and
// LVIR_BOUNDS always has a rectangle for a valid item.
std::optional<RECT> ListViewControl::SubItemRect(int index, int subItem, int part) const {
    if (subItem == 0)
        return ItemRect(index, part);
    if (!Valid(index) || subItem < 0 || subItem >= static_cast<int>(m_columns.size()))
        return std::nullopt;
    std::optional<RECT> row = ItemRect(index, LVIR_BOUNDS);
    int left = ColumnLeft(subItem);
    return RECT{left, row->top, left + m_columns[static_cast<std::size_t>(subItem)].width, row->bottom};
}

// Each column owns its left edge but not its right, so neighbours never both claim a pixel and a
// zero-width column is never found. Right of the last column the answer is -1.
int ListViewControl::ColumnAt(int x) const {
    for (int i = 0; i < static_cast<int>(m_columns.size()); ++i) {
        int left = ColumnLeft(i);
        if (x >= left && x < left + m_columns[static_cast<std::size_t>(i)].width)
            return i;
    }
    return -1;
}

int ListViewControl::DividerAt(POINT pt) const {
    if (pt.y < 0 || pt.y >= HeaderHeight())
        return -1;
    // From the right, so that a zero-width column's divider is found after its neighbour's.
    for (int i = static_cast<int>(m_columns.size()) - 1; i >= 0; --i) {
        // Neighbouring grips can overlap, and the rightmost column wins. With widths 100 and 0
        // both dividers lie at 100, and a press there returns column 1, so a column dragged shut
        // can be pulled open again. An edge at 100 is grabbed from 97 to 103 inclusive.
        int right = ColumnLeft(i) + m_columns[static_cast<std::size_t>(i)].width;
        if (pt.x >= right - kDividerGrip && pt.x <= right + kDividerGrip)
            return i;
    }
    return -1;
}

// Fills `info` and returns the same index as `info.iItem`, or -1 for a miss. Outside the client
// the direction flags can combine, such as above and to the left; inside it the header, the space
// below the rows and the space right of the columns all answer LVHT_NOWHERE.
int ListViewControl::HitTest(LVHITTESTINFO& info, bool subItems) const {
    info.flags = 0;
    info.iItem = -1;
    info.iSubItem = 0;
    RECT client = ClientArea();
    POINT pt = info.pt;
    if (pt.y < 0)
        info.flags |= LVHT_ABOVE;
    if (pt.y >= client.bottom)
        info.flags |= LVHT_BELOW;
    if (pt.x < 0)
        info.flags |= LVHT_TOLEFT;
    if (pt.x >= client.right)
        info.flags |= LVHT_TORIGHT;
    if (info.flags)
        return -1;
    info.flags = LVHT_NOWHERE;
    if (pt.y < HeaderHeight())
        return -1;
    // The inverse of the row placement in ItemRect: with a header of 19, rows of 18 and m_top 3, y
    // 60 gives 3 + 41 / 18 = 5. Points above the header's bottom must be gone by now, since the
    // division would round a small negative offset to row m_top.
    int index = m_top + (pt.y - HeaderHeight()) / std::max(1, RowHeight());
    if (!Valid(index))
        return -1;
    int column = ColumnAt(pt.x);
    if (column < 0)
        return -1;
    RECT icon = *ItemRect(index, LVIR_ICON);
    RECT label = *ItemRect(index, LVIR_LABEL);
    if (PtInRect(&icon, pt))
        info.flags = LVHT_ONITEMICON;
    else if (PtInRect(&label, pt) || ((subItems || FullRowSelect()) && column > 0) || column == 0)
        info.flags = LVHT_ONITEMLABEL;
    // Undoes the label flag that may have been set above: without full-row selection, a caller
    // that did not ask for sub-items sees the other columns as empty space.
    if (column > 0 && !subItems && !FullRowSelect()) {
        info.flags = LVHT_NOWHERE;
        return -1;
    }
    info.iItem = index;
    if (subItems)
        info.iSubItem = column;
    return index;
}

// The last allowed top leaves the final page full: 25 items at 10 a page stop at 15. m_top is
// stored before the scroll bars are updated because they read it for the thumb position.
void ListViewControl::SetTop(int top) {
    int most = std::max(0, Count() - CountPerPage());
    top = std::clamp(top, 0, most);
    if (top == m_top)
        return;
    m_top = top;
    UpdateScrollBars();
    InvalidateAll();
}

void ListViewControl::SetScrollX(int x) {
    int most = std::max(0, TotalWidth() - static_cast<int>(ClientArea().right));
    x = std::clamp(x, 0, most);
    if (x == m_scrollX)
        return;
    m_scrollX = x;
    UpdateScrollBars();
    InvalidateAll();
}

bool ListViewControl::EnsureVisible(int index, bool partialOk) {
    if (!Valid(index))
        return false;
    int perPage = CountPerPage();
    if (index < m_top)
        SetTop(index);
    else if (perPage == 0)
        SetTop(index);
    else if (index >= m_top + perPage) {
        // A partly shown last row is enough when the caller says so.
        int shownPx = static_cast<int>(ClientArea().bottom) - (HeaderHeight() + (index - m_top) * RowHeight());
        // Scrolls just far enough to make the item the last whole row: with 10 rows a page, item
        // 12 brings the top to 3, showing 3 to 12.
        if (!(partialOk && shownPx > 0))
            SetTop(index - perPage + 1);
    }
    return true;
}

// Setting a scroll bar can resize the client area and so lead back here; m_updatingBars makes such
// a nested call return at once, leaving the outer loop to settle the sizes.
void ListViewControl::UpdateScrollBars() {
    if ((Style() & LVS_NOSCROLL) || m_updatingBars)
        return;
    // Showing one bar narrows the client area, which may call for the other: two passes settle it.
    m_updatingBars = true;
    for (int pass = 0; pass < 2; ++pass) {
        RECT client = ClientArea();
        // The range's upper end is inclusive, hence the count less one. With 25 items and a page
        // of 10 the furthest thumb position is 24 - 10 + 1 = 15, the same limit SetTop applies. An
        // empty list gives range 0 to 0 with page 1, which needs no bar.
        SCROLLINFO vertical{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, Count() - 1),
                            static_cast<UINT>(std::max(1, CountPerPage())), m_top, 0};
        SetScrollInfo(m_hwnd, SB_VERT, &vertical, m_redraw ? TRUE : FALSE);
        SCROLLINFO horizontal{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, TotalWidth() - 1),
                              static_cast<UINT>(std::max(1, static_cast<int>(client.right))), m_scrollX, 0};
        SetScrollInfo(m_hwnd, SB_HORZ, &horizontal, m_redraw ? TRUE : FALSE);
        RECT after = ClientArea();
        if (EqualRect(&client, &after))
            break;
    }
    m_updatingBars = false;
}

// The bounds stop at the last column, so they are widened to the client's full width, which is
// what Paint fills for a row. A bad index invalidates nothing, and with redraw off the request is
// dropped, not remembered.
void ListViewControl::InvalidateItem(int index) const {
    if (!m_redraw)
        return;
    if (std::optional<RECT> row = ItemRect(index, LVIR_BOUNDS)) {
        RECT r = *row;
        r.left = 0;
        r.right = ClientArea().right;
        InvalidateRect(m_hwnd, &r, TRUE);
    }
}

void ListViewControl::InvalidateAll() const {
    if (m_redraw)
        InvalidateRect(m_hwnd, nullptr, TRUE);
}

void ListViewControl::OnVScroll(int code) {
    int page = std::max(1, CountPerPage());
    SetTop(ScrollRequestPosition(m_hwnd, SB_VERT, code, m_top, 1, page, Count()));
}

// Works in pixels, unlike the vertical bar, which counts rows. The result may lie outside the
// range because SetScrollX clamps it.
void ListViewControl::OnHScroll(int code) {
    constexpr int kLinePx = 16;
    int page = std::max(kLinePx, static_cast<int>(ClientArea().right));
    SetScrollX(ScrollRequestPosition(m_hwnd, SB_HORZ, code, m_scrollX, kLinePx, page, TotalWidth()));
}

COLORREF ListViewControl::BackgroundColor() const { return m_background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : m_background; }
COLORREF ListViewControl::TextColor() const { return m_text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : m_text; }
// CLR_NONE is passed through as it is, so a caller has to test for it before filling; PaintItem
// does.
COLORREF ListViewControl::TextBackgroundColor() const {
    return m_textBackground == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : m_textBackground;
}

void ListViewControl::PaintHeader(HDC hdc) const {
    int height = HeaderHeight();
    if (height == 0)
        return;
    RECT client = ClientArea();
    SetBkMode(hdc, TRANSPARENT);
    int x = -m_scrollX;
    for (const Column& column : m_columns) {
        RECT cell{x, 0, x + column.width, height};
        // Advanced before the skip below, so that hidden columns still push the following ones
        // along.
        x += column.width;
        if (cell.right <= 0 || column.width == 0)
            continue;
        FillRect(hdc, &cell, GetSysColorBrush(COLOR_3DFACE));
        RECT edge = cell;
        DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT | BF_SOFT);
        RECT text{cell.left + kTextPad + 2, cell.top, cell.right - kTextPad - 2, cell.bottom};
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
        DrawText(hdc, column.text.c_str(), static_cast<int>(column.text.size()), &text,
                 AlignmentOf(column.fmt) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // The strip right of the last column is drawn as one blank header cell, so the header reaches
    // across the window.
    if (x < client.right) {
        RECT rest{x, 0, client.right, height};
        FillRect(hdc, &rest, GetSysColorBrush(COLOR_3DFACE));
        DrawEdge(hdc, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
}

void ListViewControl::PaintItem(HDC hdc, int index, const RECT& row) const {
    const Item& item = m_items[static_cast<std::size_t>(index)];
    // With no text background the row takes the control's background; the fill is left out when
    // both are CLR_NONE, so what is already there shows through.
    COLORREF textBackground = m_textBackground == CLR_NONE ? BackgroundColor() : TextBackgroundColor();
    if (m_background != CLR_NONE || m_textBackground != CLR_NONE)
        FillSolidRect(hdc, row, textBackground);

    // An unfocused control hides its selection unless LVS_SHOWSELALWAYS is set, and then draws it
    // in the button face colours.
    bool selected = (item.state & LVIS_SELECTED) && (m_focused || (Style() & LVS_SHOWSELALWAYS));
    COLORREF highlight = GetSysColor(m_focused ? COLOR_HIGHLIGHT : COLOR_3DFACE);
    COLORREF highlightText = GetSysColor(m_focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    RECT label = *ItemRect(index, LVIR_LABEL);
    RECT selection = label;
    // Fetched once and kept for both the selection width and the drawing below, since a callback
    // cell's text has to be asked of the parent.
    std::string text0 = m_columns.empty() ? std::string() : TextOf(index, m_columns[0].subItem);
    if (FullRowSelect())
        selection.right = row.right;
    else
        selection.right = std::min(label.right, label.left + StringWidth(text0) + 2 * kTextPad);
    if (selected)
        FillSolidRect(hdc, selection, highlight);

    if (m_smallImages && !m_columns.empty()) {
        int image = ImageOf(index);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(m_smallImages, &cx, &cy);
        RECT icon = *ItemRect(index, LVIR_ICON);
        if (image >= 0) {
            // The image is clipped to column 0, since it could otherwise spill into the next
            // column when the first is narrow. Restoring the DC brings back the wider clip for the
            // text.
            int saved = SaveDC(hdc);
            IntersectClipRect(hdc, row.left, row.top, ColumnLeft(0) + m_columns[0].width, row.bottom);
            ImageList_Draw(m_smallImages, image, hdc, icon.left, row.top + (RowHeight() - cy) / 2,
                           selected && m_focused ? ILD_SELECTED | ILD_TRANSPARENT : ILD_TRANSPARENT);
            RestoreDC(hdc, saved);
        }
    }

    SetBkMode(hdc, TRANSPARENT);
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
        const Column& column = m_columns[static_cast<std::size_t>(c)];
        int left = ColumnLeft(c);
        // Column 0's text starts at the label, clear of the image and indent; other columns use
        // their full width.
        RECT cell = c == 0 ? RECT{label.left, row.top, label.right, row.bottom} : RECT{left, row.top, left + column.width, row.bottom};
        if (cell.right <= 0 || cell.right <= cell.left)
            continue;
        bool inSelection = selected && (c == 0 || FullRowSelect());
        SetTextColor(hdc, inSelection ? highlightText : TextColor());
        std::string text = c == 0 ? text0 : TextOf(index, column.subItem);
        RECT textRect{cell.left + kTextPad, cell.top, cell.right - kTextPad, cell.bottom};
        DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &textRect,
                 AlignmentOf(column.fmt) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (m_focused && (item.state & LVIS_FOCUSED)) {
        // The text loop leaves the last cell's colour in the DC, so fixed black and white are set
        // to keep the focus rectangle from depending on it.
        SetTextColor(hdc, RGB(0, 0, 0));
        SetBkColor(hdc, RGB(255, 255, 255));
        DrawFocusRect(hdc, &selection);
    }
}

// Paints the area below the rows, then the rows and grid under a clip that keeps them off the
// header, and last the header, once that clip has been lifted.
void ListViewControl::Paint() {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hwnd, &ps);
    RECT client = ClientArea();
    HGDIOBJ oldFont = SelectObject(hdc, Font());
    int header = HeaderHeight();
    RECT items{client.left, header, client.right, client.bottom};
    if (m_background != CLR_NONE) {
        // What no row covers: below the last row.
        int rowsBottom = header + (Count() - m_top) * RowHeight();
        RECT below{client.left, std::max(header, rowsBottom), client.right, client.bottom};
        if (below.bottom > below.top)
            FillSolidRect(hdc, below, BackgroundColor());
    }
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, items.left, items.top, items.right, items.bottom);
    for (int i = m_top; i < Count(); ++i) {
        RECT row = *ItemRect(i, LVIR_BOUNDS);
        if (row.top >= client.bottom)
            break;
        RECT full{client.left, row.top, client.right, row.bottom};
        RECT dirty;
        // Rows outside the update rectangle are skipped before PaintItem, which also spares the
        // parent the text requests for their callback cells.
        if (!IntersectRect(&dirty, &full, &ps.rcPaint))
            continue;
        // PaintItem fills only as far as the last column, so the full width is filled first.
        if (m_background != CLR_NONE)
            FillSolidRect(hdc, full, BackgroundColor());
        PaintItem(hdc, i, row);
    }
    if (m_exStyle & LVS_EX_GRIDLINES) {
        HBRUSH line = GetSysColorBrush(COLOR_3DFACE);
        // Lines take the last pixel of each column and row: a column from 0 to 100 has its line at
        // 99. The horizontal ones carry on below the last item to the bottom of the client.
        for (int c = 0, x = -m_scrollX; c < static_cast<int>(m_columns.size()); ++c) {
            x += m_columns[static_cast<std::size_t>(c)].width;
            RECT vertical{x - 1, header, x, client.bottom};
            FillRect(hdc, &vertical, line);
        }
        for (int y = header + RowHeight(); y <= client.bottom; y += RowHeight()) {
            RECT horizontal{-m_scrollX, y - 1, TotalWidth() - m_scrollX, y};
            FillRect(hdc, &horizontal, line);
        }
    }
    RestoreDC(hdc, saved);
    PaintHeader(hdc);
    SelectObject(hdc, oldFont);
    EndPaint(m_hwnd, &ps);
}

void ListViewControl::MoveCaret(int index, bool extend) {
    if (!Valid(index))
        return;
    if (extend && !SingleSelection()) {
        int anchor = Valid(m_selectionMark) ? m_selectionMark : index;
        int low = std::min(anchor, index);
        int high = std::max(anchor, index);
        // Each ChangeState can run parent code, so the window and the count are tested again on
        // every step. Items outside the range are deselected in the same pass.
        for (int i = 0; i < Count() && Alive(); ++i)
            ChangeState(i, (i >= low && i <= high) ? LVIS_SELECTED : 0, LVIS_SELECTED);
        if (!Alive())
            return;
        ChangeState(index, LVIS_FOCUSED, LVIS_FOCUSED);
        // Keeps the fixed end of the range for the next extension: from mark 3, extending to 6
        // selects 3 to 6, and then extending to 1 selects 1 to 3.
        m_selectionMark = anchor;
    } else {
        // With LVS_SINGLESEL this pass is not needed, because ChangeState itself keeps to one
        // selected item.
        if (!SingleSelection())
            for (int i = 0; i < Count() && Alive(); ++i)
                if (i != index)
                    ChangeState(i, 0, LVIS_SELECTED);
        if (!Alive() || !Valid(index))
            return;
        ChangeState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    if (Alive())
        EnsureVisible(index, false);
}

void ListViewControl::OnButtonDown(POINT pt, bool right, WPARAM keys) {
    // Moving the focus sends messages whose handlers may destroy the window, hence the check
    // before any member is touched.
    if (GetFocus() != m_hwnd)
        SetFocus(m_hwnd);
    if (!Alive())
        return;
    m_pressPoint = pt;
    if (pt.y < HeaderHeight()) {
        if (right)
            return;
        // Dividers are tried before columns because their grips overlap the cells on either side.
        int divider = DividerAt(pt);
        if (divider >= 0) {
            m_drag = Drag::ColumnWidth;
            m_dragColumn = divider;
            m_dragStartX = pt.x;
            m_dragStartWidth = m_columns[static_cast<std::size_t>(divider)].width;
        } else {
            m_drag = Drag::Header;
            m_pressSubItem = ColumnAt(pt.x);
        }
        SetCapture(m_hwnd);
        return;
    }
    LVHITTESTINFO hit{pt, 0, -1, 0};
    int index = HitTest(hit, false);
    LVHITTESTINFO sub{pt, 0, -1, 0};
    // The second test finds the column under the pointer even where the first, which decides
    // selection, reports a miss; the click notification carries both answers.
    HitTest(sub, true);
    if (index >= 0) {
        bool control = (keys & MK_CONTROL) != 0;
        bool shift = (keys & MK_SHIFT) != 0;
        if (right) {
            // A right press on an already selected item leaves a multiple selection whole, so a
            // command that follows can apply to all of it.
            if (!(m_items[static_cast<std::size_t>(index)].state & LVIS_SELECTED))
                MoveCaret(index, false);
        } else if (control && !SingleSelection()) {
            UINT state = m_items[static_cast<std::size_t>(index)].state;
            // Both bits are in the mask, so leaving out LVIS_SELECTED clears it: the item's
            // selection is toggled while it takes the focus either way.
            ChangeState(index, (state & LVIS_SELECTED) ? LVIS_FOCUSED : (LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
        } else {
            MoveCaret(index, shift);
        }
    } else if (!right) {
        SetItemState(-1, 0, LVIS_SELECTED);
    }
    if (!Alive())
        return;
    m_pressItem = index;
    m_pressSubItem = sub.iSubItem;
    m_drag = right ? Drag::RightItem : Drag::Item;
    SetCapture(m_hwnd);
}

void ListViewControl::OnButtonUp(POINT pt, bool right) {
    Drag drag = m_drag;
    // The button released must be the one that began the drag; releasing the other leaves the drag
    // running.
    if (drag == Drag::None || (right != (drag == Drag::RightItem)))
        return;
    // Cleared before the capture is released and the parent is told, so code run from either finds
    // no drag in progress. The local copy decides what follows.
    m_drag = Drag::None;
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
    if (drag == Drag::Header) {
        // A header click counts only when the button comes up over the column it went down on.
        if (pt.y >= 0 && pt.y < HeaderHeight() && ColumnAt(pt.x) == m_pressSubItem && m_pressSubItem >= 0 &&
            !(Style() & LVS_NOSORTHEADER))
            NotifyItem(LVN_COLUMNCLICK, -1, m_pressSubItem, 0, 0, 0, 0);
        return;
    }
    // Reports the item, sub-item and point of the press, not of the release.
    if (drag == Drag::Item || drag == Drag::RightItem)
        NotifyActivate(right ? NM_RCLICK : NM_CLICK, m_pressItem, m_pressSubItem, m_pressPoint);
}

void ListViewControl::OnDoubleClick(POINT pt, bool right) {
    if (pt.y < HeaderHeight())
        return;
    LVHITTESTINFO hit{pt, 0, -1, 0};
    int index = HitTest(hit, false);
    LVHITTESTINFO sub{pt, 0, -1, 0};
    HitTest(sub, true);
    if (index >= 0 && !(m_items[static_cast<std::size_t>(index)].state & LVIS_SELECTED))
        MoveCaret(index, false);
    if (!Alive())
        return;
    // Sent for a miss too, with index -1; the activation after it needs the left button and an
    // item.
    NotifyActivate(right ? NM_RDBLCLK : NM_DBLCLK, index, sub.iSubItem, pt);
    if (!right && index >= 0 && Alive())
        NotifyActivate(LVN_ITEMACTIVATE, index, sub.iSubItem, pt);
}

void ListViewControl::OnMouseMove(POINT pt) {
    if (m_drag == Drag::ColumnWidth)
        SetColumnWidth(m_dragColumn, std::max(0, m_dragStartWidth + static_cast<int>(pt.x) - m_dragStartX));
}

void ListViewControl::OnKeyDown(WPARAM key) {
    NMLVKEYDOWN nm{};
    nm.wVKey = static_cast<WORD>(key);
    nm.flags = 0;
    Notify(nm.hdr, LVN_KEYDOWN);
    if (!Alive() || Count() == 0)
        return;
    int current = FocusedItem();
    // A page key moves one row less than a page, so one row stays in view as context: 10 visible
    // rows move the focus by 9.
    int page = std::max(1, CountPerPage() - 1);
    int target;
    switch (static_cast<int>(key)) {
    case VK_UP: target = current < 0 ? 0 : current - 1; break;
    case VK_DOWN: target = current < 0 ? 0 : current + 1; break;
    case VK_PRIOR: target = current < 0 ? 0 : current - page; break;
    case VK_NEXT: target = current < 0 ? 0 : current + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count() - 1; break;
    case VK_SPACE:
        if (current >= 0 && KeyHeld(VK_CONTROL) && !SingleSelection())
            ChangeState(current, (m_items[static_cast<std::size_t>(current)].state & LVIS_SELECTED) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        return;
    default: return;
    }
    // Targets may overshoot by design of the cases above: Up on item 0 gives -1 and is brought
    // back to 0. The list is known not to be empty here, which the clamp needs.
    MoveCaret(std::clamp(target, 0, Count() - 1), KeyHeld(VK_SHIFT));
}
