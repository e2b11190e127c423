// The desktop's legend toggle with the real dialog: a record is shown docked at the bottom with
// the vessel's draught where the safety texts are missing; a second record replaces the open
// legend, none only closes it, and "Done" closes it through the desktop.
#include "src/VesselShape.h"
#include "src/framework/PVLayout.h"
#include "src/zev/ChartLegend.h"
#include "src/zev/ChartLegendDlg.h"
#include "tests/src/app/DesktopFixture.h"

#include <cstdio>

namespace {

class DesktopLegendTest : public DesktopFixture {
protected:
    // Needs an open legend, since GetLegend() is dereferenced unchecked; the buffer keeps at most
    // 63 characters of the control's text.
    std::string Text(int id) const {
        char text[64] = "";
        ::GetDlgItemTextA(desktop->GetLegend()->GetHostedDialog()->GetHandle(), id, text, sizeof text);
        return text;
    }
};

TEST_F(DesktopLegendTest, ASecondRecordReplacesTheLegendAndNoneOnlyCloses) {
    TECSDesktop& d = OpenDesktop();
    // The expected text comes from the vessel shape with one decimal, so a draught of 4.25 or 4.5
    // m needs no change here.
    char draught[32];
    std::snprintf(draught, sizeof draught, "%0.1f", GetVesselShape().Draft);
    // The desktop may already have zones at the bottom, so the later counts are compared with this
    // one.
    const std::size_t zones = d.GetLayout()->GetZones(pvSideBottom).Count();

    // A window handle, not a pointer: IsWindow can still be asked about it once the legend is
    // destroyed. It is null on the first pass, which has nothing to replace.
    HWND previous = nullptr;
    for (const char* units : {"Meters", "Fathoms"}) {
        SCOPED_TRACE(units);
        // Only the depth units are set, which leaves the safety texts missing, so 7222 and 7223
        // must both show the draught.
        auto* legend = new ChartLegend;
        (*legend)[ChartLegend::DepthUnits] = units;
        d.ShowLegend(legend);
        windows.PumpUntilIdle();
        ASSERT_NE(d.GetLegend(), nullptr);
        EXPECT_EQ(Text(7200), units);
        EXPECT_EQ(Text(7222), draught);
        EXPECT_EQ(Text(7223), draught);
        EXPECT_EQ(d.GetLegend()->GetWindowRect().bottom, kScreenH) << "docked at the bottom";
        EXPECT_EQ(d.GetLayout()->GetZones(pvSideBottom).Count(), zones + 1) << "one legend at a time";
        if (previous != nullptr) {
            EXPECT_FALSE(::IsWindow(previous));
        }
        previous = d.GetLegend()->GetHandle();
    }
    // No messages are pumped before the checks below, so the legend must be gone when ShowLegend
    // returns.
    d.ShowLegend(nullptr);
    EXPECT_EQ(d.GetLegend(), nullptr);
    EXPECT_FALSE(::IsWindow(previous));
    EXPECT_EQ(d.GetLayout()->GetZones(pvSideBottom).Count(), zones);
    d.ShowLegend(nullptr);
    EXPECT_EQ(d.GetLegend(), nullptr) << "nothing to close opens nothing";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DesktopLegendTest, DoneClosesTheLegend) {
    TECSDesktop& d = OpenDesktop();
    d.ShowLegend(new ChartLegend);
    windows.PumpUntilIdle();
    ASSERT_NE(d.GetLegend(), nullptr);
    // Taken before the click, because afterwards GetLegend() is null and can't give the handle.
    const HWND zone = d.GetLegend()->GetHandle();
    ::SendMessageA(::GetDlgItem(d.GetLegend()->GetHostedDialog()->GetHandle(), PVChartLegendDlg::kDoneId),
                   BM_CLICK, 0, 0);
    windows.PumpUntilIdle();
    EXPECT_EQ(d.GetLegend(), nullptr);
    EXPECT_FALSE(::IsWindow(zone));
}

} // namespace
