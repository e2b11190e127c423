// TECSDesktop::TPropertiesDlg: the desktop's configuration, docked at the bottom: the palette and
// the two sector functions the mariner switches, the antigrounding alarm (danger sectors) and the
// safety sectors (their thread and the sectors window), each with its look-ahead in minutes.
// OK applies and closes; Cancel closes and changes nothing. Either way the owner is told with
// the notification id, and its toggle deletes the host.
#pragma once

#include "platform/win32/resources/DialogTemplate.h"
#include "src/ECSDesktop.h"
#include "src/framework/DialogHost.h"
#include "src/framework/DockedDlg.h"

class TCheckBox;
class TComboBox;
class TEdit;
class TUpDown;

class TECSDesktop::TPropertiesDlg : public TPVDialogHost<TPVDockedDlg> {
public:
    class TZoneDlg;

    // The dialog in a zone of the desktop's layout, on the bottom side.
    TPropertiesDlg(TECSDesktop* desktop, const TFont& font, TWindow* owner, UINT notifyId);

    TZoneDlg* GetDialog() const;
};

class TECSDesktop::TPropertiesDlg::TZoneDlg : public TPVDockedDlg {
public:
    static constexpr int kResourceId = 1000;
    enum : int {
        PaletteId = 101,
        AntigroundingId = 1200,
        AntigroundingMinutesId = 1201,
        AntigroundingSpinId = 1202,
        SafetyId = 1300,
        SafetyMinutesId = 1301,
        SafetySpinId = 1302,
    };
    static DialogSpec Template();

    TZoneDlg(TECSDesktop* desktop, TWindow* parent, const TFont& font, TWindow* owner, UINT notifyId);

    bool IsOk() const { return m_ok; }
    bool IsCancelled() const { return m_cancelled; }

    void SetupWindow() override;
    // Applies the settings unless the result is Cancel (2), then ends the dialog.
    void Destroy(int result = 0) override;

private:
    void Apply();

    bool m_ok = false;
    bool m_cancelled = false;
    TECSDesktop* m_desktop;
    TComboBox* m_palette;
    TCheckBox* m_antigrounding;
    TEdit* m_antigroundingMinutes;
    TUpDown* m_antigroundingSpin;
    TCheckBox* m_safety;
    TEdit* m_safetyMinutes;
    TUpDown* m_safetySpin;
};
