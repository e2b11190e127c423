/*
 * Ties C++ window objects to HWNDs and carries each message from the window system to a handler. A
 * locked map finds the object for an HWND. StdWndProc looks it up there, ReceiveMessage records
 * the message and guards against deletion, and WindowProc picks a response-table entry or falls
 * back to DefaultProcessing. Create leaves the object in a thread-local so that the first message
 * can bind it, while a control class that never reaches StdWndProc is subclassed afterwards.
 * Binding lasts until WM_NCDESTROY or the destructor, and the shared liveness token tells callers
 * up the stack whether the object survived a handler.
 */
#include "platform/owl/Window.h"

#include "platform/owl/Application.h"
#include "platform/owl/Exceptions.h"
#include "platform/owl/FrameWindow.h"
#include "platform/owl/Module.h"
#include "platform/win32/windows.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace {

// HWND -> object, for every bound window of every thread.
std::mutex& BindingLock() {
    static std::mutex lock;
    return lock;
}
std::unordered_map<HWND, TWindow*>& Bindings() {
    static std::unordered_map<HWND, TWindow*> bindings;
    return bindings;
}

// The object whose CreateWindowEx is running on this thread: the first message of the new
// HWND binds it.
thread_local TWindow* t_creating = nullptr;

constexpr const char* kDefaultClassName = "ZevFrameworkWindow";

} // namespace

DEFINE_RESPONSE_TABLE1(TWindow, TEventHandler)
EV_WM_PAINT,
EV_WM_CLOSE,
EV_WM_DESTROY,
EV_WM_ERASEBKGND,
EV_WM_SETCURSOR,
END_RESPONSE_TABLE;

// The module falls back from the argument to the parent's and then to null. No HWND exists yet, so
// callers and derived constructors can still change Attr before Create reads it.
TWindow::TWindow(TWindow* parent, const char* title, TModule* module)
    : m_parent(parent), m_module(module != nullptr ? module : (parent != nullptr ? parent->m_module : nullptr)),
      m_title(title != nullptr ? title : "") {
    if (parent != nullptr) {
        Attr.Style = WS_CHILD | WS_VISIBLE;
        parent->AddChild(this);
    } else {
        Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        // CW_USEDEFAULT lets the window system place and size a top-level window. A child keeps
        // the zeros of TWindowAttr until someone sets its rectangle.
        Attr.X = Attr.Y = Attr.W = Attr.H = CW_USEDEFAULT;
    }
}

// The token turns false first, so any frame up the stack that holds a copy stops touching this
// object. The child loop ends because each child's destructor removes itself from m_children
// through its m_parent.
TWindow::~TWindow() {
    *m_alive = false;
    // Children first: they are objects of this window and go with it.
    while (!m_children.empty())
        delete m_children.back();
    if (m_parent != nullptr)
        m_parent->RemoveChild(this);
    // Unbinding comes before DestroyWindow, so messages sent during the destruction find no object
    // and cannot reach a half-destroyed one. As a result CleanupWindow does not run on this path.
    if (m_handle != nullptr) {
        HWND hwnd = m_handle;
        WNDPROC original = m_defaultProc;
        Unbind();
        // The saved procedure goes back only while StdWndProc is still the installed one; if other
        // code has subclassed the window since, its procedure stays in place. A window bound
        // through Bind alone has no saved procedure and skips this.
        if (original != nullptr && original != &StdWndProc &&
            reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) == &StdWndProc)
            SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        ::DestroyWindow(hwnd);
    }
}

TApplication* TWindow::GetApplication() { return TApplication::Current(); }

// The lock covers the lookup, not the object's lifetime: the pointer returned is good only while
// nothing deletes the window.
TWindow* TWindow::GetWindowPtr(HWND hwnd) {
    std::lock_guard lock(BindingLock());
    auto found = Bindings().find(hwnd);
    return found != Bindings().end() ? found->second : nullptr;
}

void TWindow::Bind(HWND hwnd) {
    m_handle = hwnd;
    m_cleanedUp = false; // CleanupWindow runs once for each HWND the object gets
    std::lock_guard lock(BindingLock());
    Bindings()[hwnd] = this;
}

