// The whole desktop on the demo workspace behind the application, for the tests of its bars and
// dialogs: the program's resources, a message-box hook that records every box and answers it
// with the next queued answer (OK or Yes when none is queued), a start voyage dialog that
// accepts at once, and the desktop as the application's main window.
#pragma once

#include "platform/display/Screenshot.h"
#include "platform/win32/windows.h"
#include "src/ECSDesktop.h"
#include "src/ZevApplication.h"
#include "src/ZevResources.h"
#include "tests/src/app/AcceptingStartVoyage.h"
#include "tests/src/app/StartupWorkspace.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DesktopFixture : public ::testing::Test {
protected:
    // The bridge display the docked dialogs are laid out for.
    static constexpr int kScreenW = 1280;
    static constexpr int kScreenH = 1024;

    // The screen defaults to the bridge display; the layout's own tests take others.
    explicit DesktopFixture(int screenW = kScreenW, int screenH = kScreenH) : windows{screenW, screenH} {
        workspace.SetTideData(workspace.Dir() / "no-such-tides.tcd");
        InstallZevResources();
        m_previousHook = SetMessageBoxHook([this](const MessageBoxRecord& box) {
            boxes.push_back(box);
            if (!answers.empty()) {
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            }
            return (box.style & 0xF) == MB_YESNO ? IDYES : IDOK;
        });
        application = std::make_unique<TZevApplication>();
    }
    ~DesktopFixture() override {
        CloseDesktop();
        application.reset();
        SetMessageBoxHook(m_previousHook);
    }

    TECSDesktop& OpenDesktop() {
        desktop = new TECSDesktop;
        application->SetMainWindow(desktop);
        desktop->Create();
        windows.PumpUntilIdle();
        return *desktop;
    }
    void CloseDesktop() {
        if (desktop == nullptr)
            return;
        application->SetMainWindow(nullptr);
        delete std::exchange(desktop, nullptr);
    }
    void Command(HWND window, WPARAM id) {
        ::SendMessageA(window, WM_COMMAND, id, 0);
        windows.PumpUntilIdle();
    }
    void Click(HWND control) {
        RECT rect{};
        ::GetWindowRect(control, &rect);
        Inject::Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        windows.PumpUntilIdle();
    }
    // The program's own start voyage dialog in place of the one that accepts at once.
    void UseRealStartVoyageDialog() { m_acceptingStartVoyage.UseReplaced(); }
    static std::string Artefact(const char* name) {
        std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
        return std::string(ZEV_SOURCE_DIR "/build/artefacts/") + name;
    }
    // The part of the screen as a PNG file, through the system palette.
    bool ScreenshotOf(const TRect& area, const std::string& path) const {
        PALETTEENTRY palette[256] = {};
        HDC screen = GetDC(nullptr);
        GetSystemPaletteEntries(screen, 0, 256, palette);
        ReleaseDC(nullptr, screen);
        std::vector<std::uint8_t> rgb;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const PALETTEENTRY& entry = palette[std::max(0, windows.PixelAt(x, y))];
                rgb.insert(rgb.end(), {entry.peRed, entry.peGreen, entry.peBlue});
            }
        return WritePng(path, area.Width(), area.Height(), rgb).HasValue();
    }

    TestWindowSystem windows{kScreenW, kScreenH};
    StartupWorkspace workspace;
    std::vector<MessageBoxRecord> boxes;
    std::deque<int> answers;
    std::unique_ptr<TZevApplication> application;
    TECSDesktop* desktop = nullptr;

private:
    MessageBoxHook m_previousHook;
    TAcceptingStartVoyage::TInstalled m_acceptingStartVoyage;
};
