/*
 * Lays out, fills and applies a modal dialog that edits the view of one map window. SetupWindow
 * copies the window's mode bits and held view into the controls and looks up the native chart
 * scale of each level. While the dialog is open, the handlers change nothing but controls: a new
 * level refills the scale list from those looked-up scales, and the three boxes on which others
 * depend enable or disable them. CanClose then writes the state back through the caption, so the
 * map stays as it was until OK.
 */
#include "src/zev/MapProperties.h"

#include "platform/owl/CheckBox.h"
#include "platform/owl/ComboBox.h"
#include "platform/owl/EventEntries.h"
#include "platform/owl/RadioButton.h"
#include "platform/win32/controls/PositionEntry.h"
#include "platform/win32/windows.h"
#include "src/FontLoader.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/framework/ValueTexts.h"
#include "src/navigation/OwnVessel.h"
#include "src/zev/ChartCatalog.h"
#include "src/zev/MapWindowHeldView.h"
#include "src/zev/StandardScales.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

// The low three bits of Contents hold the display category as 1 (base), 3 (standard) or 7 (full),
// so that a fuller category contains the bits of the lesser ones. The bits above belong to other
// settings and have to survive a change.
constexpr std::uint32_t kDisplayBits = 7;
constexpr std::uint32_t kGridOption = 0x02, kLogOption = 0x20, kTideOption = 0x40;
// The scale text is read up to this many characters.
constexpr int kScaleTextRead = 31;
// A typed scale above this (or of 0 or less) stands for the level's most detailed standard one.
constexpr double kLargestTypedScale = 100000000;

// The list entries and the scale shown at opening are both formatted here, because FillScaleList
// finds an entry again by its exact text.
std::string Grouped(std::uint32_t denominator) {
    char text[kGroupDigitsBufferSize];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(denominator));
    return GroupDigits(text, 0);
}

// Whether the own vessel has a radar range to draw circles with.
bool HasRadarRange() {
    TOwnVessel vessel;
    vessel.Update();
    // The range bit alone is not enough: the same bit sixteen places higher cancels it, and a
    // range of 0 gives no circle to draw.
    const DWORD flags = vessel.radarFlags;
    return (flags & NVS::RP_RANGE) && !(flags & (NVS::RP_RANGE << 16)) && vessel.range.value != 0.0f;
}

void Enable(TWindow* control, bool enabled) {
    ::EnableWindow(control->GetHandle(), enabled ? TRUE : FALSE);
}

bool Ticked(const TCheckBox* box) {
    return box->GetCheck() == TCheckBox::BF_CHECKED;
}

void Tick(TCheckBox* box, bool ticked) {
    box->SetCheck(ticked ? TCheckBox::BF_CHECKED : TCheckBox::BF_UNCHECKED);
}

} // namespace

// Four controls are handled while the dialog is open, since others depend on them. The rest need
// no handler, as CanClose reads their final state.
DEFINE_RESPONSE_TABLE1(TMapCaption::TPropertiesDlg, TDialogCorrectFont)
EV_CBN_SELCHANGE(LevelId, OnLevelChanged), EV_BN_CLICKED(BestScaleId, OnBestScale),
    EV_BN_CLICKED(RelativeId, OnRelative), EV_BN_CLICKED(CourseUpId, OnCourseUp), END_RESPONSE_TABLE;

