// Messages the framework sends to itself. They sit below WM_APP and far above the WM_USER + n
// numbers that the system's windows and the common controls use.
#pragma once

#include "platform/win32/WinTypes.h"

// Asks the command chain whether a command is enabled; lParam points to a TCommandEnabler.
constexpr UINT WM_COMMAND_ENABLE = 0x7F00;
