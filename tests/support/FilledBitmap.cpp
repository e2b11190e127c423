/*
 * Paints the new bitmap through a memory DC and returns it once the temporary brush has been
 * deleted.
 */
#include "tests/support/FilledBitmap.h"

#include "platform/owl/DC.h"
#include "platform/win32/windows.h"

HBITMAP FilledBitmap(COLORREF colour) {
    TScreenDC screen;
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    TMemoryDC dc(bitmap, &screen);
    HBRUSH brush = CreateSolidBrush(colour);
    dc.FillRect(TRect(0, 0, 8, 8), brush);
    DeleteObject(brush);
    return bitmap;
}
