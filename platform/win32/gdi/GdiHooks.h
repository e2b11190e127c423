// What the drawing layer tells the window manager, through callbacks it installs at start-up
// (both default to doing nothing, so the drawing layer works on its own in tests).
//
// - NotifySystemPaletteChanged(cause): RealizePalette changed system palette entries, or the
//   static use changed; the window manager sends WM_PALETTECHANGED (wParam = cause, the window
//   whose DC realised, or null) to every top-level window.
// - NotifySystemColorsChanged(): SetSysColors changed colours; the window manager sends
//   WM_SYSCOLORCHANGE to every top-level window and repaints all windows.
//
// And what the window manager tells the drawing layer:
// - NotifyWindowLayoutChanged(): a window moved, was sized, shown, hidden or restacked. Every
//   window DC then takes its window's origin and visible region afresh before it next draws,
//   so DCs kept for a long time (sprite stacks cache theirs) clip as windows are now.
#pragma once

#include <cstdint>

#include "platform/win32/WinTypes.h"

using SystemPaletteChangedHook = void (*)(HWND cause);
using SystemColorsChangedHook = void (*)();

// Install a hook (null restores the default); returns the previous one.
SystemPaletteChangedHook SetSystemPaletteChangedHook(SystemPaletteChangedHook hook);
SystemColorsChangedHook SetSystemColorsChangedHook(SystemColorsChangedHook hook);

void NotifySystemPaletteChanged(HWND cause);
void NotifySystemColorsChanged();

void NotifyWindowLayoutChanged();
// How many layout changes there have been (window DCs compare it with the one they clipped by).
std::uint64_t WindowLayoutGeneration();
