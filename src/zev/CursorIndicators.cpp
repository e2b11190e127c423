/*
 * Shows the cursor's position, its range and bearings from an origin, and up to three fix point
 * readouts, in a small window in the parent's bottom right corner. IndicatorFlags is the shared
 * state: SetIndicators brings the readouts and the map window's bearing line into step with the
 * wanted bits, and ToggleFixPoint does the like for a fix point and its rubber band. The map side
 * passes positions to UpdateReadouts, idle processing shows or hides the window, and a change of
 * readouts ends in Relayout, whose resize EvWindowPosChanging anchors to the corner.
 */
#include "src/zev/CursorIndicators.h"

#include "engine/geo/Geodesy.h"
#include "platform/win32/windows.h"
#include "src/FontLoader.h"
#include "src/ZevResources.h"
#include "src/framework/RubberBand.h"
#include "src/framework/ValueGadgets.h"
#include "src/navigation/Vessel.h"

#include <cstdio>
#include <utility>

namespace {

constexpr int kDialogFrame = 3;
constexpr auto kBorder = TGadget::Recessed;
constexpr double kDegreesPerRadian = 57.29577951308232;
// Only the size of the readouts: the widest values they are made for.
constexpr float kRangeSample = 4444.444f;
// Readouts are sized by these samples when made, so a wider format needs a wider sample.
constexpr float kBearingSample = 444.4f;

constexpr const char* kBearingTo = "BRG to  :%5.1f\xB0";
constexpr const char* kBearingFrom = "BRG from:%5.1f\xB0";
constexpr const char* kFixPointBearing = "%5.1f\xB0";
constexpr const char* kFixPointRanges[TMapWindow::TCursorIndicators::kFixPoints] = {"1: %6.2fnm", "2: %6.2fnm",
                                                                                     "3: %6.2fnm"};

// The fallback is a stock font, so the result must not be deleted here.
HFONT NormalFontOrSystem() {
    HFONT font = GetNormalFont();
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// The resource is looked for first, so that a missing menu gives null and no TMenu is built on a
// name that cannot be loaded.
std::unique_ptr<TMenu> LoadMenuIfPresent(TModule* module, const char* name) {
    HINSTANCE instance = ModuleInstance(module);
    if (!FindResource(instance, name, RT_MENU))
        return nullptr;
    return std::make_unique<TMenu>(instance, TResId(name));
}

} // namespace

DEFINE_RESPONSE_TABLE1(TMapWindow::TCursorIndicators, TPvGadgetWindow)
EV_WM_WINDOWPOSCHANGING,
EV_COMMAND(kErblCommand, OnErbl),
EV_COMMAND_AND_ID(kFirstFixPointCommand, OnFixPoint),
EV_COMMAND_AND_ID(kFirstFixPointCommand + 1, OnFixPoint),
EV_COMMAND_AND_ID(kFirstFixPointCommand + 2, OnFixPoint),
END_RESPONSE_TABLE;

// The gadgets are inserted before the window exists. Relayout then stops after the layout session
// for want of a handle, and SetupWindow repeats it once Create has made the window.
TMapWindow::TCursorIndicators::TCursorIndicators(TWindow* parent, TMapWindow* mapWindow, TModule* module)
    : TPvGadgetWindow(parent, Vertical, TRect(0, 0, 0, 0), 0, 0, kDialogFrame, TEqualWidth::On, module),
      MapWindow(mapWindow), m_font(NormalFontOrSystem()) {
    // A program without the resource (a test's) has indicators without a menu.
    Menu = LoadMenuIfPresent(module, kMenuName);
    // Shown by the idle processing once the cursor is over the map window.
    Attr.Style &= ~WS_VISIBLE;
    SetShrinkWrap(true, true);
    // This already calls DropErbl on the map window, because no bearing is wanted, so a map window
    // passed in must be ready for that call.
    SetIndicators(kPositionShown);
    Create();
}

// The command ids must agree with the response table, and those of the fix points must stay
// consecutive, since OnFixPoint works out the number from the id.
MenuSpec TMapWindow::TCursorIndicators::MenuTemplate() {
    MenuSpec menu;
    menu.items = {
        {"ERBL", kErblCommand, 0, {}},
        MenuItemSpec::Separator(),
        {"Fix point 1", kFirstFixPointCommand, 0, {}},
        {"Fix point 2", kFirstFixPointCommand + 1, 0, {}},
        {"Fix point 3", kFirstFixPointCommand + 2, 0, {}},
    };
    return menu;
}

// The format changes when the range enters another band: 1 mile and more, 0.1 to 1, or below 0.1.
// Going from 1.2 to 0.8 gives kRangeTenths, and a further step to 0.5 keeps current. This relies
// on current being the format that suits previousNm.
const char* TMapWindow::TCursorIndicators::NextRangeFormat(double rangeNm, double previousNm, const char* current) {
    if (rangeNm >= 1 && previousNm < 1)
        return kRangeMiles;
    if (rangeNm >= 0.1 && rangeNm < 1 && (previousNm < 0.1 || previousNm >= 1))
        return kRangeTenths;
    if (rangeNm < 0.1 && previousNm >= 0.1)
        return kRangeHundredths;
    return current;
}

void TMapWindow::TCursorIndicators::SetupWindow() {
    TPvGadgetWindow::SetupWindow();
    Relayout();
}

// Accepts a null readout. The gadget leaves the window's list before it is deleted, and the
// caller's pointer is already null by then, so neither is left pointing at freed memory.
template <class TReadout> void TMapWindow::TCursorIndicators::DeleteReadout(TReadout*& readout) {
    if (!readout)
        return;
    Remove(*readout);
    delete std::exchange(readout, nullptr);
}

// Takes the complete wanted state of the position and bearing bits, not a change to it; the fix
// point and set-aside bits in IndicatorFlags are left alone. The range readout has no bit of its
// own: it exists while at least one bearing is shown.
void TMapWindow::TCursorIndicators::SetIndicators(std::uint32_t bits) {
    bool changed = false;
    // The exclusive or is nonzero when the wanted and present states differ, and flipping the bit
    // then brings them together. The two bearings work the same way.
    if ((bits ^ IndicatorFlags) & kPositionShown) {
        IndicatorFlags ^= kPositionShown;
        if (IndicatorFlags & kPositionShown) {
            PositionReadout = new TGeoCoordGadget(-1, m_font, TGeoCoordGadget::TCoordForm::Minutes,
                                                  TGeoCoordGadget::TLines::Two, kBorder);
            // Before with no sibling puts the position at the top of the window.
            Insert(*PositionReadout, Before, nullptr);
        } else {
            DeleteReadout(PositionReadout);
        }
        changed = true;
    }
    // The range must be made ahead of the bearings, as they are inserted relative to it.
    if ((bits & kBearings) && !RangeReadout) {
        RangeReadout = new TFloatGadget(-1, m_font, kRangeMiles, kRangeSample, kBorder);
        m_rangeFormat = kRangeMiles;
        Insert(*RangeReadout, After, nullptr);
        changed = true;
    }
    if ((bits ^ IndicatorFlags) & kBearingToShown) {
        IndicatorFlags ^= kBearingToShown;
        if (IndicatorFlags & kBearingToShown) {
            BearingToReadout = new TFloatGadget(-1, m_font, kBearingTo, kBearingSample, kBorder);
            Insert(*BearingToReadout, After, RangeReadout);
        } else {
            DeleteReadout(BearingToReadout);
        }
        changed = true;
    }
    if ((bits ^ IndicatorFlags) & kBearingFromShown) {
        IndicatorFlags ^= kBearingFromShown;
        if (IndicatorFlags & kBearingFromShown) {
            BearingFromReadout = new TFloatGadget(-1, m_font, kBearingFrom, kBearingSample, kBorder);
            // Keeps the order range, to, from. If "from" is shown alone it follows the range, and
            // a later "to" goes directly after the range and so still lands above it.
            Insert(*BearingFromReadout, After, BearingToReadout ? BearingToReadout : RangeReadout);
        } else {
            DeleteReadout(BearingFromReadout);
        }
        changed = true;
    }
    // Tested after both bearings are settled: switching from one bearing to the other keeps the
    // range readout and its value.
    if (RangeReadout && !BearingToReadout && !BearingFromReadout) {
        DeleteReadout(RangeReadout);
        changed = true;
    }
    if (changed)
        Relayout();

    if (!MapWindow)
        return;
    // Runs even when no readout changed, so a repeated call with bearings wanted brings back a
    // line that the map window has since dropped. A line that exists is not restarted.
    if (!(IndicatorFlags & kBearings)) {
        MapWindow->DropErbl();
    } else if (!MapWindow->Erbl) {
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(MapWindow->GetHandle(), &cursor);
        const TVessel* vessel = MapWindow->Vessel;
        // Started at the vessel when it is in view (the toggle flips the bit), else at the cursor.
        if (vessel && MapWindow->MapContains(vessel->position.value))
            IndicatorFlags |= kErblAtPoint;
        else
            IndicatorFlags &= ~kErblAtPoint;
        MapWindow->ToggleErblOrigin(TPoint(cursor));
    }
}

// Index 0 is the cursor and 1 to 3 are the fix points. Without an origin the cursor's position is
// still shown, but ranges and bearings keep their last values.
void TMapWindow::TCursorIndicators::UpdateReadouts(const GeoPoint* point, const GeoPoint* origin, int index) {
    if (!point)
        return;
    if (index == 0) {
        if (PositionReadout)
            PositionReadout->SetPosition(*point);
        if (!origin || (!BearingToReadout && !BearingFromReadout))
            return;
        double range = 0;
        double course = 0;
        // The course comes in radians, so 1.5708 is shown as 90.0 degrees.
        IPC(*origin, *point, &range, &course);
        if (RangeReadout) {
            // The format must be chosen before SetValue, because the readout's present value
            // serves as the previous range.
            m_rangeFormat = NextRangeFormat(range, RangeReadout->GetValue(), m_rangeFormat);
            RangeReadout->SetFormat(m_rangeFormat);
            RangeReadout->SetValue(static_cast<float>(range));
        }
        if (BearingToReadout)
            BearingToReadout->SetValue(static_cast<float>(course * kDegreesPerRadian));
        if (BearingFromReadout) {
            double back = 0;
            // The back bearing is computed from the swapped points, not by adding 180 degrees to
            // the course. The range is already known, so none is asked for.
            IPC(*point, *origin, nullptr, &back);
            BearingFromReadout->SetValue(static_cast<float>(back * kDegreesPerRadian));
        }
        return;
    }
    if (index < 1 || index > kFixPoints || !origin)
        return;
    TRangeBearingGadget* readout = FixPointReadouts[index - 1];
    if (!readout)
        return;
    double range = 0;
    double course = 0;
    IPC(*origin, *point, &range, &course);
    const auto rangeNm = static_cast<float>(range);
    const auto bearing = static_cast<float>(course * kDegreesPerRadian);
    // Both values are narrowed to float before the comparison, and the gadget is left alone when
    // neither has changed.
    if (rangeNm != readout->GetRange() || bearing != readout->GetBearing())
        readout->SetValues(rangeNm, bearing);
}

// A fix point is on when its readout exists. Switching it on needs a vessel as the origin of the
// line; without one nothing changes. Switching it off removes the readout, the band and the fixed
// bit together.
void TMapWindow::TCursorIndicators::ToggleFixPoint(int n) {
    if (n < 1 || n > kFixPoints || !MapWindow)
        return;
    const int i = n - 1;
    // A reference to the map window's own slot, so that the assignments below change what the map
    // window holds.
    TRubberBand*& band = MapWindow->FixPoints[i];
    if (!FixPointReadouts[i]) {
        const TVessel* vessel = MapWindow->Vessel;
        if (!vessel)
            return;
        auto* readout = new TRangeBearingGadget(i, m_font, kFixPointRanges[i], kFixPointBearing,
                                                TGeoCoordGadget::TLines::One, kBorder);
        // The readout goes below the nearest lower fix point, so numbers stay in order: with 1 and
        // 3 shown, 2 lands between them. With no lower one it follows the position, and without a
        // position it goes to the top.
        TGadget* after = PositionReadout;
        for (int lower = i - 1; lower >= 0; --lower)
            if (FixPointReadouts[lower]) {
                after = FixPointReadouts[lower];
                break;
            }
        FixPointReadouts[i] = readout;
        Insert(*readout, after ? After : Before, after);
        // A band already in the slot is kept, and just the readout is added.
        if (!band) {
            // Starts from the vessel's position, so that the point has a defined value even if
            // CursorToGeo writes none.
            GeoPoint cursor = vessel->position.value;
            MapWindow->CursorToGeo(cursor);
            band = new TRubberBand(*MapWindow, cursor, vessel->position.value, TRubberBand::kLine);
            char label[4];
            std::snprintf(label, sizeof label, "%d", n);
            band->SetLabel(label);
            MapWindow->AddRubberObject(band);
        }
    } else {
        DeleteReadout(FixPointReadouts[i]);
        if (band) {
            // A band that follows the cursor leaves the list; a fixed one is only on the stack.
            // Either way its release erases it from the chart.
            MapWindow->RemoveRubberObject(band);
            // The slot is emptied before the release, so the map window does not keep a pointer to
            // a band that may be gone.
            std::exchange(band, nullptr)->Release();
        }
        // Clearing the fixed bit makes the fix point follow the cursor when it is next switched
        // on.
        IndicatorFlags &= ~(kFirstFixPointFixed << i);
    }
    Relayout();
}

void TMapWindow::TCursorIndicators::OnErbl() {
    // One bearing shown is enough to switch both off; with neither shown, both come on. The
    // position bit is passed along unchanged, since SetIndicators would otherwise remove that
    // readout.
    SetIndicators(IndicatorFlags & kBearings ? IndicatorFlags & ~kBearings : IndicatorFlags | kBearings);
}

void TMapWindow::TCursorIndicators::OnFixPoint(WPARAM command) {
    // The distance from the first id is 0 to 2, while ToggleFixPoint counts from 1.
    ToggleFixPoint(static_cast<int>(command - kFirstFixPointCommand) + 1);
}

std::unique_ptr<TPopupMenu> TMapWindow::TCursorIndicators::GetPopupMenu() {
    std::unique_ptr<TPopupMenu> menu = TPvGadgetWindow::GetPopupMenu();
    if (!menu)
        return menu;
    const bool erbl = (IndicatorFlags & kBearings) != 0;
    menu->CheckMenuItem(kErblCommand, MF_BYCOMMAND | (erbl ? MF_CHECKED : MF_UNCHECKED));
    // A fix point follows the cursor while it exists without its fixed bit. During that time the
    // other two are greyed, so from this menu a second one cannot be started until the first is
    // fixed or switched off.
    int following = -1;
    for (int i = 0; i < kFixPoints; ++i) {
        const bool exists = FixPointReadouts[i] != nullptr;
        menu->CheckMenuItem(kFirstFixPointCommand + i, MF_BYCOMMAND | (exists ? MF_CHECKED : MF_UNCHECKED));
        if (exists && !(IndicatorFlags & (kFirstFixPointFixed << i)))
            following = i;
    }
    for (int i = 0; i < kFixPoints; ++i)
        if (following >= 0 && i != following)
            menu->EnableMenuItem(kFirstFixPointCommand + i, MF_BYCOMMAND | MF_GRAYED);
    return menu;
}

// Climbs from the window under the cursor through its parents, so the map window's children count
// as part of it. Windows that cover the map without belonging to it do not.
bool TMapWindow::TCursorIndicators::CursorOverMapWindow() const {
    if (!MapWindow || !MapWindow->GetHandle())
        return false;
    POINT cursor{};
    if (!GetCursorPos(&cursor))
        return false;
    for (HWND hwnd = WindowFromPoint(cursor); hwnd; hwnd = ::GetParent(hwnd))
        if (hwnd == MapWindow->GetHandle())
            return true;
    return false;
}

// With no fixed fix point the window comes and goes with the cursor. With one it stays visible for
// the fix point's sake, and the cursor's own readouts are set aside while the cursor is elsewhere.
bool TMapWindow::TCursorIndicators::IdleAction(long idleCount) {
    if (GetHandle()) {
        const bool over = CursorOverMapWindow();
        const bool visible = ::IsWindowVisible(GetHandle()) != FALSE;
        if (!(IndicatorFlags & kFixPointsFixed)) {
            // Show is called on a change alone, as this runs again and again. SW_SHOWNA keeps the
            // active window active.
            if (over != visible)
                Show(over ? SW_SHOWNA : SW_HIDE);
        } else {
            if (!visible)
                Show(SW_SHOWNA);
            const std::uint32_t shown = IndicatorFlags & kReadouts;
            // A second copy of the readout bits, kSetAsideShift places higher, remembers what to
            // bring back.
            const std::uint32_t setAside = (IndicatorFlags >> kSetAsideShift) & kReadouts;
            if (!over && shown && !setAside) {
                // The bits must be saved first, because SetIndicators(0) clears them. It also
                // drops the bearing line from the map.
                IndicatorFlags |= shown << kSetAsideShift;
                SetIndicators(0);
            } else if (over && !shown && setAside) {
                // The saved copy is cleared so that the next departure can set readouts aside
                // again; the local value still holds what to restore.
                IndicatorFlags &= ~(kReadouts << kSetAsideShift);
                SetIndicators(setAside);
            }
        }
    }
    return TPvGadgetWindow::IdleAction(idleCount);
}

void TMapWindow::TCursorIndicators::Relayout() {
    // The layout must come first, so that the desired size reflects the gadgets now in the window.
    LayoutSession();
    if (!GetHandle())
        return;
    TSize size;
    GetDesiredSize(size);
    // Moved as well as sized, so that a window grown by a readout keeps to its corner.
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMapWindow::TCursorIndicators::EvWindowPosChanging(WINDOWPOS& windowPos) {
    TPvGadgetWindow::EvWindowPosChanging(windowPos);
    TWindow* parent = GetParent();
    // Changes that move nothing, such as a new stacking order, pass unaltered, as does a window
    // whose parent has no handle yet.
    if ((windowPos.flags & SWP_NOMOVE) || !parent || !parent->GetHandle())
        return;
    // With SWP_NOSIZE the width and height given are not meaningful, yet the corner is computed
    // from them. The current size is filled in and the flag dropped.
    if (windowPos.flags & SWP_NOSIZE) {
        const TSize size = GetWindowRect().Size();
        windowPos.cx = size.cx;
        windowPos.cy = size.cy;
        windowPos.flags &= ~SWP_NOSIZE;
    }
    // Whatever position was asked for is replaced: in an 800 by 600 client area a window of 120 by
    // 90 goes to (680, 510).
    const TRect client = parent->GetClientRect();
    windowPos.x = client.right - windowPos.cx;
    windowPos.y = client.bottom - windowPos.cy;
}
