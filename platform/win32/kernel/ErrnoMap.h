// The last-error code for an errno value of the host.
#pragma once

#include "platform/win32/WinTypes.h"

DWORD LastErrorFromErrno(int error);
