/*
 * Takes a program from start-up to exit code: Run sets the application up, creates and shows the
 * main window, pumps messages until WM_QUIT and passes the exit code through TermInstance.
 * MessageLoop and PumpWaitingMessages share the break flag and the result, so a WM_QUIT met in the
 * inner pump also ends the outer loop. A process-wide pointer lets code without a reference find
 * the application constructed last.
 */
#include "platform/owl/Application.h"

#include "platform/owl/Exceptions.h"
#include "platform/owl/FrameWindow.h"
#include "platform/win32/windows.h"

#include <atomic>

namespace {
std::atomic<TApplication*> s_current{nullptr};
}

DEFINE_RESPONSE_TABLE1(TApplication, TEventHandler)
END_RESPONSE_TABLE;

TApplication::TApplication(const char* name) : TModule(name != nullptr ? name : ""), m_cmdShow(SW_SHOWNORMAL) {
    s_current.store(this);
}

TApplication::~TApplication() {
    // The window is deleted while s_current still points here, so code run by its destruction can
    // still use Current.
    delete m_mainWindow;
    m_mainWindow = nullptr;
    TApplication* self = this;
    // Clears the pointer only if it still names this object; a newer application stays current.
    s_current.compare_exchange_strong(self, nullptr);
}

TApplication* TApplication::Current() { return s_current.load(); }

int TApplication::Run() {
    InitApplication();
    InitInstance();
    const int status = MessageLoop();
    return TermInstance(status);
}

void TApplication::InitApplication() {}

void TApplication::InitInstance() {
    InitMainWindow();
    if (m_mainWindow == nullptr)
        throw TXOwl("Application \"" + GetName() + "\" has no main window");
    m_mainWindow->Create();
    m_mainWindow->Show(m_cmdShow);
}

void TApplication::InitMainWindow() { SetMainWindow(new TFrameWindow(nullptr, GetName().c_str())); }

int TApplication::TermInstance(int status) { return status; }

TFrameWindow* TApplication::SetMainWindow(TFrameWindow* window) {
    TFrameWindow* previous = m_mainWindow;
    m_mainWindow = window;
    return previous;
}

int TApplication::MessageLoop() {
    long idleCount = 0;
    m_breakMessageLoop = false;
    m_messageLoopResult = 0;
    while (!m_breakMessageLoop) {
        // The argument is the count before the increment: 0, 1, 2 and so on while the queue stays
        // empty. The queue is pumped after each idle step, so long idle work should be split over
        // several calls.
        if (!IdleAction(idleCount++))
            WaitMessage();
        if (PumpWaitingMessages())
            idleCount = 0;
    }
    return m_messageLoopResult;
}

bool TApplication::PumpWaitingMessages() {
    MSG msg{};
    bool found = false;
    while (!m_breakMessageLoop && PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        found = true;
        // GetMessageA returns 0 for WM_QUIT, whose wParam is the exit code.
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            m_breakMessageLoop = true;
            m_messageLoopResult = static_cast<int>(msg.wParam);
            break;
        }
        if (!ProcessAppMsg(msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return found;
}

bool TApplication::ProcessAppMsg(MSG& msg) {
    // The nearest window to accept the message wins. Handles without a TWindow are passed over and
    // the walk goes on; a message with no window skips the loop and is dispatched.
    for (HWND hwnd = msg.hwnd; hwnd != nullptr; hwnd = ::GetParent(hwnd)) {
        TWindow* window = TWindow::GetWindowPtr(hwnd);
        if (window != nullptr && window->PreProcessMsg(msg))
            return true;
    }
    return false;
}

bool TApplication::IdleAction(long idleCount) {
    return m_mainWindow != nullptr && m_mainWindow->GetHandle() != nullptr && m_mainWindow->IdleAction(idleCount);
}

bool TApplication::CanClose() { return m_mainWindow == nullptr || m_mainWindow->CanClose(); }
