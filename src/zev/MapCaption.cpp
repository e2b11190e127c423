/*
 * Runs the caption dialog of the map window, which shows the scale and two lamps and takes the
 * zoom, display and mode commands. It rests collapsed around its scale text, opens to full height
 * when the mouse reaches it and folds again from a timer. Scale changes go through SetScaleLevel,
 * SetBestScale or Zoom, which change the map window and then bring indicators, lamp and text into
 * line. The map's painter holds the current scale and level, and these methods do nothing before
 * it exists.
 */
#include "src/zev/MapCaption.h"

#include "platform/win32/controls/Button.h"
#include "platform/win32/controls/Static.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/ECSDesktop.h"
#include "src/FontLoader.h"
#include "src/ZevResources.h"
#include "src/framework/ValueTexts.h"
#include "src/zev/ChartCatalog.h"
#include "src/zev/MapFrame.h"
#include "src/zev/MapWindow.h"
#include "src/zev/ShadowPainter.h"
#include "src/zev/StandardScales.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double kNoChartScale = 10000000.0;

// The picture of each button, in the order of ButtonBitmaps.
constexpr int kButtonBitmapIds[] = {TMapCaption::kZoomInId, TMapCaption::kZoomOutId, TMapCaption::kHomeId,
                                    TMapCaption::kMaximizeId, TMapCaption::kRestoreBitmapId};

} // namespace

// Enter and Esc reach a dialog as IDOK and IDCANCEL, which is why both are claimed here. The home
// button and the centre-on command share one handler.
DEFINE_RESPONSE_TABLE3(TMapCaption, TPvUIObj, TDialogCorrectFont, TUIHandlerWindow)
EV_WM_NCHITTEST,
EV_WM_TIMER,
EV_COMMAND(IDOK, CmNothing),
EV_COMMAND(IDCANCEL, CmNothing),
EV_COMMAND(TMapCaption::CmCentreOn, OnCentreOnVessel),
EV_COMMAND(TMapCaption::CmBestScale, CmToggleBestScale),
EV_COMMAND(TMapCaption::CmBaseDisplay, CmBase),
EV_COMMAND(TMapCaption::CmStandardDisplay, CmStandard),
EV_COMMAND(TMapCaption::CmFullDisplay, CmFull),
EV_COMMAND(TMapCaption::CmNewMarinerObject, OnNewMarinerObject),
EV_COMMAND(TMapCaption::CmLegend, CmToggleLegend),
EV_COMMAND(TMapCaption::CmNavLine, CmToggleNavLine),
EV_COMMAND(TMapCaption::CmArpaLook, CmToggleArpaLook),
EV_COMMAND(TMapCaption::CmVessel, CmVesselProperties),
EV_COMMAND(TMapCaption::CmMapProperties, CmProperties),
EV_COMMAND(TMapCaption::kZoomInId, CmZoomIn),
EV_COMMAND(TMapCaption::kZoomOutId, CmZoomOut),
EV_COMMAND(TMapCaption::kHomeId, OnCentreOnVessel),
EV_COMMAND(TMapCaption::kMaximizeId, CmMaximize),
EV_COMMAND(TMapCaption::CmEditRoute, CmEditRouteChoice),
EV_COMMAND(TMapCaption::CmSaveRoute, CmSaveRouteChoice),
EV_COMMAND(TMapCaption::CmShowRoute, CmShowRouteChoice),
EV_COMMAND(TMapCaption::CmHideRoute, CmHideRouteChoice),
END_RESPONSE_TABLE;

// A catalog passed in wins over the global one, which is read only once, here. With neither,
// m_catalog is null and SetBestScale uses its fixed scale.
TMapCaption::TMapCaption(TMapWindow* mapWindow, TModule* module, const TChartCatalog* catalog)
    : TDialogCorrectFont(mapWindow, TResId(kTemplateId), GetNormalFont(), module),
      TUIHandlerWindow(static_cast<TWindow&>(*this)),
      TPvUIObj(kMenuId, "Map caption", this, THandlerChoice::SharedWhenNone), MapWindow(mapWindow),
      m_catalog(catalog ? catalog : g_chartCatalog) {
    if (const TECSDesktop* desktop = TECSDesktop::Current())
        m_lampBitmaps = desktop->GetLampBitmaps();
}

TMapCaption::~TMapCaption() {
    // The window goes first, so no button is left showing a deleted bitmap. BM_SETIMAGE does not
    // pass ownership, so the button bitmaps have to be deleted here.
    if (GetHandle())
        Destroy();
    for (HBITMAP& bitmap : m_buttonBitmaps) {
        if (bitmap)
            DeleteObject(bitmap);
        bitmap = nullptr;
    }
}

