// The tree view's geometry, scrolling, painting and mouse and keyboard input.
//
// A row: [indent slots with the lines][button slot][image][label]. The label is the text's
// width plus margins; hit tests name the part under the point (TVHT_ONITEMINDENT,
// TVHT_ONITEMBUTTON, TVHT_ONITEMICON, TVHT_ONITEMLABEL, TVHT_ONITEMRIGHT).
//
// The mouse: a press on a button expands or collapses at once; a click on an item reports
// NM_CLICK on release and then selects the item, so that a parent handling NM_CLICK still
// sees the old selection, as on the original. A double click reports NM_DBLCLK and, unless
// the parent answers non-zero, toggles the item.
#include "platform/win32/controls/TreeViewControl.h"

#include "platform/win32/controls/ControlNotify.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/controls/ImageList.h"
#include "platform/win32/controls/ScrollBar.h"
#include "platform/win32/gdi/Brushes.h"
#include "platform/win32/gdi/Colors.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/DrawText.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Lines.h"
#include "platform/win32/gdi/Pens.h"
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
#include <cstdlib>

namespace {

// Turns the node tree into rows and pixels, and mouse and key input into expansions and
// selections. Visible() flattens the expanded branches into a cached list. An item's index in that
// list, less m_top and times RowHeight(), gives its vertical place, while its depth and m_scrollX
// give the horizontal one. Hit tests, painting and invalidation all go through the same rectangle
// helpers, so they agree. Scrolling goes through SetTop and SetScrollX, which clamp, refresh the
// bars and repaint. A press is remembered in m_press, m_pressItem and m_pressPoint, and the later
// move or release decides whether it becomes a drag or a click.
constexpr int kRowPad = 2;     // row height over the font's (or the image's)
constexpr int kImageGap = 3;   // between the image and the label
constexpr int kLabelPad = 2;   // between the label's edge and its text
constexpr int kButtonSide = 9; // the expand button, pixels
// Pixels the cursor must travel on either axis before a press turns into a drag.
constexpr int kDragDistance = 4;

} // namespace

