// The object information dialogs on a headless screen with the application palette realised as
// the program realises it, over a full-screen chart-like parent, in a scratch working directory
// that holds PICTURES.INF, its text files and pictures as each test writes them.
#pragma once

#include "platform/display/Inject.h"
#include "platform/owl/Window.h"
#include "platform/win32/windows.h"
#include "src/PaletteManager.h"
#include "src/ZevResources.h"
#include "tests/src/zev/ScratchWorkingDirectory.h"
#include "tests/support/WindowTest.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// A BMP file of 8 bits per pixel (or 24 without a table) whose pixel (x, y), top row first, is
// `pixel(x, y)`: an index into the table, or with no table an RGB colour.
inline std::string BmpFile(const std::vector<COLORREF>& table, int width, int height,
                           const std::function<std::uint32_t(int, int)>& pixel) {
    const int bits = table.empty() ? 24 : 8;
    const int rowBytes = ((width * bits / 8) + 3) & ~3;
    const std::uint32_t tableBytes = static_cast<std::uint32_t>(table.size()) * 4;
    const std::uint32_t offset = 14 + 40 + tableBytes;
    std::string file;
    const auto put = [&file](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    file += "BM";
    put(offset + static_cast<std::uint32_t>(rowBytes * height), 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4); // bottom-up
    put(1, 2);
    put(static_cast<std::uint32_t>(bits), 2);
    put(0, 4); // BI_RGB
    put(static_cast<std::uint32_t>(rowBytes * height), 4);
    put(2835, 4);
    put(2835, 4);
    put(static_cast<std::uint32_t>(table.size()), 4);
    put(0, 4);
    for (COLORREF c : table) {
        put(GetBValue(c), 1);
        put(GetGValue(c), 1);
        put(GetRValue(c), 1);
        put(0, 1);
    }
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixel(x, y);
            if (bits == 8) {
                row += static_cast<char>(p);
            } else {
                row += static_cast<char>(GetBValue(p));
                row += static_cast<char>(GetGValue(p));
                row += static_cast<char>(GetRValue(p));
            }
        }
        row.resize(static_cast<std::size_t>(rowBytes), '\0');
        file += row;
    }
    return file;
}

struct ObjectInfoDialogsFixture {
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    ObjectInfoDialogsFixture() {
        InitPalette(ZEV_SOURCE_DIR "/data");
        HDC screen = ::GetDC(nullptr);
        ::SetSystemPaletteUse(screen, SYSPAL_NOSTATIC);
        HPALETTE old = ::SelectPalette(screen, GetApplicationPalette(), FALSE);
        ::RealizePalette(screen);
        ::SelectPalette(screen, old, FALSE);
        ::ReleaseDC(nullptr, screen);
        InstallZevResources();
        std::filesystem::create_directories(artefacts);
        parent.Attr.Style = WS_POPUP | WS_VISIBLE;
        parent.Attr.W = kWidth;
        parent.Attr.H = kHeight;
        parent.Create();
        system.PumpUntilIdle();
    }
    ~ObjectInfoDialogsFixture() {
        parent.Destroy();
        HDC screen = ::GetDC(nullptr);
        ::SetSystemPaletteUse(screen, SYSPAL_STATIC);
        ::ReleaseDC(nullptr, screen);
        DonePalette();
    }
    // Writes a file of the scratch directory, making its folder.
    void Write(const std::string& name, const std::string& contents) const {
        const auto path = std::filesystem::path(scratch.Directory().Path()) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }
    // A PICTURES.INF with the scratch folders "pics/" and "texts/" and the sections given.
    void WritePicturesInf(const std::string& sections) const {
        Write("PICTURES.INF", "[DIRECTORIES]\nPICTDIR=pics/\nTEXTDIR=texts/\n" + sections);
    }
    static void ClickOn(HWND window) {
        RECT r;
        ::GetWindowRect(window, &r);
        Inject::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static std::string TextOf(HWND window) {
        std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(window)) + 1, '\0');
        text.resize(static_cast<std::size_t>(::GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    // Taken before the working directory changes.
    std::string artefacts = (std::filesystem::current_path() / "build" / "artefacts").string();
    TestWindowSystem system{kWidth, kHeight};
    TScratchWorkingDirectory scratch;
    TWindow parent{nullptr, "Chart"};
};
