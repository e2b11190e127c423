// The tide data that TD_LoadDataFiles loaded, for the engine's own tide classes.
#pragma once

#include "engine/tide/StationIndex.h"
#include "engine/tide/TcdFile.h"

#include <memory>

namespace tide {

struct LoadedTideData {
    std::unique_ptr<TcdFile> file;
    StationIndex stations;
};

// The loaded data, or null. Valid until TD_DoneTides; call it from the thread that loads and
// releases the data (the GUI thread).
const LoadedTideData* loadedTideData();

} // namespace tide