DialogSpec TMapCaption::TPropertiesDlg::Template() {
    constexpr DWORD kBox = BS_AUTOCHECKBOX | WS_TABSTOP;
    constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
    constexpr DWORD kGroup = BS_GROUPBOX;
    constexpr DWORD kEntry = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    // Positions and sizes are in dialog units, which scale with the dialog's font, not in pixels.
    DialogSpec dialog = TemplateDialog(WS_POPUP | DS_MODALFRAME, 104, 188);
    auto label = [](const char* text, short x, short y, short cx) {
        return TemplateItem("STATIC", text, -1, SS_LEFT, x, y, cx, 8);
    };
    // The order of the items is also the tab order, so each label stands just before its entry and
    // its & key leads there. WS_GROUP on Base and again on Grid encloses the three radio buttons,
    // so that ticking one unticks the other two.
    dialog.items = {
        TemplateItem("BUTTON", "Centre", -1, kGroup, 2, 1, 100, 33),
        label("La&t", 6, 11, 14),
        TemplateItem(GEOPOSITION_CLASS, "Lat", LatId, kEntry, 22, 9, 76, 11),
        label("Lo&n", 6, 23, 14),
        TemplateItem(GEOPOSITION_CLASS, "Lon", LonId, kEntry, 22, 21, 76, 11),
        TemplateItem("BUTTON", "Scale", -1, kGroup, 2, 35, 100, 47),
        label("Level", 6, 46, 30),
        TemplateItem("COMBOBOX", "", LevelId, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 38, 44, 60, 90),
        label("Scale 1:", 6, 59, 30),
        TemplateItem("COMBOBOX", "", ScaleId, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 38, 57, 60,
                     90),
        TemplateItem("BUTTON", "Best scale", BestScaleId, kBox, 6, 70, 60, 10),
        TemplateItem("BUTTON", "Display", DisplayId, kGroup, 2, 83, 100, 33),
        TemplateItem("BUTTON", "Base", BaseId, kRadio | WS_GROUP | WS_TABSTOP, 6, 92, 30, 10),
        TemplateItem("BUTTON", "Stand", StandId, kRadio, 37, 92, 30, 10),
        TemplateItem("BUTTON", "Full", FullId, kRadio, 68, 92, 30, 10),
        TemplateItem("BUTTON", "Grid", GridId, kBox | WS_GROUP, 6, 104, 30, 10),
        TemplateItem("BUTTON", "Log", LogId, kBox, 37, 104, 30, 10),
        TemplateItem("BUTTON", "Tide", TideId, kBox, 68, 104, 30, 10),
        TemplateItem("BUTTON", "Motion mode", -1, kGroup, 2, 117, 100, 21),
        TemplateItem("BUTTON", "Relative", RelativeId, kBox, 6, 126, 44, 10),
        TemplateItem("BUTTON", "Course up", CourseUpId, kBox, 52, 126, 46, 10),
        TemplateItem("BUTTON", "ARPA", -1, kGroup, 2, 139, 100, 32),
        TemplateItem("BUTTON", "Targets", TargetsId, kBox, 6, 148, 44, 10),
        TemplateItem("BUTTON", "Circles", CirclesId, kBox, 52, 148, 46, 10),
        TemplateItem("BUTTON", "Centre", CentreId, kBox, 6, 159, 44, 10),
        TemplateItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 6, 173, 44, 13),
        TemplateItem("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 54, 173, 44, 13),
    };
    return dialog;
}

TMapCaption::TPropertiesDlg::TPropertiesDlg(TMapCaption* caption, HFONT font, TModule* module)
    : TDialogCorrectFont(caption, kTemplateId, font, module), m_map(caption->MapWindow), m_caption(caption) {
    // These objects attach to the controls of Template by id, so an id has to be the same in both
    // places. The two position entries have no object and are reached with SendDlgItemMessage.
    m_level = new TComboBox(this, LevelId, kLevelTextLimit);
    m_scale = new TComboBox(this, ScaleId, kScaleTextLimit);
    m_bestScale = new TCheckBox(this, BestScaleId);
    m_base = new TRadioButton(this, BaseId);
    m_stand = new TRadioButton(this, StandId);
    m_full = new TRadioButton(this, FullId);
    m_grid = new TCheckBox(this, GridId);
    m_log = new TCheckBox(this, LogId);
    m_tide = new TCheckBox(this, TideId);
    m_relative = new TCheckBox(this, RelativeId);
    m_courseUp = new TCheckBox(this, CourseUpId);
    m_targets = new TCheckBox(this, TargetsId);
    m_circles = new TCheckBox(this, CirclesId);
    m_centre = new TCheckBox(this, CentreId);
}

// Entries are added to what the combo already holds, so a list filled before must be cleared
// first. The native scale is compared as a number, which keeps it from being listed twice when it
// is also a standard one.
int TMapCaption::TPropertiesDlg::FillScaleList(TComboBox& combo, int level, std::uint32_t native) {
    bool listed = false;
    for (std::uint32_t denominator : ::StandardScales::OfLevel(level)) {
        combo.AddString(Grouped(denominator).c_str());
        listed = listed || denominator == native;
    }
    if (native == 0)
        return -1;
    const std::string nativeText = Grouped(native);
    if (!listed)
        combo.AddString(nativeText.c_str());
    // Looked up once the list is whole: in the sorted list a later entry moves the earlier ones.
    return combo.FindExactString(nativeText.c_str());
}

