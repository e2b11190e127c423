// The desktop's docking of dialogs that are not its own toggles' hosts: the message server's
// viewer and properties dialog in plain dialog zones, picked chart objects in the overlay zone
// at the bottom, and the placing of free-floating dialogs over the controls zone.
#include "platform/win32/windows.h"
#include "src/AppGlobals.h"
#include "src/ECSDesktop.h"
#include "src/framework/MessageServerPropDlg.h"
#include "src/framework/MessageServerView.h"
#include "src/framework/PVControlsZone.h"
#include "src/framework/PVDialogZone.h"
#include "src/framework/PVLayout.h"
#include "src/rps/NavRMWin.h"
#include "src/zev/ObjectInfoWindow.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr int kObjectInfoThickness = 150;
constexpr int kObjectInfoOrder = 10;

// The message server's dialogs tell the desktop when they are destroyed, which then deletes
// them and their zone: the last thing each does.
class TDockedMessageViewer final : public TMessageServer::TView {
public:
    TDockedMessageViewer(TWindow* zone, TMessageServer* server, TECSDesktop& desktop)
        : TView(zone, server), m_desktop(desktop) {}
    void Destroy(int result) override {
        TView::Destroy(result);
        // With a nonzero result this call deletes the viewer itself and its zone, so no member may
        // be used after it. With 0 the desktop only forgets both pointers.
        m_desktop.ViewerClosed(result != 0);
    }

private:
    TECSDesktop& m_desktop;
};

// Follows the same order as the viewer: the base class's Destroy still needs the object, which the
// call to the desktop may delete.
class TDockedMessageProperties final : public TMessageServerPropDlg {
public:
    TDockedMessageProperties(TWindow* zone, TMessageServer* server, TECSDesktop& desktop)
        : TMessageServerPropDlg(zone, server), m_desktop(desktop) {}
    void Destroy(int result) override {
        TMessageServerPropDlg::Destroy(result);
        m_desktop.PropertiesDialogClosed(result != 0);
    }

private:
    TECSDesktop& m_desktop;
};

// Makes the zone with the dialog on the bottom side and creates it; on failure nothing is left.
template <class TDlg, class TKept>
bool Dock(TPVLayout* layout, TMessageServer& server, TECSDesktop& desktop, TKept*& dialog,
          TPVDialogZone*& zone) {
    if (layout == nullptr)
        return false;
    // The zone is made first because it is the dialog's parent window. The unique_ptr covers it
    // until the desktop's member takes it over.
    auto made = std::make_unique<TPVDialogZone>(layout);
    auto* hosted = new TDlg(made.get(), &server, desktop);
    made->SetDialog(hosted);
    made->SetSide(pvSideBottom);
    dialog = hosted;
    zone = made.release();
    try {
        zone->Create();
    } catch (...) {
        // The dialog goes before the zone that is its parent, and each member is null before its
        // object is deleted. The exception ends here; the caller sees only false.
        delete std::exchange(dialog, nullptr);
        delete std::exchange(zone, nullptr);
        return false;
    }
    return true;
}

// Runs from within the dialog's own Destroy. Both pointers are cleared before anything is deleted,
// so code reached from the destructors finds null and cannot delete them again. Without
// deleteDialog the objects are left alone.
template <class TDlg> void Undock(bool deleteDialog, TDlg*& dialog, TPVDialogZone*& zone) {
    TDlg* closed = std::exchange(dialog, nullptr);
    TPVDialogZone* closedZone = std::exchange(zone, nullptr);
    if (!deleteDialog)
        return;
    delete closed;
    delete closedZone;
}

} // namespace

bool TECSDesktop::ShowViewer(TMessageServer& server) {
    return Dock<TDockedMessageViewer>(m_layout, server, *this, m_messageViewer, m_messageViewerZone);
}

bool TECSDesktop::ShowPropertiesDialog(TMessageServer& server) {
    // A second docking would overwrite the two pointers and lose the dialog already open, so it is
    // refused.
    if (m_messageProperties != nullptr)
        return false;
    return Dock<TDockedMessageProperties>(m_layout, server, *this, m_messageProperties,
                                          m_messagePropertiesZone);
}

void TECSDesktop::ViewerClosed(bool deleteDialog) {
    Undock(deleteDialog, m_messageViewer, m_messageViewerZone);
}

