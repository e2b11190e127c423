// The caution objects thread: searches the narrow sector 5 degrees to either side of the course
// for objects of the caution category (restricted areas, limits, unsurveyed areas and the like)
// and posts a "Vessel is crossing " or "Vessel is approaching to " message for each, removing
// those of the run before. Without the message server a run does nothing at all, not even its
// posted message (wParam 0x7f02 from the desktop).
#pragma once

#include "src/safety/SectorThread.h"

class TCautionObjectsThread final : public TSectorThread {
public:
    // The first one registers the "Cautions" messages.
    TCautionObjectsThread(const TSectorCharts& charts, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Waits for a running search to end; the last one unregisters the messages.
    ~TCautionObjectsThread() override;

private:
    void Pass() override;
};
