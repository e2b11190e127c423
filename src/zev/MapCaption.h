// The map window's handler of UI objects and the scale services its navigation updates and
// mouse handlers call. This is the plain form: a hidden child window that owns the active UI
// object and passes every view change straight to the map window (no lamp, no scale text, no
// buttons); best scale takes the most detailed catalogue chart at the point.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "platform/owl/Window.h"
#include "src/framework/UIHandlerWindow.h"
#include "src/zev/CaptionIndicators.h"

#include <cstdint>
#include <optional>

class TChartCatalog;
class TMapWindow;

class TMapCaption : public TWindow, public TUIHandlerWindow {
public:
    // catalog defaults to the process's chart catalogue (best scale does nothing without one).
    explicit TMapCaption(TMapWindow* mapWindow, const TChartCatalog* catalog = nullptr);
    // Destroys the window while the caption is whole, so that its clean-up runs.
    ~TMapCaption() override;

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
    // Writes scale and level of the main map window into DESKTOP.INI (nothing for another).
    void StoreScaleLevel(TMapWindow* mapWindow, double scale, int level);

    // The work mode (0 Navigation, 1 Route planning, 2 Playback) with the Options and Mode words
    // given (null: kept); returns the previous work mode.
    int SetWorkMode(int workMode, const std::uint32_t* options, const std::uint32_t* mode);
    // The zoom buttons are enabled exactly without best scale and auto scale.
    void EnableZoomButtons();

    // The map properties dialog (MapProperties.h), modal; 1 for OK, 2 for Cancel.
    class TPropertiesDlg;
    int ExecuteProperties();

    void SetupWindow() override;
    void CleanupWindow() override;
    LRESULT EvCommand(UINT id, HWND control, UINT code) override {
        return TUIHandlerWindow::EvCommand(id, control, code);
    }

    TMapWindow* MapWindow;
    // Clicks on the chart are not taken for the chart legend.
    bool LegendPick = false;

    // The caption's reports to the message server (CaptionIndicators.h): only the caption whose
    // ReportIndicators is above 0 posts; the desktop sets 1 on the main map window's caption.
    int ReportIndicators = -1;
    // 0 Navigation, 1 Route planning, 2 Playback.
    int WorkMode = 0;
    // Whether the last scale change left the view at the most detailed level charted at its
    // centre; every caption keeps it, reporting or not.
    int AtBestLevel = 1;
    // The scale lamp shown: 0 grey, 1 normal, 2 under scale, 3 over scale.
    int ScaleLampIndex = 0;

    // The scale state of 1:scale at the point (the painter's centre when null) against the
    // catalogue (ScaleState.h); level becomes the level to display. Without a catalogue the
    // state is normal and the level stays.
    int GetScaleState(const GeoPoint* point, double scale, int& level) const;
    // The scale lamp of a scale state: 1 normal, 2 under scale, 3 over scale.
    static int LampIndexOfState(int state);
    // The display indicator of the map window's Contents (emptied for a value other than 1, 3, 7).
    void PostDisplayIndicator();
    // Empties the class and posts the kind, when this caption reports.
    void PostIndicator(ECaptionClass captionClass, std::optional<ECaptionKind> kind);
    // After a scale change applied level at point in the scale state: "Scl" when the state's
    // lamp differs from ScaleLampIndex, the scale state when AtBestLevel changes ("LrgSc" while
    // a more detailed level is charted at the point). Leaves ScaleLampIndex to the caller.
    void PostScaleLevelIndicators(const GeoPoint& point, int level, int state);
    // After the best scale: "NrmSc" unless the lamp showed normal, the scale state emptied when
    // it was not; AtBestLevel becomes 1.
    void PostBestScaleIndicators();
    // After a change of the Mode word from modeBefore: in Navigation work mode, "Navig" by the
    // follow bit when that bit changed.
    void PostFollowIndicator(std::uint32_t modeBefore);

private:
    const TChartCatalog* m_catalog;

    DECLARE_RESPONSE_TABLE(TMapCaption);
};
