/*
 * Runs one pass under the lock: old results are cleared, the fan is built and, if PrepareSearch
 * agrees, searched for dangers. EndRun follows either way, so waiters are released even when
 * nothing was searched.
 */
#include "src/safety/SafetySectorsThread.h"

#include "src/safety/DangerClassRules.h"
#include "src/safety/SectorFormulas.h"
#include "src/safety/SectorPolygons.h"

TSafetySectorsThread::TSafetySectorsThread(const TSectorCharts& charts, HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam)
    : TSectorThread("safety sectors", charts, window, message, wParam, lParam) {
    StartWorker();
}

TSafetySectorsThread::~TSafetySectorsThread() {
    StopWorker();
}

void TSafetySectorsThread::Pass() {
    {
        TCriticalSection::Lock lock(Lock());
        BeginRun();
        unsigned long scale = 0;
        if (PrepareSearch(BuildSafetySectorPolygon, scale))
            Search(kSectorDangerFormula, scale, &SectorDangerClasses, nullptr);
        EndRun();
    }
    // Posted outside the lock's scope, so the receiver can read the results without waiting for
    // this pass.
    PostResult();
}
