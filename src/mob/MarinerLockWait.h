// The wait for a mariner lock. Every wait is the usual kMarinerLockWaitMs; a reader that must
// stay responsive (a map painter's frame, whose view lock the GUI thread may be waiting for
// while an editing bracket holds the set) passes a stop test, asked between short slices of
// the wait: true gives the wait up, holding nothing.
#pragma once

#include "platform/win32/WinTypes.h"

#include <functional>

using TMarinerStopTest = std::function<bool()>;

enum class TMarinerWait { Had, TimedOut, Stopped };

// The longest a stopped waiter goes on waiting before it sees its stop test.
constexpr DWORD kMarinerWaitSliceMs = 5;

// waitFor(ms) is one wait of the lock, giving the kernel's wait result.
TMarinerWait WaitForMarinerLock(const std::function<DWORD(DWORD)>& waitFor, const TMarinerStopTest& stop);
