// The desktop's tide information and chart legend dialogs, opened from a pick on the map.
#include "src/DesktopDialogMakers.h"
#include "src/ECSDesktop.h"
#include "src/framework/ShowException.h"
#include "src/tides/TideInfoDialog.h"

#include <utility>

namespace {
constexpr UINT kLegendNotifyId = 2004;
}

void TECSDesktop::ShowTideInfo(int x, int y) {
    ToggleTideInfo(m_tideInfo, m_layout, x, y, GetLargeFont(), DialogOwner());
}

void TECSDesktop::ShowLegend(ChartLegend* legend) {
    delete std::exchange(m_legend, nullptr);
    if (legend == nullptr)
        return;
    auto& make = DesktopDialogMakers().legend;
    if (!make)
        return;
    try {
        m_legend = make(m_layout, legend, GetDialogFont(), DialogOwner(), kLegendNotifyId);
    } catch (...) {
        ShowCaughtException(GetHandle(), "Error", "Cannot create dialog window");
    }
}
