// The map window's view words: the setters that hand a new view to the painter, the centre kept
// within 80 degrees of latitude, the mode bits with the rules that couple them, zoom and resize.
//
// The hand-off of a value: clamp it; when the painter's copy holds it already, done (true);
// otherwise stop the painter's frame, write the painter's copy, and ask for a frame unless the
// window shows that value already (then false: the picture on the screen is right).
#include "engine/gdb/GeoDb.h"
#include "engine/geo/Angles.h"
#include "platform/win32/windows.h"
#include "src/navigation/AniTarget.h"
#include "src/navigation/Vessel.h"
#include "src/zev/CursorIndicators.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapScreen.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowSpriteStack.h"
#include "src/zev/ShadowPainter.h"
#include "src/zev/VesselZoneCalculator.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// 80 degrees in engine units: no view reaches beyond it north or south.
constexpr std::int64_t kLatitudeLimit = 954437177;
// Each trial map moves the centre by what the view overshoots; a few trials settle it.
constexpr int kMaxCentreTrials = 32;
constexpr std::int64_t kLatitudeMax = 0x40000000; // 90 degrees

double ClampScale(double scale) {
    return std::clamp(scale, TMapWindow::kMinScale, TMapWindow::kMaxScale);
}

int ClampLevel(int level) {
    return std::clamp(level, 0, TMapWindow::kMaxLevel);
}

// How the window's own view takes a handed-over value.
enum class EWindowCopy { Kept, AlsoWritten };

} // namespace

TMapWindowCore& TMapWindow::PendingView() {
    return Painter ? static_cast<TMapWindowCore&>(*Painter) : *this;
}

template <class Holds, class Write> bool TMapWindow::HandOver(Holds holds, Write write, int windowCopy) {
    if (!Painter) {
        write(static_cast<TMapWindowCore&>(*this));
        return true;
    }
    if (holds(static_cast<const TMapWindowCore&>(*Painter)))
        return true;
    Painter->Abort();
    {
        TCriticalSection::Lock lock(*Painter);
        write(static_cast<TMapWindowCore&>(*Painter));
    }
    if (holds(static_cast<const TMapWindowCore&>(*this)))
        return false;
    if (windowCopy == static_cast<int>(EWindowCopy::AlsoWritten))
        write(static_cast<TMapWindowCore&>(*this));
    Painter->Flags.fetch_or(MapFrameFlags::ViewChanged);
    Painter->Invalidate(false);
    return true;
}

bool TMapWindow::SetLevel(int level) {
    level = ClampLevel(level);
    TGeoDb* db = m_chartDb;
    return HandOver([level](const TMapWindowCore& core) { return core.Level == level; },
                    [level, db](TMapWindowCore& core) {
                        core.Level = level;
                        if (db)
                            core.NativeScale = static_cast<double>(db->getScale(level));
                    });
}

bool TMapWindow::SetScale(double scale) {
    scale = ClampScale(scale);
    return HandOver([scale](const TMapWindowCore& core) { return core.Scale == scale; },
                    [scale](TMapWindowCore& core) { core.Scale = scale; });
}

bool TMapWindow::SetScaleLevel(double scale, int level) {
    scale = ClampScale(scale);
    level = ClampLevel(level);
    TGeoDb* db = m_chartDb;
    return HandOver(
        [scale, level](const TMapWindowCore& core) { return core.Scale == scale && core.Level == level; },
        [scale, level, db](TMapWindowCore& core) {
            core.Scale = scale;
            if (core.Level != level && db)
                core.NativeScale = static_cast<double>(db->getScale(level));
            core.Level = level;
        });
}

bool TMapWindow::SetCentre(const GeoPoint& centre) {
    const GeoPoint adjusted = CentreWithinLatitudeLimits(centre);
    return HandOver([adjusted](const TMapWindowCore& core) { return core.Centre == adjusted; },
                    [adjusted](TMapWindowCore& core) { core.Centre = adjusted; });
}

