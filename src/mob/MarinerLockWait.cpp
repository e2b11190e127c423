/*
 * Waits for a lock through the caller's wait function, in one piece or in slices; a result other
 * than WAIT_OBJECT_0 counts as not had.
 */
#include "src/mob/MarinerLockWait.h"

#include "platform/win32/kernel/KernelObjects.h"
#include "src/mob/MarinerFailure.h"

TMarinerWait WaitForMarinerLock(const std::function<DWORD(DWORD)>& waitFor, const TMarinerStopTest& stop) {
    if (!stop)
        return waitFor(kMarinerLockWaitMs) == WAIT_OBJECT_0 ? TMarinerWait::Had : TMarinerWait::TimedOut;
    // Counts slices, not clock time: 10000 / 5 gives at most 2000 waits.
    for (DWORD waitedMs = 0; waitedMs < kMarinerLockWaitMs; waitedMs += kMarinerWaitSliceMs) {
        if (waitFor(kMarinerWaitSliceMs) == WAIT_OBJECT_0)
            return TMarinerWait::Had;
        if (stop())
            return TMarinerWait::Stopped;
    }
    return TMarinerWait::TimedOut;
}
