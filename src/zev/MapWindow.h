// The map window: a window of the desktop that shows the chart with its overlays. It is a view
// core of its own (the picture on the screen) and owns the two screen-size frame buffers that
// its background painter draws into.
//
// Two copies of the view: the window's core is the view of the frame on the screen, the
// painter's core the view of the frame being drawn or to be drawn next. The view setters hand a
// new value to the painter (stopping its frame, writing its copy, asking for a frame through its
// 1 x 1 child window); the paint adopts a finished frame under the painter's view lock (the
// painter's core and engine map move into the window, the buffers swap) and shows the front
// buffer with the sprites drawn over it in XOR. Only Mode lives in the window alone.
//
// Every map window stands in one process-wide list whose head is the main map window; the
// list's lock is held by every walk over it. All of this runs on the GUI thread.
#pragma once

#include "engine/core/DList.h"
#include "engine/map/MapObject.h"
#include "platform/owl/Window.h"
#include "src/framework/GMDList.h"
#include "src/framework/GMList.h"
#include "src/framework/SpriteOwner.h"
#include "src/rps/RouteContext.h"
#include "src/zev/MapWindowCore.h"

#include <cstdint>
#include <memory>

class TAniTarget;
class TGeoDb;
class TLogEvent;
class TMapCaption;
class TMapWindow__TShadowPainter;
class TRoute;
class TRubberBand;
class TRubberObject;
class TSprite;
class TVessel;
class TVesselZoneCalculator;

// The mode word: what the window does with the own vessel.
namespace MapMode {
constexpr std::uint32_t Follow = 0x01;
constexpr std::uint32_t RelativeMotion = 0x02;
constexpr std::uint32_t CourseUp = 0x04;
constexpr std::uint32_t VesselCentred = 0x08;
constexpr std::uint32_t BestScale = 0x10;
constexpr std::uint32_t AutoScale = 0x20;
constexpr std::uint32_t Circles = 0x100;
constexpr std::uint32_t TargetsShown = 0x200;
} // namespace MapMode

class TMapWindow : public TGDLink<TMapWindow>, public TMapWindowCore, public TWindow, public TSpriteOwner {
public:
    class TClientDC;
    class TMemoryDC;
    class TSpriteStack;
    class TCursorIndicators;
    class TMWList;
    class TMWListI;

    static constexpr double kMinScale = 1000;
    static constexpr double kMaxScale = 40000000;
    static constexpr int kMaxLevel = 7;
    static constexpr UINT kBlinkTimer = 100;
    static constexpr UINT kBlinkPeriodMs = 200;
    static constexpr UINT kZoomInCommand = 291;
    static constexpr UINT kZoomOutCommand = 292;

    // The chart at 1:scale around centre (0, 0 when null), at the chart database's level of that
    // scale. chartDb defaults to the process's chart database; without one the window shows
    // its background and makes no painter.
    TMapWindow(TWindow* parent, unsigned long scale, const GeoPoint* centre, TGeoDb* chartDb = nullptr);
    // The same at a given level.
    TMapWindow(TWindow* parent, double scale, const GeoPoint& centre, int level, TGeoDb* chartDb = nullptr);
    ~TMapWindow() override;

    // The chart projection of every map window's engine maps, registered at start-up.
    static Geo::EProjection Projection();
    // "NAVIGATION SERVER MESSAGE": own-vessel and target updates.
    static UINT NavigationServerMessage();
    // The auto scale: twice the radar range across a side of the window (pixels); 0 for no
    // range or a side of 10 pixels or less.
    static double AutoScaleOfRange(double rangeNm, long sidePx);

    // The view setters. True when the painter already had the value or a new frame was asked
    // for; false when only the painter's copy changed back to the value the window shows. Before
    // the window has a painter the window's own view takes the value.
    bool SetLevel(int level);
    bool SetScale(double scale);
    bool SetScaleLevel(double scale, int level);
    // Keeps the whole view between 80 degrees south and north.
    bool SetCentre(const GeoPoint& centre);
    bool SetCentre(double lon, double lat, bool degrees);
    bool SetOptions(std::uint32_t options);
    bool SetContents(std::uint32_t contents);

    void SetModeBits(std::uint32_t bits);
    void ClearModeBits(std::uint32_t bits);
    void ToggleModeBits(std::uint32_t bits);

    // Shows the route with the context (or changes its context), then centres on its first (1)
    // or last (2) way point. A route drawn in XOR from none or from XOR goes straight into the
    // front buffer; any other change restarts the painter. An unknown route changes nothing.
    void ShowRoute(const char* routeName, const TRouteContext& context, int centring = 0);
    // A route in XOR is erased from the front buffer (it stays listed when the route database
    // no longer has it); any other restarts the painter.
    void HideRoute(const char* routeName);
    static void ShowRouteInAllWindows(const char* routeName, const TRouteContext& context);
    static void HideRouteInAllWindows(const char* routeName);
    // A new logbook event: every window showing the logbook's track draws a new frame with it.
    static void DrawNewLogEventInAllWindows(const TLogEvent* event);
    // Stops the painter's frame and asks for a new one.
    void RestartPainter();
    // Posts the UI-object message to the caption of every window that shows the route.
    static void PostToRouteUIHandlers(const char* routeName, LPARAM lParam, WPARAM wParam);

