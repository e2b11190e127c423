// A check box (automatic: a click ticks or clears it), and the check state operations radio
// buttons share. States are BF_UNCHECKED, BF_CHECKED, BF_GRAYED (BST_... of the button class).
#pragma once

#include "platform/owl/Button.h"

class TGroupBox;

class TCheckBox : public TButton {
public:
    enum { BF_UNCHECKED = 0, BF_CHECKED = 1, BF_GRAYED = 2 };

    TCheckBox(TWindow* parent, int id, const char* title, int x, int y, int w, int h, TGroupBox* group = nullptr,
              TModule* module = nullptr);
    TCheckBox(TWindow* parent, int resourceId, TGroupBox* group = nullptr, TModule* module = nullptr);

    TGroupBox* GetGroup() const { return m_group; }
    UINT GetCheck() const;
    void SetCheck(UINT check);
    void Check() { SetCheck(BF_CHECKED); }
    void Uncheck() { SetCheck(BF_UNCHECKED); }
    // Ticked becomes clear and anything else ticked (a three-state box: clear, ticked, grey).
    void Toggle();

private:
    TGroupBox* m_group;
};
