// Modal loops: dialogs, menus and message boxes run a message loop of their own inside the
// application's. Loops nest; a WM_QUIT ends the innermost loop and is posted again, so that
// every enclosing loop ends too, down to the application's.
#pragma once

#include "platform/win32/WinTypes.h"

#include <functional>

enum class ModalEnd { Done, Quit };

// Runs until `done()` is true (checked after each message) or WM_QUIT arrives. `filter`, when
// given, sees each message first and returns true when it has handled it (dialog keys,
// accelerators); the others are translated and dispatched.
ModalEnd RunModalLoop(const std::function<bool()>& done, const std::function<bool(MSG&)>& filter = {});
// Modal loops running in the calling thread.
int ModalLoopDepth();
