// The caption's wrappers of the map window's view setters: each change of the main map window's
// view goes at once into DESKTOP.INI, with the value the window holds after it has brought the
// argument into range, so that what is read back at the next start is what the user saw.
#include "src/zev/DesktopIni.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindowHeldView.h"
#include "src/zev/MapWindowList.h"

namespace {

bool IsMainMap(const TMapWindow* window) {
    return window && window == TMapWindow::TMWList::Main();
}

// The main map window's view is stored once the desktop has made its caption the reporting one,
// which it does before it reads the stored view: nothing written earlier can overwrite the
// stored view before it has been read.
bool StoresView(const TMapCaption& caption) {
    return caption.ReportIndicators > 0 && IsMainMap(caption.MapWindow);
}

} // namespace

// A false result still changed the held value (back to the one on the screen): every call is
// written, so that the file follows the window.
bool TMapCaption::SetLevel(int level) {
    const bool result = MapWindow->SetLevel(level);
    if (StoresView(*this))
        DesktopIni::WriteLevel(HeldView(*MapWindow).Level);
    return result;
}

bool TMapCaption::SetScale(double scale) {
    const bool result = MapWindow->SetScale(scale);
    if (StoresView(*this))
        DesktopIni::WriteScale(HeldView(*MapWindow).Scale);
    return result;
}

bool TMapCaption::SetCentre(const GeoPoint& centre) {
    const bool result = MapWindow->SetCentre(centre);
    if (StoresView(*this))
        DesktopIni::WriteCentre(HeldView(*MapWindow).Centre);
    return result;
}

bool TMapCaption::SetOptions(std::uint32_t options) {
    const bool result = MapWindow->SetOptions(options);
    if (StoresView(*this))
        DesktopIni::WriteOptions(HeldView(*MapWindow).Options);
    return result;
}

bool TMapCaption::SetContents(std::uint32_t contents) {
    const bool result = MapWindow->SetContents(contents);
    if (StoresView(*this))
        DesktopIni::WriteContents(HeldView(*MapWindow).Contents);
    return result;
}

void TMapCaption::SetModeBits(std::uint32_t bits) {
    const std::uint32_t before = MapWindow->Mode;
    MapWindow->SetModeBits(bits);
    PostFollowIndicator(before);
    if (StoresView(*this))
        DesktopIni::WriteMode(MapWindow->Mode);
}

void TMapCaption::ClearModeBits(std::uint32_t bits) {
    const std::uint32_t before = MapWindow->Mode;
    MapWindow->ClearModeBits(bits);
    PostFollowIndicator(before);
    if (StoresView(*this))
        DesktopIni::WriteMode(MapWindow->Mode);
}

void TMapCaption::StoreScaleLevel(TMapWindow* mapWindow, double scale, int level) {
    if (ReportIndicators <= 0 || !IsMainMap(mapWindow))
        return;
    DesktopIni::WriteScaleLevel(scale, level);
}
