// A fresh directory for one test, removed with everything in it when the test ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zev-test-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, so it needs a writable buffer; the finished path
        // is then copied into m_path.
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempDirectory() {
        std::error_code ignored;
        // The error_code overload reports failure without throwing a filesystem error out of the
        // destructor.
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the same directory a second time.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    void Write(const std::string& name, const std::string& contents) const {
        // An existing file is replaced, and the temporary stream closes at the end of the
        // statement, so the contents can be read back at once.
        std::ofstream(*this / name, std::ios::binary) << contents;
    }
    // A file that cannot be opened reads as an empty string.
    std::string Read(const std::string& name) const {
        std::ifstream in(*this / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(*this / name); }

private:
    std::string m_path;
};

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(ZEV_SOURCE_DIR "/tests/platform/win32/kernel/fixtures/") + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
