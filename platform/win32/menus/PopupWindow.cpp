/*
 * Paints and hosts the windows of open popup menus. CreatePopupWindow makes a hidden window,
 * stores the caller's PopupView pointer in its user data and only then shows it; PopupProc fetches
 * that pointer on each WM_PAINT and hands it to PaintPopup, which draws the frame and then one row
 * per item. The view is shared, not copied, so a change to its selected item shows at the next
 * repaint. RegisterMenuClass must have run before the first window is created.
 */
#include "platform/win32/menus/PopupWindow.h"

#include "platform/win32/gdi/Brushes.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/DrawText.h"
#include "platform/win32/gdi/Edges.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Rectangles.h"
#include "platform/win32/gdi/StockObjects.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/menus/MenuObject.h"
#include "platform/win32/menus/PopupTracking.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/Painting.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowLifecycle.h"
#include "platform/win32/window/WindowPos.h"

#include <string>

const char kPopupMenuClass[] = "#32768";

namespace {

// Right and bottom are exclusive, as FillRect takes them; the marks below count on this for their
// pixel widths. The system colour brush is not the caller's to delete.
void Fill(HDC dc, int left, int top, int right, int bottom, int colour) {
    RECT rect{left, top, right, bottom};
    FillRect(dc, &rect, GetSysColorBrush(colour));
}

// A tick of 7 columns, each 3 pixels tall, centred on (cx, cy).
void DrawCheck(HDC dc, int cx, int cy, int colour) {
    // Offsets of each column's top from cy: the stroke falls for two columns, then climbs for
    // four. With 3 pixels per column the tick covers rows cy - 3 to cy + 3.
    static constexpr int kTop[7] = {-1, 0, 1, 0, -1, -2, -3};
    for (int j = 0; j < 7; ++j)
        Fill(dc, cx - 3 + j, cy + kTop[j], cx - 2 + j, cy + kTop[j] + 3, colour);
}

void DrawRadio(HDC dc, int cx, int cy, int colour) {
    // Each row is twice its half width, so the dot is 2, 4, 6, 6, 4 and 2 pixels wide, from cy - 3
    // to cy + 2.
    static constexpr int kHalf[6] = {1, 2, 3, 3, 2, 1}; // half widths of the rows of a dot
    for (int j = 0; j < 6; ++j)
        Fill(dc, cx - kHalf[j], cy - 3 + j, cx + kHalf[j], cy - 2 + j, colour);
}

// A right-pointing triangle 4 pixels deep.
void DrawArrow(HDC dc, int left, int cy, int colour) {
    // Each column loses a pixel at both ends, giving heights of 7, 5, 3 and 1 around cy.
    for (int k = 0; k < 4; ++k)
        Fill(dc, left + k, cy - 3 + k, left + k + 1, cy + 4 - k, colour);
}

// The explicit length lets the text be a slice of the item's string with no terminator. Without
// DT_NOPREFIX, DrawText turns '&' into the mnemonic underline. The text colour stays set in the
// DC, so each call sets its own.
void DrawLabel(HDC dc, std::string_view text, RECT rect, UINT align, int colour) {
    SetTextColor(dc, GetSysColor(colour));
    DrawText(dc, text.data(), static_cast<int>(text.size()), &rect, DT_SINGLELINE | DT_VCENTER | align);
}

RECT Shifted(RECT rect) {
    return {rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
}

void PaintItem(HDC dc, const PopupLayout& layout, const RECT& row, const MenuItem& item, bool selected) {
    if (item.IsSeparator()) {
        int y = (row.top + row.bottom) / 2 - 1;
        Fill(dc, row.left + 1, y, row.right - 1, y + 1, COLOR_3DSHADOW);
        Fill(dc, row.left + 1, y + 1, row.right - 1, y + 2, COLOR_3DHILIGHT);
        return;
    }
    if (selected)
        Fill(dc, row.left, row.top, row.right, row.bottom, COLOR_HIGHLIGHT);
    int colour = selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    // Gray wins over the highlight text colour, so a selected grayed item still looks disabled on
    // its bar.
    if (item.IsGrayed())
        colour = COLOR_GRAYTEXT;
    int cy = (row.top + row.bottom) / 2;
    std::string_view label = ItemLabel(item.text), accelerator = ItemAccelerator(item.text);
    // An acceleratorLeft of 0 means the menu has no accelerator column, and the label may then run
    // up to the arrow.
    RECT labelRect{layout.textLeft, row.top,
                   layout.acceleratorLeft ? layout.acceleratorLeft : layout.arrowLeft, row.bottom};
    RECT acceleratorRect{layout.acceleratorLeft, row.top, layout.arrowLeft, row.bottom};
    // Grayed text is embossed: a highlight one pixel down and right under the gray.
    if (item.IsGrayed() && !selected) {
        // The light copy goes first so that the gray text lands on top of it. On a selection bar
        // it is left out.
        DrawLabel(dc, label, Shifted(labelRect), DT_LEFT, COLOR_3DHILIGHT);
        if (!accelerator.empty())
            DrawLabel(dc, accelerator, Shifted(acceleratorRect), DT_LEFT, COLOR_3DHILIGHT);
    }
    DrawLabel(dc, label, labelRect, DT_LEFT, colour);
    if (!accelerator.empty())
        DrawLabel(dc, accelerator, acceleratorRect, DT_LEFT, colour);
    // Middle of the margin before the text: with row.left 3 and textLeft 23 the mark is centred on
    // 13.
    int checkCentre = row.left + (layout.textLeft - row.left) / 2;
    if (item.state & MF_CHECKED) {
        if (item.type & MFT_RADIOCHECK)
            DrawRadio(dc, checkCentre, cy, colour);
        else
            DrawCheck(dc, checkCentre, cy, colour);
    }
    if (item.subMenu)
        DrawArrow(dc, layout.arrowLeft + 4, cy, colour);
}

void PaintPopup(HDC dc, const PopupView& view) {
    RECT client{0, 0, view.layout.size.cx, view.layout.size.cy};
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
    // The menu is looked up by handle at every paint, so one that no longer exists leaves just the
    // empty frame.
    auto menu = HandleTable::LookupAs<MenuObject>(view.menu, HandleKind::Menu);
    if (!menu)
        return;
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    SetBkMode(dc, TRANSPARENT);
    // The rows were laid out separately from this lookup, so the counts can differ if the menu has
    // changed; the smaller one keeps both indexes in range.
    std::size_t count = std::min(menu->items.size(), view.layout.rows.size());
    for (std::size_t i = 0; i < count; ++i)
        PaintItem(dc, view.layout, view.layout.rows[i], menu->items[i], static_cast<int>(i) == view.selected);
    // The caller's font goes back before the DC is released.
    SelectObject(dc, oldFont);
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint run even when no view is attached yet, because without them the
        // window would stay invalid and WM_PAINT would keep coming.
        HDC dc = BeginPaint(hwnd, &paint);
        if (auto* view = reinterpret_cast<PopupView*>(GetWindowLongPtr(hwnd, GWLP_USERDATA)))
            PaintPopup(dc, *view);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_CANCELMODE:
        // Cancels the whole tracked menu rather than closing this one popup.
        EndMenu();
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterMenuClass() {
    WNDCLASSA windowClass{};
    windowClass.style = CS_GLOBALCLASS | CS_SAVEBITS;
    windowClass.lpfnWndProc = PopupProc;
    windowClass.lpszClassName = kPopupMenuClass;
    RegisterClassA(&windowClass);
}

HFONT MenuFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The view must outlive the window, which keeps the bare pointer. Returns null if creation fails.
HWND CreatePopupWindow(HWND owner, const RECT& rect, PopupView* view) {
    HWND hwnd =
        CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupMenuClass, "", WS_POPUP, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, nullptr, nullptr);
    if (!hwnd)
        return nullptr;
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
    // Showing comes after the view is attached, so the first visible paint has something to draw.
    // SWP_NOMOVE and SWP_NOSIZE make the zero coordinates ignored.
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return hwnd;
}
