// F4, F5 and the manual ship's keys on the whole desktop, typed as a mariner types them through
// the program's accelerators: a click in a map window gives it the focus and the keys act on
// that map; with the focus on no map window they act on the main map.
#include "platform/display/Inject.h"
#include "platform/win32/windows.h"
#include "src/framework/PVLayout.h"
#include "src/navigation/VesselManuThread.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"
#include "src/zev/ShadowPainter.h"
#include "tests/src/app/DesktopFixture.h"

#include <memory>
#include <string>

namespace {

class MapKeysOnDesktopTest : public DesktopFixture {
protected:
    MapKeysOnDesktopTest() {
        desktop = new TECSDesktop;
        desktop->SetAcceleratorTable(application->LoadAccelerators(kZevAccelerators));
        application->SetMainWindow(desktop);
        desktop->Create();
        Settle(Main());
        // Neither the best scale nor the vessel may move the scale under the keys.
        Main().Caption->ClearModeBits(MapMode::BestScale | MapMode::Follow);
        Main().SetScale(50000);
        Settle(Main());
    }
    ~MapKeysOnDesktopTest() override {
        if (m_second) {
            desktop->GetLayout()->RemoveClientWindow(m_second.get());
            m_second.reset();
        }
    }

    TMapWindow& Main() { return *desktop->GetFirstMapWindow(); }
    // A second map window beside the main one, as the "New map" key makes it.
    TMapWindow& Second() {
        const GeoPoint centre = Main().Centre;
        m_second = std::make_unique<TMapWindow>(desktop->GetLayout()->GetClientZone(), 200000ul, &centre);
        m_second->Mode &= ~(MapMode::Follow | MapMode::BestScale);
        m_second->Create();
        desktop->GetLayout()->AddClientWindow(m_second.get());
        Settle(*m_second);
        m_second->SetScale(200000);
        Settle(*m_second);
        return *m_second;
    }
    // The map window shows the painter's view.
    void Settle(TMapWindow& map) {
        EXPECT_TRUE(windows.PumpUntil([&] {
            return map.Painter && map.Centre == map.Painter->Centre && map.Scale == map.Painter->Scale;
        })) << "the map's frame did not come";
    }
    // Through the program's own loop, which offers each key to the accelerators.
    void Type(int key) {
        Inject::KeyPress(key);
        application->PumpWaitingMessages();
        Settle(Main());
        if (m_second)
            Settle(*m_second);
    }
    // A click on the chart, below the map's caption.
    void ClickOn(TMapWindow& map) {
        const TRect rect = map.GetWindowRect();
        Inject::Click(rect.left + rect.Width() / 3, rect.top + rect.Height() * 2 / 3);
        application->PumpWaitingMessages();
        Settle(map);
    }
    static std::string CaptionScale(TMapWindow& map) {
        char text[64] = "";
        ::GetDlgItemTextA(map.Caption->GetHandle(), TMapCaption::kScaleTextId, text, sizeof text);
        return text;
    }

private:
    std::unique_ptr<TMapWindow> m_second;
};

TEST_F(MapKeysOnDesktopTest, F4AndF5ZoomTheMainMapBeforeAndAfterAClickOnIt) {
    ASSERT_NE(desktop->GetFirstMapWindow(), nullptr);
    ASSERT_EQ(CaptionScale(Main()), "1 : 50 000");
    const struct Step {
        const char* name;
        bool click;
        int key;
        const char* scale;
    } steps[] = {
        {"F4 before any click: the main map", false, VK_F4, "1 : 25 000"},
        {"F4 after a click on the map", true, VK_F4, "1 : 12 500"},
        {"F5", false, VK_F5, "1 : 25 000"},
        {"F5 again", false, VK_F5, "1 : 50 000"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.click) {
            ClickOn(Main());
            EXPECT_EQ(::GetFocus(), Main().GetHandle()) << "the click gives the map the focus";
        }
        Type(step.key);
        EXPECT_EQ(CaptionScale(Main()), step.scale);
    }
}

TEST_F(MapKeysOnDesktopTest, F4ZoomsTheMapThatWasClickedLast) {
    ASSERT_NE(desktop->GetFirstMapWindow(), nullptr);
    TMapWindow& second = Second();
    ASSERT_EQ(CaptionScale(second), "1 : 200 000");

    ClickOn(second);
    Type(VK_F4);
    EXPECT_EQ(CaptionScale(second), "1 : 100 000");
    EXPECT_EQ(CaptionScale(Main()), "1 : 50 000");

    ClickOn(Main());
    Type(VK_F4);
    EXPECT_EQ(CaptionScale(Main()), "1 : 25 000");
    EXPECT_EQ(CaptionScale(second), "1 : 100 000");

    // The caption's zoom button, pressed, takes the focus; the map takes it back, so F4 halves
    // the scale as ever rather than stepping the caption's table of scales.
    Main().Caption->EnableZoomButtons();
    ::SendMessageA(Main().Caption->GetDlgItem(TMapCaption::kZoomOutId), BM_CLICK, 0, 0);
    Settle(Main());
    EXPECT_EQ(::GetFocus(), Main().GetHandle());
    const double afterButton = Main().Scale;
    Type(VK_F4);
    EXPECT_EQ(Main().Scale, afterButton / 2);
}

TEST_F(MapKeysOnDesktopTest, TheManualShipsArrowKeysSteerItAfterAClickOnTheMap) {
    ASSERT_NE(desktop->GetFirstMapWindow(), nullptr);
    NVS::TVesselManuThread ship(38.9, -76.4, 5.0, 0.0, NVS::TThreadStart::Manual);
    const struct Step {
        const char* name;
        bool click;
        float speedKn;
    } steps[] = {{"before any click", false, 5.1f}, {"after a click on the map", true, 5.2f}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.click)
            ClickOn(Main());
        Type(VK_UP);
        EXPECT_NEAR(ship.gps.params.speedKn, step.speedKn, 1e-4);
    }
}

} // namespace
