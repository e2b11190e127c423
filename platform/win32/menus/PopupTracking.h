// Popup menus tracked in a modal loop of their own: TrackPopupMenu, TrackPopupMenuEx, EndMenu.
//
// The loop shows the menu as topmost popup windows (placed as PopupPlacement.h says) and takes
// all the thread's mouse input (the first popup holds the capture) and keys until the user
// chooses an item or cancels:
// - the mouse highlights the item under it; resting on an item that opens a sub-menu opens it
//   after kCascadeDelayMs on the clock, pressing a button on it opens it at once; releasing the
//   left button (or the right one with TPM_RIGHTBUTTON) on a command item chooses it; a press
//   outside every popup cancels, and that click goes to no window;
// - Up and Down move through the deepest menu with a highlighted item, skipping separators and
//   wrapping; Right and Enter open a sub-menu with its first item highlighted; Left and Esc
//   close the deepest sub-menu, Esc in the first popup (and Alt, F10) cancels; Enter chooses;
//   a letter chooses the item whose '&' mnemonic it is (or moves between several);
// - grayed items are highlighted but cannot be chosen.
// The owner receives, unless TPM_NONOTIFY: WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP
// before each popup shows, WM_MENUSELECT as the highlight moves (and with 0xFFFF, 0 as the
// menu closes), WM_UNINITMENUPOPUP as each popup goes, WM_EXITMENULOOP; and WM_ENTERIDLE
// (MSGF_MENU) whenever the loop is about to wait for input. The chosen command is POSTED as
// WM_COMMAND (id, 0) after the loop has ended, unless TPM_RETURNCMD or TPM_NONOTIFY.
// WM_QUIT ends the loop and is posted again; so does destroying the owner.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/menus/MenuFlags.h"

struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude; // screen rectangle the menu keeps clear of
};
using LPTPMPARAMS = TPMPARAMS*;

constexpr UINT WM_UNINITMENUPOPUP = 0x0125;
constexpr UINT MF_MOUSESELECT = 0x8000; // WM_MENUSELECT: the mouse moved the highlight
constexpr DWORD ERROR_POPUP_ALREADY_ACTIVE = 1446;
constexpr UINT kCascadeDelayMs = 400;

// TRUE when the menu was shown (or, with TPM_RETURNCMD, the chosen id, 0 for none); FALSE
// for a bad menu or owner, or while this thread already tracks a menu.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
// Cancels the menu this thread is tracking; FALSE when there is none.
BOOL EndMenu();
