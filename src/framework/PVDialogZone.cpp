/*
 * Keeps a dialog at its own size inside the zone and scrolls it by writing the offset m_scrollPx
 * into its layout constraints. Scroll messages reach Scroll and size changes reach
 * UpdateScrollBar; both limit the offset to what the dialog's length allows and call ArrangeZone
 * when it changes. SetupWindow reads the dialog and the side, so both must be set before the zone
 * is created. The dialog can be deleted elsewhere, so the methods that work on it check
 * HoldsDialog first.
 */
#include "src/framework/PVDialogZone.h"

#include "platform/owl/Dialog.h"
#include "platform/owl/EventEntries.h"
#include "platform/owl/Exceptions.h"
#include "platform/win32/windows.h"
#include "src/framework/PVLayout.h"
#include "src/framework/PVLayoutMetrics.h"

#include <algorithm>
#include <string>

namespace {

// Holds only until the dialog has been created and measured.
constexpr int kDefaultThicknessPx = 100;
constexpr int kScrollLinePx = 24;

} // namespace

DEFINE_RESPONSE_TABLE1(TPVDialogZone, TLayoutWindow)
EV_WM_SIZE, EV_WM_HSCROLL, EV_WM_VSCROLL, END_RESPONSE_TABLE;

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
    // Compares addresses without dereferencing m_dialog, which may point to a deleted dialog by
    // now.
    return m_dialog != nullptr && std::find(children.begin(), children.end(), m_dialog) != children.end();
}

// Must be called while the dialog still exists, because its constraints are removed through the
// pointer.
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
    // A dialog of 600 by 150 makes a bottom zone 150 thick and a right one 600. The value is set
    // before AddZone so that the layout docks the zone with it; FitLaidOut later adds the frame
    // and scroll bar.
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
    // Scrolling moves the dialog against the offset: at 48 pixels its left edge, or its top on the
    // left and right sides, lies at -48.
    m_dialogMetrics.X = EdgeAt(lmLeft, lmParent, lmLeft, Across() ? -m_scrollPx : 0);
    m_dialogMetrics.Y = EdgeAt(lmTop, lmParent, lmTop, Across() ? 0 : -m_scrollPx);
    m_dialogMetrics.Width = KeepSize(lmWidth);
    m_dialogMetrics.Height = KeepSize(lmHeight);
    SetChildLayoutMetrics(*m_dialog, m_dialogMetrics);
    Layout();
}

// Across the side the zone is as thick as the dialog and its own frame and scroll bar.
void TPVDialogZone::FitLaidOut() {
    if (!HoldsDialog() || GetHandle() == nullptr)
        return;
    // Comes before measuring, because showing or hiding the bar changes the client area. The
    // difference between outer and inner size is then frame plus bar: with a dialog 150 high,
    // outer 123 and inner 100, the thickness becomes 173.
    UpdateScrollBar();
    const TSize dialog = m_dialog->GetWindowRect().Size();
    const TSize outer = GetWindowRect().Size();
    const TSize inner = GetClientRect().Size();
    const int thickness = Across() ? dialog.cy + outer.cy - inner.cy : dialog.cx + outer.cx - inner.cx;
    SetThickness(thickness);
    (Across() ? Attr.H : Attr.W) = thickness;
}

int TPVDialogZone::Bar() const {
    return Across() ? SB_HORZ : SB_VERT;
}

void TPVDialogZone::UpdateScrollBar() {
    if (m_updatingBar || !HoldsDialog() || GetHandle() == nullptr || m_dialog->GetHandle() == nullptr)
        return;
    // SetScrollInfo may show or hide the bar, and the resulting size message leads back here
    // through EvSize; the flag stops that inner call.
    m_updatingBar = true;
    const TSize dialog = m_dialog->GetWindowRect().Size();
    const TSize client = GetClientRect().Size();
    const int length = Across() ? dialog.cx : dialog.cy;
    const int room = std::max(Across() ? client.cx : client.cy, 0);
    // A dialog of 900 in a room of 600 scrolls up to 300. If the room grows to 700, an offset of
    // 300 drops to 200, so no empty strip remains behind the dialog's end.
    const int scrolled = std::clamp(m_scrollPx, 0, std::max(length - room, 0));
    // The window system shows the bar while the page is shorter than the range, else hides it.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(length - 1, 0), UINT(room), scrolled, 0};
    ::SetScrollInfo(GetHandle(), Bar(), &info, TRUE);
    m_updatingBar = false;
    if (scrolled != m_scrollPx) {
        m_scrollPx = scrolled;
        ArrangeZone();
    }
}

void TPVDialogZone::Scroll(UINT code, UINT position) {
    if (!HoldsDialog() || m_dialog->GetHandle() == nullptr)
        return;
    const TSize dialog = m_dialog->GetWindowRect().Size();
    const TSize client = GetClientRect().Size();
    const int room = Across() ? client.cx : client.cy;
    const int last = std::max((Across() ? dialog.cx : dialog.cy) - room, 0);
    int scrolled = m_scrollPx;
    // The horizontal codes have the same values as the vertical ones (SB_LINELEFT equals
    // SB_LINEUP), so this switch serves both bars.
    switch (code) {
    case SB_LINELEFT: scrolled -= kScrollLinePx; break;
    case SB_LINERIGHT: scrolled += kScrollLinePx; break;
    case SB_PAGELEFT: scrolled -= room; break;
    case SB_PAGERIGHT: scrolled += room; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: scrolled = static_cast<int>(position); break;
    case SB_LEFT: scrolled = 0; break;
    case SB_RIGHT: scrolled = last; break;
    // Other codes, such as the end of scrolling, leave the offset as it is.
    default: return;
    }
    scrolled = std::clamp(scrolled, 0, last);
    if (scrolled == m_scrollPx)
        return;
    // Stored first, since ArrangeZone reads the offset from here.
    m_scrollPx = scrolled;
    ::SetScrollPos(GetHandle(), Bar(), scrolled, TRUE);
    ArrangeZone();
}

void TPVDialogZone::EvSize(UINT sizeType, const TSize& size) {
    TLayoutWindow::EvSize(sizeType, size);
    // After the base class, so that the bar is fitted to a zone that has handled its new size.
    UpdateScrollBar();
}

// Only the zone's own bar: the dialog's trackbars and scroll bars tell the dialog.
void TPVDialogZone::EvHScroll(UINT code, UINT position, HWND control) {
    if (control == nullptr && Across())
        Scroll(code, position);
}

void TPVDialogZone::EvVScroll(UINT code, UINT position, HWND control) {
    if (control == nullptr && !Across())
        Scroll(code, position);
}
