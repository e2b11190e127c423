// The caption of a map window: a small framed child dialog at the map window's top right that
// shows the scale ("1 : 50 000") and, while the pointer is over it, a second row of four buttons
// (zoom in, home, zoom out, maximize). Collapsed it is one row high; the pointer over it expands
// it and a 500 ms timer collapses it again once the pointer has left. A right click opens the
// map's popup menu (#2000).
//
// Behind that surface the caption is the control centre of its map window:
// - the map window's UI-object handler: every picked route, way point, mariner object or own
//   vessel object is activated through it and gets its menu commands through it;
// - the owner of the work mode (Navigation, Route planning, Playback), with one saved pair of
//   Options and Mode words per work mode, restored when the mode is entered again;
// - the scale stepper over a fixed table of standard scales per chart level, with the scale
//   lamp (green normal, red under scale, yellow over scale);
// - the wrappers that change one view word of the map window (and, for the main map window,
//   store it in the desktop settings).
// All of it runs in the GUI thread; the painter is reached only through its abort, its flags
// and an invalidation of its window.
#pragma once

#include "engine/geo/GeoPoint.h"
#include "src/framework/DialogCorrectFont.h"
#include "src/framework/PvUIObj.h"
#include "src/framework/UIHandlerWindow.h"
#include "src/zev/CaptionIndicators.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class ResourceTable;
class TChartCatalog;
class TMapWindow;

class TMapCaption : public TDialogCorrectFont, public TUIHandlerWindow, public TPvUIObj {
public:
    static constexpr int kTemplateId = 2500;
    static constexpr int kMenuId = 2000;
    // Controls of the template.
    static constexpr int kScaleLampId = 271;
    static constexpr int kScaleTextId = 272;
    static constexpr int kModeLampId = 273;
    static constexpr int kZoomInId = 291;
    static constexpr int kZoomOutId = 292;
    static constexpr int kHomeId = 294;
    static constexpr int kMaximizeId = 295;
    // The picture on the Maximize button while the map is maximized.
    static constexpr int kRestoreBitmapId = 296;
    static constexpr UINT kCollapseTimer = 1;
    static constexpr UINT kCollapsePeriodMs = 500;

    // Menu #2000.
    enum ECommand : UINT {
        CmCentreOn = 2001,
        CmLegend = 2004,
        CmVessel = 2006,
        CmNavLine = 2010,
        CmBestScale = 2031,
        CmNewMarinerObject = 2053,
        CmBaseDisplay = 2071,
        CmStandardDisplay = 2072,
        CmFullDisplay = 2073,
        CmArpaLook = 2777,
        CmMapProperties = 6999,
        // Sent by nothing in the system.
        CmEditRoute = 2511,
        CmSaveRoute = 2512,
        CmShowRoute = 2513,
        CmHideRoute = 2514,
    };

    enum EWorkMode : int { Navigation = 0, RoutePlanning = 1, Playback = 2, kWorkModes = 3 };
    // Lamp images: indexes into the desktop's lamp bitmaps.
    enum ELamp : int { LampGrey = 0, LampGreen = 1, LampRed = 2, LampYellow = 3, LampCyan = 4 };

    struct TView {
        std::uint32_t Options;
        std::uint32_t Mode;
    };

    // The caption of mapWindow, its parent. The desktop's lamp bitmaps are taken when the main
    // window is the desktop (otherwise the lamps get no pictures). catalog defaults to the
    // process's chart catalogue (best scale and the scale state do without one). Throws when
    // menu #2000 is not among the program's resources.
    explicit TMapCaption(TMapWindow* mapWindow, TModule* module = nullptr, const TChartCatalog* catalog = nullptr);
    ~TMapCaption() override;

    // The previous work mode. options and mode, when given, replace the saved words of the
    // work mode entered (in the same work mode: applied when they differ).
    int SetWorkMode(int workMode, const std::uint32_t* options = nullptr, const std::uint32_t* mode = nullptr);

    // A null point is the painter's centre, a scale of 0 or less the painter's scale, a negative
    // level the painter's level. Nothing without a painter.
    void SetScaleLevel(const GeoPoint* point, double scale, int level);
    // The most detailed catalogue chart containing the point (the painter's centre when null):
    // its compilation scale and level, else 1:10,000,000 at level 0.
    void SetBestScale(const GeoPoint* point);

    // One view word of the map window each; the result is the map window's setter's.
    bool SetLevel(int level);
    bool SetScale(double scale);
    bool SetCentre(const GeoPoint& centre);
    bool SetOptions(std::uint32_t options);
    bool SetContents(std::uint32_t contents);
    void SetModeBits(std::uint32_t bits);
    void ClearModeBits(std::uint32_t bits);
    // Writes scale and level of the main map window into DESKTOP.INI (nothing for another).
    void StoreScaleLevel(TMapWindow* mapWindow, double scale, int level);

