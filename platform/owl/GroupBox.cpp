/*
 * Turns the system's BUTTON class into a captioned frame by its window style.
 */
#include "platform/owl/GroupBox.h"

#include "platform/win32/windows.h"

TGroupBox::TGroupBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h, TModule* module)
    : TControl(parent, id, text, x, y, w, h, module) {
    // Clearing WS_TABSTOP makes Tab skip the frame.
    Attr.Style = (Attr.Style | BS_GROUPBOX) & ~static_cast<DWORD>(WS_TABSTOP);
}

TGroupBox::TGroupBox(TWindow* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module) {}

const char* TGroupBox::GetClassName() { return "BUTTON"; }