HFONT TreeViewControl::Font() const { return m_font ? m_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// Rows fit the taller of font and image: a 13-pixel font with 16-pixel icons gives 16 + 2 = 18.
// The result is used only while m_itemHeight is 0, see RowHeight().
void TreeViewControl::MeasureFont() {
    const TEXTMETRICA metrics = FontMetricsOn(m_hwnd, Font());
    int cx = 0, cy = 0;
    if (m_normalImages)
        ImageList_GetIconSize(m_normalImages, &cx, &cy);
    m_rowHeight = std::max(static_cast<int>(metrics.tmHeight), cy) + kRowPad;
    // The indent only grows here, so a wider setting survives. With the initial 19, 16-pixel icons
    // need 16 + 3 = 19 and change nothing, while 32-pixel icons raise it to 35.
    m_indent = std::max(m_indent, cx + kImageGap);
}

// Measures on a DC of its own, so it also works outside painting, for hit tests and scroll ranges.
// The old font goes back in before the DC is released.
int TreeViewControl::TextWidth(const std::string& text) const {
    HDC hdc = GetDC(m_hwnd);
    HGDIOBJ old = SelectObject(hdc, Font());
    SIZE size{0, 0};
    GetTextExtentPoint32(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(hdc, old);
    ReleaseDC(m_hwnd, hdc);
    return size.cx;
}

int TreeViewControl::ImageWidth() const {
    int cx = 0, cy = 0;
    if (m_normalImages && ImageList_GetIconSize(m_normalImages, &cx, &cy))
        return cx;
    return 0;
}

// Rebuilds the list only when m_visibleValid has been cleared. Whatever adds, removes, reorders,
// expands or collapses items must clear that flag, or rows and hit tests go on using the old list.
// An expanded A with children A1 and A2, followed by B, gives A, A1, A2, B.
const std::vector<TreeViewControl::Node*>& TreeViewControl::Visible() const {
    if (m_visibleValid)
        return m_visible;
    m_visible.clear();
    // Depth first, children of expanded items only; an explicit stack keeps deep trees safe.
    std::vector<std::pair<const Node*, std::size_t>> stack{{&m_root, 0}};
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        if (next >= node->children.size()) {
            stack.pop_back();
            continue;
        }
        // `node` and `next` refer into the stack, so `next` is advanced before the push below,
        // which may move the stack's storage and leave both dangling.
        Node* child = node->children[next++];
        m_visible.push_back(child);
        if ((child->state & TVIS_EXPANDED) && !child->children.empty())
            stack.push_back({child, 0});
    }
    m_visibleValid = true;
    return m_visible;
}

// A linear search, giving -1 for an item hidden under a collapsed ancestor as well as for a null
// node.
int TreeViewControl::RowOf(const Node* node) const {
    const auto& visible = Visible();
    auto it = std::find(visible.begin(), visible.end(), node);
    return it == visible.end() ? -1 : static_cast<int>(it - visible.begin());
}

// The x where the image, or without images the label, begins. With an indent of 19, an item of
// depth 2 starts at 3 * 19 = 57 with TVS_LINESATROOT and at 38 without, less the horizontal
// scroll.
int TreeViewControl::ItemLeft(const Node& node) const {
    int slots = node.depth + ((Style() & TVS_LINESATROOT) ? 1 : 0);
    return slots * Indent() - m_scrollX;
}

// Client coordinates; a row above m_top gets a negative top, and callers have to cope with that.
// Without an image list the label starts right at ItemLeft().
RECT TreeViewControl::LabelRect(const Node& node, int row) const {
    int top = (row - m_top) * RowHeight();
    int left = ItemLeft(node) + (ImageWidth() ? ImageWidth() + kImageGap : 0);
    return RECT{left, top, left + TextWidth(TextOf(node)) + 2 * kLabelPad, top + RowHeight()};
}

RECT TreeViewControl::ButtonRect(const Node& node, int row) const {
    int top = (row - m_top) * RowHeight();
    int centreX = ItemLeft(node) - Indent() / 2;
    int centreY = top + RowHeight() / 2;
    // Right and bottom are exclusive, hence the + 1. With an indent of 19 and the item at x = 19,
    // the centre is 19 - 9 = 10 and the box runs from 6 to 15, nine pixels wide.
    return RECT{centreX - kButtonSide / 2, centreY - kButtonSide / 2, centreX + kButtonSide / 2 + 1, centreY + kButtonSide / 2 + 1};
}

// Counts whole rows only: a client 100 pixels high with rows of 18 gives 5, although part of a
// sixth shows. It can be 0 in a tiny window, so callers that step by it apply their own minimum.
int TreeViewControl::CountPerPage() const {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    return std::max(0, static_cast<int>(client.bottom) / std::max(1, RowHeight()));
}

HTREEITEM TreeViewControl::HitTest(TVHITTESTINFO& info) const {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    POINT pt = info.pt;
    info.flags = 0;
    info.hItem = nullptr;
    if (pt.y < 0)
        info.flags |= TVHT_ABOVE;
    if (pt.y >= client.bottom)
        info.flags |= TVHT_BELOW;
    if (pt.x < 0)
        info.flags |= TVHT_TOLEFT;
    if (pt.x >= client.right)
        info.flags |= TVHT_TORIGHT;
    // Outside the client area the flags may combine, such as above and to the left, and no item is
    // looked up.
    if (info.flags)
        return nullptr;
    const auto& visible = Visible();
    int row = m_top + pt.y / std::max(1, RowHeight());
    if (row >= static_cast<int>(visible.size())) {
        info.flags = TVHT_NOWHERE;
        return nullptr;
    }
    const Node& node = *visible[static_cast<std::size_t>(row)];
    info.hItem = node.handle;
    RECT button = ButtonRect(node, row);
    RECT label = LabelRect(node, row);
    int itemLeft = ItemLeft(node);
    // The parts are tested from right to left, so each test needs only its left edge. With
    // 16-pixel images, an indent of 19 and depth 0 under TVS_LINESATROOT, the image part starts at
    // 19 and the label at 38. Without images both edges coincide and the icon part is never
    // reported.
    if (pt.x >= label.right)
        info.flags = TVHT_ONITEMRIGHT;
    else if (pt.x >= label.left)
        info.flags = TVHT_ONITEMLABEL;
    else if (pt.x >= itemLeft)
        info.flags = TVHT_ONITEMICON;
    else if ((Style() & TVS_HASBUTTONS) && pt.x >= button.left - 2 && pt.x < button.right + 2 && HasChildren(node))
        info.flags = TVHT_ONITEMBUTTON;
    else
        info.flags = TVHT_ONITEMINDENT;
    return node.handle;
}

// Gives nothing for a stale handle or an item under a collapsed ancestor. An item that is merely
// scrolled out still gets its rectangle, lying outside the client area.
std::optional<RECT> TreeViewControl::ItemRect(HTREEITEM handle, bool textOnly) const {
    Node* node = Find(handle);
    int row = node ? RowOf(node) : -1;
    if (row < 0)
        return std::nullopt;
    if (textOnly)
        return LabelRect(*node, row);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    int top = (row - m_top) * RowHeight();
    return RECT{0, top, client.right, top + RowHeight()};
}

void TreeViewControl::SetTop(int top) {
    // The last page stays full: 20 visible items at 5 per page allow a top row of 15 at most. When
    // everything fits, the top is 0.
    int most = std::max(0, static_cast<int>(Visible().size()) - CountPerPage());
    top = std::clamp(top, 0, most);
    if (top == m_top)
        return;
    m_top = top;
    UpdateScrollBars();
    InvalidateAll();
}

void TreeViewControl::SetScrollX(int x) {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // Clamped so that the widest row ends at the right edge: content of 300 pixels in a client of
    // 200 scrolls by at most 100.
    x = std::clamp(x, 0, std::max(0, ContentWidth() - static_cast<int>(client.right)));
    if (x == m_scrollX)
        return;
    m_scrollX = x;
    UpdateScrollBars();
    InvalidateAll();
}

// Scrolls by the least that shows the row. With m_top 3 and 5 rows per page, row 12 sets the top
// to 12 - 5 + 1 = 8, making it the last full row. A hidden item leaves the view alone.
void TreeViewControl::ScrollIntoView(const Node* node) {
    int row = RowOf(node);
    if (row < 0)
        return;
    int perPage = std::max(1, CountPerPage());
    if (row < m_top)
        SetTop(row);
    else if (row >= m_top + perPage)
        SetTop(row - perPage + 1);
}

// The unscrolled right edge of the widest visible item. It measures the text of every visible item
// on each call, which is costly in a large tree.
int TreeViewControl::ContentWidth() const {
    int widest = 0;
    int scroll = m_scrollX;
    for (const Node* node : Visible()) {
        // ItemLeft() has already subtracted the scroll offset, so it is added back; otherwise the
        // range would shrink as the view scrolls right.
        int right = ItemLeft(*node) + scroll + (ImageWidth() ? ImageWidth() + kImageGap : 0) + TextWidth(TextOf(*node)) + 2 * kLabelPad;
        widest = std::max(widest, right);
    }
    return widest;
}

void TreeViewControl::UpdateScrollBars() {
    // Showing or hiding a bar resizes the client area, and handling that may lead back here; the
    // flag stops the nested call.
    if ((Style() & TVS_NOSCROLL) || m_updatingBars)
        return;
    m_updatingBars = true;
    // A bar that appears takes room from the other direction and may make the second bar
    // necessary. The second pass runs only if the client size changed, and two passes bound the
    // loop.
    for (int pass = 0; pass < 2; ++pass) {
        RECT client{};
        GetClientRect(m_hwnd, &client);
        // The range's end is inclusive. Twenty items give 0 to 19, and with a page of 5 the thumb
        // stops at 15, the same limit as in SetTop().
        SCROLLINFO vertical{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                            std::max(0, static_cast<int>(Visible().size()) - 1), static_cast<UINT>(std::max(1, CountPerPage())), m_top, 0};
        SetScrollInfo(m_hwnd, SB_VERT, &vertical, TRUE);
        SCROLLINFO horizontal{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, ContentWidth() - 1),
                              static_cast<UINT>(std::max(1, static_cast<int>(client.right))), m_scrollX, 0};
        SetScrollInfo(m_hwnd, SB_HORZ, &horizontal, TRUE);
        RECT after{};
        GetClientRect(m_hwnd, &after);
        if (EqualRect(&client, &after))
            break;
    }
    m_updatingBars = false;
}