void TMapCaption::SetupWindow() {
    TDialogCorrectFont::SetupWindow();
    RegisterCaptionClasses();
    HINSTANCE program = ModuleInstance(GetModule());
    for (std::size_t i = 0; i < std::size(kButtonBitmapIds); ++i)
        m_buttonBitmaps[i] = LoadBitmap(program, MAKEINTRESOURCE(kButtonBitmapIds[i]));
    // Each picture id but the last is also the id of its button. The restore picture has no button
    // of its own, so the loop stops one short: of five pictures, indexes 0 to 3 are sent.
    for (std::size_t i = 0; i + 1 < std::size(kButtonBitmapIds); ++i)
        SendDlgItemMessage(kButtonBitmapIds[i], BM_SETIMAGE, IMAGE_BITMAP,
                           reinterpret_cast<LPARAM>(m_buttonBitmaps[i]));
    // Sent directly, because SetScaleLamp returns at once when the index equals the stored one.
    SetLampImage(kScaleLampId, ScaleLampIndex);
    SetLampImage(kModeLampId, WorkMode);

    const TRect window = GetWindowRect();
    // Must be taken before the first collapse, which changes the window's height.
    FullHeight = window.Height();
    RECT text{};
    ::GetWindowRect(GetDlgItem(kScaleTextId), &text);
    // The text height plus an equal margin above and below: a text 20 high that starts 6 below the
    // window's top gives 20 + 2 * 6 = 32.
    CollapsedHeight = (text.bottom - text.top) + 2 * (text.top - window.top);
    ResizeTo(CollapsedHeight, true);
    PostIndicator(ECaptionClass::Mode, ECaptionKind::Following);
    PostIndicator(ECaptionClass::Display, ECaptionKind::StandardDisplay);
    EnableZoomButtons();
}

void TMapCaption::CleanupWindow() {
    KillTimer(kCollapseTimer);
    UnregisterCaptionClasses();
    TDialogCorrectFont::CleanupWindow();
}

void TMapCaption::ResizeTo(int height, bool toTop) {
    const TRect window = GetWindowRect();
    // With SWP_NOMOVE the two zeros are not used as a position, and SWP_NOACTIVATE leaves the
    // activation where it was.
    SetWindowPos(toTop ? HWND_TOP : nullptr, 0, 0, window.Width(), height,
                 SWP_NOMOVE | SWP_NOACTIVATE | (toTop ? 0 : SWP_NOZORDER));
}

// Windows sends a hit test as the mouse moves over the window, so this serves as the sign that the
// mouse has arrived. The height test keeps further moves from restarting the timer, which later
// finds out that the mouse has left.
unsigned TMapCaption::EvNCHitTest(const TPoint&) {
    if (GetWindowRect().Height() != FullHeight) {
        SetTimer(kCollapseTimer, kCollapsePeriodMs);
        ResizeTo(FullHeight, true);
    }
    return static_cast<unsigned>(DefaultProcessing());
}

void TMapCaption::EvTimer(UINT timerId) {
    if (timerId != kCollapseTimer)
        return;
    const TRect window = GetWindowRect();
    POINT cursor{};
    GetCursorPos(&cursor);
    const bool inside =
        window.left <= cursor.x && cursor.x < window.right && window.top <= cursor.y && cursor.y < window.bottom;
    // The timer keeps running while the cursor is inside. The right and bottom edges are
    // exclusive: with right at 300, x = 300 is already outside.
    if (!inside && window.Height() != CollapsedHeight) {
        ResizeTo(CollapsedHeight, false);
        KillTimer(kCollapseTimer);
    }
}

// A null point, a scale of 0 or less and a negative level each stand for the painter's current
// value, so a caller can change one of them and keep the rest.
void TMapCaption::SetScaleLevel(const GeoPoint* point, double scale, int level) {
    if (!MapWindow || !MapWindow->Painter)
        return;
    const TMapWindow__TShadowPainter& painter = *MapWindow->Painter;
    const GeoPoint at = point ? *point : painter.Centre;
    if (scale <= 0)
        scale = painter.Scale;
    if (level < 0)
        level = painter.Level;
    const int state = GetScaleState(&at, scale, level);
    MapWindow->SetScaleLevel(scale, level);
    PostScaleLevelIndicators(at, level, state);
    SetScaleLamp(LampIndexOfState(state));
    // Read back from the painter, so the text shows the scale the map window holds and not the one
    // asked for.
    SetScaleText(static_cast<std::uint32_t>(std::lround(MapWindow->Painter->Scale)));
}

