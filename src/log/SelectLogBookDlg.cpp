/*
 * Offers routes and then the logbooks of one route in the same list box, and loads the logbook
 * chosen. m_routeList records which of the two lists is showing, and CmOpen reads the selection
 * accordingly. Opening a logbook builds it aside, swaps it into the caller's slot and notifies the
 * owner while the previous one still exists. A failure before the swap leaves both the slot and
 * the list as they were.
 */
#include "src/log/SelectLogBookDlg.h"

#include "platform/owl/Button.h"
#include "platform/owl/ListBox.h"
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/log/LogArchiveList.h"
#include "src/log/LogBook.h"
#include "src/log/LogDataFile.h"

#include <memory>
#include <utility>

namespace {

constexpr const char* kCancelledTitle = "Operation cancelled";

// The logbook's name in a list entry: its text up to the first blank.
std::string LogbookNameOf(const std::string& entry) {
    // An entry "A1 second" gives "A1"; one without a blank is taken whole, because find then
    // returns npos.
    return entry.substr(0, entry.find(' '));
}

} // namespace

DEFINE_RESPONSE_TABLE1(TSelectLogBookDlg, TPVDockedDlg)
EV_COMMAND(kOpenId, CmOpen), EV_LBN_DBLCLK(kListId, CmOpen), END_RESPONSE_TABLE;

// m_stored refers to the caller's own pointer, so that variable has to outlive the dialog.
TSelectLogBookDlg::TSelectLogBookDlg(TWindow* parent, const std::string& root, HFONT font, TWindow* owner,
                                     TLogBook*& stored, TModule* module)
    : TPVDockedDlg(parent, kResourceId, font, owner, kDoneNotifyId, module), m_root(root), m_stored(stored),
      m_list(new TListBox(this, kListId, module)), m_open(new TButton(this, kOpenId, module)) {
    // Later code appends route names directly to m_root. "C:\Log" becomes "C:\Log\", and an empty
    // root becomes a single separator.
    if (m_root.empty() || (m_root.back() != '\\' && m_root.back() != '/'))
        m_root += '\\';
}

DialogSpec TSelectLogBookDlg::Template() {
    DialogSpec dialog;
    dialog.style = WS_CHILD | WS_VISIBLE | WS_BORDER | DS_SETFONT;
    dialog.cx = 460; // the width of the layout's bottom zones on the bridge display
    dialog.cy = 92;
    dialog.pointSize = 9;
    dialog.faceName = "Fixedsys";
    dialog.items = {
        TemplateItem("STATIC", "", kHeadingId, SS_LEFT, 4, 4, 388, 10),
        TemplateItem("LISTBOX", "", kListId, LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 4,
                     16, 388, 72),
        TemplateItem("BUTTON", "Open", kOpenId, BS_DEFPUSHBUTTON | WS_TABSTOP, 400, 16, 56, 14),
        TemplateItem("BUTTON", "Done", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 400, 34, 56, 14),
    };
    return dialog;
}

// The base call comes first, as ShowRoutes fills controls that must already have windows.
void TSelectLogBookDlg::SetupWindow() {
    TPVDockedDlg::SetupWindow();
    ShowRoutes();
}

void TSelectLogBookDlg::SetTexts(const char* heading, const char* button) {
    ::SetWindowText(GetDlgItem(kHeadingId), heading);
    ::SetWindowText(m_open->GetHandle(), button);
}

HWND TSelectLogBookDlg::BoxOwner() const {
    return GetOwner() != nullptr ? GetOwner()->GetHandle() : nullptr;
}

void TSelectLogBookDlg::ShowRoutes() {
    m_routeList = true;
    SetTexts("Available routes", "Open");
    m_list->ClearList();
    ::SetWindowLong(m_list->GetHandle(), GWL_STYLE,
                    ::GetWindowLong(m_list->GetHandle(), GWL_STYLE) | LBS_SORT);
    for (const std::string& route : LogArchiveRoutes(m_root))
        m_list->AddString(route.c_str());
    const int count = m_list->GetCount();
    // An empty archive leaves nothing to open. ShowLogbooks need not touch the button, since its
    // list holds at least the return entry.
    m_open->EnableWindow(count > 0);
    // Goes back to the route opened last; if the archive now has fewer routes and the index is out
    // of range, the first one is selected.
    if (count > 0)
        m_list->SetSelIndex(m_routeIndex < count ? m_routeIndex : 0);
}

