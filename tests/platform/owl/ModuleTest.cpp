/*
 * Checks that a module finds strings, dialogs, bitmaps and accelerators in the resource table
 * installed for its own instance, and that failed look-ups give empty results. Each resource test
 * installs its tables first and then builds a module on the returned instance. The bitmap comes
 * from a small file written to disk for the test. The last test covers the module's file name and
 * how it is cut to the caller's buffer.
 */
#include "platform/owl/Module.h"
#include "platform/win32/windows.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A 24-bit BMP file of width x 1 pixels, all of one colour.
std::string WriteBmp(int width) {
    // Rows of a BMP are padded to a multiple of four bytes: width 3 needs 9, and (9 + 3) & ~3
    // makes it 12.
    const int row = (width * 3 + 3) & ~3;
    const int size = 14 + 40 + row;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size), 0);
    // Writes the value's low byte first, as BMP headers require, whatever the byte order of the
    // host.
    auto put = [&](int offset, std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<std::uint32_t>(size), 4);
    // The pixels start after the 14-byte file header and the 40-byte info header. They are left
    // zero, which is black.
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, 1, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    // The process id keeps test processes running at the same time from sharing a file.
    std::string path = "/tmp/zev-module-test-" + std::to_string(::getpid()) + ".bmp";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anyone opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), size);
    return path;
}

DialogSpec SmallDialog() {
    DialogSpec dialog;
    dialog.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    // Negative on purpose, so that the test below notices a coordinate read back without its sign.
    dialog.x = -9;
    dialog.y = 12;
    dialog.cx = 100;
    dialog.cy = 50;
    dialog.caption = "Details";
    dialog.pointSize = 8;
    dialog.faceName = "MS Sans Serif";
    return dialog;
}

} // namespace

TEST(FrameworkModule, ALibraryModuleLoadsItsOwnResources) {
    TestWindowSystem system;
    const std::string bmp = WriteBmp(3);
    const std::string longText(300, 'x');
    // The same id as in the library's table but another text, so a look-up in the wrong module
    // would show.
    InstallResources(nullptr, std::move(ResourceTable().String(5, "program's")));
    ResourceTable table;
    table.String(5, "Routes").String(6, longText).Dialog(6002, SmallDialog()).BitmapFile(8211, bmp);
    table.Accelerators(1000, {{FVIRTKEY, VK_F4, 291}});
    HINSTANCE instance = InstallResources("ZEVTEST.DLL", std::move(table));
    TModule module("ZEVTEST.DLL", instance);

    // Five bytes hold four characters and the terminator, so "Routes" is cut to "Rout".
    char buffer[5];
    EXPECT_EQ(module.LoadString(5, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "Rout");
    EXPECT_EQ(module.LoadString(5), "Routes");
    EXPECT_EQ(module.LoadString(6), longText);
    EXPECT_EQ(TModule("program").LoadString(5), "program's");

    // The dialog template's header, read as the dialog base reads it.
    HRSRC resource = module.FindResource(6002, RT_DIALOG);
    ASSERT_NE(resource, nullptr);
    const auto* bytes = static_cast<const std::uint8_t*>(TModule::LockResource(module.LoadResource(resource)));
    ASSERT_NE(bytes, nullptr);
    // The last word read below starts at byte 16 and ends at 18.
    ASSERT_GE(module.SizeofResource(resource), 18u);
    // The cast to short restores the sign: bytes F7 FF give 65527, which becomes -9.
    auto word = [&](int offset) { return static_cast<short>(bytes[offset] | (bytes[offset + 1] << 8)); };
    EXPECT_EQ(word(10), -9);
    EXPECT_EQ(word(12), 12);
    EXPECT_EQ(word(14), 100);
    EXPECT_EQ(word(16), 50);

    HBITMAP bitmap = module.LoadBitmap(8211);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 3);
    DeleteObject(bitmap);
    EXPECT_NE(module.LoadAccelerators(1000), nullptr);
    std::remove(bmp.c_str());
}

TEST(FrameworkModule, MissingResourcesGiveNothing) {
    TestWindowSystem system;
    HINSTANCE instance = InstallResources("EMPTY.DLL", ResourceTable());
    TModule module("EMPTY.DLL", instance);
    char buffer[8] = "junk";
    EXPECT_EQ(module.LoadString(1, buffer, sizeof buffer), 0);
    EXPECT_EQ(module.LoadString(1), "");
    EXPECT_EQ(module.FindResource(400, RT_DIALOG), nullptr);
    // Each later step of a failed look-up fails too, so a caller may chain them.
    EXPECT_EQ(module.LoadResource(nullptr), nullptr);
    EXPECT_EQ(TModule::LockResource(nullptr), nullptr);
    EXPECT_EQ(module.SizeofResource(nullptr), 0u);
    EXPECT_EQ(module.LoadBitmap("BMP_COMPASS_AND"), nullptr);
    EXPECT_EQ(module.LoadAccelerators(1000), nullptr);
}

TEST(FrameworkModule, TheModuleFileNameIsCutToTheBuffer) {
    TModule module("program");
    char full[512];
    const int length = module.GetModuleFileName(full, sizeof full);
    // The name must be longer than the three characters that fit below, or nothing would be cut.
    ASSERT_GT(length, 4);
    EXPECT_EQ(static_cast<int>(std::string(full).size()), length);
    char cut[4];
    EXPECT_EQ(module.GetModuleFileName(cut, sizeof cut), 3);
    EXPECT_EQ(std::string(cut), std::string(full, 3));
    // With no room even for a terminator the length is 0.
    EXPECT_EQ(module.GetModuleFileName(cut, 0), 0);
}
