/*
 * Makes the two clocks of the controls strip and turns command ids into calls on the desktop. The
 * constructor copies the emulator setting into a file-level flag, sizes both clocks from one
 * sample text and hands each gadget a static function that supplies its text. Commands take the
 * other path: the response table picks a handler by id, and nearly every handler just calls a
 * desktop operation, so dialog state stays in TECSDesktop. The menu and the palette commands share
 * one numbering, in which the id is the first palette command plus the palette index.
 */
#include "src/DesktopCaption.h"

#include "platform/owl/EventEntries.h"
#include "platform/owl/TextGadget.h"
#include "platform/win32/windows.h"
#include "src/ECSDesktop.h"
#include "src/PaletteManager.h"
#include "src/navigation/OwnVessel.h"

#include <algorithm>

namespace {

constexpr const char* kTimePicture = "HH':'mm";
constexpr const char* kSampleLabel = "WWW: ";
constexpr DWORD kSecondsPerDay = 24 * 60 * 60;

// Read by the GMT clock, which has no object of its own: the one desktop's setting.
bool s_ownShipEmulated = false;

// Replaces whatever text held. A time of 9:05 with the label "GMT:" gives "GMT: 09:05"; when
// formatting returns 0, only the label is left.
void LabelledTime(std::string& text, const char* label, const SYSTEMTIME& time) {
    char formatted[32];
    text = label;
    if (GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, kTimePicture, formatted, sizeof formatted) > 0) {
        text += ' ';
        text += formatted;
    }
}

// Room for the sample label and a time in the font, in its average characters.
unsigned SampleChars(HFONT font) {
    TScreenDC dc;
    // The font must be selected before measuring, because both the extent and the average width
    // come from the device context's current font.
    dc.SelectObject(font);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    std::string sample;
    LabelledTime(sample, kSampleLabel, now);
    SIZE extent{};
    GetTextExtentPoint32A(dc, sample.c_str(), static_cast<int>(sample.size()), &extent);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // The lower bound of 1 keeps the division below from dividing by zero. That division rounds up
    // so the sample is not cut: an extent of 61 with an average of 6 gives 66 / 6 = 11 characters,
    // not 10.
    const int average = std::max(1, static_cast<int>(metrics.tmAveCharWidth));
    return static_cast<unsigned>((extent.cx + average - 1) / average);
}

} // namespace

// The palette entries use the form that passes the id, since one handler serves four commands. Ids
// 1051, 1052 and 1062 are accepted and do nothing.
DEFINE_RESPONSE_TABLE1(TECSDesktop::TCaption, TPvGadgetWindow)
EV_COMMAND_AND_ID(1041, CmPalette), EV_COMMAND_AND_ID(1042, CmPalette), EV_COMMAND_AND_ID(1043, CmPalette),
    EV_COMMAND_AND_ID(1044, CmPalette), EV_COMMAND(kConfigurationCommand, CmConfiguration),
    EV_COMMAND(1051, CmNothing), EV_COMMAND(1052, CmNothing), EV_COMMAND(1062, CmNothing),
    EV_COMMAND(1016, CmCloseAutoPilot), EV_COMMAND(1002, CmLogEventDialog), EV_COMMAND(1011, CmLogbook),
    EV_COMMAND(1014, CmLogbookChooser), EV_COMMAND(1015, CmOldLogbookViewer), EV_COMMAND(1055, CmCloseTideInfo),
    EV_COMMAND(2004, CmCloseLegend), EV_COMMAND(1031, CmStartVoyage), EV_COMMAND(1032, CmEndVoyage),
    EV_COMMAND(1005, CmRouteDialog), EV_COMMAND(1006, CmNavigationAids), EV_COMMAND(1061, CmDeadReckoning),
    EV_COMMAND(1081, CmSecondMap), EV_COMMAND(1001, CmQuickEvent), EV_COMMAND(1012, CmManOverboard),
    END_RESPONSE_TABLE;

TECSDesktop::TCaption::TCaption(TECSDesktop* desktop, TWindow* parent, TModule* module)
    : TPvGadgetWindow(parent, Horizontal, TRect(0, 3, 0, 3), kMenuId, 0, kNoFrame, TEqualWidth::Off, module),
      m_desktop(desktop) {
    // Set before the gadgets exist, because GmtText is static and can learn the setting only from
    // this flag.
    s_ownShipEmulated = desktop->IsOwnShipEmulated();
    SetEqualWidth(TEqualWidth::On);
    const HFONT font = desktop->GetNormalFont();
    // One width serves both clocks. The sample label already ends in a space and LabelledTime adds
    // another, so the width includes a little slack.
    const unsigned chars = SampleChars(font);
    m_gmt = new TTimeGadget(&GmtText, 0, TGadget::Recessed, TTextGadget::Left, chars, nullptr, font);
    m_loc = new TTimeGadget(&LocText, 0, TGadget::Recessed, TTextGadget::Left, chars, nullptr, font);
    Insert(*m_gmt);
    Insert(*m_loc);
}

