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
        if (ShouldTerminate())
            return 0;
        m_event.Reset();
        Pass();
    }
}