// The handle becomes null in one atomic step, so another thread reads either the old HWND or null.
// The map entry is erased only if it still names this object, which keeps a later binding of the
// same HWND intact.
void TWindow::Unbind() {
    const HWND hwnd = m_handle.exchange(nullptr);
    std::lock_guard lock(BindingLock());
    auto found = Bindings().find(hwnd);
    if (found != Bindings().end() && found->second == this)
        Bindings().erase(found);
}

// The order matters: the old procedure is read before it is replaced, and the map entry exists
// before StdWndProc is installed, so the first redirected message already finds its object and a
// default procedure.
void TWindow::AttachHandle(HWND hwnd) {
    m_defaultProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    Bind(hwnd);
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StdWndProc));
}

void TWindow::AddChild(TWindow* child) { m_children.push_back(child); }

void TWindow::RemoveChild(TWindow* child) { std::erase(m_children, child); }

// Moves the object between the two child lists first, which also changes who deletes it, and then
// moves the HWND if there is one. With a null parent nobody's destructor deletes this object any
// more.
void TWindow::SetParent(TWindow* newParent) {
    if (m_parent != nullptr)
        m_parent->RemoveChild(this);
    m_parent = newParent;
    if (m_parent != nullptr)
        m_parent->AddChild(this);
    if (m_handle != nullptr)
        ::SetParent(m_handle, m_parent != nullptr ? m_parent->GetHandle() : nullptr);
}

// Searches direct children only, in the order they were added; with duplicate ids the earliest one
// wins.
TWindow* TWindow::ChildWithId(int id) const {
    for (TWindow* child : m_children)
        if (child->Attr.Id == id)
            return child;
    return nullptr;
}

// A class that overrides GetWindowClass to change the icon, brush or style should return its own
// name here too, since Register does nothing for a name that is already registered.
const char* TWindow::GetClassName() { return kDefaultClassName; }

void TWindow::GetWindowClass(WNDCLASS& windowClass) {
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &StdWndProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = m_module != nullptr ? m_module->GetInstance() : nullptr;
    windowClass.hIcon = nullptr;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A class brush may be a system colour index plus one; the added one keeps index 0 distinct
    // from a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = GetClassName();
}

bool TWindow::Register() {
    const char* name = GetClassName();
    WNDCLASS existing{};
    HINSTANCE instance = m_module != nullptr ? m_module->GetInstance() : nullptr;
    // The second lookup, with a null instance, finds system-wide classes. A hit in either counts
    // as success, so controls of existing classes and second windows of one class register
    // nothing.
    if (GetClassInfoA(instance, name, &existing) || GetClassInfoA(nullptr, name, &existing))
        return true;
    WNDCLASS windowClass{};
    GetWindowClass(windowClass);
    // Set again after the virtual call, so the name registered is the one just looked up even if
    // an override of GetWindowClass changed it.
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass) != 0;
}

// Calling it again while the HWND exists does nothing and returns true. Failures leave as
// exceptions, so false is not returned here.
bool TWindow::Create() {
    if (m_handle != nullptr)
        return true;
    if (m_parent != nullptr && m_parent->GetHandle() == nullptr)
        throw TXOwl("Window creation failed: the parent of \"" + m_title + "\" has no window");
    if (!Register())
        throw TXOwl(std::string("Window creation failed: class \"") + GetClassName() + "\" cannot be registered");
    const bool child = (Attr.Style & WS_CHILD) != 0;
    // CreateWindowEx takes the control id in the menu parameter for a WS_CHILD window. A top-level
    // window passes null here; Attr.Menu is not used by this function.
    HMENU menu = child ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(Attr.Id)) : nullptr;
    HINSTANCE instance = m_module != nullptr ? m_module->GetInstance() : nullptr;
    m_setupFailure = nullptr;
    m_cleanedUp = false;
    // The previous value is kept so that a creation nested inside another puts the outer pending
    // object back when it finishes.
    TWindow* outer = t_creating;
    t_creating = this;
    HWND hwnd = CreateWindowExA(Attr.ExStyle, GetClassName(), m_title.c_str(), Attr.Style, Attr.X, Attr.Y, Attr.W,
                                Attr.H, m_parent != nullptr ? m_parent->GetHandle() : nullptr, menu, instance,
                                Attr.Param);
    const bool foreignClass = t_creating == this; // no message reached StdWndProc: a control class
    t_creating = outer;
    // Tested before the null check because a throwing SetupWindow makes WM_CREATE return -1, which
    // also yields a null HWND; the caller then gets the original exception instead of the general
    // one.
    if (m_setupFailure) {
        std::exception_ptr failure = m_setupFailure;
        m_setupFailure = nullptr;
        std::rethrow_exception(failure);
    }
    if (hwnd == nullptr)
        throw TXOwl(std::string("Window creation failed: class \"") + GetClassName() + "\"");
    // The control's own procedure has already handled WM_CREATE, so SetupWindow is called directly
    // here, and what it throws goes straight to the caller.
    if (foreignClass) {
        AttachHandle(hwnd);
        SetupWindow();
    }
    return true;
}

