/*
 * Chooses between an SDL window and memory-only display, and holds that choice for the process.
 * Start settles the kind once and falls back to headless when SDL cannot run; Stop ends the
 * presenter, then writes the exit screenshot if that is still due. The kind and the presenter are
 * guarded by s_lock, while the window, thread and screenshot values are atomics, so RequestQuit
 * works from the presenter's thread without that lock.
 */
#include "platform/display/Display.h"

#include "platform/display/Screenshot.h"
#include "platform/display/SdlPresenter.h"
#include "platform/win32/kernel/ThreadId.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowTree.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace {

std::mutex s_lock;
Display::Kind s_kind = Display::Kind::None;
std::unique_ptr<SdlPresenter> s_sdl;
std::atomic<HWND> s_mainWindow{nullptr};
std::atomic<DWORD> s_guiThread{0};
std::atomic<bool> s_screenshotWritten{false};

bool DisplayVariableSet() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset.
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

namespace Display {

Kind Start() {
    // A second Start without a Stop between returns the kind already chosen and reads no setting
    // again.
    std::lock_guard guard(s_lock);
    if (s_kind != Kind::None)
        return s_kind;
    // The thread that starts the display runs the program's windows; its queue is made now, so
    // that a quit request finds it before the first window exists.
    MSG peek;
    PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE);
    s_guiThread = GetCurrentThreadId();
    const char* wanted = std::getenv("ZEV_DISPLAY");
    std::string choice = wanted ? wanted : "";
    if (choice == "headless") {
        s_kind = Kind::Headless;
        return s_kind;
    }
    if (!choice.empty() && choice != "sdl")
        std::fprintf(stderr, "zev: ZEV_DISPLAY=%s is neither sdl nor headless; trying sdl\n", choice.c_str());
    if (!DisplayVariableSet()) {
        std::fprintf(stderr, "zev: no display reachable (DISPLAY and WAYLAND_DISPLAY unset); running headless\n");
        s_kind = Kind::Headless;
        return s_kind;
    }
    const char* fullscreen = std::getenv("ZEV_FULLSCREEN");
    auto sdl = std::make_unique<SdlPresenter>();
    std::string error;
    if (!sdl->Start(fullscreen && fullscreen[0] == '1', error)) {
        std::fprintf(stderr, "zev: no display reachable (%s); running headless\n", error.c_str());
        s_kind = Kind::Headless;
        return s_kind;
    }
    s_sdl = std::move(sdl);
    s_kind = Kind::Sdl;
    return s_kind;
}

void Stop() {
    // Moved out under the lock and stopped after it is released, so that waiting for the
    // presenter's thread does not block callers of Current.
    std::unique_ptr<SdlPresenter> sdl;
    {
        std::lock_guard guard(s_lock);
        if (s_kind == Kind::None)
            return;
        sdl = std::move(s_sdl);
        s_kind = Kind::None;
    }
    if (sdl)
        sdl->Stop();
    WriteExitScreenshot();
    // Cleared so that a later Start and Stop can write a picture again.
    s_screenshotWritten = false;
}

void WriteExitScreenshot() {
    const char* path = std::getenv("ZEV_SCREENSHOT");
    // The exchange comes last, so the flag stays clear while no path is set; of several callers
    // just one gets through. A failed write counts as done too.
    if (!path || !*path || s_screenshotWritten.exchange(true))
        return;
    auto written = WriteScreenshot(path);
    if (!written)
        std::fprintf(stderr, "zev: %s\n", written.ErrorMessage().c_str());
}

Kind Current() {
    std::lock_guard guard(s_lock);
    return s_kind;
}

void SetMainWindow(HWND hwnd) { s_mainWindow.store(hwnd); }

HWND MainWindow() {
    // The stored handle may outlive its window, hence the IsWindow test before it is used.
    HWND main = s_mainWindow.load();
    if (main && IsWindow(main))
        return main;
    if (HWND foreground = GetForegroundWindow())
        return foreground;
    return GetTopWindow(nullptr);
}

void RequestQuit() {
    HWND main = s_mainWindow.load();
    if (main && IsWindow(main)) {
        PostMessageA(main, WM_CLOSE, 0, 0);
        return;
    }
    // Before the main window exists (start-up, and the boxes it shows) nothing would act on a
    // WM_CLOSE: the request ends the GUI thread's loops instead, the modal ones first.
    if (DWORD thread = s_guiThread.load())
        PostThreadMessageA(thread, WM_QUIT, 0, 0);
}

} // namespace Display
