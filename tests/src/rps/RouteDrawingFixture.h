// Routes to draw: a route database with the route presentation over a temporary directory,
// the process's route database (g_routeDb) while it lives, with routes written into their
// files there. A frame shows a route by listing it in its layers (ShowRouteInFrame); a test
// that draws needs the window system (a screen) and the palette (TRoutePalette) first.
#pragma once

#include "engine/geo/Angles.h"
#include "engine/pres/GdText.h"
#include "engine/pres/PresLib.h"
#include "platform/win32/windows.h"
#include "src/PaletteManager.h"
#include "src/rps/Route.h"
#include "src/rps/RouteDb.h"
#include "src/rps/RouteDbDictionary.h"
#include "src/rps/RouteDrawRoutines.h"
#include "src/zev/MapFrame.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace RouteDrawingFixture {

inline GeoPoint Deg(double latDeg, double lonDeg) {
    return {deg2nrm(lonDeg), deg2nrm(latDeg)};
}

// The application palette realised on the screen, so that engine colours are exact palette
// indices and XOR drawing works on them.
class TRoutePalette {
public:
    TRoutePalette() {
        InitPalette(ZEV_SOURCE_DIR "/data");
        m_screen = GetDC(nullptr);
        m_old = SelectPalette(m_screen, GetApplicationPalette(), FALSE);
        RealizePalette(m_screen);
        GD_InstallSymbolFont(ZEV_SOURCE_DIR "/data");
    }
    ~TRoutePalette() {
        SelectPalette(m_screen, m_old, FALSE);
        ReleaseDC(nullptr, m_screen);
        DonePalette();
    }
    TRoutePalette(const TRoutePalette&) = delete;
    TRoutePalette& operator=(const TRoutePalette&) = delete;

private:
    HDC m_screen;
    HPALETTE m_old;
};

class TRouteWorld {
public:
    TRouteWorld() : m_dictionary("RouteDbDictionary", m_dir.Path().c_str()) {
        m_presentation.reset(TPresLib::Create(m_dictionary, kRouteDrawRoutineCount, g_routeDrawRoutines, ""));
        m_dictionary.SetPresentation(m_presentation.get());
        m_db = std::make_unique<TRouteDb>(m_dictionary, m_dir.Path().c_str());
        m_previous = g_routeDb;
        g_routeDb = m_db.get();
    }
    ~TRouteWorld() {
        g_routeDb = m_previous;
        m_db.reset();
        m_dictionary.SetPresentation(nullptr);
    }
    TRouteWorld(const TRouteWorld&) = delete;
    TRouteWorld& operator=(const TRouteWorld&) = delete;

    // Writes the route file of a route through the positions (way points "W1", "W2"... unless
    // names are given), every leg with a channel of halfWidthM each side, and unloads it: whoever
    // draws it reads it from its file.
    void WriteRoute(const char* name, const std::vector<GeoPoint>& positions, int halfWidthM = 200,
                    const std::vector<std::string>& names = {}) {
        TRouteHandle* handle = m_db->CreateRoute(name);
        if (!handle)
            throw std::runtime_error(std::string("the route fixture could not create route ") + name);
        const TLeg legTemplate(0, halfWidthM, 10, "");
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const std::string wayPointName = i < names.size() ? names[i] : "W" + std::to_string(i + 1);
            handle->route->AppendWayPoint(new TWayPoint(positions[i], 0, wayPointName.c_str()), &legTemplate,
                                          nullptr, true);
        }
        m_db->SaveRoute(name);
        // Held by its creation and by this caller.
        m_db->ReleaseRoute(name);
        m_db->ReleaseRoute(name);
    }

    TRouteDb& Db() { return *m_db; }
    const std::string& Directory() const { return m_dir.Path(); }

private:
    TempDirectory m_dir;
    TRouteDbDictionary m_dictionary;
    std::unique_ptr<TPresLib> m_presentation;
    std::unique_ptr<TRouteDb> m_db;
    TRouteDb* m_previous = nullptr;
};

// A zig-zag of 200 way points over about 4.7 by 3.4 nautical miles around 38.98 N 76.395 W:
// every way point and leg lies in an 800 x 600 view at 1:50,000 there.
inline std::vector<GeoPoint> LongZigZag() {
    std::vector<GeoPoint> track;
    for (int i = 0; i < 200; ++i)
        track.push_back(Deg(38.95 + (i % 20) * 0.003, -76.44 + (i / 20) * 0.01 + (i % 2) * 0.002));
    return track;
}

// Lists the route in a frame's route layer, shown normally (detail 2) or as being edited (XOR).
inline void ShowRouteInFrame(TMapFrameLayers& layers, const char* name, bool editing = false) {
    layers.RouteContexts.push_back(TRouteContext(name, editing));
}

} // namespace RouteDrawingFixture
