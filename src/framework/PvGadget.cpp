/*
 * Adds state bitmaps and an extra size to a text gadget. The desired size is the plain gadget's
 * size plus the extra size, which CalcExtraSize starts from the bitmap and AddExtraSize can
 * enlarge. The constructor does not work it out, so it stays zero until SetFont, a size query with
 * RecalcSize set, or a direct call.
 */
#include "src/framework/PvGadget.h"

#include "platform/win32/windows.h"

#include <algorithm>

TPvGadget::TPvGadget(const TFont& font, int id, TBorderStyle borderStyle, std::uint32_t flags,
                     std::span<const HBITMAP> stateBitmaps, TAlign align, unsigned numChars, const char* text)
    : TTextGadget(id, borderStyle, align, numChars, text), Font(std::make_unique<TFont>(font)), Flags(flags),
      m_stateBitmaps(stateBitmaps.data()), m_stateBitmapCount(stateBitmaps.size()) {
    // Only the first bitmap is measured; PaintStateBitmap copies an area of that size for each
    // state.
    if ((Flags & HasStateBitmaps) != 0 && !stateBitmaps.empty() && stateBitmaps.front() != nullptr) {
        const TBitmap first(stateBitmaps.front());
        m_bitmapWidth = first.Width();
        m_bitmapHeight = first.Height();
    }
}

TPvGadget::~TPvGadget() = default;

void TPvGadget::SetState(unsigned state) {
    if ((Flags & HasStateBitmaps) == 0 || state == State)
        return;
    State = state;
    Invalidate();
}

void TPvGadget::SetFont(const TFont* font) {
    if (font == nullptr)
        return;
    Font = std::make_unique<TFont>(*font);
    CalcExtraSize();
    Invalidate();
}

void TPvGadget::CalcExtraSize() {
    m_extraWidth = 0;
    m_extraHeight = 0;
    if (DrawsStateBitmaps()) {
        m_extraWidth = m_bitmapWidth + 2 * GetSystemMetrics(SM_CXSIZEFRAME);
        m_extraHeight = m_bitmapHeight + 2 * GetSystemMetrics(SM_CYSIZEFRAME);
    }
}

// Call it after CalcExtraSize, which resets both values. Widths add up but heights do not: 24 by
// 24 with 50 by 18 added becomes 74 by 24.
void TPvGadget::AddExtraSize(int width, int height) {
    m_extraWidth += width;
    m_extraHeight = std::max(m_extraHeight, height);
}

void TPvGadget::GetDesiredSize(TSize& size) {
    if (Font == nullptr) {
        TTextGadget::GetDesiredSize(size);
        return;
    }
    if ((Flags & RecalcSize) != 0)
        CalcExtraSize();
    // Goes past TTextGadget, so the text's own measured size is not counted on top of the extra
    // size.
    TGadget::GetDesiredSize(size);
    size.cx += m_extraWidth;
    size.cy += m_extraHeight;
}

void TPvGadget::PaintStateBitmap(TDC& dc) {
    if (!DrawsStateBitmaps() || State >= m_stateBitmapCount || m_stateBitmaps[State] == nullptr)
        return;
    TRect inner;
    GetInnerRect(inner);
    const int frame = GetSystemMetrics(SM_CXSIZEFRAME);
    // Draws nothing rather than a cut bitmap when the room is too small.
    if (inner.Width() < m_bitmapWidth + 2 * frame || inner.Height() < m_bitmapHeight)
        return;
    const int y = inner.top + (inner.Height() - m_bitmapHeight) / 2;
    const int x = (Flags & BitmapRight) != 0 ? inner.right - m_bitmapWidth - frame : inner.left + frame;
    TMemoryDC memory(m_stateBitmaps[State], &dc);
    dc.BitBlt(TRect(x, y, x + m_bitmapWidth, y + m_bitmapHeight), memory, TPoint(0, 0), SRCCOPY);
}

void TPvGadget::Invalidate() {
    TRect inner;
    GetInnerRect(inner);
    InvalidateRect(inner, false);
}
