// The stored view of the main map window: section [MapWindow] of DESKTOP.INI in the working
// directory, one key per view word. The writes return at once: a worker thread saves them
// (TDeferredProfileWriter), the changes of one moment in one atomic rewrite of the file, so a
// change reaches the file within one save and a crash mid-write leaves the previous file whole.
// Numbers are written and read in the C locale, whatever the process's locale is.
#pragma once

#include "engine/geo/GeoPoint.h"

#include <cstdint>
#include <optional>

namespace DesktopIni {

inline constexpr const char* kFileName = ".\\DESKTOP.INI";
inline constexpr const char* kSection = "MapWindow";

// The smallest and largest scale denominators read back: those the map window accepts.
inline constexpr double kMinScale = 1000;
inline constexpr double kMaxScale = 40000000;

void WriteLevel(int level);        // "%i"
void WriteScale(double scale);     // "%lf", 50000.000000
void WriteCentre(const GeoPoint&); // "%li,%li": longitude, latitude
void WriteOptions(std::uint32_t options);
void WriteContents(std::uint32_t contents);
void WriteMode(std::uint32_t mode);
// Both keys in one save.
void WriteScaleLevel(double scale, int level);
// Waits until every write made so far is in the file.
void Flush();

// The section as read: a word is absent when its key is missing, empty or does not read as
// the word; Contents 0 is absent, Options and Mode 0 are the user's. Level is kept only for 0
// to 7, Scale only from kMinScale to kMaxScale, Centre only with both numbers.
struct TStoredView {
    std::optional<int> Level;
    std::optional<double> Scale;
    std::optional<GeoPoint> Centre;
    std::optional<std::uint32_t> Options;
    std::optional<std::uint32_t> Contents;
    std::optional<std::uint32_t> Mode;
};
// Reads the file once the writes made so far are in it.
TStoredView Read();

} // namespace DesktopIni