void TWindow::SetupWindow() { CreateChildren(); }

void TWindow::CreateChildren() {
    // Copied: a child's SetupWindow may add or remove children of this window.
    const std::vector<TWindow*> children = m_children;
    // A copy of the shared token outlives the object, so it can still be read after a child's
    // creation has deleted this window.
    const auto alive = m_alive;
    for (TWindow* child : children) {
        if (!*alive)
            return;
        if (child->WantsAutoCreate() && child->GetHandle() == nullptr &&
            std::find(m_children.begin(), m_children.end(), child) != m_children.end())
            child->Create();
    }
}

void TWindow::CleanupWindow() {}

LRESULT CALLBACK TWindow::StdWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWindow* window = GetWindowPtr(hwnd);
    // An unknown HWND is claimed only while an object without a handle is waiting on this thread.
    // Clearing t_creating at once stops further new windows from being bound to the same object,
    // and tells Create that the class is the framework's own.
    if (window == nullptr && t_creating != nullptr && t_creating->m_handle == nullptr) {
        window = t_creating;
        t_creating = nullptr;
        window->m_defaultProc = &::DefWindowProcA;
        window->Bind(hwnd);
    }
    // Reached, for example, by messages that arrive after the destructor has unbound the object.
    if (window == nullptr)
        return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    return window->ReceiveMessage(msg, wParam, lParam);
}

LRESULT TWindow::ReceiveMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    const auto alive = m_alive;
    // Handling nests: a handler that sends this window another message overwrites m_current.
    // Restoring the outer record lets DefaultProcessing still forward the right message when the
    // outer handler resumes.
    const TCurrentEvent outer = m_current;
    m_current = {msg, wParam, lParam};
    // The flag is set before the call, so a second WM_DESTROY for the same HWND, even one raised
    // from within CleanupWindow, does not run it again.
    if (msg == WM_DESTROY && !m_cleanedUp) {
        m_cleanedUp = true;
        CleanupWindow();
        if (!*alive)
            return 0;
    }
    LRESULT result = 0;
    // The WM_CREATE handler runs first and can refuse the window with -1, in which case
    // SetupWindow is skipped. Exceptions are caught here because they must not travel through
    // CreateWindowEx.
    if (msg == WM_CREATE) {
        result = WindowProc(msg, wParam, lParam);
        if (*alive && result != -1) {
            try {
                SetupWindow();
            } catch (...) {
                // Fails the creation; Create rethrows it once CreateWindowEx has returned.
                if (*alive)
                    m_setupFailure = std::current_exception();
                result = -1;
            }
        }
    } else {
        result = WindowProc(msg, wParam, lParam);
    }
    if (!*alive)
        return result;
    m_current = outer;
    // WM_NCDESTROY is the last message an HWND receives. Unbinding waits until it has been
    // handled, because DefWindowProc needs the handle; afterwards the object can be created again.
    if (msg == WM_NCDESTROY) {
        Unbind();
        m_defaultProc = nullptr;
    }
    return result;
}

// Commands, notifications and enabling requests are looked up by id as well as message, so they
// branch off first. The rest are matched by message number alone.
LRESULT TWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND)
        return EvCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
    if (msg == WM_NOTIFY && lParam != 0)
        return EvNotify(static_cast<UINT>(wParam), *reinterpret_cast<NMHDR*>(lParam));
    if (msg == WM_COMMAND_ENABLE) {
        EvCommandEnable(*reinterpret_cast<TCommandEnabler*>(lParam));
        return 0;
    }
    TEventInfo info(msg);
    if (Find(info))
        return Dispatch(info, wParam, lParam);
    return DefaultProcessing();
}

