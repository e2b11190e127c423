/*
 * Settles each part of the view from its stored word or, where that is absent, from the window's
 * current one, and applies them in order: the mode goes in before the centre and decides at the
 * end whether a scale is computed or restored.
 */
#include "src/zev/StoredMapView.h"

#include "src/zev/DesktopIni.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindowHeldView.h"

void RestoreStoredMapView(TMapCaption& caption) {
    TMapWindow& window = *caption.MapWindow;
    const DesktopIni::TStoredView stored = DesktopIni::Read();
    caption.ReportIndicators = 1;

    const TMapWindowCore& held = HeldView(window);
    window.SetContents(stored.Contents.value_or(window.Contents));
    const std::uint32_t options = stored.Options.value_or(held.Options);
    // A stored course up is not restored: the main map starts north up.
    const std::uint32_t mode = stored.Mode ? (*stored.Mode & ~MapMode::CourseUp) : window.Mode;
    caption.SetWorkMode(0, &options, &mode);
    caption.PostDisplayIndicator();
    caption.EnableZoomButtons();

    const GeoPoint centre = stored.Centre.value_or(held.Centre);
    window.SetCentre(centre);
    // Best scale takes precedence, so a stored scale and level go unused here.
    if (mode & MapMode::BestScale) {
        caption.SetBestScale(&centre);
        return;
    }
    window.SetScaleLevel(stored.Scale.value_or(held.Scale), stored.Level.value_or(held.Level));
}
