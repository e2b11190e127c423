// The main map's view kept in DESKTOP.INI of the working directory: read when the desktop is
// set up, written by the main map's caption, back after a restart.
#include "src/ECSDesktop.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowHeldView.h"
#include "src/zev/MapWindowList.h"
#include "tests/src/app/DesktopFixture.h"

#include <gtest/gtest.h>

namespace {

class DesktopStoredViewTest : public DesktopFixture {
protected:
    // Looks the main map up at each call, so after a restart it gives the new desktop's window.
    // Main() must not be null, so call it only while the desktop is open.
    TMapWindow& MainMap() { return *TMapWindow::TMWList::Main(); }
};

TEST_F(DesktopStoredViewTest, TheMainMapsViewComesBackAfterARestart) {
    // Written before the desktop opens, because the view is read during set-up.
    workspace.Dir().Write("DESKTOP.INI",
                          "[MapWindow]\r\nMode=2\r\nOptions=0\r\nContents=7\r\nScale=1200.000000\r\n"
                          "Level=6\r\nCentre=-911560396,464293514\r\n");
    OpenDesktop();
    ASSERT_NE(TMapWindow::TMWList::Main(), nullptr);
    ASSERT_NE(MainMap().Caption, nullptr);
    EXPECT_EQ(MainMap().Caption->ReportIndicators, 1) << "the main map's caption reports";
    const TMapWindowCore& view = HeldView(MainMap());
    EXPECT_EQ(MainMap().Mode, 2u);
    EXPECT_EQ(view.Options, 0u);
    EXPECT_EQ(view.Contents, 7u);
    EXPECT_EQ(view.Scale, 1200);
    EXPECT_EQ(view.Level, 6);
    // Centre holds the longitude first, then the latitude.
    EXPECT_EQ(view.Centre.lon, -911560396);
    EXPECT_EQ(view.Centre.lat, 464293514);

    // Only the contents and the scale change, through the caption that reports them; Mode 2 and
    // Options 0 must survive the restart as they were.
    MainMap().Caption->SetContents(3);
    MainMap().Caption->SetScale(45000);
    CloseDesktop();
    OpenDesktop();
    // Fetched again, as the earlier view belonged to the map window of the closed desktop.
    const TMapWindowCore& restarted = HeldView(MainMap());
    EXPECT_EQ(restarted.Contents, 3u);
    EXPECT_EQ(restarted.Scale, 45000);
    EXPECT_EQ(restarted.Options, 0u) << "the user's Options 0 again";
    EXPECT_EQ(MainMap().Mode, 2u);
}

} // namespace
