// The SDL2 presenter: one window showing the screen scaled to fit (letterboxed), converting
// palette indices through the system palette at each present, so a palette change shows at
// once without a repaint. It presents only frames that changed, at most at the display's
// refresh rate, and feeds mouse and keyboard events to the window system with coordinates
// scaled back to the screen. Closing its window sends WM_CLOSE to the main window.
//
// Its own thread owns every SDL call (video is initialised, pumped and drawn there), so the
// GUI thread's message loop never waits on the display.
#pragma once

#include <atomic>
#include <string>
#include <thread>

class SdlPresenter {
public:
    SdlPresenter() = default;
    ~SdlPresenter() { Stop(); }
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    // Starts the presenter thread; false (and why) when SDL cannot open a window.
    bool Start(bool fullscreen, std::string& error);
    void Stop();

private:
    void Run(bool fullscreen, std::string* error, std::atomic<int>* started);

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

// The window system's virtual key for an SDL key code, or 0.
int VirtualKeyFromSdl(int sdlKeycode);
