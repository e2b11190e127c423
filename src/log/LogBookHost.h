// What the logbook asks of the desktop and the window system: the main map's view for a new
// event, a repaint of the maps after one, message boxes and the stop sound. The desktop installs
// its host at start-up; without one there is no view, no repaint and no box.
#pragma once
#include "engine/geo/GeoPoint.h"

#include <cstdint>

class TLogEvent;

class TLogBookHost {
public:
    virtual ~TLogBookHost() = default;
    // The main map window's centre, scale denominator and chart level; false when the
    // application's main window is not the desktop.
    virtual bool GetMainMapView(GeoPoint& centre, std::int32_t& scale, std::int32_t& level) = 0;
    // After an event was added; also refills an open logbook window.
    virtual void RepaintMaps(TLogEvent* event) = 0;
    // A box with the stop icon (stop true) or a plain OK box, shown from the calling thread.
    virtual void ShowMessage(const char* text, const char* title, bool stop) = 0;
    virtual void BeepStop() = 0;
};

// The installed host or null; the host must outlive its installation.
TLogBookHost* LogBookHost();
void SetLogBookHost(TLogBookHost* host);