// Uses the message recorded by ReceiveMessage, not a handler's parameters, so a handler that wants
// changed values forwarded must call DefWindowProc itself.
LRESULT TWindow::DefaultProcessing() { return DefWindowProc(m_current.Msg, m_current.WParam, m_current.LParam); }

LRESULT TWindow::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (m_handle == nullptr)
        return 0;
    // The saved procedure is null for a window bound only through Bind, which then uses the system
    // default.
    WNDPROC proc = m_defaultProc != nullptr ? m_defaultProc : &::DefWindowProcA;
    return CallWindowProcA(proc, m_handle, msg, wParam, lParam);
}

LRESULT TWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return ReceiveMessage(msg, wParam, lParam);
}

LRESULT TWindow::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageA(m_handle, msg, wParam, lParam);
}

bool TWindow::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) const {
    // The handle is read once; a stale handle makes the post fail rather than reach another window.
    const HWND hwnd = m_handle.load();
    return hwnd != nullptr && ::PostMessageA(hwnd, msg, wParam, lParam) != FALSE;
}

// True means the message became a command and is used up, so the caller should not dispatch it as
// well.
bool TWindow::PreProcessMsg(MSG& msg) {
    return Attr.AccelTable != nullptr && m_handle != nullptr &&
           TranslateAcceleratorA(m_handle, Attr.AccelTable, &msg) != 0;
}

// Packs the parts back into message form for the handlers: id 5 with code 0x0300 gives a wParam of
// 0x03000005. Both id and code are cut to 16 bits there.
LRESULT TWindow::EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) {
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(notifyCode));
    const LPARAM lParam = reinterpret_cast<LPARAM>(hWndCtl);
    if (hWndCtl != nullptr) {
        TWindow* control = GetWindowPtr(hWndCtl);
        if (control != nullptr && control != this) {
            TEventInfo atChild(WM_COMMAND, kNotifyAtChildId, notifyCode);
            if (control->Find(atChild))
                return control->Dispatch(atChild, wParam, lParam);
        }
    }
    // Menus send code 0, accelerators 1; a button's click (BN_CLICKED, 0) is its command too.
    const bool command = hWndCtl == nullptr || notifyCode == 0;
    // Other notification codes stay with this window's own table; only commands travel on to the
    // parents and the application.
    if (!command) {
        TEventInfo info(WM_COMMAND, id, notifyCode);
        if (Find(info))
            return Dispatch(info, wParam, lParam);
        return DefaultProcessing();
    }
    LRESULT result = 0;
    const auto alive = m_alive;
    if (RouteCommand(id, wParam, lParam, result))
        return result;
    return *alive ? DefaultProcessing() : 0;
}

// The control's object is found from hwndFrom, not from the id, and its at-child entry ends the
// search. Only without one does this window's table get the id and code.
LRESULT TWindow::EvNotify(UINT id, NMHDR& notifyInfo) {
    const WPARAM wParam = id;
    const LPARAM lParam = reinterpret_cast<LPARAM>(&notifyInfo);
    TWindow* control = GetWindowPtr(notifyInfo.hwndFrom);
    if (control != nullptr && control != this) {
        TEventInfo atChild(WM_NOTIFY, kNotifyAtChildId, notifyInfo.code);
        if (control->Find(atChild))
            return control->Dispatch(atChild, wParam, lParam);
    }
    TEventInfo info(WM_NOTIFY, id, notifyInfo.code);
    if (Find(info))
        return Dispatch(info, wParam, lParam);
    return DefaultProcessing();
}

bool TWindow::RouteCommand(UINT id, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    TEventInfo info(WM_COMMAND, id);
    // Follows the object tree, not the HWND tree, and the nearest entry wins. It returns right
    // after Dispatch because the handler may have deleted any window on the path. When nothing
    // matches, result is left untouched.
    for (TWindow* window = this; window != nullptr; window = window->m_parent) {
        if (window->Find(info)) {
            result = window->Dispatch(info, wParam, lParam);
            return true;
        }
    }
    TApplication* application = GetApplication();
    if (application != nullptr && application->Find(info)) {
        result = application->Dispatch(info, wParam, lParam);
        return true;
    }
    return false;
}

