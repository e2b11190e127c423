// The map window's cursors, drawn here as pictures for the program's resource table: the
// four-arrow move cursor of the window class and the small ring shown while the range and
// bearing line follows the cursor. Both are white with a black outline, hot spot in the middle.
#pragma once

#include "platform/win32/window/Icons.h"

// Their resource ids.
constexpr int kMapMoveCursor = 19999;
constexpr int kMapRingCursor = 19998;

IconPicture MapMoveCursorPicture();
IconPicture MapRingCursorPicture();
// The hot spot of both pictures.
constexpr int kMapCursorHotSpot = 15;
