/*
 * Makes a button an automatic check box and works its state through button messages, so the window
 * holds the state and the object keeps no copy.
 */
#include "platform/owl/CheckBox.h"

#include "platform/win32/windows.h"

TCheckBox::TCheckBox(TWindow* parent, int id, const char* title, int x, int y, int w, int h, TGroupBox* group,
                     TModule* module)
    : TButton(parent, id, title, x, y, w, h, false, module), m_group(group) {
    // Button types are numbers in the low style bits, not separate flags, so the push-button type
    // set by the base constructor is cleared first.
    Attr.Style = (Attr.Style & ~BS_TYPEMASK) | BS_AUTOCHECKBOX;
}

TCheckBox::TCheckBox(TWindow* parent, int resourceId, TGroupBox* group, TModule* module)
    : TButton(parent, resourceId, module), m_group(group) {}

UINT TCheckBox::GetCheck() const { return static_cast<UINT>(SendMessage(BM_GETCHECK)); }

void TCheckBox::SetCheck(UINT check) { SendMessage(BM_SETCHECK, check); }

void TCheckBox::Toggle() {
    // Read from the window because a bound box has its type from the dialog template, not from
    // Attr.
    const DWORD type = static_cast<DWORD>(GetWindowLongPtrA(GetHandle(), GWL_STYLE)) & BS_TYPEMASK;
    const bool threeState = type == BS_3STATE || type == BS_AUTO3STATE;
    const UINT check = GetCheck();
    // Cycles 0, 1, 2, 0: a grey box gives (2 + 1) % 3 = 0, clear.
    if (threeState)
        SetCheck((check + 1) % 3);
    else
        SetCheck(check == BF_CHECKED ? BF_UNCHECKED : BF_CHECKED);
}
