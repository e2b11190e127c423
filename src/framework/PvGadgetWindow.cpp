/*
 * Tiles a row or column of gadgets so that they can share one extent across the tiling direction,
 * and can keep the window large enough for them. LargestExtentAcross supplies that extent both to
 * TileGadgets, which places the gadgets, and to EvWindowPosChanging, which corrects a requested
 * size before Windows applies it. The resulting size is stored in Attr, from which
 * KeepAttributeSize sizes the window after a gadget is inserted or removed.
 */
#include "src/framework/PvGadgetWindow.h"

#include "platform/win32/windows.h"

#include <algorithm>

DEFINE_RESPONSE_TABLE2(TPvGadgetWindow, TPvUIObj, TGadgetWindow)
EV_WM_WINDOWPOSCHANGING,
END_RESPONSE_TABLE;

TPvGadgetWindow::TPvGadgetWindow(TWindow* parent, TTileDirection direction, const TRect& margins, int menuId, int,
                                 int frameStyle, TEqualWidth equalWidth, TModule* module)
    : TGadgetWindow(parent, direction, nullptr, module),
      TPvUIObj(menuId, "Gadget window", this, THandlerChoice::GivenOnly), m_frameStyle(frameStyle),
      m_equalWidth(equalWidth) {
    Attr.Style |= WS_CLIPSIBLINGS;
    SetBkgndColor(GetSysColor(COLOR_3DFACE));
    if (m_frameStyle == kNoFrame)
        Attr.Style &= ~WS_BORDER;
    else
        Attr.Style |= WS_DLGFRAME;
    TGadget::TMargins gadgetMargins;
    gadgetMargins.Left = margins.left;
    gadgetMargins.Top = margins.top;
    gadgetMargins.Right = margins.right;
    gadgetMargins.Bottom = margins.bottom;
    SetMargins(gadgetMargins);
    SetShrinkWrap(false, true);
}

void TPvGadgetWindow::SetEqualWidth(TEqualWidth equalWidth) {
    m_equalWidth = equalWidth;
    LayoutSession();
}

// Totals for both edges, which is why GetInnerRect takes half per edge: a frame 3 pixels high
// gives 6 here, and 3 each at the top and bottom.
TSize TPvGadgetWindow::FrameAllowance() const {
    if (m_frameStyle == kNoFrame)
        return {};
    return {2 * GetSystemMetrics(SM_CXFIXEDFRAME), 2 * GetSystemMetrics(SM_CYFIXEDFRAME)};
}

// The frame is kept clear inside the client area too, so the height grows by it; the width is
// the window's own.
void TPvGadgetWindow::GetDesiredSize(TSize& size) {
    TGadgetWindow::GetDesiredSize(size);
    size.cy += FrameAllowance().cy;
}

void TPvGadgetWindow::GetInnerRect(TRect& rect) {
    TGadgetWindow::GetInnerRect(rect);
    const TSize frame = FrameAllowance();
    rect = TRect(rect.left + frame.cx / 2, rect.top + frame.cy / 2, rect.right - frame.cx / 2,
                 rect.bottom - frame.cy / 2);
}

void TPvGadgetWindow::LayoutSession() {
    TGadgetWindow::LayoutSession();
    UseDesiredSize();
}

// Does nothing before the window exists or while either attribute is not positive. The call
// carries no SWP_NOSIZE, so it passes through EvWindowPosChanging, which tiles again and may raise
// the size.
void TPvGadgetWindow::KeepAttributeSize() {
    if (GetHandle() != nullptr && Attr.W > 0 && Attr.H > 0)
        SetWindowPos(nullptr, 0, 0, Attr.W, Attr.H, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TPvGadgetWindow::Inserted(TGadget& gadget) {
    TGadgetWindow::Inserted(gadget);
    KeepAttributeSize();
}

void TPvGadgetWindow::Removed(TGadget& gadget) {
    TGadgetWindow::Removed(gadget);
    KeepAttributeSize();
}

int TPvGadgetWindow::LargestExtentAcross() {
    const bool vertical = GetDirection() == Vertical;
    int largest = 0;
    for (TGadget* gadget : Gadgets()) {
        TSize desired;
        gadget->GetDesiredSize(desired);
        largest = std::max(largest, vertical ? desired.cx : desired.cy);
    }
    return largest;
}

// Along the tiling direction each gadget gets its desired extent; across it every gadget gets
// the widest one's, centred in the inner rectangle (from its start when the room is smaller).
TRect TPvGadgetWindow::TileGadgets() {
    if (GetDirection() == Rectangular || m_equalWidth == TEqualWidth::Off)
        return TGadgetWindow::TileGadgets();
    const bool vertical = GetDirection() == Vertical;
    TRect inner;
    GetInnerRect(inner);
    const int largest = LargestExtentAcross();
    const int room = vertical ? inner.Width() : inner.Height();
    // With room 100 and extent 60 the span starts 20 in. With extent 130 the offset is held at 0,
    // so the gadgets overrun the far side only.
    const int spanStart = (vertical ? inner.left : inner.top) + std::max(0, (room - largest) / 2);
    const int spanEnd = spanStart + largest;

    TRect changed;
    int along = vertical ? inner.top : inner.left;
    for (TGadget* gadget : Gadgets()) {
        TSize desired;
        gadget->GetDesiredSize(desired);
        const int extent = vertical ? desired.cy : desired.cx;
        const TRect bounds = vertical ? TRect(spanStart, along, spanEnd, along + extent)
                                      : TRect(along, spanStart, along + extent, spanEnd);
        along += extent;
        if (bounds == gadget->GetBounds())
            continue;
        // The old place is added too, so the area the gadget leaves is counted as changed; a
        // gadget not placed yet has none.
        if (!gadget->GetBounds().IsEmpty())
            changed |= gadget->GetBounds();
        changed |= bounds;
        gadget->SetBounds(bounds);
    }
    if (!changed.IsEmpty() && GetHandle() != nullptr)
        Invalidate(true);
    return changed;
}

void TPvGadgetWindow::EvWindowPosChanging(WINDOWPOS& windowPos) {
    // Runs first, so that the minimum below is applied to the size that default handling leaves.
    DefaultProcessing();
    if ((windowPos.flags & SWP_NOSIZE) != 0)
        return;
    TileGadgets();
    if (m_equalWidth == TEqualWidth::On && GetDirection() != Rectangular) {
        // The narrowest window that still shows the widest gadget whole.
        TRect inner;
        GetInnerRect(inner);
        const TSize window = GetWindowRect().Size();
        // The difference between window and inner size is the room for frame and margins. With a
        // window 120 wide, an inner width of 100 and a widest gadget of 150, a request for 140 is
        // raised to 170.
        if (GetDirection() == Vertical)
            windowPos.cx = std::max(windowPos.cx, LargestExtentAcross() + window.cx - inner.Width());
        else
            windowPos.cy = std::max(windowPos.cy, LargestExtentAcross() + window.cy - inner.Height());
    }
    // Taken after the correction, so Attr holds the size Windows is about to give.
    Attr.W = windowPos.cx;
    Attr.H = windowPos.cy;
}
