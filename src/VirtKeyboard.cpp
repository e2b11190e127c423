/*
 * Builds the desktop's on-screen panel of push buttons and turns each press into a call on the
 * desktop. Template lays the buttons out from kGrid, the constructor makes the matching TButton
 * objects, and the response table routes their commands to the Cm handlers. Most handlers only
 * forward; those for the voyage, the second map and the mark first look at the current state. The
 * enable and caption helpers find a button through GetButton and do nothing until its window
 * exists.
 */
#include "src/VirtKeyboard.h"

#include "platform/owl/Button.h"
#include "platform/owl/EventEntries.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/FontLoader.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/mob/GeoObjectUI.h"
#include "src/navigation/DeadReckoningThread.h"
#include "src/rps/VoyagePlan.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"

namespace {

// One button of the template; x and y are its top left corner in dialog units, relative to the
// dialog.
struct TButtonPlace {
    int id;
    const char* text;
    short x, y;
};

// Two columns, six rows.
constexpr TButtonPlace kGrid[] = {
    {TECSDesktop::TVirtKeyboard::LogBookId, "Log book", 4, 2},
    {TECSDesktop::TVirtKeyboard::LogEventId, "Log event", 55, 2},
    {TECSDesktop::TVirtKeyboard::MobId, "MOB", 4, 16},
    {TECSDesktop::TVirtKeyboard::AutopilotId, "Autopilot", 55, 16},
    {TECSDesktop::TVirtKeyboard::RouteId, "Route", 4, 30},
    {TECSDesktop::TVirtKeyboard::VoyageId, "Voyage", 55, 30},
    {TECSDesktop::TVirtKeyboard::NavModeId, "Nav. mode", 4, 44},
    {TECSDesktop::TVirtKeyboard::DeadReckId, "Dead reck.", 55, 44},
    {TECSDesktop::TVirtKeyboard::NavigationId, "Navigat.", 4, 58},
    {TECSDesktop::TVirtKeyboard::NewMapId, "New Map", 55, 58},
    {TECSDesktop::TVirtKeyboard::MarkId, "Mark", 4, 72},
    {TECSDesktop::TVirtKeyboard::ConfigId, "Config", 55, 72},
};
// The size must fit the grid and the 106 by 88 dialog: the columns span 4 to 50 and 55 to 101, and
// rows 14 apart leave a gap of 2, the last ending at 84.
constexpr short kButtonW = 46;
constexpr short kButtonH = 12;

} // namespace

// IDOK and IDCANCEL, which Windows dialogs send for Enter and Escape, are routed to CmNothing
// instead of the base dialog's handlers. Commands 1014 and 1015 have no button in kGrid.
DEFINE_RESPONSE_TABLE1(TECSDesktop::TVirtKeyboard, TDialogCorrectFont)
EV_WM_INITDIALOG, EV_COMMAND(IDOK, CmNothing), EV_COMMAND(IDCANCEL, CmNothing), EV_COMMAND(AutopilotId, CmAutopilot),
    EV_COMMAND(LogEventId, CmLogEvent), EV_COMMAND(MobId, CmMob), EV_COMMAND(LogBookId, CmLogBook),
    EV_COMMAND(RouteId, CmRoute), EV_COMMAND(VoyageId, CmVoyage), EV_COMMAND(NavModeId, CmNavMode),
    EV_COMMAND(DeadReckId, CmDeadReck), EV_COMMAND(NavigationId, CmNavigation), EV_COMMAND(NewMapId, CmNewMap),
    EV_COMMAND(MarkId, CmMark), EV_COMMAND(ConfigId, CmConfig), EV_COMMAND(1014, CmLogbookChooser),
    EV_COMMAND(1015, CmOldLogbookViewer), END_RESPONSE_TABLE;

DialogSpec TECSDesktop::TVirtKeyboard::Template() {
    DialogSpec dialog = TemplateDialog(WS_CHILD | WS_VISIBLE, 106, 88);
    // The order of the items is also the tab order, so kGrid runs row by row.
    for (const TButtonPlace& place : kGrid)
        dialog.items.push_back(TemplateItem("BUTTON", place.text, place.id, BS_PUSHBUTTON | WS_TABSTOP, place.x,
                                            place.y, kButtonW, kButtonH));
    return dialog;
}

TECSDesktop::TVirtKeyboard::TVirtKeyboard(TECSDesktop* desktop, TWindow* parent, TModule* module)
    : TDialogCorrectFont(parent, kResourceId, GetAppFont(SMALL_FONT), module), m_desktop(desktop) {
    // The ids must run without a gap from kFirstButtonId, because GetButton turns an id back into
    // an index by subtraction. Under OWL the parent window owns its child objects, so m_buttons
    // only borrows these pointers.
    for (int i = 0; i < kButtonCount; ++i)
        m_buttons[i] = new TButton(this, kFirstButtonId + i);
}

// "Log event" and "MOB" wait for a voyage's logbook; "Dead reck." for a dead-reckoning thread.
void TECSDesktop::TVirtKeyboard::SetupWindow() {
    // The base set-up has to come first: EnableButton skips a button that has no window handle
    // yet.
    TDialogCorrectFont::SetupWindow();
    EnableButton(LogEventId, false);
    EnableButton(MobId, false);
    EnableButton(LogBookId, true);
    EnableButton(DeadReckId, NVS::TDeadReckoningThread::First() != nullptr);
}

// The result false tells Windows not to set the focus to a control itself, so creating this child
// dialog does not pull the keyboard focus to its first button.
bool TECSDesktop::TVirtKeyboard::EvInitDialog(HWND focus) {
    TDialogCorrectFont::EvInitDialog(focus);
    return false;
}

