// GetSystemMetrics: the screen size and the fixed sizes of frames, captions, scroll bars,
// icons and cursors, with the classic values of a 96-dpi display with small fonts.
#pragma once

#include "platform/win32/WinTypes.h"

int GetSystemMetrics(int index);
UINT GetDoubleClickTime(); // milliseconds
BOOL SetDoubleClickTime(UINT milliseconds);
