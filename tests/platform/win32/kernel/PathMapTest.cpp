/*
 * Checks the translation of Windows paths to host paths: backslashes become slashes, a drive
 * letter is replaced by its variable's folder or by a folder named after it, and existing names
 * are matched without regard to case.
 */
#include "platform/win32/kernel/PathMap.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

TEST(PathMap, SeparatorsAndDriveLetters) {
    TempDirectory dir;
    // An empty working directory keeps the relative cases from matching an existing name in
    // another case.
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    ::setenv("ZEV_DRIVE_Z", "/charts/root/", 1);
    ::unsetenv("ZEV_DRIVE_C");
    struct {
        const char* windows;
        const char* host;
    } cases[] = {
        {"..\\ROUTES\\", "../ROUTES/"},
        {".\\NAVI.INI", "./NAVI.INI"},
        {"Z:\\PV50\\", "/charts/root/PV50/"},
        {"z:\\PV50\\chrlist.bin", "/charts/root/PV50/chrlist.bin"},
        {"C:chrlist.bin", "C/chrlist.bin"}, // no variable: the folder C in the working directory
        {"C:\\", "C/"},
        {"/already/host", "/already/host"},
        {"plain.ini", "plain.ini"},
    };
    for (auto& c : cases)
        EXPECT_EQ(HostPath(c.windows), c.host) << c.windows;
}

TEST(PathMap, ExistingNamesAreFoundWithoutCase) {
    TempDirectory dir;
    std::filesystem::create_directories(dir / "Routes/Logbook");
    dir.Write("Routes/Logbook/Index.MF", "x");
    std::string base = dir.Path() + "\\";
    // The folders and the file are each matched without case and come back spelled as they are on
    // disk.
    EXPECT_EQ(HostPath(base + "ROUTES\\logbook\\index.mf"), dir / "Routes/Logbook/Index.MF");
    EXPECT_EQ(HostPath(base + "routes\\New.mf"), dir / "Routes/New.mf"); // a new name keeps its case
    EXPECT_EQ(HostPath(base + "Routes\\Logbook\\Index.MF"), dir / "Routes/Logbook/Index.MF");
}

} // namespace
