#include "src/MainSettings.h"

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Mapping.h"
#include "platform/win32/kernel/Profile.h"

#include <cstring>

namespace {

// 96 dots per inch: the scale of a screen whose millimetres the settings cannot give.
constexpr double kFallbackMmPerPixel = 25.4 / 96.0;

TMainSettings s_settings;
TScreenMetrics s_metrics;

template <std::size_t N>
void ReadText(const char* section, const char* key, char (&buffer)[N], const char* fileName) {
    char defaultValue[N];
    std::memcpy(defaultValue, buffer, N);
    GetPrivateProfileString(section, key, defaultValue, buffer, N, fileName);
}

void Measure(std::int32_t px, std::int32_t mm, std::int32_t& pixelsPerMetre, double& mmPerPixel) {
    if (mm > 0 && px > 0) {
        pixelsPerMetre = MulDiv(px, 1000, mm);
        mmPerPixel = static_cast<double>(mm) / px;
    } else {
        mmPerPixel = kFallbackMmPerPixel;
        pixelsPerMetre = static_cast<std::int32_t>(1000.0 / kFallbackMmPerPixel + 0.5);
    }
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
    std::strcpy(settings.LogArchive, logArchive);
    std::strcat(settings.LogArchive, "\\");

    ReadText("DICTIONARY", "PV50ATTR.DIC", settings.DictionaryFile, fileName);
    ReadText("DIRECTORY", "PICTURES.INF", settings.PicturesFile, fileName);
    settings.xScreenSizeMM =
        static_cast<std::int32_t>(GetPrivateProfileInt("SCREEN", "xScreenSizeMM", 250, fileName));
    settings.yScreenSizeMM =
        static_cast<std::int32_t>(GetPrivateProfileInt("SCREEN", "yScreenSizeMM", 190, fileName));
    const UINT pages = GetPrivateProfileInt("PV50LIB", "dwMaxBuffSize", 256, fileName);
    settings.MaxBuffSizeBytes = pages * 4096u;
    return settings;
}

TScreenMetrics ComputeScreenMetrics(std::int32_t widthPx, std::int32_t heightPx,
                                    const TMainSettings& settings) {
    TScreenMetrics metrics;
    metrics.widthPx = widthPx;
    metrics.heightPx = heightPx;
    Measure(widthPx, settings.xScreenSizeMM, metrics.xPixelsPerMetre, metrics.xMmPerPixel);
    Measure(heightPx, settings.yScreenSizeMM, metrics.yPixelsPerMetre, metrics.yMmPerPixel);
    return metrics;
}

TScreenMetrics MeasureScreen(const TMainSettings& settings) {
    HDC dc = GetDC(nullptr);
    const int widthPx = GetDeviceCaps(dc, HORZRES);
    const int heightPx = GetDeviceCaps(dc, VERTRES);
    ReleaseDC(nullptr, dc);
    return ComputeScreenMetrics(widthPx, heightPx, settings);
}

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
