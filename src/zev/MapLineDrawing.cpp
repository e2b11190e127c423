/*
 * Draws line geometry with whatever pen the DC holds, which a TMapStroke in scope can supply and
 * later put back.
 */
#include "src/zev/MapLineDrawing.h"

#include "engine/map/MapObject.h"
#include "engine/pres/MapContext.h"
#include "platform/win32/windows.h"

#include <vector>

void DrawMapLineParts(HDC dc, const Geo::MapObject& geometry) {
    if (geometry.type() != Geo::MapObject::Line || geometry.partCount() == 0)
        return;
    // PolyPolyline wants DWORD counts; the buffer is kept per thread to save an allocation on each
    // call.
    thread_local std::vector<DWORD> counts;
    counts.assign(geometry.partCounts().begin(), geometry.partCounts().end());
    PolyPolyline(dc, geometry.points(), counts.data(), static_cast<DWORD>(counts.size()));
}

// Members initialise in declaration order, so m_dc and m_xor must stay declared first.
TMapStroke::TMapStroke(TMapContext& context, int chartColour, int width, int penStyle)
    : m_dc(context.getDC()), m_xor(context.isXor()),
      m_oldPen(SelectObject(m_dc, context.pen(chartColour, width, penStyle))),
      m_oldBrush(SelectObject(m_dc, GetStockObject(NULL_BRUSH))), m_oldRop(m_xor ? SetROP2(m_dc, R2_XORPEN) : 0) {}

TMapStroke::~TMapStroke() {
    if (m_xor)
        SetROP2(m_dc, m_oldRop);
    SelectObject(m_dc, m_oldBrush);
    SelectObject(m_dc, m_oldPen);
}
