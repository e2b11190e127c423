// The window-system API in one include, for code written against it.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/kernel/Clock.h"
#include "platform/win32/kernel/CriticalSection.h"
#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/kernel/Interlocked.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/PathMap.h"
#include "platform/win32/kernel/Profile.h"
#include "platform/win32/kernel/ThreadId.h"