// Does nothing while redrawing is off or when the item has no row. It marks the full width of the
// row, since lines, button and image lie outside the label.
void TreeViewControl::InvalidateNode(const Node* node) const {
    if (!m_redraw || !node)
        return;
    if (std::optional<RECT> r = ItemRect(node->handle, false))
        InvalidateRect(m_hwnd, &*r, TRUE);
}

void TreeViewControl::InvalidateAll() const {
    if (m_redraw)
        InvalidateRect(m_hwnd, nullptr, TRUE);
}

// Vertical positions count rows, so a line step is 1; horizontal ones count pixels, with the
// indent as the step. SetTop() and SetScrollX() clamp the result.
void TreeViewControl::OnVScroll(int code) {
    int page = std::max(1, CountPerPage());
    SetTop(ScrollRequestPosition(m_hwnd, SB_VERT, code, m_top, 1, page, static_cast<int>(Visible().size())));
}

void TreeViewControl::OnHScroll(int code) {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    int page = std::max(Indent(), static_cast<int>(client.right));
    SetScrollX(ScrollRequestPosition(m_hwnd, SB_HORZ, code, m_scrollX, Indent(), page, ContentWidth()));
}

// CLR_DEFAULT is resolved at each call rather than stored, so a changed system colour shows at the
// next paint.
COLORREF TreeViewControl::BackgroundColor() const { return m_background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : m_background; }
COLORREF TreeViewControl::TextColor() const { return m_text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : m_text; }

