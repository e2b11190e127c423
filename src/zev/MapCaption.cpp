#include "src/zev/MapCaption.h"

#include "src/AppGlobals.h"
#include "src/zev/ChartCatalog.h"
#include "src/zev/MapWindow.h"
#include "src/zev/ShadowPainter.h"

namespace {

constexpr double kNoChartScale = 10000000.0;

} // namespace

TMapCaption::TMapCaption(TMapWindow* mapWindow, const TChartCatalog* catalog)
    : TWindow(mapWindow, "Map Caption"), TUIHandlerWindow(static_cast<TWindow&>(*this)), MapWindow(mapWindow),
      m_catalog(catalog ? catalog : g_chartCatalog) {
    Attr.Style = WS_CHILD;
    Attr.X = Attr.Y = 0;
    Attr.W = Attr.H = 0;
}

TMapCaption::~TMapCaption() {
    if (GetHandle())
        Destroy();
}

void TMapCaption::SetupWindow() {
    TWindow::SetupWindow();
    RegisterCaptionClasses();
    PostIndicator(ECaptionClass::Mode, ECaptionKind::Following);
    PostIndicator(ECaptionClass::Display, ECaptionKind::StandardDisplay);
}

void TMapCaption::CleanupWindow() {
    UnregisterCaptionClasses();
    TWindow::CleanupWindow();
}

void TMapCaption::SetScaleLevel(const GeoPoint* point, double scale, int level) {
    if (!MapWindow || !MapWindow->Painter)
        return;
    const TMapWindow__TShadowPainter& painter = *MapWindow->Painter;
    const GeoPoint at = point ? *point : painter.Centre;
    if (scale <= 0)
        scale = painter.Scale;
    if (level < 0)
        level = painter.Level;
    const int state = GetScaleState(&at, scale, level);
    MapWindow->SetScaleLevel(scale, level);
    PostScaleLevelIndicators(at, level, state);
    ScaleLampIndex = LampIndexOfState(state);
}

void TMapCaption::SetBestScale(const GeoPoint* point) {
    if (!MapWindow || !MapWindow->Painter)
        return;
    const GeoPoint at = point ? *point : MapWindow->Painter->Centre;
    int level = 0;
    double scale = kNoChartScale;
    if (m_catalog) {
        int found = TChartCatalog::kLevels - 1;
        if (const TChartCatalog::TEntry* entry = m_catalog->FindBestChart(at, &found, TChartCatalog::kLevels - 1)) {
            level = found;
            scale = entry->Scale;
        }
    }
    MapWindow->SetScaleLevel(scale, level);
    PostBestScaleIndicators();
    ScaleLampIndex = 1;
}

// The plain caption keeps no saved view per work mode: the words given are applied exactly and
// stored, the work mode is noted and reported.
int TMapCaption::SetWorkMode(int workMode, const std::uint32_t* options, const std::uint32_t* mode) {
    const int previous = WorkMode;
    if (options)
        SetOptions(*options);
    if (mode) {
        ClearModeBits(~*mode);
        SetModeBits(*mode);
    }
    if (workMode != previous) {
        WorkMode = workMode;
        PostIndicator(ECaptionClass::Mode, WorkModeKindOf(workMode, MapWindow->Mode));
    }
    EnableZoomButtons();
    return previous;
}

// The plain caption has no zoom buttons.
void TMapCaption::EnableZoomButtons() {}

DEFINE_RESPONSE_TABLE2(TMapCaption, TWindow, TUIHandlerWindow)
END_RESPONSE_TABLE;
