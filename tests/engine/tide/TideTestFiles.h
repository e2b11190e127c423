// Files the tide tests share: the Debian tide data file and small dictionary files in a
// temporary folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace tide::testing {

inline const std::string kTideDataFile = "/usr/share/xtide/harmonics-dwf-20191229-free.tcd";

#define ZEV_SKIP_WITHOUT_TIDE_DATA()                                                                         \
    do {                                                                                                     \
        if (!std::filesystem::exists(tide::testing::kTideDataFile))                                          \
            GTEST_SKIP() << tide::testing::kTideDataFile << " is absent (Debian package xtide-data)";        \
    } while (0)

// A temporary folder removed with the object.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zev-tide-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // Writes a file under the folder and returns its path.
    std::string write(const std::string& name, const std::string& content) const {
        const auto path = m_path / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

private:
    std::filesystem::path m_path;
};

// A dictionary file naming the Debian tide data file, as the chart dictionary does.
inline std::string writeDictionary(const TempFolder& folder) {
    return folder.write("PV50ATTR.DIC", "; chart dictionary\nTIDEDATA " + kTideDataFile + "\n");
}

} // namespace tide::testing
