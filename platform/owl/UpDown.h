// An up-down control (a spin), optionally keeping a buddy edit's text in step. It reports
// steps to its parent with UDN_DELTAPOS and WM_VSCROLL (WM_HSCROLL when horizontal).
#pragma once

#include "platform/owl/Control.h"

class TUpDown : public TControl {
public:
    TUpDown(TWindow* parent, int id, int x, int y, int w, int h, TWindow* buddy = nullptr, int lower = 0,
            int upper = 100, int startPos = 0, TModule* module = nullptr);
    // A bound control keeps its template's range and position until told otherwise.
    TUpDown(TWindow* parent, int resourceId, TWindow* buddy = nullptr, TModule* module = nullptr);

    const char* GetClassName() override;
    // Applies the buddy (and for a control of its own the range and position) given at construction.
    void SetupWindow() override;

    void GetRange(int& lower, int& upper) const;
    void SetRange(int lower, int upper);
    int GetPos() const;
    int SetPos(int position);
    HWND GetBuddy() const;
    HWND SetBuddy(HWND buddy);

private:
    TWindow* m_buddy;
    int m_lower;
    int m_upper;
    int m_position;
};