void TMapCaption::TPropertiesDlg::SetupWindow() {
    // The base call comes first: the ticks, texts and messages below need the controls' windows.
    TDialogCorrectFont::SetupWindow();
    const std::uint32_t mode = m_map->Mode;
    const TMapWindowCore& view = HeldView(*m_map);
    Tick(m_bestScale, mode & MapMode::BestScale);
    Tick(m_relative, mode & MapMode::RelativeMotion);
    Tick(m_courseUp, mode & MapMode::CourseUp);
    Tick(m_targets, mode & MapMode::TargetsShown);
    // Without a range the box stays unticked as well as disabled, so OK then clears the Circles
    // bit.
    if (HasRadarRange())
        Tick(m_circles, mode & MapMode::Circles);
    else
        Enable(m_circles, false);
    Tick(m_centre, mode & MapMode::VesselCentred);

    SendDlgItemMessage(LatId, GPM_SETVALUE, 0, view.Centre.lat);
    SendDlgItemMessage(LonId, GPM_SETVALUE, 0, view.Centre.lon);
    // Looked up once, for the centre at opening; a position typed later does not change these
    // scales. NativeScales has eight entries, so kLevels must not exceed 8. Without a catalog all
    // levels count as uncharted.
    for (int level = 0; level < TChartCatalog::kLevels; ++level)
        NativeScales[level] = m_caption->m_catalog ? m_caption->m_catalog->FindScale(level, view.Centre) : 0;

    for (const char* name : kLevelNames)
        m_level->AddString(name);
    // The clamp keeps the level usable as an index into NativeScales and as a combo selection.
    const int level = std::clamp(static_cast<int>(view.Level), 0, TChartCatalog::kLevels - 1);
    m_level->SetSelIndex(level);
    // The edit field shows the map's present scale without its fraction, and that scale need not
    // be in the list. The index FillScaleList returns is therefore left unused here, unlike in
    // OnLevelChanged.
    m_scale->SetText(Grouped(static_cast<std::uint32_t>(view.Scale)).c_str());
    FillScaleList(*m_scale, level, NativeScales[level]);

    const std::uint32_t display = view.Contents & kDisplayBits;
    // Any value other than 3 or 7, 0 included, shows as Base.
    Tick(display == 3 ? m_stand : (display == 7 ? m_full : m_base), true);
    Tick(m_grid, view.Options & kGridOption);
    Tick(m_log, view.Options & kLogOption);
    Tick(m_tide, view.Options & kTideOption);
    // Setting a tick from code sends no click notification, so the handlers are called by hand to
    // bring the dependent controls into line.
    OnBestScale();
    OnRelative();
    OnCourseUp();

    // At the caption's top-left corner, kept on the screen.
    TRect captionRect, rect;
    ::GetWindowRect(m_caption->GetHandle(), &captionRect);
    ::GetWindowRect(GetHandle(), &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    int x = std::max<int>(captionRect.left, 0), y = std::max<int>(captionRect.top, 0);
    // The outer max wins over the min, so a dialog larger than the screen starts at 0 and keeps
    // its top-left corner in sight. On a screen 1920 wide, a dialog 200 wide with its caption at
    // 1800 moves to 1720.
    x = std::max(0, std::min(x, ::GetSystemMetrics(SM_CXSCREEN) - width));
    y = std::max(0, std::min(y, ::GetSystemMetrics(SM_CYSCREEN) - height));
    ::SetWindowPos(GetHandle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMapCaption::TPropertiesDlg::OnLevelChanged() {
    const int level = m_level->GetSelIndex();
    // A combo without a selection reports a negative index.
    if (level < 0 || level >= TChartCatalog::kLevels)
        return;
    m_scale->ClearList();
    const int native = FillScaleList(*m_scale, level, NativeScales[level]);
    // The level's native scale is preferred; where nothing is charted the first entry of the list
    // is taken.
    m_scale->SetSelIndex(native >= 0 ? native : 0);
    const int selected = m_scale->GetSelIndex();
    if (selected >= 0) {
        // CanClose reads the edit text and not the selection, so the chosen entry has to appear
        // there.
        const std::string text = m_scale->GetString(selected);
        if (!text.empty())
            m_scale->SetText(text.c_str());
    }
}

// With Best scale ticked, level and scale are not the user's to choose, and CanClose ignores both.
void TMapCaption::TPropertiesDlg::OnBestScale() {
    const bool chosen = !Ticked(m_bestScale);
    Enable(m_level, chosen);
    Enable(m_scale, chosen);
}

// The dependent ticks are left alone here, so switching Relative off and on again loses nothing.
// CanClose removes them if it is still off.
void TMapCaption::TPropertiesDlg::OnRelative() {
    const bool relative = Ticked(m_relative);
    Enable(m_courseUp, relative);
    Enable(m_centre, relative);
}

// Course up excludes the grid: the box is unticked and disabled, and OK then clears the grid
// option. Going back to north up ticks and enables it again.
void TMapCaption::TPropertiesDlg::OnCourseUp() {
    const bool northUp = !Ticked(m_courseUp);
    Enable(m_grid, northUp);
    Tick(m_grid, northUp);
}

void TMapCaption::TPropertiesDlg::StoreModeBit(const TCheckBox& box, std::uint32_t bit) {
    if (Ticked(&box))
        m_caption->SetModeBits(bit);
    else
        m_caption->ClearModeBits(bit);
}

bool TMapCaption::TPropertiesDlg::CanClose() {
    StoreModeBit(*m_bestScale, MapMode::BestScale);
    // Course up and Centre have no meaning without relative motion, so they are unticked before
    // their bits are stored below.
    if (!Ticked(m_relative)) {
        Tick(m_courseUp, false);
        Tick(m_centre, false);
    }
    StoreModeBit(*m_relative, MapMode::RelativeMotion);
    StoreModeBit(*m_courseUp, MapMode::CourseUp);
    StoreModeBit(*m_targets, MapMode::TargetsShown);
    StoreModeBit(*m_circles, MapMode::Circles);
    StoreModeBit(*m_centre, MapMode::VesselCentred);

    // One edited field is enough, but both must be readable. If either is not, the centre stays as
    // it was and the dialog still closes.
    if (SendDlgItemMessage(LatId, GPM_ISENTERED) || SendDlgItemMessage(LonId, GPM_ISENTERED)) {
        std::int32_t lat = 0, lon = 0;
        const bool read = SendDlgItemMessage(LatId, GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&lat)) != 0;
        if (read && SendDlgItemMessage(LonId, GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&lon)) != 0) {
            // GeoPoint takes the longitude first.
            const GeoPoint centre{lon, lat};
            m_caption->SetCentre(centre);
            if (Ticked(m_bestScale))
                m_caption->SetBestScale(&centre);
        }
    }

    char text[kScaleTextRead + 1] = "";
    m_scale->GetText(text, sizeof text);
    // An empty scale text leaves the level unchanged too, even if another one was selected.
    if (!Ticked(m_bestScale) && text[0] != '\0') {
        const int level = std::max(m_level->GetSelIndex(), 0);
        m_caption->SetLevel(level);
        // from_chars skips no blanks and stops at the first character that does not fit, so "50
        // 000" would be read as 50 if its blank were still there.
        StripBlanks(text);
        double scale = 0;
        const auto [end, error] = std::from_chars(text, text + std::strlen(text), scale);
        (void)end;
        // Written as !(scale > 0) so that a NaN, which from_chars accepts as text, is caught too.
        // The fallback needs a list that is not empty and ends with the most detailed scale.
        if (error != std::errc() || !(scale > 0) || scale > kLargestTypedScale)
            scale = ::StandardScales::OfLevel(level).back();
        m_caption->SetScale(scale);
    }

    for (auto [box, bit] : {std::pair{m_grid, kGridOption}, {m_log, kLogOption}, {m_tide, kTideOption}}) {
        // Read afresh on each pass, because the pass before may have changed the options. The bit
        // is flipped only where box and option differ: 0x22 with Grid unticked becomes 0x20.
        const std::uint32_t options = HeldView(*m_map).Options;
        if (Ticked(box) != ((options & bit) != 0))
            m_caption->SetOptions(options ^ bit);
    }

    const std::uint32_t display = Ticked(m_base) ? 1 : Ticked(m_stand) ? 3 : Ticked(m_full) ? 7 : 0;
    const std::uint32_t contents = HeldView(*m_map).Contents;
    if (display != 0 && (contents & kDisplayBits) != display) {
        // Replaces the category and keeps the higher bits: 0x0B, which holds category 3, becomes
        // 0x0F for Full.
        const std::uint32_t changed = (contents & ~kDisplayBits) | display;
        m_caption->SetContents(changed);
        m_caption->PostIndicator(ECaptionClass::Display,
                                 DisplayKindOf(changed).value_or(ECaptionKind::BaseDisplay));
    }
    m_caption->EnableZoomButtons();
    return true;
}

int TMapCaption::ExecuteProperties() {
    // The dialog lives on the stack for as long as Execute runs its modal loop.
    TPropertiesDlg dialog(this, GetSmallFont(), GetModule());
    return dialog.Execute();
}
