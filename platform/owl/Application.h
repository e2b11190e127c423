// The application: the program's module, its one main window and its message loop.
//
// Run = InitApplication, InitInstance (InitMainWindow, then create and show the main window),
// MessageLoop, TermInstance. The loop gives each message to ProcessAppMsg (the pre-processing
// of the window it is for and of that window's parents: accelerators, dialog navigation) and
// dispatches it otherwise; while the queue is empty it calls IdleAction with a count that
// starts at 0 after each batch of messages, until IdleAction returns false, and then waits.
// Commands no window handles reach the application's own response table. There is one
// application object at a time.
#pragma once

#include "platform/owl/EventHandler.h"
#include "platform/owl/Module.h"
#include "platform/owl/ResponseTable.h"
#include "platform/win32/WinTypes.h"

class TFrameWindow;

class TApplication : public TModule, public virtual TEventHandler {
public:
    explicit TApplication(const char* name = nullptr);
    // Deletes the main window object (and so its windows) if it still exists.
    ~TApplication() override;

    static TApplication* Current();

    virtual int Run();
    virtual void InitApplication();
    virtual void InitInstance();
    virtual void InitMainWindow();
    virtual int TermInstance(int status);
    virtual int MessageLoop();
    virtual bool IdleAction(long idleCount);
    virtual bool ProcessAppMsg(MSG& msg);
    // Dispatches every message waiting; true when there was at least one. A WM_QUIT ends the
    // message loop with its exit code.
    bool PumpWaitingMessages();
    virtual bool CanClose();

    TFrameWindow* GetMainWindow() const { return m_mainWindow; }
    // The previous main window, which the caller then owns.
    TFrameWindow* SetMainWindow(TFrameWindow* window);
    void SetCmdShow(int cmdShow) { m_cmdShow = cmdShow; }

    DECLARE_RESPONSE_TABLE(TApplication);

private:
    TFrameWindow* m_mainWindow = nullptr;
    int m_cmdShow;
    bool m_breakMessageLoop = false;
    int m_messageLoopResult = 0;
};