// Goes straight to TWindow, so the message handling of the dialog classes in between, such as
// OWL's dialog key handling, is skipped.
bool TECSDesktop::TVirtKeyboard::PreProcessMsg(MSG& msg) {
    return TWindow::PreProcessMsg(msg);
}

// Gives null for an id outside the button range, so callers must test the result.
TButton* TECSDesktop::TVirtKeyboard::GetButton(int id) const {
    const int index = id - kFirstButtonId;
    return index >= 0 && index < kButtonCount ? m_buttons[index] : nullptr;
}

void TECSDesktop::TVirtKeyboard::EnableButton(int id, bool enabled) {
    if (TButton* button = GetButton(id); button != nullptr && button->GetHandle() != nullptr)
        button->EnableWindow(enabled);
}

// An unknown id or a button without a window counts as disabled.
bool TECSDesktop::TVirtKeyboard::IsButtonEnabled(int id) const {
    TButton* button = GetButton(id);
    return button != nullptr && button->GetHandle() != nullptr && button->IsWindowEnabled();
}

void TECSDesktop::TVirtKeyboard::SetButtonText(int id, const char* text) {
    if (TButton* button = GetButton(id); button != nullptr && button->GetHandle() != nullptr)
        button->SetCaption(text);
}

std::string TECSDesktop::TVirtKeyboard::GetButtonText(int id) const {
    TButton* button = GetButton(id);
    // An unknown id and a button not yet created both give an empty string, the same as an empty
    // caption.
    if (button == nullptr || button->GetHandle() == nullptr)
        return {};
    // A longer caption is cut to 63 characters and the terminator.
    char text[64] = "";
    button->GetWindowText(text, sizeof text);
    return text;
}

void TECSDesktop::TVirtKeyboard::CmAutopilot() { m_desktop->ToggleAutoPilotDialog(); }
void TECSDesktop::TVirtKeyboard::CmLogEvent() { m_desktop->ToggleLogEventDialog(); }
void TECSDesktop::TVirtKeyboard::CmMob() { m_desktop->LogManOverboard(); }
void TECSDesktop::TVirtKeyboard::CmLogBook() { m_desktop->ShowLogbook(0); }
void TECSDesktop::TVirtKeyboard::CmRoute() { m_desktop->ToggleRouteDialog(); }
void TECSDesktop::TVirtKeyboard::CmNavMode() { m_desktop->NavigationMode(); }
void TECSDesktop::TVirtKeyboard::CmDeadReck() { m_desktop->ToggleDeadReckoning(); }
void TECSDesktop::TVirtKeyboard::CmNavigation() { m_desktop->ToggleNavigationAids(); }
void TECSDesktop::TVirtKeyboard::CmConfig() { m_desktop->ToggleConfiguration(); }
void TECSDesktop::TVirtKeyboard::CmLogbookChooser() { m_desktop->ToggleLogbookChooser(); }
void TECSDesktop::TVirtKeyboard::CmOldLogbookViewer() { m_desktop->ToggleOldLogbookViewer(); }

// One button both starts and ends a voyage: without a route database or a current voyage it starts
// one, otherwise it asks before ending the current one.
void TECSDesktop::TVirtKeyboard::CmVoyage() {
    TVoyagePlan* voyage = g_routeDb != nullptr ? g_routeDb->GetVoyage() : nullptr;
    if (voyage == nullptr) {
        m_desktop->StartVoyage(nullptr);
        return;
    }
    // The attached route's name is preferred; the name kept in the voyage serves when no route is
    // attached.
    const std::string& name = voyage->m_route != nullptr ? voyage->m_route->m_name : voyage->m_routeName;
    const std::string question = "Do you want to finish voyage " + name.substr(0, kMaxRouteNameChars) + "?";
    if (MessageBoxA(GetHandle(), question.c_str(), "Route monitoring", MB_YESNO | MB_ICONQUESTION) != IDNO)
        m_desktop->EndVoyage();
}

void TECSDesktop::TVirtKeyboard::CmNewMap() {
    if (m_desktop->GetFirstMapWindow() == nullptr)
        return;
    m_desktop->ToggleSecondMap();
    // The caption is chosen from the state after the toggle, so it still offers a new map if no
    // second window came up.
    SetButtonText(NewMapId, m_desktop->GetSecondMapWindow() != nullptr ? "Close map" : "New map");
}

// The button stays disabled until the mariner object dialog closes (the desktop's MarkFinished),
// so that a second press cannot start a second placing. When no new object could be started
// (no map, no "default" set, no room for the dialog) there is nothing to wait for and it stays
// enabled.
void TECSDesktop::TVirtKeyboard::CmMark() {
    // The flag is tested as well as the button being disabled, so a command that arrives by
    // another way is also ignored while a placing runs.
    if (m_desktop->m_marking)
        return;
    TMapWindow* map = m_desktop->GetFirstMapWindow();
    if (map == nullptr || map->Caption == nullptr)
        return;
    map->Caption->OnNewMarinerObject();
    const TPvUIObj* active = map->Caption->GetActiveUIObj();
    // Whether placing began is read back from the caption's active object: it must exist and have
    // CmAppendPoint as its command.
    if (active != nullptr && active->Command == static_cast<int>(TGeoObjectUI::CmAppendPoint)) {
        // Flag and button change together; setting them without a started object would leave the
        // button disabled with no dialog to close.
        m_desktop->m_marking = true;
        EnableButton(MarkId, false);
    }
}