void TECSDesktop::PropertiesDialogClosed(bool deleteDialog) {
    Undock(deleteDialog, m_messageProperties, m_messagePropertiesZone);
}

void TECSDesktop::ShowObjectInfo() {
    if (m_layout == nullptr)
        return;
    // Removes an earlier zone with its panel, so there is at most one at a time.
    OnObjectInfoClose();
    m_objectInfoZone = new TPVControlsZone(m_layout, 1, kObjectInfoThickness);
    // Must be cleared before Create, which uses the style. The zone then stays hidden until
    // OnObjectInfoNext has put a panel in it; with nothing picked it is not shown.
    m_objectInfoZone->Attr.Style &= ~WS_VISIBLE;
    m_objectInfoZone->Create();
    m_objectInfoZone->SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_layout->AddZone(m_objectInfoZone, pvSideBottom);
    OnObjectInfoNext();
}

void TECSDesktop::FlushPickedObjects() {
    // The open panel lets go of its object before the list is flushed, so that it does not keep a
    // pointer into the emptied list. The panel itself stays open.
    if (m_objectInfoPanel != nullptr)
        m_objectInfoPanel->ForgetUIObject();
    m_pickedObjects.Flush();
}

// Called from the panel's own click handler: the panel is deleted here and not touched after.
void TECSDesktop::OnObjectInfoNext() {
    if (m_objectInfoZone == nullptr)
        return;
    TPvUIObj* object = m_pickedObjects.TakeNext();
    if (TObjectInfoWindow* panel = std::exchange(m_objectInfoPanel, nullptr)) {
        // The zone drops the panel before its window is destroyed and the object deleted, so the
        // zone never holds a dead control.
        m_objectInfoZone->RemoveControl(panel);
        panel->Destroy();
        delete panel;
    }
    // After the last object the old panel is already gone, and the zone stays without one until it
    // is closed or ShowObjectInfo replaces it.
    if (object == nullptr)
        return;
    m_objectInfoPanel = new TObjectInfoWindow(object, m_objectInfoZone);
    m_objectInfoPanel->Create();
    m_objectInfoZone->AddControl(m_objectInfoPanel, 0, kObjectInfoOrder);
    // Needed for the first panel, since the zone was created hidden.
    if (!m_objectInfoZone->IsWindowVisible())
        m_objectInfoZone->Show(SW_SHOW);
}

void TECSDesktop::OnObjectInfoClose() {
    if (m_objectInfoZone == nullptr)
        return;
    // The panel is taken down before the zone, which is its parent window.
    if (TObjectInfoWindow* panel = std::exchange(m_objectInfoPanel, nullptr)) {
        m_objectInfoZone->RemoveControl(panel);
        panel->Destroy();
        delete panel;
    }
    TPVControlsZone* zone = std::exchange(m_objectInfoZone, nullptr);
    zone->Destroy();
    delete zone; // leaves the layout
}

void TECSDesktop::PlaceDialog(TWindow* dialog) {
    if (m_controlsZone == nullptr || m_controlsZone->GetHandle() == nullptr || dialog == nullptr ||
        dialog->GetHandle() == nullptr)
        return;
    const TRect zone = m_controlsZone->GetWindowRect();
    const TRect own = dialog->GetWindowRect();
    // Centres the dialog in a wider zone, otherwise aligns the right edges so that it extends to
    // the left. With a zone from 800 to 1200, a dialog 300 wide starts at 850 and one 500 wide at
    // 700.
    int x =
        zone.Width() > own.Width() ? zone.left + (zone.Width() - own.Width()) / 2 : zone.right - own.Width();
    // The sensors window is used only when g_navRMWin is null. If the chosen window has no handle,
    // the dialog starts at the top of the zone.
    TWindow* above = g_navRMWin != nullptr ? static_cast<TWindow*>(g_navRMWin) : g_navSensorsWindow;
    int y = zone.top;
    if (above != nullptr && above->GetHandle() != nullptr)
        y = above->GetWindowRect().bottom + 2 * GetSystemMetrics(SM_CYFIXEDFRAME);
    // Keeps the dialog on the primary screen. On a screen 1024 wide, a dialog 300 wide at 850
    // moves to 724. The outer max wins for a dialog larger than the screen, so its left and top
    // edges stay visible.
    x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - own.Width()));
    y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - own.Height()));
    dialog->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
