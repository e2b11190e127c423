// The safety sectors thread: searches a fan of seven rays 89 degrees to either side of the
// course for chart and mariner dangers, and keeps the union of the bearings at which they lie
// for the sectors window. Posts its message (wParam 0x7f00 from the desktop) after each run.
#pragma once

#include "src/safety/SectorThread.h"

class TSafetySectorsThread final : public TSectorThread {
public:
    TSafetySectorsThread(const TSectorCharts& charts, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Waits for a running search to end.
    ~TSafetySectorsThread() override;

private:
    void Pass() override;
};
