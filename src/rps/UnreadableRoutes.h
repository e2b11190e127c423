// Tells the mariner of the route files that could not be read: which route and why, once for
// each file, in one box for all that were found since the last time. The windows that list
// routes call it, so that a damaged route never just goes missing from a list.
#pragma once

#include "platform/win32/WinTypes.h"

void TellUnreadableRoutes(HWND owner);
