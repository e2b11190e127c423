// The main map window over the harbour catalogue, with its caption reporting to a recording
// message server, in a working directory of its own where DESKTOP.INI is written and read.
#pragma once

#include "platform/win32/kernel/Profile.h"
#include "src/AppGlobals.h"
#include "src/ZevResources.h"
#include "src/zev/DesktopIni.h"
#include "src/zev/MapCaption.h"
#include "src/zev/MapWindow.h"
#include "src/zev/MapWindowHeldView.h"
#include "tests/src/zev/CatalogFixtures.h"
#include "tests/src/zev/HeldChartDb.h"
#include "tests/src/zev/ScratchWorkingDirectory.h"
#include "tests/support/FakeMessageSink.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

class MapViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InstallZevResources();
        m_savedCatalog = std::exchange(g_chartCatalog, const_cast<TChartCatalog*>(&m_charts.Catalog()));
    }
    void TearDown() override {
        m_window.reset();
        g_chartCatalog = m_savedCatalog;
    }

    // The main map window at 1:12,000 over the harbour, its caption reporting.
    TMapWindow& OpenMap() {
        const GeoPoint centre = THarbourCatalog::kHarbour;
        m_window = std::make_unique<TMapWindow>(nullptr, 12000ul, &centre, &m_db);
        m_window->Attr.Style = WS_POPUP | WS_VISIBLE;
        m_window->Attr.X = 100;
        m_window->Attr.Y = 80;
        m_window->Attr.W = 400;
        m_window->Attr.H = 300;
        m_window->Create();
        EXPECT_NE(m_window->Caption, nullptr);
        m_window->Caption->ReportIndicators = 1;
        m_system.PumpUntilIdle();
        return *m_window;
    }
    void CloseMap() { m_window.reset(); }
    bool HasMap() const { return m_window != nullptr; }
    TMapWindow& Map() { return *m_window; }
    TMapCaption& Caption() { return *m_window->Caption; }
    const TMapWindowCore& View() { return HeldView(*m_window); }

    // The stored value of a key, empty when the file or the key is missing; the file as the
    // caption's writes so far have left it.
    std::string Stored(const char* key) {
        DesktopIni::Flush();
        char value[128] = "";
        GetPrivateProfileString(DesktopIni::kSection, key, "", value, sizeof value, DesktopIni::kFileName);
        return value;
    }
    void Store(const char* key, const char* value) {
        DesktopIni::Flush();
        WritePrivateProfileString(DesktopIni::kSection, key, value, DesktopIni::kFileName);
    }
    bool FileExists() {
        DesktopIni::Flush();
        return m_workingDirectory.Directory().Exists("DESKTOP.INI");
    }
    std::string FilePath() {
        DesktopIni::Flush();
        return m_workingDirectory.Directory() / "DESKTOP.INI";
    }

    FakeMessageSink m_sink;
    TestWindowSystem m_system{800, 600};
    TScratchWorkingDirectory m_workingDirectory;
    HeldChartDb m_db;
    THarbourCatalog m_charts;

private:
    TChartCatalog* m_savedCatalog = nullptr;
    std::unique_ptr<TMapWindow> m_window;
};
