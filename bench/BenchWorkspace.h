// The working directory of a benchmark that runs the application, entered while it lives:
// data/'s settings without the emulators or a stored logbook, the chart root given, the tide
// data or none, and a DESKTOP.INI when one is given.
#pragma once

#include "tests/platform/win32/kernel/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

class BenchWorkspace {
public:
    BenchWorkspace(const std::string& chartRoot, bool tides, const std::string& desktopIni = {}) {
        namespace fs = std::filesystem;
        for (const char* name : {"ECPALETT.INI", "NMEA.INI", "ROV1SYMB.ZSF", "VESSEL.INI"})
            fs::copy_file(fs::path(ZEV_SOURCE_DIR "/data") / name, m_dir / name);
        std::ifstream in(ZEV_SOURCE_DIR "/data/PV50ATTR.DIC");
        std::string dictionary;
        for (std::string line; std::getline(in, line);)
            dictionary += (!tides && line.rfind("TIDEDATA ", 0) == 0 ? "TIDEDATA none.tcd" : line) + "\n";
        m_dir.Write("PV50ATTR.DIC", dictionary);
        m_dir.Write("VIZARUDUZA.INI",
                    "[ROUTES]\nPATH=routes\\\n[DIRECTORY]\nPV50ROOT=" + chartRoot + "/\nLOGARCHIVE=logbook\\\n");
        if (!desktopIni.empty())
            m_dir.Write("DESKTOP.INI", desktopIni);
        m_previous = fs::current_path();
        fs::current_path(m_dir.Path());
    }
    ~BenchWorkspace() {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }
    BenchWorkspace(const BenchWorkspace&) = delete;
    BenchWorkspace& operator=(const BenchWorkspace&) = delete;

private:
    TempDirectory m_dir;
    std::filesystem::path m_previous;
};