void TMapCaption::SetBestScale(const GeoPoint* point) {
    if (!MapWindow || !MapWindow->Painter)
        return;
    const GeoPoint at = point ? *point : MapWindow->Painter->Centre;
    // Without a catalog, or without a chart at the point, these two stay in force: level 0 at 1 :
    // 10000000.
    int level = 0;
    double scale = kNoChartScale;
    if (m_catalog) {
        int found = TChartCatalog::kLevels - 1;
        if (const TChartCatalog::TEntry* entry = m_catalog->FindBestChart(at, &found, TChartCatalog::kLevels - 1)) {
            level = found;
            scale = entry->Scale;
        }
    }
    MapWindow->SetScaleLevel(scale, level);
    PostBestScaleIndicators();
    SetScaleLamp(LampGreen);
    SetScaleText(static_cast<std::uint32_t>(std::lround(scale)));
}

void TMapCaption::Zoom(bool in) {
    if (!MapWindow || !MapWindow->Painter)
        return;
    const double current = MapWindow->Painter->Scale;
    // In: from the least detailed level on, the first smaller; out: from the most detailed
    // level back, each level from its end, the first larger.
    for (int step = 0; step < StandardScales::kLevels; ++step) {
        const int level = in ? step : StandardScales::kLevels - 1 - step;
        const std::span<const std::uint32_t> scales = StandardScales::OfLevel(level);
        for (std::size_t i = 0; i < scales.size(); ++i) {
            const double scale = scales[in ? i : scales.size() - 1 - i];
            // The strict comparison passes over the current scale itself, which need not be a
            // standard one. From 100000, a level listing 200000, 90000 and 50000 gives 90000 when
            // zooming in and 200000 when zooming out. The first match is the nearest only while
            // the lists run from large to small denominators. If nothing matches, the view stays
            // as it is.
            if (in ? scale < current : scale > current) {
                const GeoPoint centre = MapWindow->Painter->Centre;
                SetScaleLevel(&centre, scale, level);
                // SetScaleLevel does not store the view itself, so the zoom does it with the
                // values the painter ended up with.
                StoreScaleLevel(MapWindow, MapWindow->Painter->Scale, MapWindow->Painter->Level);
                return;
            }
        }
    }
}

LRESULT TMapCaption::EvCommand(UINT id, HWND control, UINT code) {
    // Both handles are fetched before the command runs, because the command may destroy either
    // window; after it only these local copies are used, checked with IsWindow.
    const HWND caption = GetHandle();
    const HWND map = MapWindow ? MapWindow->GetHandle() : nullptr;
    const LRESULT result = TUIHandlerWindow::EvCommand(id, control, code);
    // A menu or accelerator command has no control and leaves the focus alone. After a button
    // click the focus goes to the map only if it is still inside the caption, so a window that the
    // command opened keeps it.
    if (control != nullptr && code == BN_CLICKED && map != nullptr && ::IsWindow(map) && ::IsWindow(caption) &&
        ::IsChild(caption, ::GetFocus()))
        ::SetFocus(map);
    return result;
}

void TMapCaption::CmZoomIn() {
    Zoom(true);
}

void TMapCaption::CmZoomOut() {
    Zoom(false);
}

void TMapCaption::SetScaleText(std::uint32_t denominator) {
    if (denominator == ShownScale)
        return;
    ShownScale = denominator;
    char digits[kGroupDigitsBufferSize];
    std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(denominator));
    const std::string text = std::string("1 : ") + GroupDigits(digits, 0);
    if (GetHandle())
        SetDlgItemText(kScaleTextId, text.c_str());
}

void TMapCaption::SetLampImage(int controlId, int index) {
    // An index outside the lamp list leaves the present picture in place.
    if (!GetHandle() || index < 0 || static_cast<std::size_t>(index) >= m_lampBitmaps.size())
        return;
    SendDlgItemMessage(controlId, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_lampBitmaps[index]));
}

void TMapCaption::SetScaleLamp(int index) {
    if (index == ScaleLampIndex)
        return;
    // Kept even while there is no window; SetupWindow then sends the picture for it.
    ScaleLampIndex = index;
    SetLampImage(kScaleLampId, index);
}

void TMapCaption::SetModeLamp(int index) {
    SetLampImage(kModeLampId, index);
}

void TMapCaption::EnableZoomButtons() {
    if (!GetHandle())
        return;
    // Either mode bit alone disables both buttons.
    const BOOL enable = (MapWindow->Mode & (MapMode::BestScale | MapMode::AutoScale)) == 0;
    ::EnableWindow(GetDlgItem(kZoomInId), enable);
    ::EnableWindow(GetDlgItem(kZoomOutId), enable);
}

void TMapCaption::RedrawMap() {
    MapWindow->RestartPainter();
}