bool TWindow::IdleAction(long idleCount) {
    bool more = false;
    const auto alive = m_alive;
    const std::vector<TWindow*> children = m_children;
    for (TWindow* child : children) {
        if (!*alive)
            return false;
        // An earlier child's idle work may have deleted this one, so the pointer from the copied
        // list is compared with the live list before it is used.
        if (std::find(m_children.begin(), m_children.end(), child) != m_children.end())
            more = child->IdleAction(idleCount) || more;
    }
    return more;
}

// The enabler travels by address in lParam, so the handler changes the caller's object. Without an
// entry it comes back unchanged.
void TWindow::EvCommandEnable(TCommandEnabler& commandEnabler) {
    TEventInfo info(WM_COMMAND_ENABLE, commandEnabler.GetId());
    if (Find(info))
        Dispatch(info, 0, reinterpret_cast<LPARAM>(&commandEnabler));
}

// Asks down the tree and stops at the first refusal. Children without an HWND have no say.
bool TWindow::CanClose() {
    for (TWindow* child : m_children)
        if (child->GetHandle() != nullptr && !child->CanClose())
            return false;
    return true;
}

void TWindow::CloseWindow(int retVal) {
    if (CanClose())
        Destroy(retVal);
}

// Does not ask CanClose; CloseWindow is the polite way. The result is stored first because
// WM_DESTROY is handled inside DestroyWindow and the object may be gone once that returns.
void TWindow::Destroy(int retVal) {
    m_destroyResult = retVal;
    if (m_handle != nullptr)
        ::DestroyWindow(m_handle);
}

void TWindow::EvClose() { CloseWindow(); }

// Destroying the application's main window posts WM_QUIT, which ends the message loop; other
// windows just go away.
void TWindow::EvDestroy() {
    TApplication* application = GetApplication();
    if (application != nullptr && application->GetMainWindow() == this)
        PostQuitMessage(0);
    DefaultProcessing();
}

// Returning true tells the window system that the background is done. The brush is made and
// deleted on each call, so a colour change needs no cached brush replaced.
bool TWindow::EvEraseBkgnd(HDC dc) {
    if (!m_hasBkgndColor)
        return DefaultProcessing() != 0;
    HBRUSH brush = CreateSolidBrush(m_bkgndColor);
    TRect client = GetClientRect();
    ::FillRect(dc, &client, brush);
    DeleteObject(brush);
    return true;
}

void TWindow::EvPaint() {
    // A control of a class the platform supplies paints itself.
    if (m_defaultProc != nullptr && m_defaultProc != &::DefWindowProcA) {
        DefaultProcessing();
        return;
    }
    TPaintDC dc(m_handle);
    // Paint receives a copy of the update rectangle, so an override may modify it without altering
    // the paint record.
    TRect rect(dc.Ps.rcPaint);
    Paint(dc, dc.Ps.fErase != FALSE, rect);
}

void TWindow::Paint(TDC&, bool, TRect&) {}

// The result is ShowWindow's: whether the window was visible before, not whether the call worked.
bool TWindow::Show(int cmdShow) { return m_handle != nullptr && ShowWindow(m_handle, cmdShow) != FALSE; }
bool TWindow::IsWindow() const { return m_handle != nullptr && ::IsWindow(m_handle) != FALSE; }
bool TWindow::IsWindowVisible() const { return m_handle != nullptr && ::IsWindowVisible(m_handle) != FALSE; }
// True means the window was disabled before the call.
bool TWindow::EnableWindow(bool enable) { return ::EnableWindow(m_handle, enable) != FALSE; }
bool TWindow::IsWindowEnabled() const { return ::IsWindowEnabled(m_handle) != FALSE; }

