// The table of the route table and the logbook dialogs over a dialog's list view. It keeps its
// own current row and marks it by inverting the row and framing it in black, instead of the list
// view's selection, so that the row stays plain to see on the bridge whether or not the control
// has the focus. Up and Down and clicks move the row; a single row is never marked.
#pragma once

#include "platform/owl/ListWindow.h"

class TFont;

class TPVGrid : public TListWindow {
public:
    // Binds the list view `resourceId` of `parent`; `font` (not owned, may be null) gives the
    // character size that derived grids measure their columns by.
    TPVGrid(TFont* font, TWindow* parent, int resourceId, int initialRow, TModule* module = nullptr);

    void SetupWindow() override;

    // Makes `row` current (limited to the list; -1 on an empty list), scrolls it into view and
    // repaints; the previous current row, or `row` when it was current already.
    int SetCurrentRow(int row);
    int GetCurrentRow() const { return m_currentRow; }
    // No row current (before a refill that chooses the row again).
    void ClearCurrentRow() { m_currentRow = -1; }
    int FirstRow() { return SetCurrentRow(0); }
    int LastRow() { return SetCurrentRow(0x7FFFFFFF); }
    int NextRow() { return SetCurrentRow(m_currentRow + 1); }
    int PrevRow() { return SetCurrentRow(m_currentRow - 1); }
    // The font's average character width and height, pixels; 0 until set up with a font.
    int GetCharWidth() const { return m_charWidth; }
    int GetCharHeight() const { return m_charHeight; }

    // Marks the current row, clipped to `update` (client coordinates) when given.
    virtual void PaintCurrentRow(const TRect* update);

    void EvPaint();
    void EvLButtonDown(UINT modKeys, const TPoint& point);
    void EvKeyDown(UINT key, UINT repeatCount, UINT flags);

    DECLARE_RESPONSE_TABLE(TPVGrid);

private:
    int m_currentRow;
    TFont* m_font;
    int m_charWidth = 0;
    int m_charHeight = 0;
};
