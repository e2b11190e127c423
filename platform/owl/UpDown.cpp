/*
 * Holds the buddy, range and position given at construction until SetupWindow has a window to send
 * them to. Later calls go straight to the control, and the getters ask it instead of the members,
 * since the user can move the position.
 */
#include "platform/owl/UpDown.h"

#include "platform/win32/controls/CommonControls.h"
#include "platform/win32/controls/UpDown.h"
#include "platform/win32/windows.h"

TUpDown::TUpDown(TWindow* parent, int id, int x, int y, int w, int h, TWindow* buddy, int lower, int upper,
                 int startPos, TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module), m_buddy(buddy), m_lower(lower), m_upper(upper),
      m_position(startPos) {
    // UDS_SETBUDDYINT makes the control write its position into the buddy, and UDS_ARROWKEYS lets
    // the arrow keys step it. Without WS_TABSTOP the Tab key passes over the arrows.
    Attr.Style = (Attr.Style & ~static_cast<DWORD>(WS_TABSTOP)) | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS;
}

TUpDown::TUpDown(TWindow* parent, int resourceId, TWindow* buddy, TModule* module)
    : TControl(parent, resourceId, module), m_buddy(buddy), m_lower(0), m_upper(0), m_position(0) {}

const char* TUpDown::GetClassName() { return UPDOWN_CLASS; }

void TUpDown::SetupWindow() {
    TControl::SetupWindow();
    if (m_buddy != nullptr) {
        // A buddy bound after this control is already its dialog's item.
        HWND buddy = m_buddy->GetHandle();
        if (buddy == nullptr && m_buddy->GetParent() != nullptr && m_buddy->GetParent()->GetHandle() != nullptr)
            buddy = ::GetDlgItem(m_buddy->GetParent()->GetHandle(), m_buddy->Attr.Id);
        if (buddy != nullptr)
            SetBuddy(buddy);
    }
    if (!IsFromResource()) {
        // The range goes first because the control fits a position into the range it has. The
        // buddy is already bound, so it receives the starting number too.
        SetRange(m_lower, m_upper);
        SetPos(m_position);
    }
}

void TUpDown::GetRange(int& lower, int& upper) const {
    lower = upper = 0;
    SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}

void TUpDown::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
}

int TUpDown::GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS32)); }

int TUpDown::SetPos(int position) {
    m_position = position;
    // The result is the previous position. Within 0 to 100, SetPos(150) keeps 150 in m_position,
    // but the control, and so GetPos, has 100.
    return static_cast<int>(SendMessage(UDM_SETPOS32, 0, position));
}

HWND TUpDown::GetBuddy() const { return reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY)); }

// Returns the previous buddy and leaves m_buddy as it was.
HWND TUpDown::SetBuddy(HWND buddy) {
    return reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy)));
}
