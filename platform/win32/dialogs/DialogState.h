// What the dialog manager keeps of each dialog beyond its window extra bytes: its font and
// the base units measured from it, the default push button's id, the control that had the
// focus when the dialog was last deactivated, and the modal state EndDialog sets.
//
// States live from CreateDialog* until the dialog's WM_NCDESTROY reaches DefDlgProc. They are
// looked up by handle under one lock and handed out as shared copies, so a dialog destroyed
// meanwhile never leaves a dangling state.
#pragma once

#include "platform/win32/WinTypes.h"

#include <memory>

struct DialogState {
    HFONT font = nullptr;   // the font of WM_SETFONT and WM_GETFONT; null: the system font
    // Made from the template and deleted with the dialog, whatever font WM_SETFONT gave later:
    // a font handed in by the program stays the program's.
    HFONT templateFont = nullptr;
    int baseUnitX = 0;      // average character width of the font, pixels
    int baseUnitY = 0;      // character height of the font, pixels
    int defaultId = 0;      // DM_SETDEFID; 0 until a default push button exists
    HWND savedFocus = nullptr;
    bool modal = false;
    HWND disabledOwner = nullptr; // the owner a modal loop disabled, until it is enabled again
    bool ended = false;     // EndDialog was called
    INT_PTR result = 0;
};

std::shared_ptr<DialogState> AddDialogState(HWND dialog);
// Null when the window is no dialog (or is being created and has no state yet).
std::shared_ptr<DialogState> FindDialogState(HWND dialog);
void RemoveDialogState(HWND dialog);

// The average character width and the height of a font in pixels, as dialog units use them:
// the width of the 52 letters "A".."Z", "a".."z" over 52, rounded.
void MeasureDialogFont(HFONT font, int& unitX, int& unitY);
