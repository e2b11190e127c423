/*
 * Lays out an ordered list of gadgets, paints them and forwards the mouse to them. Changes to the
 * list, margins, font or direction lead to LayoutSession, which sizes the window first and then,
 * once it has a handle, gives the gadgets their bounds. Measuring and tiling both go through
 * PositionGadget, so their border overlaps agree. The capturing gadget is held by plain pointer
 * and must be given up before it leaves the list.
 */
#include "platform/owl/GadgetWindow.h"

#include "platform/win32/windows.h"

#include <algorithm>

DEFINE_RESPONSE_TABLE1(TGadgetWindow, TWindow)
EV_WM_SIZE,
EV_WM_LBUTTONDOWN,
EV_WM_LBUTTONUP,
EV_WM_MOUSEMOVE,
END_RESPONSE_TABLE;

TGadgetWindow::TGadgetWindow(TWindow* parent, TTileDirection direction, HFONT font, TModule* module)
    : TWindow(parent, nullptr, module), m_direction(direction),
      m_font(font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))) {
    Attr.Style |= WS_CLIPCHILDREN;
    // A row shrinks its height by default. A column swaps the flags, so either kind hugs its
    // gadgets across the tiling direction and keeps its length.
    if (direction == Vertical) {
        m_shrinkWrapWidth = true;
        m_shrinkWrapHeight = false;
    }
}

TGadgetWindow::~TGadgetWindow() {
    while (!m_gadgets.empty()) {
        TGadget* gadget = m_gadgets.back();
        m_gadgets.pop_back();
        // With the link cleared, the gadget's destructor does not call Remove, which would run a
        // layout for each deletion while the window is being torn down.
        gadget->m_window = nullptr;
        delete gadget;
    }
}

void TGadgetWindow::SetDirection(TTileDirection direction) {
    if (m_direction == direction)
        return;
    m_direction = direction;
    LayoutSession();
}

void TGadgetWindow::Insert(TGadget& gadget, TPlacement placement, TGadget* sibling) {
    // Must come before the search below: the gadget may already be in this list, and erasing it
    // would invalidate the iterator.
    if (gadget.m_window != nullptr)
        gadget.m_window->Remove(gadget);
    // A sibling that is not in the list gives the end, so the gadget is appended. In A, B, C with
    // sibling B, Before gives A, new, B, C and After gives A, B, new, C.
    auto at = std::find(m_gadgets.begin(), m_gadgets.end(), sibling);
    if (sibling == nullptr)
        at = placement == After ? m_gadgets.end() : m_gadgets.begin();
    else if (at != m_gadgets.end() && placement == After)
        ++at;
    m_gadgets.insert(at, &gadget);
    // Set before the hooks run, because the layout they start may ask the gadget for its window,
    // as TSeparatorGadget does to learn the direction.
    gadget.m_window = this;
    gadget.Inserted();
    Inserted(gadget);
}

TGadget* TGadgetWindow::Remove(TGadget& gadget) {
    auto at = std::find(m_gadgets.begin(), m_gadgets.end(), &gadget);
    if (at == m_gadgets.end())
        return nullptr;
    // Works only while m_window is still set. The later tiling covers just the gadgets that
    // remain, so the vacated area is marked here.
    gadget.Invalidate();
    // Otherwise the mouse handlers would go on using a pointer to a gadget that its new owner may
    // delete.
    if (m_capture == &gadget)
        GadgetReleaseCapture(gadget);
    m_gadgets.erase(at);
    gadget.Removed();
    gadget.m_window = nullptr;
    Removed(gadget);
    return &gadget;
}

void TGadgetWindow::Inserted(TGadget&) { LayoutSession(); }
void TGadgetWindow::Removed(TGadget&) { LayoutSession(); }
void TGadgetWindow::GadgetChangedSize(TGadget&) { LayoutSession(); }

TGadget* TGadgetWindow::GadgetWithId(int id) const {
    for (TGadget* gadget : m_gadgets)
        if (gadget->GetId() == id)
            return gadget;
    return nullptr;
}

TGadget* TGadgetWindow::GadgetFromPoint(const TPoint& point) const {
    // List order decides where shared borders overlap: the earlier gadget gets the point. Disabled
    // gadgets are found too, and the mouse handlers sort them out.
    for (TGadget* gadget : m_gadgets)
        if (gadget->PtIn(point))
            return gadget;
    return nullptr;
}

void TGadgetWindow::SetMargins(const TGadget::TMargins& margins) {
    m_margins = margins;
    LayoutSession();
}

void TGadgetWindow::SetShrinkWrap(bool shrinkWrapWidth, bool shrinkWrapHeight) {
    m_shrinkWrapWidth = shrinkWrapWidth;
    m_shrinkWrapHeight = shrinkWrapHeight;
    LayoutSession();
}

