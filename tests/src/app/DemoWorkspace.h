// A working directory for the application made from data/ with the demo chart root, entered
// for the object's life: for the tests and benchmarks that start the whole program.
#pragma once

#include "engine/chart/Pv50Dictionary.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tools/demo-chart/DemoChart.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

class DemoWorkspace {
public:
    DemoWorkspace() {
        namespace fs = std::filesystem;
        for (const char* name : {"ECPALETT.INI", "NMEA.INI", "PV50ATTR.DIC", "ROV1SYMB.ZSF", "VESSEL.INI"})
            fs::copy_file(fs::path(ZEV_SOURCE_DIR "/data") / name, m_dir / name);
        WriteSettings("");
        auto dictionary = TPv50Dictionary::Create("PV50", m_dir / "PV50ATTR.DIC");
        m_ready =
            !dictionary.IsError() && !WriteDemoChartRoot(m_dir / "charts", *dictionary.ReleaseValue()).IsError();
        m_previous = fs::current_path();
        fs::current_path(m_dir.Path());
    }
    ~DemoWorkspace() {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }
    DemoWorkspace(const DemoWorkspace&) = delete;
    DemoWorkspace& operator=(const DemoWorkspace&) = delete;

    // False when the chart dictionary could not be read or the demo chart root not written.
    bool Ready() const { return m_ready; }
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
    bool m_ready = false;
};