void TSelectLogBookDlg::ShowLogbooks() {
    const int chosen = m_list->GetSelIndex();
    if (chosen < 0)
        return;
    // Read before ClearList removes the text.
    const std::string route = m_list->GetString(chosen);
    m_routeList = false;
    m_routeIndex = chosen;
    SetTexts(("Available logbooks for the route " + route).c_str(), "Select");
    m_list->ClearList();
    ::SetWindowLong(m_list->GetHandle(), GWL_STYLE,
                    ::GetWindowLong(m_list->GetHandle(), GWL_STYLE) & ~LBS_SORT);
    // CmOpen takes entry 0 as the way back to the routes, so this entry has to come first.
    m_list->AddString(kLogArchiveReturnEntry);
    m_list->SetSelIndex(0);
    m_routeDirectory = m_root + route;
    for (const TLogArchiveEntry& logbook : LogArchiveLogbooks(m_routeDirectory))
        m_list->AddString(logbook.text.c_str());
}

void TSelectLogBookDlg::CmOpen() {
    if (m_routeList) {
        ShowLogbooks();
        return;
    }
    // Negative when nothing is selected; the command then does nothing.
    const int chosen = m_list->GetSelIndex();
    if (chosen < 0)
        return;
    if (chosen == 0) {
        ShowRoutes();
        return;
    }
    OpenLogbook(LogbookNameOf(m_list->GetString(chosen)));
}

// The new logbook is made and loaded aside; only a loaded one replaces the slot's.
void TSelectLogBookDlg::OpenLogbook(const std::string& name) {
    // Route "North" under "C:\Log\" with name "A1" gives "C:\Log\North\A1.mf".
    const std::string indexPath = m_routeDirectory + "\\" + name + ".mf";
    const auto cancel = [this](const std::string& text) {
        ::MessageBox(BoxOwner(), text.c_str(), kCancelledTitle, MB_OK | MB_ICONSTOP);
    };
    // Asked before anything is loaded, so a logbook still being written is turned away with no
    // effect on the slot.
    if (IsLogFileBeingWritten(indexPath, 1)) {
        cancel("Unable to view active logbook here.");
        return;
    }
    if (g_logBookDictionary == nullptr)
        return;
    std::unique_ptr<TLogBook> chosen;
    // An incomplete read only warns and carries on, so the events that were read can still be
    // viewed. The other failures return, and the unique_ptr deletes the unfinished logbook.
    try {
        chosen = std::make_unique<TLogBook>(*g_logBookDictionary, m_root.c_str(), 0, 0);
        chosen->SetIndexPath(indexPath);
        chosen->LoadFile(0);
    } catch (const TLogReadIncomplete&) {
        ::MessageBox(BoxOwner(), "Unable to read all logged events. Reason : error reading logbook file.",
                     "Warning", MB_OK | MB_ICONWARNING);
    } catch (const TLogFileFailure& failure) {
        cancel(std::string("Error opening log. Reason : ") + failure.what());
        return;
    } catch (const char* text) {
        cancel(std::string("Error opening log. Reason : ") + text);
        return;
    }
    // Deleted when this returns, after the owner has closed a viewer that still shows it.
    const std::unique_ptr<TLogBook> replaced(std::exchange(m_stored, chosen.release()));
    // The call is direct, not posted: the owner handles it while both logbooks exist and finds the
    // new one already in the slot.
    if (TWindow* owner = GetOwner())
        owner->HandleMessage(WM_COMMAND, kLoadedNotifyId, 0);
}

// The maker captures the constructor's parameters by reference, so it has to run before this
// constructor returns.
TSelectLogBookDialog::TSelectLogBookDialog(TPVLayout* layout, const std::string& root, HFONT font,
                                           TWindow* owner, TLogBook*& stored)
    : TPVDialogHost(layout, kCannotCreateDialogWindow,
                    [&](TWindow* zone) { return new TSelectLogBookDlg(zone, root, font, owner, stored); }) {}
