#include "src/safety/CautionObjectsThread.h"

#include "src/framework/MessageSink.h"
#include "src/safety/CautionMessages.h"
#include "src/safety/SectorFormulas.h"
#include "src/safety/SectorPolygons.h"

#include <atomic>

namespace {
// Threads of this class; created and deleted by the GUI thread.
std::atomic<int> s_instances{0};

// Each chart object of the caution category in the sector: posted and kept, dropped when it is
// no caution, or kept and the search ended when there is no caution class to post to.
int PostCaution(TDangerObject* danger, void*) {
    return PostCautionMessage(*danger);
}
} // namespace

TCautionObjectsThread::TCautionObjectsThread(const TSectorCharts& charts, HWND window, UINT message,
                                             WPARAM wParam, LPARAM lParam)
    : TSectorThread("caution objects", charts, window, message, wParam, lParam) {
    if (s_instances++ == 0)
        RegisterCautionMessages();
    StartWorker();
}

TCautionObjectsThread::~TCautionObjectsThread() {
    StopWorker();
    if (--s_instances == 0)
        UnregisterCautionMessages();
}

void TCautionObjectsThread::Pass() {
    if (!IsMessageSinkInstalled()) {
        // Nowhere to tell of cautions: nothing is searched, and the thread is ready again.
        TCriticalSection::Lock lock(Lock());
        EndRun();
        return;
    }
    {
        TCriticalSection::Lock lock(Lock());
        BeginRun();
        RemoveCautionMessages();
        unsigned long scale = 0;
        if (PrepareSearch(BuildDangerSectorPolygon, scale))
            Search(kSectorCautionFormula, scale, nullptr, PostCaution);
        EndRun();
    }
    PostResult();
}
