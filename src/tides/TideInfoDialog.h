// TTideInfoDialog: the dock of the tide information dialog at the bottom of the desktop, and
// the desktop's tide toggle that opens it for a picked station.
#pragma once

#include "src/framework/DialogHost.h"
#include "src/tides/TideInfoDlg.h"

class TPVLayout;

class TTideInfoDialog : public TPVDialogHost<TTideInfoDlg> {
public:
    // Throws "Cannot create dialog window" when the station's dialog cannot be made.
    TTideInfoDialog(TPVLayout* layout, int latArcMin, int lonArcMin, const t_date& date, float calcParam, HFONT font,
                    TWindow* owner, UINT notifyId);
};

// The desktop's notification id of the tide dialog, and the latitude that only closes it.
constexpr UINT kTideInfoNotifyId = 1055;
constexpr int kCloseTideInfo = 0x7fffffff;
// The calculation step the desktop predicts with (hours between the graph's points).
constexpr float kTideInfoStepH = 0.3f;

// Closes the dialog held in `open` (deleting it), then, unless latArcMin is kCloseTideInfo,
// opens the station's dialog on the layout for today and keeps it in `open`. A dialog that
// cannot be made is explained in a box titled "Error" and `open` stays null.
void ToggleTideInfo(TTideInfoDialog*& open, TPVLayout* layout, int latArcMin, int lonArcMin, HFONT font,
                    TWindow* owner);
