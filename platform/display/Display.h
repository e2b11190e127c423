// The presenter of the virtual screen, chosen at start: ZEV_DISPLAY=sdl shows it in an SDL2
// window, ZEV_DISPLAY=headless keeps it in memory only. Without the setting SDL is used when
// a display is reachable, else headless with a one-line notice. ZEV_FULLSCREEN=1 asks the SDL
// window for the whole display. On Stop, ZEV_SCREENSHOT=file.png writes the screen as PNG.
#pragma once

#include "platform/win32/WinTypes.h"

namespace Display {

enum class Kind { None, Sdl, Headless };

Kind Start();
void Stop();
Kind Current();
// Writes ZEV_SCREENSHOT now, once: the program calls it as its main window closes, so the
// picture shows the windows; Stop writes it when it was not written before.
void WriteExitScreenshot();
// The window that closing the SDL window sends WM_CLOSE to (default: the active window,
// else the top window).
void SetMainWindow(HWND hwnd);
HWND MainWindow();
// A quit request (the SDL window closed, SIGTERM or SIGINT): WM_CLOSE to the main window set
// above; before there is one, WM_QUIT to the thread that started the display, which ends the
// modal loop of a start-up box and then the program.
void RequestQuit();

} // namespace Display
