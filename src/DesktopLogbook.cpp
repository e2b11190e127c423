// The desktop's logbook actions: logging events into the current logbook, the log event dialog,
// the logbook windows, and what the logbook asks of the desktop (the main map's view, a repaint
// of the maps, showing a recorded event on the main map).
#include "src/ECSDesktop.h"

void TECSDesktop::LogQuickEvent() {}

void TECSDesktop::LogManOverboard() {}

void TECSDesktop::ToggleLogEventDialog() {}

void TECSDesktop::ShowLogbook(int) {}

void TECSDesktop::ToggleLogbookChooser() {}

void TECSDesktop::ToggleOldLogbookViewer() {}

void TECSDesktop::ShowLogEvent(TLogEvent*) {}

void TECSDesktop::GetMainMapView(GeoPoint& centre, std::int32_t& scale, std::int32_t& level) const {
    centre = GeoPoint{};
    scale = 0;
    level = 0;
}

void TECSDesktop::RepaintMaps() {}
