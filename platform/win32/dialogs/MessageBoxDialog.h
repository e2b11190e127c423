// The message box on the screen: a modal dialog built from a template in memory, with the
// style's icon, the text wrapped to at most a third of the screen's width, the style's
// buttons ("OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&Yes", "&No") and its default
// button. Esc and the close box answer IDCANCEL where the box has a Cancel button, IDOK for a
// box of OK alone, and nothing otherwise. The box runs in the calling thread; without an owner
// it sits in the middle of the screen (start-up failures come before any window exists).
#pragma once

#include "platform/win32/dialogs/MessageBox.h"

// The id of the button pressed, or 0 when the box could not be shown or the loop was ended
// by WM_QUIT.
int ShowMessageBoxDialog(const MessageBoxRecord& box);