bool TMapWindow::SetCentre(double lon, double lat, bool degrees) {
    return SetCentre(degrees ? GeoPoint{deg2nrm(lon), deg2nrm(lat)} : GeoPoint{rad2nrm(lon), rad2nrm(lat)});
}

bool TMapWindow::SetOptions(std::uint32_t options) {
    return HandOver([options](const TMapWindowCore& core) { return core.Options == options; },
                    [options](TMapWindowCore& core) { core.Options = options; });
}

bool TMapWindow::SetContents(std::uint32_t contents) {
    // The window's Contents changes at once: the queries of picks and tooltips use it.
    return HandOver([contents](const TMapWindowCore& core) { return core.Contents == contents; },
                    [contents](TMapWindowCore& core) { core.Contents = contents; },
                    static_cast<int>(EWindowCopy::AlsoWritten));
}

GeoPoint TMapWindow::CentreWithinLatitudeLimits(const GeoPoint& centre) {
    const TRect client = GetClientRect();
    const TMapScreen screen = MapScreen();
    const long halfWidthMm = screen.WidthMm(client.Width()) / 2;
    const long halfHeightMm = screen.HeightMm(client.Height()) / 2;
    // The view being handed over: a scale set in the same pass counts.
    const long scale = std::lround(PendingView().Scale);
    GeoPoint candidate = centre;
    for (int trial = 0; trial < kMaxCentreTrials; ++trial) {
        const std::unique_ptr<Geo::TMap> map(Geo::newMap(Projection(), scale, candidate, halfWidthMm,
                                                         halfHeightMm, screen.pixelsPerMetre.x,
                                                         screen.pixelsPerMetre.y, nullptr));
        if (!map) {
            // Too near a pole for a map: start from the limit. An empty window has no map at all.
            if (std::abs(static_cast<std::int64_t>(candidate.lat)) <= kLatitudeLimit)
                break;
            candidate.lat = static_cast<std::int32_t>(candidate.lat > 0 ? kLatitudeLimit : -kLatitudeLimit);
            continue;
        }
        const std::int64_t south = map->extent().min.lat, north = map->extent().max.lat;
        if (north - south > 2 * kLatitudeLimit) {
            // Taller than 160 degrees: no place fits it better than the equator.
            if (candidate.lat == 0)
                break;
            candidate.lat = 0;
            continue;
        }
        std::int64_t lat = candidate.lat;
        if (south < -kLatitudeLimit)
            lat += -kLatitudeLimit - south;
        else if (north > kLatitudeLimit)
            lat -= north - kLatitudeLimit;
        else
            break;
        candidate.lat = static_cast<std::int32_t>(std::clamp(lat, -kLatitudeMax, kLatitudeMax));
    }
    return candidate;
}

void TMapWindow::SendOwnVesselUpdate() {
    if (Vessel)
        SendMessage(NavigationServerMessage(), 1, 0);
}

void TMapWindow::TurnView(bool grid, float rotationRad) {
    if (!Painter)
        return;
    Painter->Abort();
    {
        TCriticalSection::Lock lock(*Painter);
        if (grid)
            Painter->Options |= MapOptions::Grid;
        else
            Painter->Options &= ~MapOptions::Grid;
        Painter->SetRotation(rotationRad, true);
    }
    Painter->Flags.fetch_or(MapFrameFlags::ViewChanged);
    Painter->Invalidate(false);
}

void TMapWindow::ShowTargets(bool shown) {
    for (auto* link = Targets.Head(); link; link = link->next) {
        TAniTarget* target = link->item;
        if (shown) {
            SpriteStack->Add(target);
            SpriteStack->Add(&target->Track());
        } else {
            SpriteStack->Remove(&target->Track());
            SpriteStack->Remove(target);
        }
    }
}

