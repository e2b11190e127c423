// The layers of the right-click pick that the system's own data give: the logbook's events
// (with the track shown), the mariner objects, the tide stations (when shown) and the chart
// legend.
#include "engine/tide/TideData.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/ECSDesktop.h"
#include "src/log/LogBook.h"
#include "src/mob/GeoLineUI.h"
#include "src/mob/GeoPointUI.h"
#include "src/mob/MarinerFailure.h"
#include "src/tides/TidePorts.h"
#include "src/zev/ChartLegend.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapFrame.h"
#include "src/zev/MapPickLegend.h"
#include "src/zev/MapPickMariner.h"
#include "src/zev/MapWindow.h"

#include <cmath>
#include <exception>
#include <memory>

namespace {

constexpr int kPickHalfSize = 5;

} // namespace

bool TMapWindow::PickLogEvent(const GeoPoint& geo, const GeoRect& box) {
    TECSDesktop* desktop = TECSDesktop::Current();
    if (!(Options & MapOptions::LogbookTrack) || g_logBook == nullptr || desktop == nullptr)
        return false;
    TLogEvent* event = nullptr;
    const int index = g_logBook->FindNearestEvent(geo, box, event);
    if (index < 0)
        return false;
    desktop->ShowLogbook(index);
    return true;
}

bool TMapWindow::PickMarinerObject(const POINT& centred, const GeoRect& box, const TRect& popupArea) {
    if (g_marinerDb == nullptr || !Map || Caption == nullptr)
        return false;
    TMarinerPick pick;
    TPvUIObj* object = nullptr;
    try {
        if (!FindMarinerObject(*g_marinerDb, *Map, box, centred, static_cast<long>(NativeScale), pick))
            return false;
        // The UI object's chained object holds a reference of its own; the pick's goes with it.
        if (pick.Hit == TMarinerPick::EHit::Point)
            object = new TGeoPointUI(pick.Point, this, pick.Object);
        else
            object = new TGeoLineUI(pick.Point, this, pick.Object);
    } catch (const std::exception& failure) {
        MessageBoxA(GetHandle(), failure.what(), "Mariner objects", MB_OK | MB_ICONEXCLAMATION);
        return true;
    }
    Caption->SetActiveUIObj(object, -1);
    // The menu may send a command at once, which may end the object: nothing of it afterwards.
    object->ShowPopupMenu(popupArea, 0);
    return true;
}

bool TMapWindow::PickTideStation(const POINT& centred) {
    TECSDesktop* desktop = TECSDesktop::Current();
    if (!(Options & MapOptions::TideStations) || desktop == nullptr || !Map)
        return false;
    const RECT box{centred.x - kPickHalfSize, centred.y - kPickHalfSize, centred.x + kPickHalfSize,
                   centred.y + kPickHalfSize};
    IndexFileStruct station{};
    if (FindTidePort(*Map, box, &station) < 0)
        return false;
    desktop->ShowTideInfo(station.latArcMin, station.lonArcMin);
    return true;
}

void TMapWindow::PickLegend(const GeoRect& box) {
    TECSDesktop* desktop = TECSDesktop::Current();
    if (desktop == nullptr || m_chartDb == nullptr || !Map)
        return;
    auto legend = std::make_unique<ChartLegend>();
    if (FindChartLegend(*m_chartDb, *Map, box, NativeScale, Scale, *legend))
        desktop->ShowLegend(legend.release()); // the legend dialog takes it over
}
