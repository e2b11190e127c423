/*
 * Sets up a child panel sized from its parent and lets the picked object create the view inside
 * it. Mouse clicks are passed to the desktop, which is looked up on each click and not stored.
 */
#include "src/zev/ObjectInfoWindow.h"

#include "platform/owl/Application.h"
#include "platform/win32/windows.h"
#include "src/ECSDesktop.h"
#include "src/framework/PvUIObj.h"

namespace {

// Null when there is no application or its main window is of another type; a click then does
// nothing.
TECSDesktop* Desktop() {
    TApplication* application = TApplication::Current();
    return application ? dynamic_cast<TECSDesktop*>(application->GetMainWindow()) : nullptr;
}

} // namespace

DEFINE_RESPONSE_TABLE1(TObjectInfoWindow, TWindow)
EV_WM_LBUTTONDOWN, EV_WM_RBUTTONDOWN, END_RESPONSE_TABLE;

TObjectInfoWindow::TObjectInfoWindow(TPvUIObj* object, TWindow* parent, TModule* module)
    : TWindow(parent, nullptr, module), UIObject(object) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER;
    // The parent must not be null and its client size is read just here. For a client area of 400
    // by 300 and a frame of 3, the panel is 394 by 294 at 3, 3 and InfoArea runs from 6, 6 to 388,
    // 288.
    const TRect client = parent->GetClientRect();
    const int cx = GetSystemMetrics(SM_CXFIXEDFRAME);
    const int cy = GetSystemMetrics(SM_CYFIXEDFRAME);
    Attr.X = cx;
    Attr.Y = cy;
    Attr.W = client.Width() - 2 * cx;
    Attr.H = client.Height() - 2 * cy;
    InfoArea = TRect(2 * cx, 2 * cy, client.Width() - 4 * cx, client.Height() - 4 * cy);
}

TObjectInfoWindow::~TObjectInfoWindow() = default;

const char* TObjectInfoWindow::GetClassName() {
    return "Pelvant Object Info Window";
}

void TObjectInfoWindow::SetupWindow() {
    SetBkgndColor(GetSysColor(COLOR_3DFACE));
    TWindow::SetupWindow();
    // Runs after the base setup; an object forgotten before this point leaves the panel empty.
    if (UIObject != nullptr)
        UIObject->CreateInfoWindow(this, InfoArea);
}

// Both replace or delete this panel: nothing of it is touched afterwards.
void TObjectInfoWindow::EvLButtonDown(UINT, const TPoint&) {
    if (TECSDesktop* desktop = Desktop())
        desktop->OnObjectInfoNext();
}

void TObjectInfoWindow::EvRButtonDown(UINT, const TPoint&) {
    if (TECSDesktop* desktop = Desktop())
        desktop->OnObjectInfoClose();
}