    // Sprites that follow the cursor: -1 without an engine map, for a null object or one listed
    // already. The window does not own them (except its range and bearing line and fix points).
    int AddRubberObject(TRubberObject* object);
    int RemoveRubberObject(TRubberObject* object);
    // Sprites shown 800 ms and hidden 200 ms: -1 for one listed already (or, to remove, not listed).
    int AddBlinkingSprite(TSprite* sprite);
    int RemoveBlinkingSprite(TSprite* sprite);

    // The right-click pick at a client point (changed in place to centre-origin coordinates): a
    // running command is only ended; else the first layer with something under the click takes
    // it: the chart legend when the caption has the legend armed, the own vessel (its
    // properties), a logbook event with the track shown, a way point or leg, a mariner object,
    // a tide station when shown, else the chart objects there go to the desktop's object panel.
    void PickObjects(TPoint& point);
    // The chart legend of the chart information under the box, shown by the desktop.
    void PickLegend(const GeoRect& box);
    // The route step of the pick: the nearest way point, else the nearest leg, of the routes the
    // window shows, within the box around the click (centre-origin pixels; geo its position),
    // ranked by their distance in pixels. The winner becomes the caption's active UI object and
    // shows its popup menu at popupArea (screen). True when a route object was picked.
    bool PickRouteObject(const TPoint& centred, const GeoRect& box, const GeoPoint& geo,
                         const TRect& popupArea);

    // The chart database the window shows; null when there is none.
    TGeoDb* ChartDb() const { return m_chartDb; }
    // Makes the range and bearing line when there is none and moves its origin between the own
    // vessel and the chart point at `point` (client coordinates); nothing without indicators.
    void ToggleErblOrigin(const TPoint& point);

    // A client point in the centre-origin coordinates of the drawing contexts, and its geographic
    // position through the view and the engine map (false without a map).
    POINT ClientToCentre(const POINT& client) const;
    bool ClientToGeo(const POINT& client, GeoPoint& geo) const;

    // The front buffer is Buffers[FrontIndex], the back buffer the other one; the window owns both.
    HBITMAP FrontBuffer() const { return Buffers[FrontIndex & 1]; }
    HBITMAP BackBuffer() const { return Buffers[(FrontIndex & 1) ^ 1]; }

    // TSpriteOwner: the engine map of the frame on the screen.
    bool HasChartMap() const override;
    bool MapContains(const GeoPoint& point) const override;
    POINT GeoToWindow(const GeoPoint& point) const override;
    void ProjectLine(const GeoPoint& from, const GeoPoint& to, std::vector<POINT>& points,
                     std::vector<int>& partSizes) const override;

    // A mouse hook is called first by its message's handler; the system sets none.
    struct TMouseHook {
        void (*Function)(void* object, TMapWindow* window, UINT keys, const TPoint& point) = nullptr;
        void* Object = nullptr;
    };
    enum EMouseHook { HookMouseMove, HookLButtonDown, HookMButtonDown, HookRButtonDown, kMouseHooks };

    TMapCaption* Caption = nullptr;
    TCursorIndicators* CursorIndicators = nullptr;
    TMouseHook MouseHooks[kMouseHooks];
    std::unique_ptr<TMapWindow__TShadowPainter> Painter;
    TGMList<TRubberObject> RubberObjects;
    TRubberBand* Erbl = nullptr;
    TRubberBand* FixPoints[3] = {nullptr, nullptr, nullptr};
    int BlinkShown = 0;
    std::uint32_t BlinkTick = 0;
    TGMDList<TSprite> BlinkSprites;
    std::unique_ptr<TSpriteStack> SpriteStack;
    TVessel* Vessel = nullptr;
    TVesselZoneCalculator* ZoneCalculator = nullptr;
    TGMDList<TAniTarget> Targets;

protected:
    const char* GetClassName() override;
    void GetWindowClass(WNDCLASS& windowClass) override;
    void SetupWindow() override;
    void CleanupWindow() override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    // Adopts a finished frame, then shows the front buffer with the sprites over it. rect is in
    // the centre-origin coordinates of dc; erase is not used.
    virtual void PaintMap(TDC& dc, bool erase, TRect& rect);

