// A fresh working directory for the life of a test, for what the program writes into its
// working directory (DESKTOP.INI): the previous one comes back at the end.
#pragma once

#include "src/zev/DesktopIni.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <filesystem>

class TScratchWorkingDirectory {
public:
    TScratchWorkingDirectory() : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(m_directory.Path());
    }
    ~TScratchWorkingDirectory() {
        DesktopIni::Flush(); // the writes into the directory are done before it goes
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }
    TScratchWorkingDirectory(const TScratchWorkingDirectory&) = delete;
    TScratchWorkingDirectory& operator=(const TScratchWorkingDirectory&) = delete;

    const TempDirectory& Directory() const { return m_directory; }

private:
    std::filesystem::path m_previous;
    TempDirectory m_directory;
};
