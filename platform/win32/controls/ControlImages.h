// Drawing the image of a bitmap or icon button or static: placed in an area by alignment and
// cut to the area; a disabled control's bitmap is embossed in the 3-D highlight and shadow
// colours (the bitmap's own background, the colour of its top-left pixel, left out).
#pragma once

#include "platform/win32/WinTypes.h"

enum class ImageLook { Normal, Disabled };

// Alignment of the image in the area, in DT_LEFT/DT_CENTER/DT_RIGHT and DT_TOP/DT_VCENTER/
// DT_BOTTOM terms.
void DrawControlBitmap(HDC hdc, HBITMAP bitmap, const RECT& area, UINT align, ImageLook look);
// The bitmap's size in pixels ({0, 0} for a null or stale handle).
SIZE ControlBitmapSize(HBITMAP bitmap);

// An icon at its own size, placed in the area as the alignment says, through its mask.
void DrawControlIcon(HDC hdc, HICON icon, const RECT& area, UINT align);
// The icon's size in pixels ({0, 0} for a null or stale handle).
SIZE ControlIconSize(HICON icon);
