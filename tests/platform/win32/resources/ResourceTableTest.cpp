/*
 * Checks the in-memory resource tables that stand behind FindResource, LoadString,
 * LoadAccelerators and LoadBitmap. Each test fills a ResourceTable, moves it into InstallResources
 * for the program or a named module, and reads it back through the ordinary Win32 calls. Resources
 * are found by type and name within one module, where a null module means the program.
 */
#include "platform/win32/windows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <span>
#include <unistd.h>

namespace {

// Copies a resource out by way of find, load, lock and size. A missing resource gives an empty
// vector, the same as an empty one would, so callers compare with contents that are not empty.
std::vector<std::uint8_t> Bytes(HMODULE module, LPCSTR name, LPCSTR type) {
    HRSRC resource = FindResource(module, name, type);
    if (!resource)
        return {};
    auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, resource)));
    return {data, data + SizeofResource(module, resource)};
}

TEST(ResourceTable, FindsByOrdinalTextAndHashForm) {
    ResourceTable table;
    table.Add(RT_RCDATA, 7, {1, 2, 3}).Add(RT_RCDATA, "TMessageServerView", {4, 5});
    HINSTANCE program = InstallResources(nullptr, std::move(table));
    EXPECT_EQ(program, GetModuleHandle(nullptr));

    struct Case {
        const char* what;
        // Either real text or an ordinal packed into the pointer by MAKEINTRESOURCE. It must not
        // be printed as a string, which is why what labels the case.
        LPCSTR name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"ordinal", MAKEINTRESOURCE(7), {1, 2, 3}},
        {"hash form", "#7", {1, 2, 3}},
        {"text", "TMessageServerView", {4, 5}},
        {"text without case", "tmessageserverview", {4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Bytes(nullptr, c.name, RT_RCDATA), c.bytes);
        EXPECT_EQ(Bytes(program, c.name, RT_RCDATA), c.bytes);
    }
    // The type is there but not the name; the lookup further down asks for a type the table lacks.
    // The two misses set different errors.
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(8), RT_RCDATA), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(7), RT_DIALOG), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    // The same resource found twice is the same handle: finding leaks nothing.
    EXPECT_EQ(FindResource(nullptr, "#7", RT_RCDATA), FindResource(nullptr, MAKEINTRESOURCE(7), RT_RCDATA));
}

TEST(ResourceTable, ModulesKeepTheirOwnTables) {
    // Both modules use the same type and ordinal with different bytes, so a mixed-up lookup would
    // show.
    HINSTANCE program = InstallResources(nullptr, std::move(ResourceTable().Add(RT_RCDATA, 1, {1})));
    HINSTANCE library = InstallResources("RICHED32.DLL", std::move(ResourceTable().Add(RT_RCDATA, 1, {2})));
    EXPECT_NE(program, library);
    // Module names match regardless of case.
    EXPECT_EQ(GetModuleHandle("riched32.dll"), library);
    EXPECT_EQ(GetModuleHandle("NOSUCH.DLL"), nullptr);
    EXPECT_EQ(Bytes(program, MAKEINTRESOURCE(1), RT_RCDATA), std::vector<std::uint8_t>{1});
    EXPECT_EQ(Bytes(library, MAKEINTRESOURCE(1), RT_RCDATA), std::vector<std::uint8_t>{2});
    // A handle that no installation returned must find nothing, and not fall back on the program's
    // table.
    EXPECT_EQ(FindResource(reinterpret_cast<HMODULE>(0x1234), MAKEINTRESOURCE(1), RT_RCDATA), nullptr);
}

