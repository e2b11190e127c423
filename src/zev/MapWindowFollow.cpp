// The map window following its own vessel: the chart re-centred ahead of the vessel when it
// leaves its zone (only while the painter is idle, so a fast vessel never queues up frames),
// turned course up by heading or course over ground, and its scale kept at the best chart or at
// twice the radar range across the window's smaller side.
#include "engine/gdb/GeoDb.h"
#include "src/navigation/Vessel.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapScreen.h"
#include "src/zev/MapWindow.h"
#include "src/zev/ShadowPainter.h"
#include "src/zev/VesselZoneCalculator.h"

#include <algorithm>
#include <cmath>

namespace {

// Metres of a nautical mile as the scale of the radar range takes it.
constexpr double kAutoScaleMetresPerNm = 1843000.0;
// The smaller side of the window shows twice the radar range.
constexpr double kAutoScaleRanges = 2.0;
constexpr long kAutoScaleMinSidePx = 10;

} // namespace

double TMapWindow::AutoScaleOfRange(double rangeNm, long sidePx) {
    if (!(rangeNm > 0) || sidePx <= kAutoScaleMinSidePx)
        return 0.0;
    // Millimetres of the side on the glass, rounded as MulDiv rounds.
    const TMapScreen screen = MapScreen();
    const long screenMm = screen.WidthMm(screen.pixels.cx);
    if (screenMm <= 0 || screen.pixels.cx <= 0)
        return 0.0;
    const long sideMm = std::lround(static_cast<double>(sidePx) * screenMm / screen.pixels.cx);
    if (sideMm <= 0)
        return 0.0;
    return rangeNm / static_cast<double>(sideMm) * kAutoScaleMetresPerNm * kAutoScaleRanges;
}

void TMapWindow::TurnPainter(float rotationRad) {
    Painter->SetRotation(rotationRad, true);
    Painter->Flags.fetch_or(MapFrameFlags::ViewChanged);
    Painter->Invalidate(false);
}

bool TMapWindow::FollowVessel() {
    const GeoPoint position = Vessel->position.value;
    bool recentred = false;
    // While a frame is being drawn or waits to be shown, the vessel only moves over the picture.
    if (Painter && !Painter->FramePending() && ZoneCalculator->IsOutOfZone(position)) {
        ZoneCalculator->CalcZone();
        if (Mode & MapMode::CourseUp) {
            Painter->Abort();
            if (Vessel->flags & OV_HEADING) {
                TurnPainter(Vessel->heading.value);
            } else if (Vessel->flags & OV_COURSE) {
                TurnPainter(Vessel->course.value);
            } else {
                // Nothing to turn the chart by: north up with the grid back.
                ClearModeBits(MapMode::CourseUp);
                if (!Vessel)
                    return true;
                TurnPainter(0.0f);
                SetOptions(Painter->Options | 0x02);
            }
        }
        GeoPoint centre{};
        if (Vessel && ZoneCalculator->NewCentre(&centre)) {
            SetCentre(centre);
            recentred = true;
        }
    }
    if (!Caption || !Vessel)
        return recentred;
    if (Mode & MapMode::BestScale) {
        Caption->SetBestScale(&position);
        return recentred;
    }
    double scale = 0.0;
    int level = -1;
    if (Mode & MapMode::AutoScale) {
        const TRect client = GetClientRect();
        scale = AutoScaleOfRange(Vessel->range.value, std::min(client.Width(), client.Height()));
        if (scale > 0 && m_chartDb)
            level = static_cast<int>(m_chartDb->getLevel(static_cast<long>(scale)));
        else
            scale = 0.0;
    }
    Caption->SetScaleLevel(&position, scale, level);
    return recentred;
}
