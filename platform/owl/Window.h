// A framework window: a C++ object that owns at most one HWND and answers its messages through
// its response table.
//
// Construction is separate from creation: the constructor fills Attr and links the object into
// its parent's children; Create makes the HWND (registering the window class on first use) and
// calls SetupWindow while WM_CREATE is handled, which by default creates the children that are
// not created yet. CleanupWindow runs when WM_DESTROY arrives, however the HWND is destroyed.
// Deleting a TWindow destroys its HWND without calling back into the object and deletes its
// child objects.
//
// A window may be deleted by another window while one of its own handlers is running (a dialog
// telling its owner that it closed, and the owner deleting it). The framework keeps a liveness
// token for each window and touches nothing of a window after a call that could delete it until
// the token says it still lives; handlers written on the framework must do the same (IsAlive()).
//
// Commands (WM_COMMAND from a menu or accelerator) go to the window's own table; TFrameWindow
// first offers them along its command chain. A control's notification (WM_COMMAND with the
// control's handle, or WM_NOTIFY) is offered first to the control's own framework object (its
// EV_..._AT_CHILD entries), then to the parent's table (EV_CHILD_NOTIFY, EV_NOTIFY and their
// named forms); a click (code 0) that neither takes goes on as the command of the control's id.
// Unhandled messages go to DefaultProcessing: the window class's procedure for controls,
// DefWindowProc for the framework's own classes.
//
// The window system's A/W name macros (GetClassName, SendMessage, PostMessage, GetWindowText)
// are in force here, so these members take the same names wherever the framework is used.
#pragma once

#include "platform/owl/DC.h"
#include "platform/owl/Geometry.h"
#include "platform/owl/ResId.h"
#include "platform/owl/ResponseTable.h"
#include "platform/win32/WinTypes.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UserTypes.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"

#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <vector>

class TApplication;
class TModule;

struct TWindowAttr {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
    TResId Menu;  // top-level windows
    int Id = 0;   // child windows
    LPVOID Param = nullptr;
    HACCEL AccelTable = nullptr;
};

class TWindow : public virtual TEventHandler {
public:
    explicit TWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TWindow() override;
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    TWindowAttr Attr;

    // Any thread may read the handle (to post to the window) while the owner's thread clears it.
    HWND GetHandle() const { return m_handle.load(); }
    operator HWND() const { return m_handle.load(); }
    TWindow* GetParent() const { return m_parent; }
    TModule* GetModule() const { return m_module; }
    static TApplication* GetApplication();
    // The framework object of a window handle, or null.
    static TWindow* GetWindowPtr(HWND hwnd);
    bool IsAlive() const { return *m_alive; }
    std::shared_ptr<const bool> AliveToken() const { return m_alive; }

    // Creation. Create throws TXOwl when the window system refuses the window, and rethrows
    // what SetupWindow threw.
    virtual bool Create();
    virtual void SetupWindow();
    virtual void CleanupWindow();
    virtual const char* GetClassName();
    virtual void GetWindowClass(WNDCLASS& windowClass);
    bool Register();
    // Children are created by their parent's SetupWindow unless told otherwise.
    void EnableAutoCreate(bool autoCreate) { m_autoCreate = autoCreate; }
    bool WantsAutoCreate() const { return m_autoCreate; }
    void CreateChildren();