void TGadgetWindow::SetFont(HFONT font) {
    m_font = font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LayoutSession();
    // The new font may leave all bounds as they were, in which case the layout repaints nothing.
    if (GetHandle() != nullptr)
        Invalidate();
}

namespace {
// Measures on a screen DC, so font sizes are available before the window has a handle.
TEXTMETRIC MetricsOf(HFONT font) {
    TScreenDC dc;
    dc.SelectObject(font);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    return metrics;
}
} // namespace

int TGadgetWindow::GetFontHeight() const { return MetricsOf(m_font).tmHeight; }
int TGadgetWindow::GetFontAverageWidth() const { return MetricsOf(m_font).tmAveCharWidth; }

TSize TGadgetWindow::NonClientSize() const {
    if (GetHandle() != nullptr)
        return GetWindowRect().Size() - GetClientRect().Size();
    // Before creation there is nothing to measure, so a bordered window is taken to need 2 pixels
    // in each direction.
    const int border = (Attr.Style & WS_BORDER) != 0 ? 2 : 0;
    return {border, border};
}

void TGadgetWindow::GetInnerRect(TRect& rect) {
    const TRect client = GetClientRect();
    rect = TRect(client.left + m_margins.Left, client.top + m_margins.Top, client.right - m_margins.Right,
                 client.bottom - m_margins.Bottom);
}

void TGadgetWindow::GetDesiredSize(TSize& size) {
    const bool horizontal = m_direction != Vertical;
    int along = 0;
    int across = 0;
    TGadget* previous = nullptr;
    for (TGadget* gadget : m_gadgets) {
        TSize desired;
        gadget->GetDesiredSize(desired);
        // The offset goes into both coordinates, since PositionGadget changes just the one for the
        // current direction.
        TPoint point(along, along);
        if (previous != nullptr)
            PositionGadget(previous, gadget, point);
        // With widths 20 and 30 and shared borders of 1 and 2, the second gadget starts at 20 - 1
        // = 19 and the row ends at 49.
        along = (horizontal ? point.x : point.y) + (horizontal ? desired.cx : desired.cy);
        across = std::max(across, horizontal ? desired.cy : desired.cx);
        previous = gadget;
    }
    const TSize nonClient = NonClientSize();
    const int wantedWidth = (horizontal ? along : across) + m_margins.Left + m_margins.Right + nonClient.cx;
    const int wantedHeight = (horizontal ? across : along) + m_margins.Top + m_margins.Bottom + nonClient.cy;
    const TSize current = GetHandle() != nullptr ? GetWindowRect().Size() : TSize(Attr.W, Attr.H);
    // Unlike the gadget's method of the same name, this overwrites the size passed in. A direction
    // that is not shrink-wrapped reports its current size.
    size.cx = m_shrinkWrapWidth ? wantedWidth : current.cx;
    size.cy = m_shrinkWrapHeight ? wantedHeight : current.cy;
}

