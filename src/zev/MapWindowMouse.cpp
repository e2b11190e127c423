// The mouse in a map window: the active UI object tracks the cursor (held near the window's
// edge), rubber objects and the cursor readouts follow it, a left click repeats the running
// command, fixes fix points, moves the range and bearing line's origin or re-centres, a
// middle click re-centres (at the best scale when the window keeps it) and stops following, and
// a right click picks what lies under the cursor. A click that no running command takes gives the
// window the keyboard focus.
#include "engine/gdb/ChartQueryFormula.h"
#include "platform/win32/windows.h"
#include "src/framework/Geometry.h"
#include "src/framework/PvUIObj.h"
#include "src/framework/RubberBand.h"
#include "src/navigation/Vessel.h"
#include "src/zev/CursorIndicators.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapCursors.h"
#include "src/zev/MapPickChartObjects.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowSpriteStack.h"

namespace {

constexpr int kEdgeTolerance = 20;
constexpr int kPickHalfSize = 5;

// The last cursor position over any map window, in screen coordinates.
POINT s_lastCursor{-100, -100};

} // namespace

bool TMapWindow::CallMouseHook(EMouseHook hook, UINT keys, const TPoint& point) {
    if (MouseHooks[hook].Function)
        MouseHooks[hook].Function(MouseHooks[hook].Object, this, keys, point);
    return static_cast<bool>(Map);
}

void TMapWindow::TakeFocus() {
    // A running command (a way point picked for the start voyage dialog, a route appended with
    // its properties docked) takes the click for a dialog whose field may hold the focus until
    // the pick arrives: the click leaves the focus there.
    if (Caption) {
        const TPvUIObj* active = Caption->GetActiveUIObj();
        if ((active && active->Command > 0) || Caption->GetSuspendedCommand() != -1)
            return;
    }
    if (GetHandle() && ::GetFocus() != GetHandle())
        SetFocus();
}

void TMapWindow::EvMouseMove(UINT keys, const TPoint& point) {
    if (!CallMouseHook(HookMouseMove, keys, point))
        return;
    POINT screen = point;
    ClientToScreen(GetHandle(), &screen);
    const bool moved = screen.x != s_lastCursor.x || screen.y != s_lastCursor.y;
    if (moved)
        s_lastCursor = screen;
    GeoPoint geo{};
    const bool onMap = ClientToGeo(point, geo);
    if (moved && Caption) {
        TPvUIObj* active = Caption->GetActiveUIObj();
        if (active && active->Command != -1)
            active->TrackCursor(TPoint(ClientToCentre(point)));
        if (active || Caption->GetSuspendedCommand() != -1) {
            if (NearRectEdge(GetClientRect(), point.x, point.y, kEdgeTolerance)) {
                if (Caption->GetSuspendedCommand() == -1)
                    Caption->SuspendCommand();
            } else if (Caption->GetSuspendedCommand() != -1) {
                Caption->ResumeCommand();
            }
        }
    }
    if (!onMap)
        return;
    for (auto* link = RubberObjects.Head(); link; link = link->next) {
        TRubberObject& object = *link->item;
        if (object.NewPoint() == geo && object.DrawnPoint() == geo)
            continue;
        MoveRubberEndTo(object, geo);
        SpriteStack->UpdateSprite(&object);
    }
    UpdateCursorReadouts(geo);
}

void TMapWindow::EvLButtonDown(UINT keys, const TPoint& point) {
    TakeFocus();
    if (!CallMouseHook(HookLButtonDown, keys, point))
        return;
    if (Caption && Caption->RepeatCommand())
        return;
    if (!(keys & MK_CONTROL)) {
        // A plain click fixes the fix points that follow the cursor and moves the origin of the
        // range and bearing line; without the range readout the line goes with the click, and
        // a click that did neither re-centres.
        GeoPoint geo{};
        const bool fixed = ClientToGeo(point, geo) && FixFollowingFixPoints(geo);
        if (CursorIndicators && CursorIndicators->HasRangeReadout()) {
            ToggleErblOrigin(point);
            return;
        }
        DropErbl();
        if (fixed)
            return;
    }
    EvMButtonDown((keys & ~(MK_LBUTTON | MK_CONTROL)) | MK_MBUTTON, point);
}

void TMapWindow::EvMButtonDown(UINT keys, const TPoint& point) {
    TakeFocus();
    if (!CallMouseHook(HookMButtonDown, keys, point))
        return;
    GeoPoint geo{};
    if (!ClientToGeo(point, geo))
        return;
    if (Caption)
        Caption->ClearModeBits(MapMode::Follow);
    else
        ClearModeBits(MapMode::Follow);
    if (geo == Centre)
        return;
    if (!Caption) {
        SetCentre(geo);
        return;
    }
    Caption->SetCentre(geo);
    if (Mode & MapMode::BestScale)
        Caption->SetBestScale(&geo);
}

void TMapWindow::EvRButtonDown(UINT keys, const TPoint& point) {
    TakeFocus();
    if (!CallMouseHook(HookRButtonDown, keys, point))
        return;
    if (!IsIconic(GetHandle())) {
        TPoint picked = point;
        PickObjects(picked);
    }
}

bool TMapWindow::PickBox(const POINT& centred, GeoRect& box, GeoPoint& geo) {
    if (!Map)
        return false;
    RECT device{centred.x - kPickHalfSize, centred.y - kPickHalfSize, centred.x + kPickHalfSize,
                centred.y + kPickHalfSize};
    POINT plane = centred;
    return DeviceRectToMap(&device, &device, 1) && Map->planeRectsToGeo(&device, &box, 1) &&
           DeviceToMap(&plane, &plane, 1) && Map->planeToGeo(&plane, &geo, 1);
}

void TMapWindow::PickObjects(TPoint& point) {
    if (Caption) {
        TPvUIObj* active = Caption->GetActiveUIObj();
        const bool running = active && active->Command != -1;
        if (active)
            Caption->SetActiveUIObj(nullptr, -1);
        // A right click during a command only ends it.
        if (running)
            return;
    }
    POINT screen = point;
    ClientToScreen(GetHandle(), &screen);
    point = TPoint(ClientToCentre(point));
    GeoRect box;
    GeoPoint geo{};
    if (!PickBox(point, box, geo))
        return;
    const TRect popupArea(screen.x - kPickHalfSize, screen.y - kPickHalfSize, screen.x + kPickHalfSize,
                          screen.y + kPickHalfSize);
    if (Caption && Caption->LegendPick) {
        PickLegend(box);
        return;
    }
    if (Vessel && (Vessel->position.value & box)) {
        // No menu: its properties open at once.
        TVessel::TUI ui(Vessel, nullptr, nullptr);
        ui.ShowPopupMenu(popupArea, 0);
        return;
    }
    if (PickLogEvent(geo, box) || PickRouteObject(point, box, geo, popupArea) || PickMarinerObject(point, box, popupArea) ||
        PickTideStation(point))
        return;
    TChartQueryFormula formula;
    formula.Contents = static_cast<std::int32_t>(Contents);
    formula.Category = 1;
    formula.Complex = 2;
    formula.Meta = 1;
    formula.Ordered = 0;
    PickChartObjects(*this, box, NativeScale, formula);
}
