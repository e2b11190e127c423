#include "src/framework/PVDialogZone.h"

#include "platform/owl/Dialog.h"
#include "platform/owl/Exceptions.h"
#include "platform/win32/windows.h"
#include "src/framework/PVLayout.h"
#include "src/framework/PVLayoutMetrics.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kDefaultThicknessPx = 100;

} // namespace

TPVDialogZone::TPVDialogZone(TPVLayout* layout) : TLayoutWindow(layout, "Pelvant Dialog") {
    Attr.Style |= WS_DLGFRAME | WS_CLIPSIBLINGS;
    Init(layout, *this, 0, kDefaultThicknessPx);
}

TPVDialogZone::~TPVDialogZone() = default;

const char* TPVDialogZone::GetClassName() {
    return "Pelvant Dialog zone";
}

void TPVDialogZone::GetWindowClass(WNDCLASS& windowClass) {
    TLayoutWindow::GetWindowClass(windowClass);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1));
}

bool TPVDialogZone::HoldsDialog() const {
    // A dialog deleted by its owner is no longer among the zone's children.
    const auto& children = GetChildren();
    return m_dialog != nullptr && std::find(children.begin(), children.end(), m_dialog) != children.end();
}

void TPVDialogZone::ForgetDialog() {
    if (m_dialog == nullptr)
        return;
    RemoveChildLayoutMetrics(*m_dialog);
    m_dialog = nullptr;
}

void TPVDialogZone::SetupWindow() {
    TLayoutWindow::SetupWindow();
    if (!HoldsDialog())
        return;
    m_dialog->Attr.Style |= WS_CHILD;
    m_dialog->Create();
    // The framework's dialogs take their styles from their templates.
    if ((::GetWindowLongPtrA(m_dialog->GetHandle(), GWL_STYLE) & WS_CHILD) == 0)
        throw TXOwl("Docked dialog in \"" + std::string(GetCaption()) +
                    "\": its template is not a child window");
    const TSize size = m_dialog->GetWindowRect().Size();
    const bool across = m_side == pvSideBottom || m_side == pvSideTop;
    const int thickness = across ? size.cy : size.cx;
    SetThickness(thickness);
    (across ? Attr.H : Attr.W) = thickness;
    if (GetLayout() != nullptr)
        GetLayout()->AddZone(this, m_side);
}

void TPVDialogZone::ArrangeZone() {
    if (!HoldsDialog() || GetLayout() == nullptr)
        return;
    m_dialogMetrics = TLayoutMetrics();
    m_dialogMetrics.X = EdgeAt(lmLeft, lmParent, lmLeft);
    m_dialogMetrics.Y = EdgeAt(lmTop, lmParent, lmTop);
    m_dialogMetrics.Width = KeepSize(lmWidth);
    m_dialogMetrics.Height = KeepSize(lmHeight);
    SetChildLayoutMetrics(*m_dialog, m_dialogMetrics);
    Layout();
}
