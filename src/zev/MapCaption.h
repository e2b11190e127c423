// The map window's handler of UI objects and the scale services its navigation updates and
// mouse handlers call. This is the plain form: a hidden child window that owns the active UI
// object and passes every view change straight to the map window (no lamp, no scale text, no
// buttons); best scale takes the most detailed catalogue chart at the point.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "platform/owl/Window.h"
#include "src/framework/UIHandlerWindow.h"

#include <cstdint>

class TChartCatalog;
class TMapWindow;

class TMapCaption : public TWindow, public TUIHandlerWindow {
public:
    // catalog defaults to the process's chart catalogue (best scale does nothing without one).
    explicit TMapCaption(TMapWindow* mapWindow, const TChartCatalog* catalog = nullptr);

    // A null point is the painter's centre, a scale of 0 or less the painter's scale, a negative
    // level the painter's level. Nothing without a painter.
    void SetScaleLevel(const GeoPoint* point, double scale, int level);
    // The most detailed catalogue chart containing the point (the painter's centre when null):
    // its compilation scale and level, else 1:10,000,000 at level 0.
    void SetBestScale(const GeoPoint* point);

    bool SetLevel(int level);
    bool SetScale(double scale);
    bool SetCentre(const GeoPoint& centre);
    bool SetOptions(std::uint32_t options);
    bool SetContents(std::uint32_t contents);
    void SetModeBits(std::uint32_t bits);
    void ClearModeBits(std::uint32_t bits);

    LRESULT EvCommand(UINT id, HWND control, UINT code) override {
        return TUIHandlerWindow::EvCommand(id, control, code);
    }

    TMapWindow* MapWindow;
    // Clicks on the chart are not taken for the chart legend.
    bool LegendPick = false;

private:
    const TChartCatalog* m_catalog;

    DECLARE_RESPONSE_TABLE(TMapCaption);
};
