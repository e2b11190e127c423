// Thread identifiers of the window system: small numbers handed out in the order threads first
// ask, never 0 and never reused while the process runs, so an owner recorded by a mutex or a
// window cannot be mistaken for a later thread.
#pragma once

#include "platform/win32/WinTypes.h"

DWORD GetCurrentThreadId();
