// A small bitmap (8 by 8 pixels, compatible with the screen) filled with one colour: a stand-in
// for the lamp and state bitmaps that windows under test draw. The caller deletes it.
#pragma once

#include "platform/win32/WinTypes.h"

HBITMAP FilledBitmap(COLORREF colour);
