// The window that owns the active chain of UI objects of a map window and routes their commands
// (the map caption). It is mixed into a real window class, which passes itself to the
// constructor, lists TUIHandlerWindow in its response table (for kActivateUIObjMessage) and
// overrides its EvCommand with TUIHandlerWindow::EvCommand:
//
//   class TCaption : public TDialog, public TUIHandlerWindow {
//       TCaption(...) : TDialog(...), TUIHandlerWindow(static_cast<TWindow&>(*this)) {}
//       LRESULT EvCommand(UINT id, HWND ctl, UINT code) override {
//           return TUIHandlerWindow::EvCommand(id, ctl, code);
//       }
//       DECLARE_RESPONSE_TABLE(TCaption);
//   };
//   DEFINE_RESPONSE_TABLE2(TCaption, TDialog, TUIHandlerWindow) END_RESPONSE_TABLE;
//
// A chosen menu command goes to the first object of the chain whose table holds it: that object
// is cut from the objects before it (which go), made active with the command, and given the
// command only when its BeginCommand took it.
#pragma once

#include "platform/classlib/StreamableClass.h"
#include "platform/owl/ResponseTable.h"

#include <memory>

class TPvUIObj;
class TWindow;

class TUIHandlerWindow : public virtual TEventHandler, public virtual TStreamableBase {
public:
    explicit TUIHandlerWindow(TWindow& window);
    // Ends the active object's command unless it is suspended, then deletes the chain.
    ~TUIHandlerWindow() override;
    TUIHandlerWindow(const TUIHandlerWindow&) = delete;
    TUIHandlerWindow& operator=(const TUIHandlerWindow&) = delete;

    // Makes `object` (owned from now on, with its chain; null for none) the active one with
    // `command` (-1 for none): the previous chain goes unless it is the same object. True when a
    // command is running afterwards, or when the object was active with that command already.
    bool SetActiveUIObj(TPvUIObj* object, int command);
    TPvUIObj* GetActiveUIObj() const { return m_active.get(); }
    // Sends the running command to the active object again (the map window's left click); false
    // when none runs.
    bool RepeatCommand();
    // The cursor near the map's edge holds the running command; back inside, it resumes.
    void SuspendCommand();
    void ResumeCommand();
    int GetSuspendedCommand() const { return m_suspendedCommand; }

    LRESULT EvActivateUIObj(WPARAM wParam, LPARAM lParam);
    virtual LRESULT EvCommand(UINT id, HWND hWndCtl, UINT notifyCode);

    // Nothing of the handler is kept: its chain lives only while the user works with it.
    const char* streamableName() const override { return "TUIHandlerWindow"; }
    void Write(opstream&) const override {}
    void Read(ipstream&, std::uint32_t) override {}

    DECLARE_RESPONSE_TABLE(TUIHandlerWindow);

private:
    TWindow& m_window;
    std::unique_ptr<TPvUIObj> m_active;
    int m_suspendedCommand = -1;
};
