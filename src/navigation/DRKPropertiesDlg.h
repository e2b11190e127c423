// The dead-reckoning dialog: the inputs of the first dead-reckoning thread (start position,
// heading, log speed, drift direction and speed), each with an "Auto" box. Ticked, the thread
// takes the item from the sensors and the dialog only shows the live value; unticked, the user's
// value goes to the thread (at once from a spin, on OK from typed text).
//
// Locks: the dialog's working copy first, then the thread's input record (its `base`, whose own
// lock the thread reads it under). The sensor callback runs in the publishing thread, touches only
// the copy and the source, and reaches the window by posting; it is unregistered before the copy's
// lock is taken, since a publisher holds the client list while it waits for that lock.
#pragma once

#include "platform/win32/resources/DialogTemplate.h"
#include "src/framework/DialogHost.h"
#include "src/framework/DockedDlg.h"
#include "src/navigation/NaviAid.h"

class TCheckBox;
class TEdit;
class TUpDown;

namespace NVS {

class TDeadReckoningThread;
struct TData;

class TDRKPropertiesDlg : public TPVDockedDlg {
public:
    static constexpr int kTemplateId = 4100;
    enum : int {
        PositionAutoId = 100,
        LatId = 102,
        LonId = 103,
        HeadingAutoId = 104,
        HeadingId = 105,
        HeadingSpinId = 106,
        LogAutoId = 107,
        LogId = 108,
        LogSpinId = 109,
        DriftSetAutoId = 110,
        DriftSetId = 111,
        DriftSetSpinId = 112,
        DriftRateAutoId = 113,
        DriftRateId = 114,
        DriftRateSpinId = 115,
    };
    static DialogSpec Template();

    // Copies the thread's mode mask and inputs; `owner` null: the dialog ends as any dialog does.
    TDRKPropertiesDlg(TDeadReckoningThread* thread, TWindow* parent, const TFont& font, TWindow* owner,
                      UINT notifyId, TModule* module = nullptr);
    // A dialog deleted with its window open gets no CleanupWindow of its own: unregisters here too.
    ~TDRKPropertiesDlg() override;

    void SetupWindow() override;
    void CleanupWindow() override;
    bool CanClose() override;

    void OnAuto(UINT boxId);
    // Navigation-server callback for key 1, in the publishing thread.
    void OnNaviData(DWORD key, TData* record);
    LRESULT EvNavigationServerMessage(WPARAM wParam, LPARAM lParam);
    void EvVScroll(UINT code, UINT position, HWND control);

    DWORD AutoMask() const;
    // The direction text of an angle in degrees: "%u.%u" of tenths, a negative angle plus 360.
    static void FormatDirection(double degrees, char* text, int size);

    DECLARE_RESPONSE_TABLE(TDRKPropertiesDlg);

    // One input: its bit, box, edit and spin, and how the screen shows it.
    struct TItem;

private:
    void ShowItem(const TItem& item);
    void EnableItem(const TItem& item, bool manual);

    TDeadReckoningThread* m_thread;
    int m_x = 0;
    int m_y = 0;
    TNaviSource m_copy{TALKER_DR_DIALOG, "MAN", false};
    DWORD m_autoMask = 0; // guarded by the copy's lock
    TCheckBox* m_boxes[5];
    TEdit* m_edits[4];
    TUpDown* m_spins[4];
};

} // namespace NVS

// The dead-reckoning dialog docked at the bottom of the desktop.
class TDeadReckDialog : public TPVDialogHost<NVS::TDRKPropertiesDlg> {
public:
    // Throws "Cannot create dialog window" when there is no dead-reckoning thread.
    TDeadReckDialog(TPVLayout* layout, const TFont& font, TWindow* owner, UINT notifyId);
    // Whether a dead-reckoning thread runs for the dialog to show (the desktop opens none without).
    static bool CanOpen();
};