    // The map properties dialog (MapProperties.h), modal; 1 for OK, 2 for Cancel.
    class TPropertiesDlg;
    int ExecuteProperties();

    // "1 : " and the denominator in groups of three digits.
    void SetScaleText(std::uint32_t denominator);
    void SetScaleLamp(int index);
    void SetModeLamp(int index);
    // Zoom in and out only while the map window keeps neither best nor auto scale.
    void EnableZoomButtons();
    // A new frame of the map window.
    void RedrawMap();

    void OnCentreOnVessel();
    void OnNewMarinerObject();
    // The route dialogs' route commands. EditRoute throws "Can't edit this route" when the
    // route can neither be found nor made.
    void EditRoute(const char* routeName);
    void SaveRoute(const char* routeName);
    void ShowRoute(const char* routeName);

    // The popup menu, built anew each time from #2000 for the current state.
    std::unique_ptr<TPopupMenu> GetPopupMenu() override;

    // The map window drives the active UI object through the handler's operations.
    using TUIHandlerWindow::RepeatCommand;
    using TUIHandlerWindow::ResumeCommand;
    using TUIHandlerWindow::SuspendCommand;

    // A click on one of the caption's buttons leaves the focus with the map window, as a click
    // on the chart does: F4 and F5 then keep zooming the map the same way.
    LRESULT EvCommand(UINT id, HWND control, UINT code) override;

    // The caption's resources: template #2500, menu #2000 and the button pictures 291 to 296.
    static void AddResources(ResourceTable& table);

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

    TMapWindow* MapWindow;
    // The caption's reports to the message server (CaptionIndicators.h): only the caption whose
    // ReportIndicators is above 0 posts; the desktop sets 1 on the main map window's caption.
    int ReportIndicators = -1;
    int WorkMode = Navigation;
    // Whether the last scale change left the view at the most detailed level charted at its
    // centre; every caption keeps it, reporting or not.
    int AtBestLevel = 1;
    // The scale lamp shown: 0 grey, 1 normal, 2 under scale, 3 over scale.
    int ScaleLampIndex = LampGrey;
    std::uint32_t ShownScale = 0;
    TView SavedView[kWorkModes] = {{0x22, 0x211}, {0x02, 0}, {0xA2, 0}};
    bool Maximized = false;
    // While set, a right click on the chart shows the chart legend there.
    bool LegendPick = false;
    // Whether the map showed the ARPA look when the popup menu was last built.
    bool ArpaLook = false;
    int FullHeight = 0;
    int CollapsedHeight = 0;

    DECLARE_RESPONSE_TABLE(TMapCaption);

protected:
    const char* GetClassName() override { return "TMapCaption"; }
    void SetupWindow() override;
    void CleanupWindow() override;

    unsigned EvNCHitTest(const TPoint& point);
    void EvTimer(UINT timerId);
    void CmNothing() {}
    void CmZoomIn();
    void CmZoomOut();
    void CmMaximize();
    void CmToggleBestScale();
    void CmBase() { ChooseDisplay(1, Base); }
    void CmStandard() { ChooseDisplay(3, Standard); }
    void CmFull() { ChooseDisplay(7, Full); }
    void CmToggleLegend() { LegendPick = !LegendPick; }
    void CmToggleNavLine();
    void CmToggleArpaLook();
    void CmVesselProperties();
    void CmProperties();
    void CmEditRouteChoice();
    void CmSaveRouteChoice();
    void CmShowRouteChoice();
    void CmHideRouteChoice();

private:
    enum EDisplay { NoDisplay, Base, Standard, Full };

    // Steps the standard table from the painter's scale: the next smaller (in) or larger (out).
    void Zoom(bool in);
    void ChooseDisplay(std::uint32_t contents, EDisplay display);
    // The map window's Mode set to exactly the word.
    void ApplyModeWord(std::uint32_t mode);
    // The caption resized to height (its width kept, not moved).
    void ResizeTo(int height, bool toTop);
    void SetLampImage(int controlId, int index);
    // The names of the routes shown in this map window that the database holds; editing: only
    // those being edited, else only finished ones off the active voyage.
    std::vector<std::string> ShownRouteNames(bool editing) const;

    const TChartCatalog* m_catalog;
    std::span<const HBITMAP> m_lampBitmaps;
    // Loaded in SetupWindow: 291, 292, 294, 295 and the restore picture 296.
    HBITMAP m_buttonBitmaps[5] = {};
    // The display item that carried the mark when the popup menu was last built.
    EDisplay m_markedDisplay = NoDisplay;
};
