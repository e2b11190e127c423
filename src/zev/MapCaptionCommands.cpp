// The caption's popup menu and the commands of its menu and buttons: work modes, display
// category, best scale, navigation lines, the ARPA look, following the own vessel, the own
// vessel's properties and maximizing the map window.
#include "platform/win32/controls/Button.h"
#include "platform/win32/windows.h"
#include "src/ECSDesktop.h"
#include "src/framework/PVLayout.h"
#include "src/mob/GeoObjectUI.h"
#include "src/navigation/NaviRecords.h"
#include "src/navigation/OwnVessel.h"
#include "src/navigation/Vessel.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowHeldView.h"
#include "src/zev/ShadowPainter.h"

namespace {

// A bit of the Options word, not of Mode. The menu mark reads it and CmToggleNavLine flips it.
constexpr std::uint32_t kNavLineOption = 0x100;
// Follow, relative motion, vessel centred, auto scale, circles and targets; with course up.
constexpr std::uint32_t kArpaLookMode = 0x32B;
// Differs from kArpaLookMode by the one bit 0x004, so a test masked with kArpaLookMode accepts
// both words.
constexpr std::uint32_t kArpaLookCourseUpMode = 0x32F;
// The same word SavedView starts with for Navigation; leaving the ARPA look goes back to it.
constexpr std::uint32_t kNavigationMode = 0x211;

// The own vessel's radar range counts when it is valid, not lost and not 0.
bool HasRadarRange(const TOwnVessel& vessel) {
    return (vessel.radarFlags & NVS::RP_RANGE) && !(vessel.radarFlags & (NVS::RP_RANGE << OV_LOST_SHIFT)) &&
           vessel.range.value != 0.0f;
}

} // namespace

