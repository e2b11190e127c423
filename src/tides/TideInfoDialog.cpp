/*
 * Docks the station's dialog in the layout and replaces the one held by the caller, whose pointer
 * is set only after the new dialog has been created.
 */
#include "src/tides/TideInfoDialog.h"

#include "platform/win32/windows.h"
#include "src/framework/ShowException.h"

TTideInfoDialog::TTideInfoDialog(TPVLayout* layout, int latArcMin, int lonArcMin, const t_date& date,
                                 float calcParam, HFONT font, TWindow* owner, UINT notifyId)
    : TPVDialogHost(layout, kCannotCreateDialogWindow, [&](TWindow* zone) {
          return new TTideInfoDlg(zone, latArcMin, lonArcMin, date, calcParam, font, owner, notifyId);
      }) {}

void ToggleTideInfo(TTideInfoDialog*& open, TPVLayout* layout, int latArcMin, int lonArcMin, HFONT font,
                    TWindow* owner) {
    // Deleting null is harmless, and clearing the pointer at once keeps it from dangling on the
    // early returns.
    delete open;
    open = nullptr;
    if (latArcMin == kCloseTideInfo)
        return;
    SYSTEMTIME now{};
    GetSystemTime(&now);
    // This UTC date serves only the dialog's first prediction; on set-up the dialog turns to the
    // station's own date.
    const t_date today{static_cast<signed char>(now.wDay), static_cast<signed char>(now.wMonth),
                       static_cast<std::int16_t>(now.wYear)};
    TTideInfoDialog* dialog = nullptr;
    try {
        dialog = new TTideInfoDialog(layout, latArcMin, lonArcMin, today, kTideInfoStepH, font, owner,
                                     kTideInfoNotifyId);
        dialog->Create();
    } catch (...) {
        // Still null when the constructor threw; otherwise Create failed and the finished object
        // must go.
        delete dialog;
        ShowCaughtException(owner != nullptr ? owner->GetHandle() : nullptr, "Error", kCannotCreateDialogWindow);
        return;
    }
    open = dialog;
}
