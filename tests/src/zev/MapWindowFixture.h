// A map window on a headless screen over a chart database whose queries can be held, with the
// helpers that wait for its painter's frames while pumping the loop.
#pragma once

#include "engine/geo/Angles.h"
#include "platform/win32/windows.h"
#include "src/zev/MapWindow.h"
#include "src/zev/ShadowPainter.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/src/zev/InstalledZevResources.h"
#include "tests/support/WindowTest.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

class MapWindowFixture : public ::testing::Test {
protected:
    static constexpr int kScreenWidth = 640, kScreenHeight = 480;


    void TearDown() override {
        m_db.Open();
        m_window.reset();
    }

    // A top-level map window of the client size at 1:scale around (lon, lat) degrees.
    TMapWindow& Make(unsigned long scale = 50000, double lonDeg = -76.4, double latDeg = 38.9,
                     int width = 400, int height = 300) {
        const GeoPoint centre{deg2nrm(lonDeg), deg2nrm(latDeg)};
        m_window = std::make_unique<TMapWindow>(nullptr, scale, &centre, &m_db);
        m_window->Attr.Style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        m_window->Attr.W = width;
        m_window->Attr.H = height;
        return *m_window;
    }
    TMapWindow& MakeAndSettle(unsigned long scale = 50000, double lonDeg = -76.4, double latDeg = 38.9) {
        TMapWindow& window = Make(scale, lonDeg, latDeg);
        window.Create();
        EXPECT_TRUE(PumpUntil([&] { return window.FrontIndex == 1; })) << "the first frame was adopted";
        return window;
    }

    std::uint32_t PainterFlags() const { return m_window->Painter->Flags.load(); }
    bool PumpUntil(const std::function<bool()>& cond) { return m_system.PumpUntil(cond); }

    TestWindowSystem m_system{kScreenWidth, kScreenHeight};
    TInstalledZevResources m_resources;
    HeldChartDb m_db;
    std::unique_ptr<TMapWindow> m_window;
};
