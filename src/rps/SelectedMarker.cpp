/*
 * Outlines the marked position with an XOR circle, so that drawing it a second time at the same
 * place takes it off again.
 */
#include "src/rps/SelectedMarker.h"

#include "engine/pres/ColorsMap.h"
#include "platform/win32/windows.h"
#include "src/framework/SpriteOwner.h"

void TSelectedMarker::Draw() {
    HDC dc = BeginDraw();
    if (dc == nullptr)
        return;
    HPEN pen = CreatePen(PS_SOLID, kPenWidthPx, Sp57Color(kChartColour));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int oldRop = SetROP2(dc, R2_XORPEN);
    const POINT centre = m_owner.GeoToWindow(m_drawnPoint);
    Ellipse(dc, centre.x - kRadiusPx, centre.y - kRadiusPx, centre.x + kRadiusPx, centre.y + kRadiusPx);
    // The old objects go back first, because a pen still selected into a device context must not
    // be deleted.
    SetROP2(dc, oldRop);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}
