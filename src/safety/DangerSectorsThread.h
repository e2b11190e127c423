// The danger sectors thread (the antigrounding alarm): searches a narrow sector 5 degrees to
// either side of the course and posts the nearest danger ahead as a "Danger object" message,
// removing the earlier ones first, so that at most one stands. Posts its message (wParam 0x7f01
// from the desktop) after each run.
#pragma once

#include "src/safety/SectorThread.h"

class TDangerSectorsThread final : public TSectorThread {
public:
    // The first one registers the "Danger course" messages.
    TDangerSectorsThread(const TSectorCharts& charts, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Waits for a running search to end; the last one unregisters the messages.
    ~TDangerSectorsThread() override;

private:
    void Pass() override;
};
