// The main settings of VIZARUDUZA.INI and the screen metrics, read once at start-up and then only
// read. Each text value is a fixed buffer that holds its default from the start. Directory values
// are used as read: file names are appended to them without a separator, so they end in "\".
#pragma once

#include <cstdint>

struct TMainSettings {
    char SmallFont[256] = ""; // [FONTS] SMALL, NORMAL, LARGE: fonts 0, 1 and 2
    char NormalFont[256] = "";
    char LargeFont[256] = "";
    char RoutesPath[256] = "..\\ROUTES\\";
    char Pv50Root[256] = "Z:\\PV50\\"; // chart root directory
    char LogArchive[256] = "..\\Logbook\\\\";
    char DictionaryFile[260] = "PV50ATTR.DIC";
    char PicturesFile[260] = "";
    std::int32_t xScreenSizeMM = 250;              // visible screen width, millimetres
    std::int32_t yScreenSizeMM = 190;              // visible screen height, millimetres
    std::uint32_t MaxBuffSizeBytes = 256u * 4096u; // the chart engine's buffer
};

// The [SCREEN] sizes taken as a screen's: a smaller or larger value is a slip of the keyboard.
constexpr std::int32_t kMinScreenSizeMM = 20;
constexpr std::int32_t kMaxScreenSizeMM = 10000;

// The settings of the file; a missing file, section or key gives the default. A [SCREEN] size
// that is not a whole number of millimetres from kMinScreenSizeMM to kMaxScreenSizeMM is read as
// 0, and the standard error stream names the key, its text and the size used instead.
TMainSettings ReadMainSettings(const char* fileName);

// The real screen, measured once: pixels, pixels per metre (given to the chart engine when a map
// is made) and millimetres per pixel (the range rings).
struct TScreenMetrics {
    std::int32_t widthPx = 0;
    std::int32_t heightPx = 0;
    std::int32_t xPixelsPerMetre = 0;
    std::int32_t yPixelsPerMetre = 0;
    double xMmPerPixel = 0.0;
    double yMmPerPixel = 0.0;
};

// The metrics of a screen of the given pixels shown on the settings' millimetres. When either
// size is out of range (0 when it did not read) the screen counts as 96 dots per inch on both
// axes, so that pixels stay square and a chart keeps its shape.
TScreenMetrics ComputeScreenMetrics(std::int32_t widthPx, std::int32_t heightPx,
                                    const TMainSettings& settings);
// The same, with the pixels of the screen device context.
TScreenMetrics MeasureScreen(const TMainSettings& settings);

// The process-wide values (defaults until InitMainSettings).
const TMainSettings& GetMainSettings();
const TScreenMetrics& GetScreenMetrics();
// Reads the file and measures the screen.
void InitMainSettings(const char* fileName = "VIZARUDUZA.INI");
