/*
 * Reads the INI file into one settings value and derives the screen's scale from its pixel counts
 * and the millimetres given there. InitMainSettings fills the two shared values in that order,
 * because the scale needs the sizes just read; the getters hand out references to them. A size
 * that cannot be used travels as 0 and makes the scale fall back on both axes.
 */
#include "src/MainSettings.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Mapping.h"
#include "platform/win32/kernel/Profile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// 96 dots per inch: the scale of a screen whose millimetres the settings cannot give.
constexpr double kFallbackMmPerPixel = 25.4 / 96.0;
// 1000 / 0.264583 is 3779.53; adding 0.5 before the cut to an integer rounds it to 3780.
constexpr auto kFallbackPixelsPerMetre = static_cast<std::int32_t>(1000.0 / kFallbackMmPerPixel + 0.5);

TMainSettings s_settings;
TScreenMetrics s_metrics;

template <std::size_t N>
void ReadText(const char* section, const char* key, char (&buffer)[N], const char* fileName) {
    // The buffer holds the default and also receives the result, so the default is copied out
    // first to keep input and output from overlapping.
    char defaultValue[N];
    std::memcpy(defaultValue, buffer, N);
    GetPrivateProfileString(section, key, defaultValue, buffer, N, fileName);
}

bool IsScreenSize(long mm) {
    return mm >= kMinScreenSizeMM && mm <= kMaxScreenSizeMM;
}

// A [SCREEN] size in whole millimetres; 0 (no size) for a text that is not one or lies out of
// range, which the standard error stream then names.
std::int32_t ReadScreenSize(const char* key, const char* defaultText, const char* fileName) {
    char text[32];
    GetPrivateProfileString("SCREEN", key, defaultText, text, sizeof text, fileName);
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old error would reject a good
    // number.
    errno = 0;
    const long mm = std::strtol(text, &end, 10);
    // Rejects an empty text, trailing characters as in "250mm" or "25.5", and a number too large
    // for long.
    const bool whole = end != text && *end == '\0' && errno == 0;
    if (whole && IsScreenSize(mm))
        return static_cast<std::int32_t>(mm);
    std::fprintf(stderr,
                 "zev: %s [SCREEN] %s=%s is not a screen size of %d to %d mm; both axes use %.0f dots per "
                 "inch (square pixels)\n",
                 fileName, key, text, kMinScreenSizeMM, kMaxScreenSizeMM, 25.4 / kFallbackMmPerPixel);
    return 0;
}

} // namespace

TMainSettings ReadMainSettings(const char* fileName) {
    TMainSettings settings;
    ReadText("FONTS", "SMALL", settings.SmallFont, fileName);
    ReadText("FONTS", "NORMAL", settings.NormalFont, fileName);
    ReadText("FONTS", "LARGE", settings.LargeFont, fileName);
    ReadText("ROUTES", "PATH", settings.RoutesPath, fileName);
    ReadText("DIRECTORY", "PV50ROOT", settings.Pv50Root, fileName);

    // One "\" goes after whatever is read (so the default ends in two); the read leaves it room.
    char logArchive[sizeof settings.LogArchive - 1];
    GetPrivateProfileString("DIRECTORY", "LOGARCHIVE", "..\\Logbook\\", logArchive, sizeof logArchive,
                            fileName);
    // The read keeps at most 254 characters; with the backslash and the terminator that fills the
    // 256 bytes exactly.
    std::strcpy(settings.LogArchive, logArchive);
    std::strcat(settings.LogArchive, "\\");

    ReadText("DICTIONARY", "PV50ATTR.DIC", settings.DictionaryFile, fileName);
    ReadText("DIRECTORY", "PICTURES.INF", settings.PicturesFile, fileName);
    settings.xScreenSizeMM = ReadScreenSize("xScreenSizeMM", "250", fileName);
    settings.yScreenSizeMM = ReadScreenSize("yScreenSizeMM", "190", fileName);
    const UINT pages = GetPrivateProfileInt("PV50LIB", "dwMaxBuffSize", 256, fileName);
    settings.MaxBuffSizeBytes = pages * 4096u;
    return settings;
}

TScreenMetrics ComputeScreenMetrics(std::int32_t widthPx, std::int32_t heightPx,
                                    const TMainSettings& settings) {
    TScreenMetrics metrics;
    metrics.widthPx = widthPx;
    metrics.heightPx = heightPx;
    // One axis's millimetres with the other's fallback would draw the chart squashed under a
    // true scale: both axes are measured, or neither.
    if (widthPx > 0 && heightPx > 0 && IsScreenSize(settings.xScreenSizeMM) && IsScreenSize(settings.yScreenSizeMM)) {
        // MulDiv rounds to nearest using a 64-bit product: 1024 pixels on 250 mm give 4096 per
        // metre, 768 on 190 mm give 4042. The range check above keeps the divisor at 20 or more.
        metrics.xPixelsPerMetre = MulDiv(widthPx, 1000, settings.xScreenSizeMM);
        metrics.yPixelsPerMetre = MulDiv(heightPx, 1000, settings.yScreenSizeMM);
        // The cast keeps the division from truncating: 250 / 1024 is 0.244 mm, not 0.
        metrics.xMmPerPixel = static_cast<double>(settings.xScreenSizeMM) / widthPx;
        metrics.yMmPerPixel = static_cast<double>(settings.yScreenSizeMM) / heightPx;
    } else {
        metrics.xPixelsPerMetre = metrics.yPixelsPerMetre = kFallbackPixelsPerMetre;
        metrics.xMmPerPixel = metrics.yMmPerPixel = kFallbackMmPerPixel;
    }
    return metrics;
}

TScreenMetrics MeasureScreen(const TMainSettings& settings) {
    HDC dc = GetDC(nullptr);
    const int widthPx = GetDeviceCaps(dc, HORZRES);
    const int heightPx = GetDeviceCaps(dc, VERTRES);
    ReleaseDC(nullptr, dc);
    return ComputeScreenMetrics(widthPx, heightPx, settings);
}

// The reference stays valid when InitMainSettings runs again, since the value is assigned in
// place, but its contents then change.
const TMainSettings& GetMainSettings() {
    return s_settings;
}

const TScreenMetrics& GetScreenMetrics() {
    return s_metrics;
}

void InitMainSettings(const char* fileName) {
    s_settings = ReadMainSettings(fileName);
    s_metrics = MeasureScreen(s_settings);
}