    // Messages.
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The message being handled, to the window's default procedure.
    LRESULT DefaultProcessing();
    // What the window does with a message no entry takes: the class's own procedure for a
    // control, DefWindowProc for the framework's own classes; dialogs hand it back to the
    // dialog manager.
    virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Safe from any thread while the HWND lives; false once it is gone.
    bool PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    virtual bool PreProcessMsg(MSG& msg);
    virtual LRESULT EvCommand(UINT id, HWND hWndCtl, UINT notifyCode);
    // WM_NOTIFY from the control `id`; the record's header is `notifyInfo`.
    virtual LRESULT EvNotify(UINT id, NMHDR& notifyInfo);
    virtual void EvCommandEnable(TCommandEnabler& commandEnabler);
    // Offers a command to this window, then to each parent object, then to the application;
    // false when none of them has an entry for it.
    bool RouteCommand(UINT id, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Idle time, from the application's message loop: the default offers it to the children.
    // True asks for more idle calls before the loop waits for a message.
    virtual bool IdleAction(long idleCount);

    // Closing and destruction.
    virtual bool CanClose();
    virtual void CloseWindow(int retVal = 0);
    virtual void Destroy(int retVal = 0);

    // Children.
    const std::vector<TWindow*>& GetChildren() const { return m_children; }
    unsigned NumChildren() const { return static_cast<unsigned>(m_children.size()); }
    TWindow* ChildWithId(int id) const;
    void SetParent(TWindow* newParent);

    // The HWND's state.
    bool Show(int cmdShow);
    bool IsWindow() const;
    bool IsWindowVisible() const;
    bool EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    bool SetWindowPos(HWND insertAfter, const TRect& rect, UINT flags);
    bool SetWindowPos(HWND insertAfter, int x, int y, int w, int h, UINT flags);
    bool MoveWindow(int x, int y, int w, int h, bool repaint = false);
    bool MoveWindow(const TRect& rect, bool repaint = false);
    TRect GetClientRect() const;
    TRect GetWindowRect() const;
    void SetCaption(const char* title);
    const char* GetCaption() const { return m_title.c_str(); }
    int GetWindowText(char* buffer, int bufferSize) const;
    int GetWindowTextLength() const;
    void SetBkgndColor(COLORREF color);
    // The cursor shown while the mouse is over the client area: a cursor resource of `module`,
    // or a stock cursor (IDC_...) when `module` is null; a null id gives the class's cursor back.
    // False when the cursor cannot be loaded (the previous one stays).
    bool SetCursor(TModule* module, TResId resId);
    HCURSOR GetCursor() const { return m_cursor; }
    HWND SetFocus();
    UINT_PTR SetTimer(UINT_PTR timerId, UINT elapseMs, TIMERPROC proc = nullptr);
    bool KillTimer(UINT_PTR timerId);

    // Painting.
    void Invalidate(bool erase = true);
    void InvalidateRect(const TRect& rect, bool erase = true);
    void Validate();
    void ValidateRect(const TRect& rect);
    void UpdateWindow();
    virtual void Paint(TDC& dc, bool erase, TRect& rect);

    // Handlers the framework's own table binds.
    void EvPaint();
    void EvClose();
    void EvDestroy();
    bool EvEraseBkgnd(HDC dc);
    bool EvSetCursor(HWND hWndCursor, UINT hitTest, UINT mouseMsg);

protected:
    // Binds an HWND this object did not create (a dialog's control), routing its messages here.
    void AttachHandle(HWND hwnd);
    // Records that messages of `hwnd` are this object's, without subclassing it (a dialog,
    // whose dialog procedure hands them over).
    void Bind(HWND hwnd);
    void SetHandle(HWND hwnd) { m_handle.store(hwnd); }
    int GetDestroyResult() const { return m_destroyResult; }
    void SetDestroyResult(int result) { m_destroyResult = result; }
    std::string& Title() { return m_title; }
    static LRESULT CALLBACK StdWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    struct TCurrentEvent {
        UINT Msg = 0;
        WPARAM WParam = 0;
        LPARAM LParam = 0;
    };
    LRESULT ReceiveMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void Unbind();
    void AddChild(TWindow* child);
    void RemoveChild(TWindow* child);

    std::atomic<HWND> m_handle{nullptr};
    TWindow* m_parent;
    TModule* m_module;
    std::string m_title;
    std::vector<TWindow*> m_children;
    WNDPROC m_defaultProc = nullptr;
    TCurrentEvent m_current;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::exception_ptr m_setupFailure;
    bool m_autoCreate = true;
    bool m_cleanedUp = false;
    bool m_hasBkgndColor = false;
    COLORREF m_bkgndColor = 0;
    HCURSOR m_cursor = nullptr;
    int m_destroyResult = 0;

    DECLARE_RESPONSE_TABLE(TWindow);
};