    void EvPaint();
    void EvSize(UINT sizeType, const TSize& size);
    void EvTimer(UINT timerId);
    void EvPaletteChanged(HWND changer);
    bool EvQueryNewPalette();
    void OnZoomIn();
    void OnZoomOut();
    void EvMouseMove(UINT keys, const TPoint& point);
    void EvLButtonDown(UINT keys, const TPoint& point);
    void EvMButtonDown(UINT keys, const TPoint& point);
    void EvRButtonDown(UINT keys, const TPoint& point);
    // The own vessel's and the targets' sprites from the navigation server's posts.
    LRESULT EvNavigationServerMessage(WPARAM wParam, LPARAM lParam);

private:
    // The hand-off of one view value: holds tells whether a core has it, write puts it there.
    // windowCopy 1 also writes the window's own view when it differs.
    template <class Holds, class Write> bool HandOver(Holds holds, Write write, int windowCopy = 0);
    // The centre moved north or south until the view lies within 80 degrees of latitude; a view
    // taller than 160 degrees is centred on the equator.
    GeoPoint CentreWithinLatitudeLimits(const GeoPoint& centre);
    // Course up or north up in the painter's view: the grid off or on, the view turned.
    void TurnView(bool grid, float rotationRad);
    // Every target sprite and its past track onto the sprite stack, or off it.
    void ShowTargets(bool shown);
    // The own vessel's range rings and radar sectors, at its next update.
    void ShowVesselCircles(bool shown);
    // The painter's copy of the view, or the window's own before there is a painter.
    TMapWindowCore& PendingView();
    // The caption the window makes for itself when none was given.
    std::unique_ptr<TMapCaption> m_ownCaption;
    // The caption at the window's top right, its size kept.
    void PlaceCaption();
    void CreateBuffers();
    // Calls the hook when one is set; true when the window has an engine map to go on with.
    bool CallMouseHook(EMouseHook hook, UINT keys, const TPoint& point);
    // A click in the window gives it the keyboard focus (the frame routes the accelerator keys,
    // zoom in and out, and the manual ship's keys by it), unless a running command takes it.
    void TakeFocus();
    // The ±5 pixel box around a centre-origin point and the point itself, geographic.
    bool PickBox(const POINT& centred, GeoRect& box, GeoPoint& geo);
    // The steps of the pick below the own vessel, each true when it took the click: a logbook
    // event, a mariner object, a tide station (centred: the click in centre-origin pixels). A
    // mariner object's point or segment becomes the caption's active UI object and shows its
    // popup menu at popupArea (screen).
    bool PickLogEvent(const GeoPoint& geo, const GeoRect& box);
    bool PickMarinerObject(const POINT& centred, const GeoRect& box, const TRect& popupArea);
    bool PickTideStation(const POINT& centred);
    // A frame is being drawn, waits to start or waits to be shown.
    bool PainterHasAFrame() const;
    void DrawRouteIntoFrontBuffer(TRoute* route, const TRouteContext& context);
    void AdoptFrame();
    // The cursor's geographic position on the window's engine map.
    bool CursorToGeo(GeoPoint& geo) const;
    // Marks the object changed when its end moves.
    static void MoveRubberEndTo(TRubberObject& object, const GeoPoint& geo);
    void MoveRubberEndsToCursor();
    void ChooseErblOptions();
    // The range and bearing line removed, the window's cursor the move cursor again.
    void DropErbl();
    // Every fix point that follows the cursor is fixed at `at`; true when one was.
    bool FixFollowingFixPoints(const GeoPoint& at);
    // The line (while its origin is the vessel) and the fix points take the own vessel's
    // position as their origin, with their readouts; redrawn at once when asked.
    void ReanchorToVessel(bool redraw);
    // The cursor readouts, from the line's origin, else from the own vessel.
    void UpdateCursorReadouts(const GeoPoint& cursor);
    // The vessel zone worked out again for the window's size and mode (with a calculator).
    void RecalcZone();
    // The sprites this window made and deletes; every other sprite belongs to its maker.
    bool OwnsSprite(const TSprite* sprite) const;
    void SendOwnVesselUpdate();
    // Following the own vessel: the re-centre test, course up and the scale; true when a
    // re-centring was started.
    bool FollowVessel();
    // The painter's view turned (radians), a frame asked for.
    void TurnPainter(float rotationRad);
    void OnOwnVesselPost(LPARAM lParam);
    void OnTargetPost(LPARAM lParam);
    void ReleaseTargetSprites();
    // Releases the vessel and every target sprite (a reset, the window's clean-up).
    void ReleaseNavigationSprites();

    TGeoDb* m_chartDb;
    mutable Geo::MapObject m_lineScratch;

    DECLARE_RESPONSE_TABLE(TMapWindow);

public:
    HBITMAP Buffers[2] = {nullptr, nullptr};
    int FrontIndex = 0;
    // The window's display mode word (north up or course up, own-vessel following).
    std::uint32_t Mode = 0;
    // The routes shown in this window, each with its style; the painter copies them at the
    // start of every frame (the array carries its own lock).
    TRouteContexts RouteContexts;
};
