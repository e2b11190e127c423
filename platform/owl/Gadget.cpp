/*
 * Holds a gadget's geometry and look and reports changes to the window that contains it. Changes
 * to borders or margins ask that window for a new layout, while changes of bounds or enabled state
 * only invalidate. Until the gadget is inserted it has no window, and the setters just store their
 * values.
 */
#include "platform/owl/Gadget.h"

#include "platform/owl/GadgetWindow.h"
#include "platform/win32/windows.h"

TGadget::TGadget(int id, TBorderStyle borderStyle) : m_id(id) { SetBorderStyle(borderStyle); }

TGadget::~TGadget() {
    // Keeps the window from holding a dangling pointer. The window's own destructor clears
    // m_window first, so this step is skipped there.
    if (m_window != nullptr)
        m_window->Remove(*this);
}

void TGadget::SetBounds(const TRect& bounds) {
    if (bounds == m_bounds)
        return;
    // The area left and the area entered both need repainting, so this runs before and after the
    // assignment.
    Invalidate();
    m_bounds = bounds;
    Invalidate();
}

void TGadget::SetBorders(const TBorders& borders) {
    m_borders = borders;
    if (m_window != nullptr)
        m_window->GadgetChangedSize(*this);
}

void TGadget::SetMargins(const TMargins& margins) {
    m_margins = margins;
    if (m_window != nullptr)
        m_window->GadgetChangedSize(*this);
}

void TGadget::SetBorderStyle(TBorderStyle style) {
    m_borderStyle = style;
    // Raised, Recessed and Embossed get two pixels a side, the room the two-line edge from
    // DrawEdge takes.
    const unsigned width = style == None ? 0 : style == Plain ? 1 : 2;
    SetBorders({width, width, width, width});
}

void TGadget::SetEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Invalidate();
}

void TGadget::GetDesiredSize(TSize& size) {
    // Adds to the size passed in, so callers start from zero. Borders of 2 and margins of 3 on
    // both sides add 10 to the width.
    size.cx += static_cast<int>(m_borders.Left + m_borders.Right) + m_margins.Left + m_margins.Right;
    size.cy += static_cast<int>(m_borders.Top + m_borders.Bottom) + m_margins.Top + m_margins.Bottom;
}

void TGadget::GetInnerRect(TRect& rect) {
    rect = TRect(m_bounds.left + static_cast<int>(m_borders.Left) + m_margins.Left,
                 m_bounds.top + static_cast<int>(m_borders.Top) + m_margins.Top,
                 m_bounds.right - static_cast<int>(m_borders.Right) - m_margins.Right,
                 m_bounds.bottom - static_cast<int>(m_borders.Bottom) - m_margins.Bottom);
}

void TGadget::Paint(TDC& dc) { PaintBorder(dc); }

void TGadget::PaintBorder(TDC& dc) {
    if (m_borderStyle == None || m_bounds.IsEmpty())
        return;
    TRect rect = m_bounds;
    if (m_borderStyle == Plain) {
        ::FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
        return;
    }
    const UINT edge = m_borderStyle == Raised ? EDGE_RAISED : m_borderStyle == Recessed ? EDGE_SUNKEN : EDGE_ETCHED;
    ::DrawEdge(dc, &rect, edge, BF_RECT);
}

void TGadget::Invalidate(bool erase) { InvalidateRect(m_bounds, erase); }

void TGadget::InvalidateRect(const TRect& rect, bool erase) {
    if (m_window != nullptr && m_window->GetHandle() != nullptr && !rect.IsEmpty())
        m_window->InvalidateRect(rect, erase);
}

void TGadget::LButtonDown(UINT, const TPoint&) {}
void TGadget::LButtonUp(UINT, const TPoint&) {}
void TGadget::MouseMove(UINT, const TPoint&) {}

TSeparatorGadget::TSeparatorGadget(int size) : TGadget(0, None), m_size(size) { SetEnabled(false); }

void TSeparatorGadget::GetDesiredSize(TSize& size) {
    TGadget::GetDesiredSize(size);
    // Without a window, or in a Rectangular one, the room is added to the width.
    const bool vertical = GetGadgetWindow() != nullptr &&
                          GetGadgetWindow()->GetDirection() == TGadgetWindow::Vertical;
    (vertical ? size.cy : size.cx) += m_size;
}
