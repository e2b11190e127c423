// The desktop's tide information and chart legend dialogs, opened from a pick on the map.
#include "src/ECSDesktop.h"
#include "src/VesselShape.h"
#include "src/framework/ShowException.h"
#include "src/tides/TideInfoDialog.h"
#include "src/zev/ChartLegend.h"
#include "src/zev/ChartLegendDlg.h"

#include <cstdio>
#include <memory>
#include <utility>

namespace {
constexpr UINT kLegendNotifyId = 2004;
}

void TECSDesktop::ShowTideInfo(int x, int y) {
    ToggleTideInfo(m_tideInfo, m_layout, x, y, GetLargeFont(), DialogOwner());
}

// The record is the legend dialog's once it is made; the desktop completes it with the safety
// contour and depth, the vessel's draught, where the chart gave none.
void TECSDesktop::ShowLegend(ChartLegend* record) {
    delete std::exchange(m_legend, nullptr);
    std::unique_ptr<ChartLegend> legend(record);
    if (legend == nullptr)
        return;
    char draught[32];
    std::snprintf(draught, sizeof draught, "%0.1f", GetVesselShape().Draft);
    for (ChartLegend::EField field : {ChartLegend::SafetyContour, ChartLegend::SafetyDepth})
        if (!(*legend)[field])
            (*legend)[field] = draught;
    const HFONT font = GetLargeFont();
    TLegendDialog* dialog = nullptr;
    try {
        dialog = new TLegendDialog(m_layout, legend.get(), &font, DialogOwner(), kLegendNotifyId);
        legend.release();
        dialog->Create();
    } catch (...) {
        delete dialog;
        ShowCaughtException(GetHandle(), "Error", kCannotCreateDialogWindow);
        return;
    }
    m_legend = dialog;
}
