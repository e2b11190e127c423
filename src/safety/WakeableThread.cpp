#include "src/safety/WakeableThread.h"

void TWakeableThread::StartWorker() {
    Start();
    SetPriority(BelowNormal);
}

void TWakeableThread::StopWorker() {
    Terminate();
    SetPriority(Highest);
    m_event.Set();
    WaitForExit();
}

int TWakeableThread::Run() {
    for (;;) {
        m_event.Wait();
        // Reset before looking at the stop request: StopWorker asks first and sets the event
        // after, so a stop that comes between the wake and the reset is still seen here, and
        // one that comes later leaves the event set for the next wait.
        m_event.Reset();
        if (ShouldTerminate())
            return 0;
        Pass();
    }
}
