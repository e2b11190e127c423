// The chart legend docked at the bottom of the desktop: the units and datums of the chart at the
// picked point, its production data and the current display settings.
//
// PVChartLegendDlg takes the legend record over and shows each field that has a value in its
// static; a field without one leaves the template's text ("Unknown", "Not defined"...). "Done"
// only tells the owner (WM_COMMAND with the notification id), which then closes the zone; Cancel
// and closing the window destroy it first and then tell the owner. Without an owner the dialog
// ends as any dialog does.
//
// TLegendDialog is its host: a dialog zone on the bottom side that owns the one dialog it made.
#pragma once

#include "platform/win32/resources/DialogTemplate.h"
#include "src/framework/DialogHost.h"
#include "src/framework/DockedDlg.h"
#include "src/zev/ChartLegend.h"

#include <array>
#include <memory>

class TPVLayout;
class TStatic;

class PVChartLegendDlg : public TPVDockedDlg {
public:
    static constexpr int kResourceId = 7100;
    static constexpr int kDoneId = 1;
    static constexpr UINT kTextLimit = 255;

    // The static of each field, in the record's order: the quality rating and the compilation
    // scale sit crossed on 7214 and 7213.
    static constexpr std::array<int, ChartLegend::kFields> kFieldIds{7200, 7201, 7202, 7203, 7210, 7211, 7212,
                                                                     7214, 7213, 7220, 7221, 7222, 7223};

    // The record (none: an empty one) is the dialog's once it is made; when the construction
    // throws, it stays the caller's.
    PVChartLegendDlg(TWindow* parent, ChartLegend* legend, HFONT font, TWindow* owner, UINT notifyId);
    ~PVChartLegendDlg() override;

    static DialogSpec Template();

    void SetupWindow() override;
    void CmDone();

    const ChartLegend& GetLegend() const { return *m_legend; }

    DECLARE_RESPONSE_TABLE(PVChartLegendDlg);

private:
    std::array<TStatic*, ChartLegend::kFields> m_fields{};
    std::unique_ptr<ChartLegend> m_legend;
};

class TLegendDialog : public TPVDialogHost<PVChartLegendDlg> {
public:
    // Throws "Cannot create dialog window" when the dialog cannot be made; the record then stays
    // the caller's, as with the dialog.
    TLegendDialog(TPVLayout* layout, ChartLegend* legend, const HFONT* font, TWindow* owner, UINT notifyId);
};
