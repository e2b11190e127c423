// The desktop's logbook actions: logging events into the current logbook, the log event dialog,
// the logbook windows, and what the logbook asks of the desktop (the main map's view, a repaint
// of the maps, showing a recorded event on the main map, message boxes and the stop sound).
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/DesktopDialogMakers.h"
#include "src/DesktopHosts.h"
#include "src/ECSDesktop.h"
#include "src/MainSettings.h"
#include "src/framework/ShowException.h"
#include "src/log/LogBook.h"
#include "src/log/LogBookHost.h"
#include "src/log/LogEvent.h"
#include "src/log/LogEventDlg.h"
#include "src/zev/MapFrame.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowList.h"
#include "src/zev/ShadowPainter.h"

#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr UINT kLogEventNotifyId = 1002;
constexpr UINT kLogbookNotifyId = 1011;
constexpr UINT kChooserCancelNotifyId = 1014;
constexpr UINT kChooserOpenNotifyId = 1015;
constexpr int kQuickEvent = 0;
constexpr int kDialogEvent = 1;
constexpr int kManOverboard = 3;
constexpr const char* kLogEventTitle = "Log event";
constexpr const char* kCannotLogText = "Cannot log this event";

TLogBook* s_storedLogBook = nullptr;
// The stored logbook the open viewer shows.
TLogBook* s_viewedLogBook = nullptr;

// What the logbook asks of the desktop, installed while the desktop is set up.
class TDesktopLogBookHost final : public TLogBookHost {
public:
    explicit TDesktopLogBookHost(TECSDesktop& desktop) : m_desktop(desktop) {}

    bool GetMainMapView(GeoPoint& centre, std::int32_t& scale, std::int32_t& level) override {
        m_desktop.GetMainMapView(centre, scale, level);
        return true;
    }
    void RepaintMaps(TLogEvent*) override { m_desktop.RepaintMaps(); }
    void ShowMessage(const char* text, const char* title, bool stop) override {
        MessageBoxA(nullptr, text, title, stop ? MB_OK | MB_ICONSTOP : MB_OK);
    }
    void BeepStop() override { MessageBeep(MB_ICONSTOP); }

private:
    TECSDesktop& m_desktop;
};

} // namespace

TLogBook*& StoredLogBook() {
    return s_storedLogBook;
}

void TECSDesktop::LogEventOfType(int type) {
    if (g_logBook == nullptr)
        return;
    try {
        g_logBook->LogEvent(type, nullptr, nullptr);
    } catch (...) {
        ShowCaughtException(nullptr, kLogEventTitle, kCannotLogText);
    }
}

void TECSDesktop::LogQuickEvent() {
    LogEventOfType(kQuickEvent);
}

void TECSDesktop::LogManOverboard() {
    LogEventOfType(kManOverboard);
}

// Open: a new event for the dialog to fill. Closed: the event is added unless the dialog was
// cancelled; an event the logbook refuses is deleted.
void TECSDesktop::ToggleLogEventDialog() {
    if (m_logEventDialog == nullptr) {
        if (g_logBook == nullptr)
            return;
        std::unique_ptr<TLogEvent> event;
        try {
            event.reset(g_logBook->CreateEvent(kDialogEvent, nullptr, nullptr));
            OpenOrCloseWith(m_logEventDialog, [&] {
                return new TLogEventDialog(m_layout, event.get(), GetDialogFont(), DialogOwner(), kLogEventNotifyId);
            });
            event.release(); // the dialog's until it closes
        } catch (...) {
            ShowCaughtException(GetHandle(), "Error", "Cannot create dialog window");
        }
        return;
    }
    std::unique_ptr<TLogEventDialog> closing(std::exchange(m_logEventDialog, nullptr));
    TLogEventDlg* dialog = closing->GetHostedDialog();
    std::unique_ptr<TLogEvent> event(dialog != nullptr ? dialog->GetEvent() : nullptr);
    if (event == nullptr || dialog->GetResult() == TLogEventDlg::kResultCancel || g_logBook == nullptr)
        return;
    try {
        g_logBook->AddEvent(event.get());
        event.release();
    } catch (...) {
        ShowCaughtException(nullptr, kLogEventTitle, kCannotLogText);
    }
}

void TECSDesktop::CloseLogbookWindow() {
    delete std::exchange(m_logbookWindow, nullptr);
}