void TGadgetWindow::UseDesiredSize() {
    if (!m_shrinkWrapWidth && !m_shrinkWrapHeight)
        return;
    TSize size;
    GetDesiredSize(size);
    if (GetHandle() == nullptr) {
        Attr.W = size.cx;
        Attr.H = size.cy;
        return;
    }
    // Skipping an equal size avoids a needless size message and the extra tiling it would bring.
    if (GetWindowRect().Size() != size)
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TGadgetWindow::PositionGadget(TGadget* previous, TGadget* next, TPoint& point) {
    if (!m_sharedBorders || previous == nullptr || next == nullptr)
        return;
    if (m_direction == Vertical)
        point.y -= static_cast<int>(std::min(previous->GetBorders().Bottom, next->GetBorders().Top));
    else
        point.x -= static_cast<int>(std::min(previous->GetBorders().Right, next->GetBorders().Left));
}

TRect TGadgetWindow::TileGadgets() {
    TRect inner;
    GetInnerRect(inner);
    const bool horizontal = m_direction != Vertical;
    // Room left for the wide-as-possible gadgets.
    int fixed = 0;
    int wide = 0;
    {
        TPoint point;
        TGadget* previous = nullptr;
        for (TGadget* gadget : m_gadgets) {
            TSize desired;
            gadget->GetDesiredSize(desired);
            // Runs for wide gadgets as well: they add no extent in this pass, but their border
            // overlaps still affect the fixed length.
            PositionGadget(previous, gadget, point);
            if (gadget->WideAsPossible)
                ++wide;
            else
                (horizontal ? point.x : point.y) += horizontal ? desired.cx : desired.cy;
            previous = gadget;
        }
        fixed = horizontal ? point.x : point.y;
    }
    // When the fixed gadgets overfill the window, the wide ones get no extent and the others run
    // past the inner edge.
    const int room = std::max(0, (horizontal ? inner.Width() : inner.Height()) - fixed);
    TRect changed;
    TPoint point = inner.TopLeft();
    TGadget* previous = nullptr;
    int wideLeft = wide;
    int roomLeft = room;
    for (TGadget* gadget : m_gadgets) {
        TSize desired;
        gadget->GetDesiredSize(desired);
        PositionGadget(previous, gadget, point);
        int extent = horizontal ? desired.cx : desired.cy;
        if (gadget->WideAsPossible) {
            // Dividing what is left by the wide gadgets still to come loses no pixel to rounding:
            // 100 among three gives 33, then 67 / 2 = 33, then 34.
            extent = roomLeft / wideLeft;
            roomLeft -= extent;
            --wideLeft;
        }
        const TRect bounds = horizontal ? TRect(point.x, inner.top, point.x + extent, inner.bottom)
                                        : TRect(inner.left, point.y, inner.right, point.y + extent);
        if (!(bounds == gadget->GetBounds())) {
            // The old bounds have to join the union before SetBounds overwrites them.
            changed |= gadget->GetBounds();
            changed |= bounds;
            gadget->SetBounds(bounds);
        }
        (horizontal ? point.x : point.y) += extent;
        previous = gadget;
    }
    return changed;
}

void TGadgetWindow::LayoutSession() {
    // Sizing comes first because tiling reads the client area that results.
    UseDesiredSize();
    if (GetHandle() == nullptr)
        return;
    const TRect changed = TileGadgets();
    if (!changed.IsEmpty())
        InvalidateRect(changed);
}

void TGadgetWindow::SetupWindow() {
    TWindow::SetupWindow();
    // Earlier layouts stopped short of tiling for want of a handle, so the gadgets inserted before
    // creation get their bounds here.
    LayoutSession();
}

void TGadgetWindow::Paint(TDC& dc, bool, TRect& rect) {
    dc.SelectObject(m_font);
    for (TGadget* gadget : m_gadgets)
        if (gadget->GetBounds().Touches(rect))
            gadget->Paint(dc);
}

bool TGadgetWindow::IdleAction(long idleCount) {
    for (TGadget* gadget : m_gadgets)
        gadget->CommandEnable();
    return TWindow::IdleAction(idleCount);
}

void TGadgetWindow::EvSize(UINT, const TSize&) {
    DefaultProcessing();
    // Tiles without UseDesiredSize, so handling a size message does not itself resize the window
    // again.
    const TRect changed = TileGadgets();
    if (!changed.IsEmpty())
        InvalidateRect(changed);
}

bool TGadgetWindow::GadgetSetCapture(TGadget& gadget) {
    // One gadget cannot take the capture from another, but the holder may ask again and succeeds.
    if (m_capture != nullptr && m_capture != &gadget)
        return false;
    m_capture = &gadget;
    ::SetCapture(GetHandle());
    return true;
}

void TGadgetWindow::GadgetReleaseCapture(TGadget& gadget) {
    if (m_capture != &gadget)
        return;
    // Cleared before the system call, so messages sent during the release no longer find a
    // capturing gadget.
    m_capture = nullptr;
    ::ReleaseCapture();
}

void TGadgetWindow::EvLButtonDown(UINT modKeys, const TPoint& point) {
    // The capturing gadget gets the point even outside its bounds. If the chosen gadget is
    // disabled, the press goes to default processing, not to another gadget.
    TGadget* gadget = m_capture != nullptr ? m_capture : GadgetFromPoint(point);
    if (gadget != nullptr && gadget->GetEnabled())
        gadget->LButtonDown(modKeys, point);
    else
        DefaultProcessing();
}

void TGadgetWindow::EvLButtonUp(UINT modKeys, const TPoint& point) {
    // Without a capture the release goes to whatever lies under the cursor, so a gadget can get
    // LButtonUp without having had LButtonDown.
    TGadget* gadget = m_capture != nullptr ? m_capture : GadgetFromPoint(point);
    if (gadget != nullptr && gadget->GetEnabled())
        gadget->LButtonUp(modKeys, point);
    else
        DefaultProcessing();
}

void TGadgetWindow::EvMouseMove(UINT modKeys, const TPoint& point) {
    // A gadget without the capture is not told when the cursor leaves it; the moves simply stop
    // arriving.
    TGadget* gadget = m_capture != nullptr ? m_capture : GadgetFromPoint(point);
    if (gadget != nullptr && gadget->GetEnabled())
        gadget->MouseMove(modKeys, point);
    else
        DefaultProcessing();
}
