// The desktop's settings of the three sector threads: whether each runs and how far ahead (in
// minutes) it looks. The desktop feeds the threads with them; the configuration dialog edits the
// safety sectors and the antigrounding alarm. The caution objects have no user setting. GUI
// thread only.
#pragma once

#include <algorithm>

struct TSectorSettings {
    static constexpr int kMinMinutes = 5;
    static constexpr int kMaxMinutes = 60;
    static constexpr int kDefaultMinutes = 10;

    bool safetySectorsShown = true; // the safety sectors thread and the sectors window
    int safetyMinutes = kDefaultMinutes;
    bool antigroundingOn = true; // the danger sectors thread
    int antigroundingMinutes = kDefaultMinutes;
    bool cautionOn = true;
    int cautionMinutes = kDefaultMinutes;

    static int ClampMinutes(long minutes) {
        return static_cast<int>(std::clamp<long>(minutes, kMinMinutes, kMaxMinutes));
    }
};

// The one set of the process, defaults at start.
TSectorSettings& SectorSettings();
