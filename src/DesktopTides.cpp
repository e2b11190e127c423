// The desktop's tide information and chart legend dialogs, opened from a pick on the map.
#include "src/DesktopDialogMakers.h"
#include "src/ECSDesktop.h"
#include "src/VesselShape.h"
#include "src/framework/ShowException.h"
#include "src/tides/TideInfoDialog.h"
#include "src/zev/ChartLegend.h"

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
    auto& make = DesktopDialogMakers().legend;
    if (!make)
        return;
    try {
        m_legend = make(m_layout, legend.get(), GetDialogFont(), DialogOwner(), kLegendNotifyId);
        legend.release();
    } catch (...) {
        ShowCaughtException(GetHandle(), "Error", "Cannot create dialog window");
    }
}
