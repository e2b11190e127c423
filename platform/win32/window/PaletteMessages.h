// Palette messages of the window manager: after a realisation changed the system palette,
// every top-level window gets WM_PALETTECHANGED with wParam = the window that caused it, so
// that the others realise their palettes again. (WM_QUERYNEWPALETTE goes to a top-level
// window as it is activated: see Focus.h.) Windows of other threads are told without waiting.
#pragma once

#include "platform/win32/WinTypes.h"

void SendPaletteChanged(HWND cause);
// Makes the drawing layer tell the window manager of palette and system colour changes
// (done once, when the desktop window is made).
void InstallDrawingHooks();