// Draws in layers: lines, then the button over them, then image, label and focus rectangle. It
// expects Paint() to have filled the background and selected Font() into the DC, because the
// label's width is measured with that font.
void TreeViewControl::PaintRow(HDC hdc, const Node& node, int row) const {
    DWORD style = Style();
    int top = (row - m_top) * RowHeight();
    int middle = top + RowHeight() / 2;
    int itemLeft = ItemLeft(node);
    bool rootSlot = (style & TVS_LINESATROOT) != 0;

    if (style & TVS_HASLINES) {
        HPEN pen = CreatePen(PS_DOT, 1, GetSysColor(COLOR_GRAYTEXT));
        HGDIOBJ oldPen = SelectObject(hdc, pen);
        // This item's own line: from its parent's line across to the item, and down to its
        // next sibling.
        if (node.depth > 0 || rootSlot) {
            int x = itemLeft - Indent() / 2;
            MoveToEx(hdc, x, middle, nullptr);
            LineTo(hdc, itemLeft, middle);
            const auto& siblings = node.parent->children;
            bool first = !siblings.empty() && siblings.front() == &node;
            bool last = !siblings.empty() && siblings.back() == &node;
            // The first top-level item has nothing above it, so its line begins at the middle of
            // the row. Other items start at the top edge to join the row above.
            MoveToEx(hdc, x, (first && node.depth == 0) ? middle : top, nullptr);
            // LineTo leaves out its end point, so the last sibling's line goes to middle + 1 to
            // fill the corner pixel.
            LineTo(hdc, x, last ? middle + 1 : top + RowHeight());
        }
        // The lines of ancestors that have siblings below pass through this row.
        for (const Node* up = node.parent; up && up->depth >= 0; up = up->parent) {
            if (up->depth == 0 && !rootSlot)
                break;
            const auto& siblings = up->parent->children;
            // An ancestor that is the last of its siblings had its line end in its own row, so
            // this row leaves that slot empty.
            if (!siblings.empty() && siblings.back() != up) {
                int x = ItemLeft(*up) - Indent() / 2;
                MoveToEx(hdc, x, top, nullptr);
                LineTo(hdc, x, top + RowHeight());
            }
        }
        // The pen must be out of the DC before it is deleted, as GDI does not delete a selected
        // object.
        SelectObject(hdc, oldPen);
        DeleteObject(pen);
    }
    if ((style & TVS_HASBUTTONS) && (node.depth > 0 || rootSlot) && HasChildren(node)) {
        RECT box = ButtonRect(node, row);
        FillSolidRect(hdc, box, BackgroundColor());
        FrameRect(hdc, &box, GetSysColorBrush(COLOR_3DSHADOW));
        HBRUSH sign = GetSysColorBrush(COLOR_WINDOWTEXT);
        int cx = (box.left + box.right) / 2;
        int cy = (box.top + box.bottom) / 2;
        // The horizontal bar is drawn in both states, and a collapsed item adds the vertical one
        // to make a plus. For a box from 6 to 15 the bar covers 8 to 12 and the upright stands at
        // x = 10.
        RECT minus{box.left + 2, cy, box.right - 2, cy + 1};
        FillRect(hdc, &minus, sign);
        if (!(node.state & TVIS_EXPANDED)) {
            RECT plus{cx, box.top + 2, cx + 1, box.bottom - 2};
            FillRect(hdc, &plus, sign);
        }
    }
    // Without the focus the selection shows only under TVS_SHOWSELALWAYS, and then in grey. A drop
    // highlight always gets the full highlight colours.
    bool selected = (node.state & TVIS_SELECTED) && (m_focused || (style & TVS_SHOWSELALWAYS));
    bool highlighted = selected || (node.state & TVIS_DROPHILITED);
    if (m_normalImages) {
        // The choice of image follows the selected state alone, so a selected item keeps its
        // selected image even when its highlight is hidden.
        int image = ImageOf(node, (node.state & TVIS_SELECTED) != 0);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(m_normalImages, &cx, &cy);
        if (image >= 0)
            ImageList_Draw(m_normalImages, image, hdc, itemLeft, top + (RowHeight() - cy) / 2,
                           highlighted && m_focused ? ILD_SELECTED | ILD_TRANSPARENT : ILD_TRANSPARENT);
    }
    RECT label = LabelRect(node, row);
    COLORREF text = TextColor();
    if (highlighted) {
        bool active = m_focused || (node.state & TVIS_DROPHILITED);
        FillSolidRect(hdc, label, GetSysColor(active ? COLOR_HIGHLIGHT : COLOR_3DFACE));
        text = GetSysColor(active ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    }
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, text);
    std::string caption = TextOf(node);
    RECT textRect{label.left + kLabelPad, label.top, label.right, label.bottom};
    // DT_NOPREFIX keeps an ampersand in the text as a character instead of underlining the next
    // one.
    DrawText(hdc, caption.c_str(), static_cast<int>(caption.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (m_focused && &node == m_selected) {
        SetTextColor(hdc, RGB(0, 0, 0));
        SetBkColor(hdc, RGB(255, 255, 255));
        DrawFocusRect(hdc, &label);
    }
}

void TreeViewControl::Paint() {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hwnd, &ps);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    HGDIOBJ oldFont = SelectObject(hdc, Font());
    FillSolidRect(hdc, ps.rcPaint, BackgroundColor());
    const auto& visible = Visible();
    // Starts at the top row and stops at the first row wholly below the client area, so a partly
    // visible last row is still drawn. Rows outside the update rectangle are skipped.
    for (int row = m_top; row < static_cast<int>(visible.size()); ++row) {
        int top = (row - m_top) * RowHeight();
        if (top >= client.bottom)
            break;
        if (top + RowHeight() <= ps.rcPaint.top || top >= ps.rcPaint.bottom)
            continue;
        PaintRow(hdc, *visible[static_cast<std::size_t>(row)], row);
    }
    SelectObject(hdc, oldFont);
    EndPaint(m_hwnd, &ps);
}

void TreeViewControl::OnButtonDown(POINT pt, bool right) {
    if (GetFocus() != m_hwnd)
        SetFocus(m_hwnd);
    // Moving the focus sends messages, and their handlers may destroy the window.
    if (!Alive())
        return;
    TVHITTESTINFO hit{pt, 0, nullptr};
    HTREEITEM item = HitTest(hit);
    // A button press leaves m_press alone, so its release reports no click and selects nothing.
    if (!right && (hit.flags & TVHT_ONITEMBUTTON)) {
        Expand(item, TVE_TOGGLE, By::User);
        return;
    }
    bool onItem = (hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)) ||
                  ((Style() & TVS_FULLROWSELECT) && (hit.flags & (TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT)));
    m_press = right ? Press::RightItem : Press::Item;
    // A press beside the items is recorded too, with a null item: its release still reports the
    // click but selects nothing.
    m_pressItem = onItem ? item : nullptr;
    m_pressPoint = pt;
    m_dragStarted = false;
    SetCapture(m_hwnd);
}

