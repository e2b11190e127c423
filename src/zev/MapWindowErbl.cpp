// The map window's side of the range and bearing line and the fix points: the line made and its
// origin moved between the own vessel and a clicked chart point, fix points fixed by a click,
// both kept anchored to the vessel as it moves, and the cursor readouts they feed.
#include "platform/owl/Module.h"
#include "src/ZevResources.h"
#include "src/framework/RubberBand.h"
#include "src/navigation/Vessel.h"
#include "src/zev/CursorIndicators.h"
#include "src/zev/MapCursors.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowSpriteStack.h"

namespace {

// Options of a fix point once fixed: its line, the small circle at its end and its number.
constexpr int kFixedFixPointOptions = TRubberBand::kLine | TRubberBand::kCircle | TRubberBand::kLabel;

// The window's cursor from the program's resources: a window made without a module (as every
// map window is) would otherwise ask the window system for a stock cursor of that id.
void SetProgramCursor(TWindow& window, int id) {
    TModule program("", ModuleInstance(window.GetModule()));
    window.SetCursor(&program, id);
}

} // namespace

void TMapWindow::ToggleErblOrigin(const TPoint& point) {
    if (!CursorIndicators)
        return;
    GeoPoint geo{};
    if (!ClientToGeo(point, geo))
        return;
    const bool made = Erbl == nullptr;
    if (made)
        Erbl = new TRubberBand(*this, GeoPoint{0, 0}, GeoPoint{0, 0}, TRubberBand::kLine);
    std::uint32_t& flags = CursorIndicators->IndicatorFlags;
    flags ^= TCursorIndicators::kErblAtPoint;
    if (!Vessel)
        flags |= TCursorIndicators::kErblAtPoint;
    Erbl->SetPoint(geo);
    Erbl->SetOrigin(flags & TCursorIndicators::kErblAtPoint ? geo : Vessel->position.value);
    // The range ring below 1:50,000, and only around an origin on the chart shown.
    ChooseErblOptions();
    if (!made) {
        SpriteStack->UpdateSprite(Erbl);
        return;
    }
    SetProgramCursor(*this, kMapRingCursor);
    AddRubberObject(Erbl);
}

void TMapWindow::DropErbl() {
    if (!Erbl)
        return;
    SetProgramCursor(*this, kMapMoveCursor);
    RemoveRubberObject(Erbl);
    std::exchange(Erbl, nullptr)->Release();
}

bool TMapWindow::FixFollowingFixPoints(const GeoPoint& at) {
    bool fixed = false;
    for (int i = 0; i < TCursorIndicators::kFixPoints; ++i) {
        TRubberBand* band = FixPoints[i];
        if (!band || RubberObjects.Detach(band) != 0)
            continue;
        if (CursorIndicators)
            CursorIndicators->IndicatorFlags |= TCursorIndicators::kFirstFixPointFixed << i;
        band->SetPoint(at);
        band->SetOptions(kFixedFixPointOptions);
        SpriteStack->UpdateSprite(band);
        if (CursorIndicators && Vessel)
            CursorIndicators->UpdateReadouts(&at, &Vessel->position.value, i + 1);
        fixed = true;
    }
    return fixed;
}

void TMapWindow::ReanchorToVessel(bool redraw) {
    if (!Vessel || !CursorIndicators)
        return;
    const GeoPoint& vessel = Vessel->position.value;
    if (Erbl && !(CursorIndicators->IndicatorFlags & TCursorIndicators::kErblAtPoint)) {
        Erbl->SetOrigin(vessel);
        if (redraw)
            SpriteStack->UpdateSprite(Erbl);
        CursorIndicators->UpdateReadouts(&Erbl->NewPoint(), &vessel, 0);
    }
    for (int i = 0; i < TCursorIndicators::kFixPoints; ++i) {
        TRubberBand* band = FixPoints[i];
        if (!band)
            continue;
        band->SetOrigin(vessel);
        if (redraw)
            SpriteStack->UpdateSprite(band);
        CursorIndicators->UpdateReadouts(&band->NewPoint(), &vessel, i + 1);
    }
}

void TMapWindow::UpdateCursorReadouts(const GeoPoint& cursor) {
    if (!CursorIndicators)
        return;
    const GeoPoint* origin = Erbl ? &Erbl->Origin() : Vessel ? &Vessel->position.value : nullptr;
    CursorIndicators->UpdateReadouts(&cursor, origin, 0);
}