bool TWindow::SetWindowPos(HWND insertAfter, const TRect& rect, UINT flags) {
    return SetWindowPos(insertAfter, rect.left, rect.top, rect.Width(), rect.Height(), flags);
}
bool TWindow::SetWindowPos(HWND insertAfter, int x, int y, int w, int h, UINT flags) {
    // Before creation the rectangle is stored in Attr for Create to use; insertAfter and flags
    // play no part then.
    if (m_handle == nullptr) {
        Attr.X = x;
        Attr.Y = y;
        Attr.W = w;
        Attr.H = h;
        return true;
    }
    return ::SetWindowPos(m_handle, insertAfter, x, y, w, h, flags) != FALSE;
}
bool TWindow::MoveWindow(int x, int y, int w, int h, bool repaint) {
    if (m_handle == nullptr)
        return SetWindowPos(nullptr, x, y, w, h, 0);
    return ::MoveWindow(m_handle, x, y, w, h, repaint) != FALSE;
}
bool TWindow::MoveWindow(const TRect& rect, bool repaint) {
    return MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

TRect TWindow::GetClientRect() const {
    TRect rect;
    if (m_handle != nullptr)
        ::GetClientRect(m_handle, &rect);
    return rect;
}

TRect TWindow::GetWindowRect() const {
    TRect rect;
    if (m_handle != nullptr)
        ::GetWindowRect(m_handle, &rect);
    return rect;
}

// The text is kept in m_title even without an HWND, so a caption set early is the one Create
// passes on. Null counts as an empty title.
void TWindow::SetCaption(const char* title) {
    m_title = title != nullptr ? title : "";
    if (m_handle != nullptr)
        SetWindowTextA(m_handle, m_title.c_str());
}

// Reads the text from the HWND, so it sees what a user typed into a control, while GetCaption
// returns the stored title.
int TWindow::GetWindowText(char* buffer, int bufferSize) const {
    return ::GetWindowTextA(m_handle, buffer, bufferSize);
}
int TWindow::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_handle); }

// Takes effect at the next background erase; call Invalidate to see it sooner.
void TWindow::SetBkgndColor(COLORREF color) {
    m_hasBkgndColor = true;
    m_bkgndColor = color;
}

bool TWindow::SetCursor(TModule* module, TResId resId) {
    HCURSOR cursor = nullptr;
    if (!resId.IsNull()) {
        cursor = module != nullptr ? module->LoadCursor(resId) : ::LoadCursorA(nullptr, resId);
        if (cursor == nullptr)
            return false;
    }
    // Loaded cursors belong to their module (or are stock ones): nothing to free here.
    m_cursor = cursor;
    // Changes the pointer at once if it is already over this window; otherwise the next
    // WM_SETCURSOR does it.
    if (m_handle != nullptr && m_cursor != nullptr) {
        POINT point{};
        if (::GetCursorPos(&point) && ::WindowFromPoint(point) == m_handle)
            ::SetCursor(m_cursor);
    }
    return true;
}

bool TWindow::EvSetCursor(HWND hWndCursor, UINT hitTest, UINT) {
    // The window's own cursor applies only to its client area. Borders and child windows go to
    // default processing.
    if (hWndCursor == m_handle && hitTest == static_cast<UINT>(HTCLIENT) && m_cursor != nullptr) {
        ::SetCursor(m_cursor);
        return true;
    }
    return DefaultProcessing() != 0;
}

HWND TWindow::SetFocus() { return ::SetFocus(m_handle); }
// With a null procedure the timer arrives as WM_TIMER messages through the response table.
UINT_PTR TWindow::SetTimer(UINT_PTR timerId, UINT elapseMs, TIMERPROC proc) {
    return ::SetTimer(m_handle, timerId, elapseMs, proc);
}
bool TWindow::KillTimer(UINT_PTR timerId) { return ::KillTimer(m_handle, timerId) != FALSE; }

// A null rectangle means the whole client area. The erase request reaches Paint later as its erase
// argument.
void TWindow::Invalidate(bool erase) { ::InvalidateRect(m_handle, nullptr, erase); }
void TWindow::InvalidateRect(const TRect& rect, bool erase) { ::InvalidateRect(m_handle, &rect, erase); }
void TWindow::Validate() { ::ValidateRect(m_handle, nullptr); }
void TWindow::ValidateRect(const TRect& rect) { ::ValidateRect(m_handle, &rect); }
// Paints now if anything is invalid, by sending WM_PAINT directly rather than waiting for the
// queue to empty.
void TWindow::UpdateWindow() { ::UpdateWindow(m_handle); }
