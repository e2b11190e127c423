/*
 * Runs the sector search around the course on a worker thread: each pass removes the earlier
 * messages, searches and posts the new ones under the lock, then notifies the window once the lock
 * is free.
 */
#include "src/safety/DangerSectorsThread.h"

#include "src/safety/DangerClassRules.h"
#include "src/safety/DangerCourseMessages.h"
#include "src/safety/SectorFormulas.h"
#include "src/safety/SectorPolygons.h"

#include <atomic>

namespace {
// Threads of this class; created and deleted by the GUI thread.
std::atomic<int> s_instances{0};
} // namespace

TDangerSectorsThread::TDangerSectorsThread(const TSectorCharts& charts, HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam)
    : TSectorThread("danger sectors", charts, window, message, wParam, lParam) {
    // Tests the count from before the increment, so only the step from 0 to 1 registers.
    if (s_instances++ == 0)
        RegisterDangerCourseMessages();
    StartWorker();
}

TDangerSectorsThread::~TDangerSectorsThread() {
    // The worker must have ended before the messages it posts are unregistered.
    StopWorker();
    if (--s_instances == 0)
        UnregisterDangerCourseMessages();
}

void TDangerSectorsThread::Pass() {
    {
        TCriticalSection::Lock lock(Lock());
        RemoveDangerCourseMessages();
        BeginRun();
        unsigned long scale = 0;
        if (PrepareSearch(BuildDangerSectorPolygon, scale)) {
            Search(kSectorDangerFormula, scale, &SectorDangerClasses, nullptr);
            PostDangerCourseMessage(dangers);
            PostUnsearchedCellsMessage(unreadCells);
        }
        EndRun();
    }
    PostResult();
}
