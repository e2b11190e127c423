/*
 * Collects the screen's size and resolution into one value and converts pixel lengths to
 * millimetres with it.
 */
#include "src/zev/MapScreen.h"

#include "platform/win32/windows.h"
#include "src/MainSettings.h"

namespace {

constexpr LONG kDefaultPixelsPerMetre = 3780; // 96 dots per inch

} // namespace

long TMapScreen::WidthMm(long px) const {
    // MulDiv rounds to the nearest integer, so 1920 pixels at 3780 per metre give 508, and returns
    // -1 for a resolution of 0.
    return MulDiv(px, 1000, pixelsPerMetre.x);
}

long TMapScreen::HeightMm(long px) const {
    return MulDiv(px, 1000, pixelsPerMetre.y);
}

TMapScreen MapScreen() {
    const TScreenMetrics& metrics = GetScreenMetrics();
    TMapScreen screen;
    screen.pixels = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    screen.pixelsPerMetre = {metrics.xPixelsPerMetre > 0 ? metrics.xPixelsPerMetre : kDefaultPixelsPerMetre,
                             metrics.yPixelsPerMetre > 0 ? metrics.yPixelsPerMetre : kDefaultPixelsPerMetre};
    return screen;
}
