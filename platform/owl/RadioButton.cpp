/*
 * Makes a radio button out of a check box by changing only the button type in its style.
 */
#include "platform/owl/RadioButton.h"

#include "platform/win32/windows.h"

TRadioButton::TRadioButton(TWindow* parent, int id, const char* title, int x, int y, int w, int h, TGroupBox* group,
                           TModule* module)
    : TCheckBox(parent, id, title, x, y, w, h, group, module) {
    // The button type is a number in the low bits, not a set of flags, so the old type is masked
    // out before the new one is put in.
    Attr.Style = (Attr.Style & ~BS_TYPEMASK) | BS_AUTORADIOBUTTON;
}

TRadioButton::TRadioButton(TWindow* parent, int resourceId, TGroupBox* group, TModule* module)
    : TCheckBox(parent, resourceId, group, module) {}
