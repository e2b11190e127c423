/*
 * Ties a docked zone to its layout and window, and reads or sets a window's size and position
 * whether or not it has been created. Before creation the helpers work on Attr; afterwards they
 * ask or move the real window.
 */
#include "src/framework/PVLayoutZone.h"

#include "platform/owl/Window.h"
#include "platform/win32/windows.h"
#include "src/framework/PVLayout.h"

TPVLayoutZone::~TPVLayoutZone() {
    // A zone already taken out is no longer listed, so only a docked one calls RemoveZone, which
    // still uses the zone's window.
    if (m_layout != nullptr && m_layout->FindZoneSide(this) >= 0)
        m_layout->RemoveZone(this);
}

void TPVLayoutZone::Init(TPVLayout* layout, TWindow& window, int overlay, int thickness) {
    m_layout = layout;
    m_window = &window;
    m_overlay = overlay;
    m_thickness = thickness;
    window.Attr.W = thickness;
    window.Attr.H = thickness;
}

TSize GetWindowSize(const TWindow& window) {
    if (window.GetHandle() == nullptr)
        return {window.Attr.W, window.Attr.H};
    return window.GetWindowRect().Size();
}

TSize SetWindowSize(TWindow& window, const TSize& size) {
    if (window.GetHandle() == nullptr) {
        window.Attr.W = size.cx;
        window.Attr.H = size.cy;
    } else {
        window.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return GetWindowSize(window);
}

TPoint GetWindowOrigin(const TWindow& window) {
    if (window.GetHandle() == nullptr)
        return {window.Attr.X, window.Attr.Y};
    POINT origin = window.GetWindowRect().TopLeft();
    HWND parent = ::GetParent(window.GetHandle());
    // The window rectangle is in screen coordinates; without a parent the result stays so.
    if (parent != nullptr)
        ::ScreenToClient(parent, &origin);
    return {origin.x, origin.y};
}

void SetWindowOrigin(TWindow& window, const TPoint& origin) {
    if (window.GetHandle() == nullptr) {
        window.Attr.X = origin.x;
        window.Attr.Y = origin.y;
        return;
    }
    window.SetWindowPos(nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
