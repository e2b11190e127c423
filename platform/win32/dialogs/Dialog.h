// Dialog boxes: windows built from a dialog template (in a module's resources or in memory),
// laid out in dialog units of the template's font, with a dialog procedure called by
// DefDlgProc. A modeless dialog is made by CreateDialog*; a modal one by DialogBox*, which
// disables the owner and runs a loop of its own until EndDialog.
//
// Creation order: the dialog window (class "#32770" unless the template names one, invisible),
// its items in template order as children with their ids, WM_SETFONT to the dialog and to
// every item when the template sets a font, WM_INITDIALOG (the focus goes to the first tab
// stop unless the procedure answers FALSE), then the dialog is shown when WS_VISIBLE is set.
//
// A dialog class of the program's own has DLGWINDOWEXTRA window extra bytes and passes what
// it does not handle to DefDlgProc.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/UserTypes.h"

using DLGPROC = INT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

// The fixed header of a standard template, as it lies in memory (2-byte packing); the menu,
// class, caption, font and items follow it. An extended template starts 1, 0xFFFF instead.
#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
#pragma pack(pop)
using LPCDLGTEMPLATEA = const DLGTEMPLATE*;
using LPCDLGTEMPLATE = LPCDLGTEMPLATEA;

#define WC_DIALOG "#32770"
constexpr int DLGWINDOWEXTRA = 30;

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam);
HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM initParam);
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM initParam);
// Ends a modal dialog's loop with the result (the dialog is hidden now, destroyed when its
// loop returns); a modeless dialog is only hidden.
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT CALLBACK DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The system font's average character width (low word) and height (high word), in pixels.
LONG GetDialogBaseUnits();
// Dialog units of the dialog's font to pixels: x by the average width / 4, y by the height / 8.
BOOL MapDialogRect(HWND dialog, LPRECT rect);

#define CreateDialogParam CreateDialogParamA
#define CreateDialogIndirectParam CreateDialogIndirectParamA
#define DialogBoxParam DialogBoxParamA
#define DialogBoxIndirectParam DialogBoxIndirectParamA
#define DefDlgProc DefDlgProcA
#define CreateDialogA(instance, name, parent, proc) CreateDialogParamA(instance, name, parent, proc, 0)
#define CreateDialog CreateDialogA
#define CreateDialogIndirectA(instance, tmpl, parent, proc) CreateDialogIndirectParamA(instance, tmpl, parent, proc, 0)
#define CreateDialogIndirect CreateDialogIndirectA
#define DialogBoxA(instance, name, owner, proc) DialogBoxParamA(instance, name, owner, proc, 0)
#define DialogBox DialogBoxA
#define DialogBoxIndirectA(instance, tmpl, owner, proc) DialogBoxIndirectParamA(instance, tmpl, owner, proc, 0)
#define DialogBoxIndirect DialogBoxIndirectA

// Registers "#32770" (CS_GLOBALCLASS | CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA bytes).
void RegisterDialogClass();
