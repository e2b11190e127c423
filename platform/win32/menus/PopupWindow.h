// The window of an open popup menu: the class "#32768", a topmost popup that never takes the
// activation and paints its menu in the system menu colours (COLOR_MENU, COLOR_MENUTEXT,
// COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT): a raised frame, separators as etched
// lines, check and radio marks, grayed items embossed, the accelerator column, mnemonics
// underlined, an arrow for items that open a sub-menu.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/menus/PopupLayout.h"

// What a popup window shows; owned by the menu's loop, which outlives the window.
struct PopupView {
    HMENU menu = nullptr;
    PopupLayout layout;
    int selected = -1; // the highlighted item, -1 for none
};

extern const char kPopupMenuClass[];

void RegisterMenuClass();
// The font menus are measured and drawn in.
HFONT MenuFont();
// Shows a popup window at `rect` (screen) above every other window, without activating it.
HWND CreatePopupWindow(HWND owner, const RECT& rect, PopupView* view);
