// What the chart fuzz targets do with a cell that opened: a frame of it drawn by the map
// painter's frame drawing with the shipped presentation rules (at the cell's scale with the grid,
// and zoomed in with every detail), and the danger and caution searches over the cell with the
// leg's and the sectors' class rules, each caution posted to the message server. Distances stay
// finite; no danger record is left behind.
#pragma once

#include "engine/gdb/ChartQueryFormula.h"
#include "engine/pres/PresLib.h"
#include "src/PaletteManager.h"
#include "src/safety/CautionMessages.h"
#include "src/safety/DangerClassRules.h"
#include "src/safety/DangerObject.h"
#include "src/safety/DangerSearch.h"
#include "tests/src/zev/PainterFrame.h"
#include "tests/fuzz/ChartCells.h"
#include "tests/support/FakeMessageSink.h"

#include "engine/geo/GeoPolygone.h"
#include "platform/win32/gdi/Screen.h"

#include <cmath>

namespace ChartFrameChecks {

inline void Prepare() {
    static const bool prepared = [] {
        Screen::Reset(128, 128);
        InitPalette(ZEV_SOURCE_DIR "/data");
        HDC screen = GetDC(nullptr);
        SetSystemPaletteUse(screen, SYSPAL_NOSTATIC);
        SelectPalette(screen, GetApplicationPalette(), FALSE);
        RealizePalette(screen);
        static std::unique_ptr<TPresLib> rules(
            TPresLib::Create(ChartCells::Dictionary(), "ROV1Pres", ZEV_SOURCE_DIR "/data"));
        if (!rules)
            std::abort();
        ChartCells::Dictionary().SetPresentation(rules.get());
        return true;
    }();
    (void)prepared;
}

inline int PostCaution(TDangerObject* danger, void*) {
    (void)PostCautionMessage(*danger);
    return kDangerAdd;
}

inline void Search(TPv50Db& db, const GeoRect& bounds, std::uint32_t scale) {
    TGeoPolygone box; // clockwise with north up
    for (const GeoPoint& p : {bounds.min, GeoPoint{bounds.min.lon, bounds.max.lat}, bounds.max,
                              GeoPoint{bounds.max.lon, bounds.min.lat}})
        box.add(p);
    const GeoPoint origin = bounds.min;
    FakeMessageSink sink;
    RegisterCautionMessages();
    for (int category : {8, 0x10}) {
        TChartQueryFormula formula;
        formula.Category = category;
        const TDangerSearch search{.chartDb = db,
                                   .formula = formula,
                                   .safetyDepthM = 10.0,
                                   .scale = scale,
                                   .origin = &origin,
                                   .classes = category == 8 ? &LegDangerClasses : &SectorDangerClasses,
                                   .callback = category == 8 ? nullptr : PostCaution};
        TDangerObjectList dangers;
        FindDangerObjects(search, dangers, box);
        for (TDangerObject* d = dangers.head(); d; d = TDangerObjectList::next(d))
            if (d->Nearest() && (!std::isfinite(d->Nearest()->distance) || !std::isfinite(d->Nearest()->course)))
                std::abort();
    }
    UnregisterCautionMessages();
    if (DangerObjectsInUse() != 0)
        std::abort();
}

inline void DrawAndSearch(const ChartCells::TOpenedCell& cell) {
    Prepare();
    const TCellFile* file = cell.file;
    const long scale = std::max<long>(file->Scale(), 1000);
    TPainterFrame frame(96, 96);
    frame.Draw(*cell.db, {cell.centre, scale, file->Level(), 3, false, MapOptions::Grid});
    frame.Draw(*cell.db, {cell.centre, scale / 4, file->Level(), 7, true});
    Search(*cell.db, cell.bounds, static_cast<std::uint32_t>(scale));
}

} // namespace ChartFrameChecks