// With a current logbook its window opens (with the event selected) or closes; without one an
// open window closes, else the logbook chooser opens or closes.
void TECSDesktop::ShowLogbook(int eventIndex) {
    if (m_logbookWindow != nullptr) {
        CloseLogbookWindow();
        return;
    }
    if (g_logBook == nullptr) {
        OpenOrCloseLogbookChooser(kChooserOpenNotifyId);
        return;
    }
    auto& make = DesktopDialogMakers().logbook;
    if (!make)
        return;
    try {
        m_logbookWindow = make(m_layout, *g_logBook, GetDialogFont(), DialogOwner(), kLogbookNotifyId,
                               kChooserCancelNotifyId);
    } catch (...) {
        ShowCaughtException(GetHandle(), "Error", "Cannot create dialog window");
        return;
    }
    if (m_logbookWindow != nullptr && eventIndex >= 0)
        m_logbookWindow->SelectEvent(eventIndex);
}

void TECSDesktop::ToggleLogbookChooser() {
    OpenOrCloseLogbookChooser(kLogbookNotifyId);
}

void TECSDesktop::OpenOrCloseLogbookChooser(UINT notifyId) {
    if (m_logbookChooser != nullptr) {
        delete std::exchange(m_logbookChooser, nullptr);
        return;
    }
    auto& make = DesktopDialogMakers().logbookChooser;
    if (!make)
        return;
    try {
        m_logbookChooser = make(m_layout, GetMainSettings().LogArchive, GetDialogFont(), DialogOwner(), notifyId);
    } catch (...) {
        ShowCaughtException(GetHandle(), "Error", "Cannot create dialog window");
    }
}

// The viewer goes before the stored logbook it shows. The chooser tells the same id after it put
// a new stored logbook in place of the one an open viewer shows: that viewer is closed while its
// logbook still exists (the chooser deletes it afterwards), and a viewer opens on the new one.
void TECSDesktop::ToggleOldLogbookViewer() {
    if (m_oldLogbookViewer != nullptr) {
        const bool replaced = StoredLogBook() != std::exchange(s_viewedLogBook, nullptr);
        delete std::exchange(m_oldLogbookViewer, nullptr);
        if (!replaced) {
            delete std::exchange(StoredLogBook(), nullptr);
            return;
        }
    }
    auto& make = DesktopDialogMakers().oldLogbookViewer;
    if (!make)
        return;
    try {
        m_oldLogbookViewer = make(m_layout, StoredLogBook(), GetDialogFont(), DialogOwner(), kChooserOpenNotifyId);
        s_viewedLogBook = StoredLogBook();
    } catch (...) {
        ShowCaughtException(GetHandle(), "Error", "Cannot create dialog window");
        delete std::exchange(StoredLogBook(), nullptr); // nothing shows it
    }
}

// Playback of a recorded event on the main map: its recorded view when it has a position.
void TECSDesktop::ShowLogEvent(TLogEvent* event) {
    TMapWindow* main = TMapWindow::TMWList::Main();
    if (main == nullptr)
        return;
    SetMainWorkMode(event == nullptr ? kNavigationWork : kPlaybackWork);
    if (event == nullptr || !event->HasPosition() || event->viewScale <= 0)
        return;
    main->SetCentre(event->viewCentre);
    main->SetScaleLevel(event->viewScale, event->viewLevel);
    if (main->Painter) {
        main->Painter->Flags.fetch_or(MapFrameFlags::ViewChanged);
        main->Painter->Invalidate(false);
    }
}

void TECSDesktop::GetMainMapView(GeoPoint& centre, std::int32_t& scale, std::int32_t& level) const {
    const TMapWindow* main = TMapWindow::TMWList::Main();
    if (main == nullptr) {
        centre = GeoPoint{};
        scale = 0;
        level = 0;
        return;
    }
    centre = main->Centre;
    scale = static_cast<std::int32_t>(std::lround(main->Scale));
    level = main->Level;
}

void TECSDesktop::RestartPainters(bool invalidate) {
    TMapWindow::TMWListI windows;
    for (TMapWindow* window = windows.Current(); window != nullptr; window = windows.Next()) {
        if (!window->Painter)
            continue;
        window->Painter->Abort();
        window->Painter->Flags.fetch_or(MapFrameFlags::ViewChanged);
        if (invalidate)
            window->Painter->Invalidate(false);
    }
}

void TECSDesktop::RepaintMaps() {
    RestartPainters(true);
    if (m_logbookWindow != nullptr)
        m_logbookWindow->FillList();
}

std::unique_ptr<TLogBookHost> MakeDesktopLogBookHost(TECSDesktop& desktop) {
    return std::make_unique<TDesktopLogBookHost>(desktop);
}
