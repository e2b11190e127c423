// The program's entry: the start-up table (the static set-up of the subsystems, the navigation
// server and its inputs), then OwlMain with the application and its desktop, then the exit
// table. Headless, nobody can answer a box and nobody closes the window: boxes are answered
// with their default button (their texts go to the standard error stream), and the desktop is
// closed after ZEV_HEADLESS_SECONDS seconds on the clock (4 unless set).
#include "platform/classlib/StartupTable.h"
#include "platform/display/Display.h"
#include "platform/owl/Application.h"
#include "platform/owl/FrameWindow.h"
#include "platform/owl/ProgramEntry.h"
#include "platform/win32/windows.h"
#include "src/RichEditLibrary.h"
#include "src/ZevApplication.h"
#include "src/ZevResources.h"
#include "src/navigation/NaviStart.h"
#include "src/safety/LegCheckingThread.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kDefaultHeadlessSeconds = 4;
constexpr UINT kMainWindowPollMs = 100;

void AnswerBoxesHeadless() {
    SetMessageBoxHook([](const MessageBoxRecord& box) {
        std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
        return MessageBoxDefaultButton(box.style);
    });
}

int HeadlessSeconds() {
    const char* text = std::getenv("ZEV_HEADLESS_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : kDefaultHeadlessSeconds;
}

// Closes the desktop once the time is up and it exists (start-up may take longer).
void CALLBACK CloseHeadless(HWND, UINT, UINT_PTR timer, DWORD) {
    TApplication* application = TApplication::Current();
    TFrameWindow* desktop = application ? application->GetMainWindow() : nullptr;
    if (!desktop || !desktop->GetHandle()) {
        KillTimer(nullptr, timer);
        SetTimer(nullptr, 0, kMainWindowPollMs, CloseHeadless);
        return;
    }
    KillTimer(nullptr, timer);
    PostMessageA(desktop->GetHandle(), WM_CLOSE, 0, 0);
}

} // namespace

int main(int argc, char* argv[]) {
    Display::Start();
    if (Display::Current() == Display::Kind::Headless) {
        AnswerBoxesHeadless();
        SetTimer(nullptr, 0, static_cast<UINT>(HeadlessSeconds()) * 1000u, CloseHeadless);
    }
    InstallZevResources();
    StartupTable& table = StartupTable::Program();
    RegisterRichEditLibrary(table);
    NVS::RegisterStartup(table);
    RegisterLegCheckModule(table);
    const int status = RunOwlProgram(table, OwlMain, argc, argv);
    Display::Stop();
    return status;
}
