/*
 * Marks one row over the list view's ordinary painting. Clicks and keys end in SetCurrentRow,
 * which limits the row and repaints the list; EvPaint lets the control draw and then inverts the
 * row. As inverting twice would undo the mark, it must fall on freshly drawn pixels, within the
 * updated area only.
 */
#include "src/framework/PVGrid.h"

#include "platform/owl/GdiObject.h"
#include "platform/win32/windows.h"

#include <algorithm>

DEFINE_RESPONSE_TABLE1(TPVGrid, TListWindow)
EV_WM_LBUTTONDOWN,
EV_WM_PAINT,
EV_WM_KEYDOWN,
END_RESPONSE_TABLE;

TPVGrid::TPVGrid(TFont* font, TWindow* parent, int resourceId, int initialRow, TModule* module)
    : TListWindow(parent, resourceId, module), m_currentRow(initialRow), m_font(font) {}

void TPVGrid::SetupWindow() {
    TListWindow::SetupWindow();
    if (m_font != nullptr) {
        TScreenDC dc;
        dc.SelectObject(static_cast<HFONT>(*m_font));
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        m_charWidth = metrics.tmAveCharWidth;
        m_charHeight = metrics.tmHeight;
    }
    SetBkColor(GetSysColor(COLOR_3DFACE));
    SetTextBkColor(GetSysColor(COLOR_3DFACE));
    SetTextColor(GetSysColor(COLOR_BTNTEXT));
    SetCurrentRow(m_currentRow);
}

int TPVGrid::SetCurrentRow(int row) {
    const int count = GetItemCount();
    if (count <= 0)
        return -1;
    // With five rows and row 4 current, NextRow asks for 5, gets 4 and repaints nothing.
    row = std::clamp(row, 0, count - 1);
    if (row == m_currentRow)
        return row;
    const int previous = m_currentRow;
    m_currentRow = row;
    if (count > 1 && GetHandle() != nullptr) {
        EnsureVisible(row, true);
        // The whole list, because the old row's inverted pixels must be redrawn too.
        Invalidate(true);
        UpdateWindow();
    }
    return previous;
}

void TPVGrid::PaintCurrentRow(const TRect* update) {
    TRect bounds;
    if (m_currentRow < 0 || !GetItemRect(m_currentRow, &bounds, LVIR_BOUNDS))
        return;
    TClientDC dc(GetHandle());
    if (update != nullptr)
        IntersectClipRect(dc, update->left, update->top, update->right, update->bottom);
    // The row's pixels inverted, then framed in black.
    dc.SelectStockObject(NULL_PEN);
    // XOR with white flips every colour bit; the null pen keeps the border out of it.
    dc.SelectStockObject(WHITE_BRUSH);
    const int previousMode = dc.SetROP2(R2_XORPEN);
    dc.Rectangle(bounds);
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(NULL_BRUSH);
    dc.SetROP2(previousMode);
    dc.Rectangle(bounds);
}

void TPVGrid::EvPaint() {
    // Read before the default painting, which validates the window and empties this rectangle.
    TRect update;
    ::GetUpdateRect(GetHandle(), &update, FALSE);
    DefaultProcessing();
    if (!update.IsEmpty() && GetItemCount() > 1)
        PaintCurrentRow(&update);
}

void TPVGrid::EvLButtonDown(UINT, const TPoint& point) {
    LVHITTESTINFO info{};
    // The fixed x makes only the click's height count, whichever column it hits.
    info.pt = {10, point.y};
    const int hit = HitTest(info);
    if (hit >= 0)
        SetCurrentRow(hit);
}

void TPVGrid::EvKeyDown(UINT key, UINT, UINT) {
    if (key == VK_UP)
        PrevRow();
    else if (key == VK_DOWN)
        NextRow();
}
