// Turning the DC's selected pen and brush into a Paint for SpanPainter: colours resolved on
// the DC, hatches and patterns expanded into the DC's scratch buffers, the DC's ROP2.
#pragma once

#include "platform/win32/gdi/DeviceContextObject.h"
#include "platform/win32/gdi/Raster.h"

// False for a null brush (nothing to paint).
bool BrushPaint(DeviceContextObject& dc, const BrushObject& brush, int rop2, Paint& paint);
// A solid paint of a colour.
Paint ColorPaint(const DeviceContextObject& dc, COLORREF color, int rop2);