// Starts from the computer's UTC time and overwrites only the time of day, so every failed
// condition falls back to the computer's clock.
void TECSDesktop::TCaption::GmtText(std::string& text) {
    SYSTEMTIME utc{};
    ::GetSystemTime(&utc);
    if (!s_ownShipEmulated) {
        TOwnVessel vessel;
        vessel.Update();
        // Each item has a second flag, shifted by OV_LOST_SHIFT, that marks it as lost. The time
        // counts only with the first flag set and the second clear.
        const bool timeValid = (vessel.flags & OV_TIME) && !(vessel.flags & (OV_TIME << OV_LOST_SHIFT));
        if (timeValid) {
            // The remainder drops whole days. For example, 218096 seconds is two days and 45296
            // seconds, which gives 12 hours, 34 minutes and 56 seconds.
            const DWORD ofDay = vessel.time.value % kSecondsPerDay;
            utc.wHour = static_cast<WORD>(ofDay / 3600);
            utc.wMinute = static_cast<WORD>(ofDay / 60 % 60);
            utc.wSecond = static_cast<WORD>(ofDay % 60);
        }
    }
    LabelledTime(text, "GMT:", utc);
}

void TECSDesktop::TCaption::LocText(std::string& text) {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    LabelledTime(text, "LOC:", local);
}

void TECSDesktop::TCaption::SetupWindow() {
    TPvGadgetWindow::SetupWindow();
    // Raises the strip above its sibling windows once the base class has set it up, without
    // moving, sizing or activating it.
    SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

std::unique_ptr<TPopupMenu> TECSDesktop::TCaption::GetPopupMenu() {
    // The check mark goes on a new copy each time, so the mark of an earlier palette does not stay
    // in Menu. Palette index 2 checks command 1043.
    auto menu = std::make_unique<TPopupMenu>(*Menu);
    menu->CheckMenuItem(kFirstPaletteCommand + static_cast<UINT>(m_desktop->GetPaletteIndex()),
                        MF_BYCOMMAND | MF_CHECKED);
    return menu;
}

void TECSDesktop::TCaption::CmPalette(WPARAM id) {
    m_desktop->ChoosePalette(static_cast<int>(id - kFirstPaletteCommand));
}

void TECSDesktop::TCaption::CmConfiguration() { m_desktop->ToggleConfiguration(); }
void TECSDesktop::TCaption::CmCloseAutoPilot() { m_desktop->CloseAutoPilotDialog(); }
// When the open dialog sends this id, the toggle takes its closing branch, which adds the event
// unless the dialog was cancelled.
void TECSDesktop::TCaption::CmLogEventDialog() { m_desktop->ToggleLogEventDialog(); }
// Index 0 selects the first event if the window opens. If it is already open, as when it sends its
// own closing notification, the same call closes it.
void TECSDesktop::TCaption::CmLogbook() { m_desktop->ShowLogbook(0); }
void TECSDesktop::TCaption::CmLogbookChooser() { m_desktop->ToggleLogbookChooser(); }
// Comes both from the chooser after loading a logbook and from the viewer when it closes. The
// desktop tells the two apart by whether the stored logbook has changed.
void TECSDesktop::TCaption::CmOldLogbookViewer() { m_desktop->ToggleOldLogbookViewer(); }
void TECSDesktop::TCaption::CmCloseTideInfo() {
    m_desktop->ShowTideInfo(TECSDesktop::kCloseTideInfo, TECSDesktop::kCloseTideInfo);
}
void TECSDesktop::TCaption::CmCloseLegend() { m_desktop->ShowLegend(nullptr); }
void TECSDesktop::TCaption::CmStartVoyage() { m_desktop->StartVoyage(nullptr); }
void TECSDesktop::TCaption::CmEndVoyage() { m_desktop->EndVoyage(); }
void TECSDesktop::TCaption::CmRouteDialog() { m_desktop->ToggleRouteDialog(); }
void TECSDesktop::TCaption::CmNavigationAids() { m_desktop->ToggleNavigationAids(); }
void TECSDesktop::TCaption::CmDeadReckoning() { m_desktop->ToggleDeadReckoning(); }
void TECSDesktop::TCaption::CmSecondMap() { m_desktop->ToggleSecondMap(); }
void TECSDesktop::TCaption::CmQuickEvent() { m_desktop->LogQuickEvent(); }
void TECSDesktop::TCaption::CmManOverboard() { m_desktop->LogManOverboard(); }

// The index changes only after SwitchPalette returns 0, so a failed switch keeps the old one.
// Choosing the current palette does nothing.
void TECSDesktop::ChoosePalette(int index) {
    if (index != m_paletteIndex && SwitchPalette(index) == 0)
        m_paletteIndex = index;
}
