// The desktop's legend toggle: a record is completed with the vessel's draught where the safety
// texts are missing and docked at the bottom; a second record replaces the open legend, none
// only closes it, and "Done" closes it through the desktop.
#include "src/VesselShape.h"
#include "src/zev/ChartLegend.h"
#include "src/zev/ChartLegendDlg.h"
#include "tests/src/app/DesktopFixture.h"

#include <cstdio>

namespace {

class DesktopLegendTest : public DesktopFixture {
protected:
    std::string Text(int id) const {
        char text[64] = "";
        ::GetDlgItemTextA(desktop->GetLegend()->GetHostedDialog()->GetHandle(), id, text, sizeof text);
        return text;
    }
};

TEST_F(DesktopLegendTest, MissingSafetyTextsAreTheDraughtAndNoneOnlyCloses) {
    TECSDesktop& d = OpenDesktop();
    char draught[32];
    std::snprintf(draught, sizeof draught, "%0.1f", GetVesselShape().Draft);

    const struct {
        const char* name;
        const char *contour, *depth;
        const char *shownContour, *shownDepth;
    } cases[] = {
        {"both missing", nullptr, nullptr, draught, draught},
        {"contour given", "12.5", nullptr, "12.5", draught},
        {"both given, kept", "30.0", "7.25", "30.0", "7.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* legend = new ChartLegend;
        (*legend)[ChartLegend::DepthUnits] = c.name;
        if (c.contour != nullptr)
            (*legend)[ChartLegend::SafetyContour] = c.contour;
        if (c.depth != nullptr)
            (*legend)[ChartLegend::SafetyDepth] = c.depth;
        d.ShowLegend(legend); // replaces the one before
        windows.PumpUntilIdle();
        ASSERT_NE(d.GetLegend(), nullptr);
        EXPECT_EQ(Text(7200), c.name);
        EXPECT_EQ(Text(7222), c.shownContour);
        EXPECT_EQ(Text(7223), c.shownDepth);
        EXPECT_EQ(d.GetLegend()->GetWindowRect().bottom, kScreenH) << "docked at the bottom";
    }
    const HWND zone = d.GetLegend()->GetHandle();
    d.ShowLegend(nullptr);
    EXPECT_EQ(d.GetLegend(), nullptr);
    EXPECT_FALSE(::IsWindow(zone));
    d.ShowLegend(nullptr);
    EXPECT_EQ(d.GetLegend(), nullptr) << "nothing to close opens nothing";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DesktopLegendTest, DoneClosesTheLegend) {
    TECSDesktop& d = OpenDesktop();
    d.ShowLegend(new ChartLegend);
    windows.PumpUntilIdle();
    ASSERT_NE(d.GetLegend(), nullptr);
    const HWND zone = d.GetLegend()->GetHandle();
    Click(::GetDlgItem(d.GetLegend()->GetHostedDialog()->GetHandle(), PVChartLegendDlg::kDoneId));
    EXPECT_EQ(d.GetLegend(), nullptr);
    EXPECT_FALSE(::IsWindow(zone));
}

} // namespace
