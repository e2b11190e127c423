/*
 * Builds push buttons on TControl: one made from coordinates gets its default or plain style here,
 * one bound to a dialog item keeps the template's.
 */
#include "platform/owl/Button.h"

#include "platform/win32/windows.h"

TButton::TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault,
                 TModule* module)
    : TControl(parent, id, text, x, y, w, h, module) {
    Attr.Style |= isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

TButton::TButton(TWindow* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module) {}

const char* TButton::GetClassName() { return "BUTTON"; }