void TreeViewControl::OnButtonUp(POINT /*pt*/, bool right) {
    if (m_press == Press::None || right != (m_press == Press::RightItem))
        return;
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED and
    // any code it reaches should find the press already over.
    m_press = Press::None;
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
    if (m_dragStarted)
        return;
    NMHDR header{};
    LRESULT handled = Notify(header, right ? NM_RCLICK : NM_CLICK);
    // A non-zero answer from the parent suppresses the selection. A right click is only reported
    // and never selects here.
    if (!Alive() || handled || right)
        return;
    // The parent may have deleted the item during the notification, so the handle is looked up
    // again.
    if (m_pressItem && Find(m_pressItem))
        Select(m_pressItem, TVC_BYMOUSE);
}

void TreeViewControl::OnDoubleClick(POINT pt) {
    TVHITTESTINFO hit{pt, 0, nullptr};
    HTREEITEM item = HitTest(hit);
    if (hit.flags & TVHT_ONITEMBUTTON) {
        Expand(item, TVE_TOGGLE, By::User);
        return;
    }
    NMHDR header{};
    LRESULT handled = Notify(header, NM_DBLCLK);
    // The button was dealt with above; of the other parts only the image and the label toggle, not
    // the indent or the space to the right.
    if (!Alive() || handled || !item || !(hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)))
        return;
    Expand(item, TVE_TOGGLE, By::User);
}