// Building the menu also refreshes state used later: ArpaLook, which CmToggleArpaLook reads to
// choose its direction, and m_markedDisplay. Items that make no sense now are deleted from this
// fresh copy, so they come back by themselves at the next build.
std::unique_ptr<TPopupMenu> TMapCaption::GetPopupMenu() {
    std::unique_ptr<TPopupMenu> menu = TPvUIObj::GetPopupMenu();
    if (!menu)
        return menu;
    if (WorkMode == Navigation)
        menu->DeleteMenu(CmCentreOn, MF_BYCOMMAND);
    const TMapWindowCore& view = HeldView(*MapWindow);
    auto mark = [&](UINT id, bool checked) {
        menu->CheckMenuItem(id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    };
    mark(CmLegend, LegendPick);
    mark(CmNavLine, (view.Options & kNavLineOption) != 0);
    mark(CmBestScale, (MapWindow->Mode & MapMode::BestScale) != 0);
    // Only the low three bits name the display category. A value such as 5 matches no case:
    // m_markedDisplay keeps its last value, and the three marks below all end up unchecked.
    switch (MapWindow->Contents & 7) {
    case 1: m_markedDisplay = Base; break;
    case 3: m_markedDisplay = Standard; break;
    case 7: m_markedDisplay = Full; break;
    default: break;
    }
    const std::uint32_t contents = MapWindow->Contents & 7;
    mark(CmBaseDisplay, contents == 1);
    mark(CmStandardDisplay, contents == 3);
    mark(CmFullDisplay, contents == 7);

    TOwnVessel vessel;
    vessel.Update();
    if (!HasRadarRange(vessel)) {
        menu->DeleteMenu(CmArpaLook, MF_BYCOMMAND);
    } else {
        // All bits of the look must be set, and extra ones do not matter. 0x32F masked gives 0x32B
        // and counts as the look; 0x211 masked gives 0x201 and does not.
        ArpaLook = (MapWindow->Mode & kArpaLookMode) == kArpaLookMode;
        mark(CmArpaLook, ArpaLook);
    }
    return menu;
}

// Goes through the two bit wrappers instead of writing the word. From 0x211 to 0x32B the first
// call drops 0x010 and the second adds what is lacking; bits common to both words are not cleared
// in between.
void TMapCaption::ApplyModeWord(std::uint32_t mode) {
    ClearModeBits(~mode);
    SetModeBits(mode);
}

int TMapCaption::SetWorkMode(int workMode, const std::uint32_t* options, const std::uint32_t* mode) {
    const int old = WorkMode;
    // Staying in the same work mode leaves SavedView, the active UI object and the mode indicator
    // alone. If either given word differs, every given word is applied, followed by one redraw.
    if (workMode == WorkMode) {
        const bool optionsDiffer = options && *options != HeldView(*MapWindow).Options;
        const bool modeDiffers = mode && *mode != MapWindow->Mode;
        if (optionsDiffer || modeDiffers) {
            if (options)
                SetOptions(*options);
            if (mode)
                ApplyModeWord(*mode);
            RedrawMap();
        }
        EnableZoomButtons();
        return old;
    }
    // The view words must be saved before the setters below overwrite them. The range check keeps
    // a work mode outside the table from indexing the array.
    if (old >= 0 && old < kWorkModes)
        SavedView[old] = {HeldView(*MapWindow).Options, MapWindow->Mode};
    WorkMode = workMode;
    const bool known = workMode >= 0 && workMode < kWorkModes;
    // A work mode outside the table has no saved pair, so the current words are carried on.
    const TView saved = known ? SavedView[workMode] : TView{HeldView(*MapWindow).Options, MapWindow->Mode};
    SetOptions(options ? *options : saved.Options);
    ApplyModeWord(mode ? *mode : saved.Mode);
    // Drops whatever UI object was active in the mode being left. EditRoute therefore changes the
    // work mode first and sets its route object afterwards.
    SetActiveUIObj(nullptr, -1);
    if (known)
        ::EnableWindow(GetDlgItem(kHomeId), workMode == Navigation);
    if (MapWindow->Painter) {
        MapWindow->Painter->Abort();
        MapWindow->Painter->SetRotation(0, true);
    }
    RedrawMap();
    // Comes after ApplyModeWord because the kind depends on the new Mode word as well as on the
    // work mode.
    PostIndicator(ECaptionClass::Mode, WorkModeKindOf(workMode, MapWindow->Mode));
    EnableZoomButtons();
    return old;
}

void TMapCaption::ChooseDisplay(std::uint32_t contents, EDisplay) {
    // The item marked when the menu was built may be stale (a stored Contents of none of the
    // three leaves the last mark remembered): what counts is what the window shows now.
    if ((MapWindow->Contents & 7) == contents)
        return;
    SetContents(contents);
    PostIndicator(ECaptionClass::Display, DisplayKindOf(contents));
}

// Leaving best scale stores the scale and level held at that moment; entering it stores nothing
// here. The zoom buttons depend on this bit, so they are refreshed either way.
void TMapCaption::CmToggleBestScale() {
    if (MapWindow->Mode & MapMode::BestScale) {
        ClearModeBits(MapMode::BestScale);
        StoreScaleLevel(MapWindow, HeldView(*MapWindow).Scale, HeldView(*MapWindow).Level);
    } else
        SetModeBits(MapMode::BestScale);
    EnableZoomButtons();
}

void TMapCaption::CmToggleNavLine() {
    // Exclusive or touches this bit alone: 0x22 becomes 0x122, and the next call gives 0x22 again.
    MapWindow->SetOptions(HeldView(*MapWindow).Options ^ kNavLineOption);
}

// Both directions end in Navigation work mode with an explicit Mode word, which takes precedence
// over the saved one. Options are passed as null: coming from another work mode they are restored
// from SavedView, and within Navigation they stay.
void TMapCaption::CmToggleArpaLook() {
    if (!ArpaLook) {
        const bool courseUp = WorkMode >= 0 && WorkMode < kWorkModes && (SavedView[WorkMode].Mode & MapMode::CourseUp);
        const std::uint32_t mode = courseUp ? kArpaLookCourseUpMode : kArpaLookMode;
        SetWorkMode(Navigation, nullptr, &mode);
    } else {
        const std::uint32_t mode = kNavigationMode;
        SetWorkMode(Navigation, nullptr, &mode);
    }
    EnableZoomButtons();
}

void TMapCaption::OnCentreOnVessel() {
    if (MapWindow->Mode & MapMode::Follow)
        return;
    // Follow is set before the message is sent, so the map window already has the bit when it
    // handles it. SendMessage returns only after that handling.
    SetModeBits(MapMode::Follow);
    if (MapWindow->Vessel)
        MapWindow->SendMessage(TMapWindow::NavigationServerMessage(), 1, 0);
    // PostFollowIndicator reports the follow bit in Navigation only, so the other two work modes
    // are reported here.
    if (WorkMode == RoutePlanning || WorkMode == Playback)
        PostIndicator(ECaptionClass::Mode, ECaptionKind::Following);
}

void TMapCaption::CmMaximize() {
    TECSDesktop* desktop = TECSDesktop::Current();
    if (!desktop || !desktop->GetLayout())
        return;
    if (!Maximized)
        desktop->GetLayout()->MaximizeClient(MapWindow);
    else
        desktop->GetLayout()->RestoreClient();
    Maximized = !Maximized;
    // Maximized has already been flipped, so the button shows what the next click will do: index 4
    // is the restore picture, index 3 the maximize picture.
    SendDlgItemMessage(kMaximizeId, BM_SETIMAGE, IMAGE_BITMAP,
                       reinterpret_cast<LPARAM>(m_buttonBitmaps[Maximized ? 4 : 3]));
}

void TMapCaption::CmVesselProperties() {
    if (!MapWindow->Vessel)
        return;
    const TRect area = GetWindowRect();
    // The upper left corner of the caption, in screen coordinates, stands in for a picked point.
    const POINT picked{area.left, area.top};
    TVessel::TUI ui(MapWindow->Vessel, nullptr, &picked);
    ui.ShowPopupMenu(area, 0);
}

void TMapCaption::CmProperties() {
    ExecuteProperties();
}

// A new mariner object of the "default" set, drawn point by point on this map; nothing without
// that set.
void TMapCaption::OnNewMarinerObject() {
    TGeoObjectUI::StartNewObject(MapWindow);
}