TEST(ResourceTable, StringsComeBackCutToTheBuffer) {
    ResourceTable table;
    // String resources come in blocks of 16 ids: 1 lies in the block 0 to 15, while 17 and 31
    // share 16 to 31, with 31 in its last place.
    table.String(1, "Route").String(17, "Voyage log").String(31, "x");
    InstallResources(nullptr, std::move(table));
    // Room for 7 characters and the terminator, so "Voyage log" comes back as "Voyage " with the
    // length 7.
    char buffer[8];
    EXPECT_EQ(LoadString(nullptr, 1, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "Route");
    EXPECT_EQ(LoadString(nullptr, 17, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "Voyage ");
    EXPECT_EQ(LoadString(nullptr, 31, buffer, sizeof buffer), 1);
    EXPECT_EQ(LoadString(nullptr, 2, buffer, sizeof buffer), 0); // in a block, never set
    // A miss must clear the buffer, which still held "x" from the call before.
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LoadString(nullptr, 100, buffer, sizeof buffer), 0); // no block
}

TEST(ResourceTable, AcceleratorsLoadIntoATable) {
    std::vector<ACCEL> entries = {{FVIRTKEY | FALT, 'A', 999}, {FVIRTKEY, VK_F1, 100}, {0, 'z', 5}};
    InstallResources(nullptr, std::move(ResourceTable().Accelerators("MAINACCEL", entries)));
    std::vector<std::uint8_t> bytes = Bytes(nullptr, "MAINACCEL", RT_ACCELERATOR);
    // Three entries of 8 bytes each, so the last one starts at offset 16.
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(bytes[0], FVIRTKEY | FALT);
    EXPECT_EQ(bytes[16] & 0x80, 0x80); // the last entry carries the end mark
    // Spelt differently from the installed name to show that case does not matter here either.
    HACCEL table = LoadAccelerators(nullptr, "MainAccel");
    ASSERT_NE(table, nullptr);
    ACCEL copy[3];
    ASSERT_EQ(CopyAcceleratorTable(table, copy, 3), 3);
    for (int i = 0; i < 3; ++i) {
        // The exact match also shows that the end mark of the last entry is not passed on with its
        // flags.
        EXPECT_EQ(copy[i].fVirt, entries[i].fVirt);
        EXPECT_EQ(copy[i].key, entries[i].key);
        EXPECT_EQ(copy[i].cmd, entries[i].cmd);
    }
    DestroyAcceleratorTable(table);
    EXPECT_EQ(LoadAccelerators(nullptr, "NONE"), nullptr);
}

TEST(ResourceTable, LoadBitmapReadsAFileNamedInTheTable) {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char dir[] = "/tmp/zev-res-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/flag.bmp";
    {
        // 1-bit, 8 x 2: top row all set, bottom row clear; colours black and white.
        BITMAPFILEHEADER file{};
        BITMAPINFOHEADER info{};
        info.biSize = sizeof info;
        info.biWidth = 8;
        info.biHeight = 2;
        info.biPlanes = 1;
        info.biBitCount = 1;
        info.biClrUsed = 2;
        RGBQUAD colours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        // Rows are padded to 4 bytes, so 8 pixels at 1 bit take one byte and three of padding. The
        // bottom row is stored first.
        std::uint8_t rows[8] = {0x00, 0, 0, 0, 0xFF, 0, 0, 0}; // bottom-up
        file.bfType = 0x4D42;
        // 14 + 40 + 8 = 62 bytes come before the pixels, and with the 8 bytes of rows the file has
        // 70.
        file.bfOffBits = sizeof file + sizeof info + sizeof colours;
        file.bfSize = file.bfOffBits + sizeof rows;
        // Closed at the end of this block, so the data is on disk before the table reads the file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&file), sizeof file);
        out.write(reinterpret_cast<const char*>(&info), sizeof info);
        out.write(reinterpret_cast<const char*>(colours), sizeof colours);
        out.write(reinterpret_cast<const char*>(rows), sizeof rows);
    }
    ResourceTable table;
    // Naming a file that does not exist must not spoil the table: FLAG still loads, and only the
    // lookup of 12 fails.
    table.BitmapFile("FLAG", path).BitmapFile(12, std::string(dir) + "/missing.bmp");
    InstallResources(nullptr, std::move(table));

    // A module keeps a packed DIB: the resource starts with the info header.
    std::vector<std::uint8_t> bytes = Bytes(nullptr, "FLAG", RT_BITMAP);
    ASSERT_GE(bytes.size(), sizeof(BITMAPINFOHEADER));
    // The low byte of biSize, 40. The file header has been dropped, or its type field would stand
    // here.
    EXPECT_EQ(bytes[0], sizeof(BITMAPINFOHEADER));

    HBITMAP bitmap = LoadBitmap(nullptr, "flag");
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 1);
    DeleteObject(bitmap);
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(12)), nullptr); // its file is missing
    // The file goes first, because rmdir removes only an empty directory.
    std::remove(path.c_str());
    rmdir(dir);
}

} // namespace