void TreeViewControl::OnMouseMove(POINT pt) {
    if (m_press == Press::None || m_dragStarted || !m_pressItem || (Style() & TVS_DISABLEDRAGDROP))
        return;
    // Movement on one axis is enough: offsets of (3, 3) do not start a drag, (4, 0) does.
    if (std::abs(pt.x - m_pressPoint.x) < kDragDistance && std::abs(pt.y - m_pressPoint.y) < kDragDistance)
        return;
    // Set before the parent is told, so moves that arrive while it handles the notification start
    // no second drag. OnButtonUp() then also reports no click.
    m_dragStarted = true;
    if (Node* node = Find(m_pressItem))
        NotifyTree(m_press == Press::RightItem ? TVN_BEGINRDRAGA : TVN_BEGINDRAGA, 0, nullptr, node, m_pressPoint);
}

// The parent sees the key first, and its answer is not used. The visible list is fetched after
// that, since the parent may have changed the tree.
void TreeViewControl::OnKeyDown(WPARAM key) {
    NMTVKEYDOWN nm{};
    nm.wVKey = static_cast<WORD>(key);
    nm.flags = 0;
    Notify(nm.hdr, TVN_KEYDOWN);
    if (!Alive())
        return;
    const auto& visible = Visible();
    if (visible.empty())
        return;
    int row = m_selected ? RowOf(m_selected) : -1;
    int last = static_cast<int>(visible.size()) - 1;
    // One row less than a page, so a row of context remains: with 5 rows per page, Page Down goes
    // from row 10 to row 14.
    int page = std::max(1, CountPerPage() - 1);
    // Clamps the target, so Up on the first row and Down on the last stay where they are. With
    // nothing selected, or the selection hidden, the callers pass row 0 for the stepping keys.
    auto selectRow = [&](int r) {
        const auto& now = Visible();
        if (!now.empty())
            Select(now[static_cast<std::size_t>(std::clamp(r, 0, static_cast<int>(now.size()) - 1))]->handle, TVC_BYKEYBOARD);
    };
    switch (static_cast<int>(key)) {
    case VK_UP: selectRow(row < 0 ? 0 : row - 1); break;
    case VK_DOWN: selectRow(row < 0 ? 0 : row + 1); break;
    case VK_PRIOR: selectRow(row < 0 ? 0 : row - page); break;
    case VK_NEXT: selectRow(row < 0 ? 0 : row + page); break;
    case VK_HOME: selectRow(0); break;
    case VK_END: selectRow(last); break;
    // Left collapses an open item first and moves to the parent only when there is nothing to
    // collapse; on a closed top-level item it does nothing. Right mirrors this: it expands first,
    // then moves to the first child.
    case VK_LEFT:
        if (!m_selected)
            selectRow(0);
        else if ((m_selected->state & TVIS_EXPANDED) && HasChildren(*m_selected))
            Expand(m_selected->handle, TVE_COLLAPSE, By::User);
        else if (m_selected->parent != &m_root)
            Select(m_selected->parent->handle, TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        if (!m_selected)
            selectRow(0);
        else if (!(m_selected->state & TVIS_EXPANDED) && HasChildren(*m_selected))
            Expand(m_selected->handle, TVE_EXPAND, By::User);
        else if (!m_selected->children.empty())
            Select(m_selected->children.front()->handle, TVC_BYKEYBOARD);
        break;
    case VK_ADD:
        if (m_selected)
            Expand(m_selected->handle, TVE_EXPAND, By::User);
        break;
    case VK_SUBTRACT:
        if (m_selected)
            Expand(m_selected->handle, TVE_COLLAPSE, By::User);
        break;
    default: break;
    }
}
