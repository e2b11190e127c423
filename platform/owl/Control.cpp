/*
 * Gives a control its window in the way its constructor chose: created from Attr, or attached to
 * the item a dialog template has already made. In the second case the parent's window must exist
 * before Create is called.
 */
#include "platform/owl/Control.h"

#include "platform/owl/Exceptions.h"
#include "platform/win32/windows.h"

#include <string>

TControl::TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h, TModule* module)
    : TWindow(parent, title, module), m_fromResource(false) {
    Attr.Id = id;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
}

TControl::TControl(TWindow* parent, int resourceId, TModule* module)
    : TWindow(parent, nullptr, module), m_fromResource(true) {
    Attr.Id = resourceId;
}

bool TControl::Create() {
    if (GetHandle() != nullptr)
        return true;
    if (!m_fromResource)
        return TWindow::Create();
    TWindow* parent = GetParent();
    // A missing parent, a parent without a window and an unknown id all end in the same exception.
    HWND item = parent != nullptr && parent->GetHandle() != nullptr ? ::GetDlgItem(parent->GetHandle(), Attr.Id) : nullptr;
    if (item == nullptr)
        throw TXOwl("Control " + std::to_string(Attr.Id) + " is not in its dialog");
    // The handle must be attached first, because set-up code such as TComboBox::SetupWindow sends
    // messages to it.
    AttachHandle(item);
    SetupWindow();
    return true;
}