void TMapWindow::ShowVesselCircles(bool shown) {
    if (!Vessel)
        return;
    Vessel->SetArpaCircles(shown);
    Vessel->Flags |= TSprite::kChanged;
}

void TMapWindow::SetModeBits(std::uint32_t bits) {
    if (bits & MapMode::BestScale)
        bits &= ~MapMode::AutoScale;
    if (bits & MapMode::VesselCentred)
        bits |= MapMode::RelativeMotion;
    if (!((bits | Mode) & MapMode::RelativeMotion))
        bits &= ~MapMode::CourseUp;
    bool changed = false;
    for (std::uint32_t bit = 1; bit != 0 && bit <= bits; bit <<= 1) {
        if (!(bits & bit) || (Mode & bit))
            continue;
        Mode |= bit;
        changed = true;
        if (bit == MapMode::BestScale) {
            // Switched on, it applies at once at the current centre, not only at the next own-vessel
            // update or click.
            if (Caption)
                Caption->SetBestScale(nullptr);
            ClearModeBits(MapMode::AutoScale);
        } else if (bit == MapMode::AutoScale) {
            ClearModeBits(MapMode::BestScale);
            RecalcZone();
        } else if (bit == MapMode::RelativeMotion || bit == MapMode::VesselCentred)
            RecalcZone();
        else if (bit == MapMode::CourseUp && Vessel)
            TurnView(false, Vessel->course.value);
        else if (bit == MapMode::TargetsShown)
            ShowTargets(true);
        else if (bit == MapMode::Circles)
            ShowVesselCircles(true);
    }
    if (changed)
        SendOwnVesselUpdate();
}

void TMapWindow::ClearModeBits(std::uint32_t bits) {
    if (bits & MapMode::RelativeMotion)
        bits |= MapMode::CourseUp | MapMode::VesselCentred;
    bool changed = false;
    for (std::uint32_t bit = 1; bit != 0 && bit <= bits; bit <<= 1) {
        if (!(bits & bit) || !(Mode & bit))
            continue;
        Mode &= ~bit;
        changed = true;
        if (bit == MapMode::RelativeMotion || bit == MapMode::VesselCentred || bit == MapMode::AutoScale)
            RecalcZone();
        else if (bit == MapMode::CourseUp)
            TurnView(true, 0.0f); // also after the vessel went: north up is never left turned
        else if (bit == MapMode::TargetsShown)
            ShowTargets(false);
        else if (bit == MapMode::Circles)
            ShowVesselCircles(false);
    }
    if (changed)
        SendOwnVesselUpdate();
}

void TMapWindow::ToggleModeBits(std::uint32_t bits) {
    for (std::uint32_t bit = 1; bit != 0 && bit <= bits; bit <<= 1) {
        if (!(bits & bit))
            continue;
        if (Mode & bit)
            ClearModeBits(bit);
        else
            SetModeBits(bit);
    }
}

void TMapWindow::OnZoomIn() {
    SetScale(PendingView().Scale * 0.5);
}

void TMapWindow::OnZoomOut() {
    SetScale(PendingView().Scale * 2.0);
}

void TMapWindow::RecalcZone() {
    // The zone needs the own vessel's speed and course: none without it.
    if (ZoneCalculator)
        ZoneCalculator->CalcZone();
}

void TMapWindow::EvSize(UINT, const TSize&) {
    RecalcZone();
    if (Painter) {
        Painter->Abort();
        Painter->Flags.fetch_or(MapFrameFlags::ViewChanged);
    }
    Invalidate(true);
    DefaultProcessing();
    PlaceCaption();
    // The cursor indicators keep to the bottom right corner (their position handler puts them there).
    if (CursorIndicators && CursorIndicators->GetHandle())
        CursorIndicators->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMapWindow::PlaceCaption() {
    if (!Caption || !Caption->GetHandle())
        return;
    const TRect caption = Caption->GetWindowRect();
    Caption->SetWindowPos(nullptr, GetClientRect().right - caption.Width(), 0, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
