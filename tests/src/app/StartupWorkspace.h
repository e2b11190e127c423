// A working directory for the application made from data/ with the demo chart root, entered
// for the test's life, and a probe that logs the process-wide objects start-up makes and
// shut-down deletes and can make one of their steps fail.
#pragma once

#include "engine/chart/Pv50Dictionary.h"
#include "platform/win32/windows.h"
#include "src/StartupProbe.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tools/demo-chart/DemoChart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

class StartupWorkspace {
public:
    StartupWorkspace() {
        namespace fs = std::filesystem;
        for (const char* name : {"ECPALETT.INI", "NMEA.INI", "PV50ATTR.DIC", "ROV1SYMB.ZSF", "VESSEL.INI"})
            fs::copy_file(fs::path(ZEV_SOURCE_DIR "/data") / name, m_dir / name);
        WriteSettings("");
        auto dictionary = TPv50Dictionary::Create("PV50", m_dir / "PV50ATTR.DIC");
        EXPECT_FALSE(dictionary.IsError());
        if (!dictionary.IsError()) {
            EXPECT_FALSE(WriteDemoChartRoot(m_dir / "charts", *dictionary.ReleaseValue()).IsError());
        }
        m_previous = fs::current_path();
        fs::current_path(m_dir.Path());
    }
    ~StartupWorkspace() {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }
    StartupWorkspace(const StartupWorkspace&) = delete;
    StartupWorkspace& operator=(const StartupWorkspace&) = delete;

    const TempDirectory& Dir() const { return m_dir; }
    // VIZARUDUZA.INI with the run folder's routes, charts and logbooks, and extra lines.
    void WriteSettings(const std::string& extra) const {
        m_dir.Write("VIZARUDUZA.INI", "[ROUTES]\nPATH=routes\\\n[DIRECTORY]\nPV50ROOT=charts\\\nLOGARCHIVE=logbook\\\n" +
                                          extra);
    }
    // Replaces the dictionary's tide data line.
    void SetTideData(const std::string& path) const {
        std::string text = m_dir.Read("PV50ATTR.DIC"), out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out += (line.rfind("TIDEDATA ", 0) == 0 ? "TIDEDATA " + path : line) + "\n";
        m_dir.Write("PV50ATTR.DIC", out);
    }

private:
    TempDirectory m_dir;
    std::filesystem::path m_previous;
};

// "+name" when an object was made, "-name" when it was deleted; Fail makes the step of that
// object throw before it runs.
class RecordingProbe : public IStartupProbe {
public:
    RecordingProbe() { m_previous = SetStartupProbe(this); }
    ~RecordingProbe() override { SetStartupProbe(m_previous); }

    void Creating(const char* object) override {
        auto failure = m_failures.find(object);
        if (failure != m_failures.end())
            failure->second();
    }
    void Created(const char* object) override { m_log.push_back(std::string("+") + object); }
    void Deleted(const char* object) override { m_log.push_back(std::string("-") + object); }

    void Fail(const std::string& object, std::function<void()> thrower) { m_failures[object] = std::move(thrower); }
    const std::vector<std::string>& Log() const { return m_log; }
    std::vector<std::string> Made() const { return Only('+'); }
    std::vector<std::string> Deleted() const { return Only('-'); }

private:
    std::vector<std::string> Only(char sign) const {
        std::vector<std::string> names;
        for (const std::string& entry : m_log)
            if (entry[0] == sign)
                names.push_back(entry.substr(1));
        return names;
    }
    IStartupProbe* m_previous = nullptr;
    std::map<std::string, std::function<void()>> m_failures;
    std::vector<std::string> m_log;
};
