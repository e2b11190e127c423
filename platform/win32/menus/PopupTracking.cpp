// The loop of a tracked popup menu.
//
// State: a stack of open popups (levels); level 0 is the menu tracked, level n+1 the sub-menu
// of level n's highlighted item. Each level has at most one highlighted item.
// Transitions:
//   Open       -> Tracking    Start (WM_INITMENUPOPUP, first popup, capture)
//   Tracking   -> Tracking    Highlight, OpenSubMenu, CloseLevelsFrom
//   Tracking   -> Ended       Choose (a command), Cancel (Esc, click outside, EndMenu, WM_QUIT,
//                             the owner or the menu destroyed)
//   Ended      -> (returned)  Finish (popups closed, notifications, the command posted)
// Invariants (CheckState): every level but the last has its highlighted item opening the next
// level's menu; no level is open after Finish.
#include "platform/win32/menus/PopupTracking.h"

#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/kernel/ThreadId.h"
#include "platform/win32/menus/MenuObject.h"
#include "platform/win32/menus/PopupPlacement.h"
#include "platform/win32/menus/PopupWindow.h"
#include "platform/win32/sound/Sound.h"
#include "platform/win32/window/Input.h"
#include "platform/win32/window/MessageQueue.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/SystemMetrics.h"
#include "platform/win32/window/Timers.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowLifecycle.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

#include <cassert>
#include <cctype>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr UINT_PTR kCascadeTimer = 0x4D45; // on the first popup's window

class MenuTracker;
// Set while a tracker exists on this thread. It lets EndMenu reach the running loop and lets
// TrackPopupMenuEx refuse a second menu inside the first.
thread_local MenuTracker* t_tracker = nullptr;

class MenuTracker {
public:
    MenuTracker(HWND owner, UINT flags) : m_owner(owner), m_flags(flags) { t_tracker = this; }
    ~MenuTracker() { t_tracker = nullptr; }
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    bool Start(HMENU menu, POINT point, const RECT* excluded);
    void Run();
    void Finish();
    // Just marks the end. The popups stay open until Run leaves its loop and Finish closes them,
    // so this may be called from within a notification.
    void Cancel() { m_ended = true; }
    UINT Chosen() const { return m_chosen; }
    HWND RootWindow() const { return m_levels.empty() ? nullptr : m_levels.front().hwnd; }

private:
    // Owns the view its window was given as a raw pointer, so the view must live until the window
    // is destroyed. Moving a Level keeps the view's address, which lets the vector reallocate
    // freely.
    struct Level {
        std::unique_ptr<PopupView> view;
        HWND hwnd = nullptr;
        RECT rect{}; // screen
    };

    bool OwnerAlive() const { return IsWindow(m_owner) != FALSE; }
    // SendMessage runs the owner's code before it returns, and that code may change or destroy
    // menus, destroy the owner or call EndMenu. Anything looked up before a Notify has to be
    // checked again after it.
    void Notify(UINT message, WPARAM wParam, LPARAM lParam) {
        if (!(m_flags & TPM_NONOTIFY) && OwnerAlive())
            SendMessageA(m_owner, message, wParam, lParam);
    }
    // The items of a level's menu, or null (and the loop ends) when the menu is gone.
    const std::vector<MenuItem>* Items(std::size_t level);
    // A copy: the owner may change or destroy the menu whenever it is told something.
    std::optional<MenuItem> ItemAt(std::size_t level, int index);
    bool OpenLevel(HMENU menu, int parentIndex);
    bool AddLevel(std::unique_ptr<PopupView> view, const RECT& rect);
    void CloseLevelsFrom(std::size_t level);
    void Highlight(std::size_t level, int index, bool byMouse);
    void OpenSubMenu(std::size_t level, bool highlightFirst);
    void Step(std::size_t level, int direction);
    void Choose(std::size_t level, int index);
    std::size_t KeyboardLevel() const;
    bool HandleMessage(const MSG& msg);
    void HandleMouse(const MSG& msg);
    void HandleKey(WPARAM key);
    void HandleMnemonic(char character);
    void CheckState() const;

    HWND m_owner;
    UINT m_flags;
    std::vector<Level> m_levels;
    bool m_ended = false;
    // 0 means that nothing was chosen, so an item with id 0 ends the menu without a command.
    UINT m_chosen = 0;
    std::size_t m_cascadeLevel = 0; // the level whose highlighted item the cascade timer opens
    bool m_cascadePending = false;
};

const std::vector<MenuItem>* MenuTracker::Items(std::size_t level) {
    auto menu = level < m_levels.size()
                    ? HandleTable::LookupAs<MenuObject>(m_levels[level].view->menu, HandleKind::Menu)
                    : nullptr;
    if (!menu) {
        m_ended = true;
        return nullptr;
    }
    return &menu->items; // the handle table's entry keeps it; menus are GUI-thread objects
}

std::optional<MenuItem> MenuTracker::ItemAt(std::size_t level, int index) {
    const std::vector<MenuItem>* items = Items(level);
    // The layout was measured when the level opened, and the owner may have added items since. An
    // index must be within both the current items and the measured rows.
    if (!items || index < 0 || static_cast<std::size_t>(index) >= items->size() ||
        static_cast<std::size_t>(index) >= m_levels[level].view->layout.rows.size())
        return std::nullopt;
    return (*items)[static_cast<std::size_t>(index)];
}

// Measures with the menu font in a screen device context, as the popup's window does not exist
// yet. The old font is selected back before the context is released.
std::unique_ptr<PopupView> MeasuredView(HMENU menu, const MenuObject& object) {
    auto view = std::make_unique<PopupView>();
    view->menu = menu;
    HDC dc = GetDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    view->layout = MeasurePopup(dc, object.items);
    SelectObject(dc, oldFont);
    ReleaseDC(nullptr, dc);
    return view;
}

RECT ScreenRect() {
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool MenuTracker::OpenLevel(HMENU menu, int parentIndex) {
    // Sent before measuring, so that the owner can fill or update the sub-menu first; the checks
    // after it catch a menu, owner or loop that ended meanwhile.
    Notify(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
           MAKELPARAM(static_cast<WORD>(parentIndex), FALSE));
    auto object = FindMenuObject(menu);
    if (!object || m_ended || !OwnerAlive())
        return false;
    std::unique_ptr<PopupView> view = MeasuredView(menu, *object);
    // OpenSubMenu calls this when the parent is the last level, so back() is the parent, and its
    // ItemAt check has proved that the row exists.
    const Level& parent = m_levels.back();
    const RECT& row = parent.view->layout.rows[static_cast<std::size_t>(parentIndex)];
    // row.top is measured from the window's top and includes the frame. Taking the frame off puts
    // the sub-menu's first row, which has the same offset, level with the parent's row.
    RECT rect = PlaceSubMenu(parent.rect, parent.rect.top + row.top - kPopupFrame, view->layout.size,
                             kSubMenuOverlap, ScreenRect());
    return AddLevel(std::move(view), rect);
}

bool MenuTracker::AddLevel(std::unique_ptr<PopupView> view, const RECT& rect) {
    // The window gets a pointer to the view before the level takes ownership. If creation fails,
    // the view is freed on return and no level is added.
    HWND hwnd = CreatePopupWindow(m_owner, rect, view.get());
    if (!hwnd)
        return false;
    m_levels.push_back({std::move(view), hwnd, rect});
    return true;
}

// Sends the opening notifications in order, then opens the first popup. The menu is looked up
// after them because the owner may rebuild or destroy it in response. On failure the caller still
// runs Finish, so the enter-loop message is matched by an exit.
bool MenuTracker::Start(HMENU menu, POINT point, const RECT* excluded) {
    Notify(WM_ENTERMENULOOP, TRUE, 0);
    Notify(WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    Notify(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    auto object = FindMenuObject(menu);
    if (!object || !OwnerAlive())
        return false;
    std::unique_ptr<PopupView> view = MeasuredView(menu, *object);
    RECT rect = PlacePopupMenu(point, view->layout.size, m_flags, excluded, ScreenRect());
    if (!AddLevel(std::move(view), rect))
        return false;
    // With the capture, mouse messages go to the first popup's window wherever the pointer is;
    // HandleMouse relies on that to see clicks outside and over deeper levels.
    SetCapture(RootWindow());
    return true;
}

void MenuTracker::CloseLevelsFrom(std::size_t level) {
    // A pending cascade for a level being closed has no item left to open. The timer is stopped
    // before the loop because RootWindow is null once level 0 has been popped.
    if (m_cascadePending && m_cascadeLevel >= level) {
        m_cascadePending = false;
        KillTimer(RootWindow(), kCascadeTimer);
    }
    while (m_levels.size() > level) {
        // The level leaves the stack before its window is destroyed, so code run by the
        // destruction or the notification does not find a dead window in m_levels. `closing` keeps
        // the view alive until both are done.
        Level closing = std::move(m_levels.back());
        m_levels.pop_back();
        DestroyWindow(closing.hwnd);
        Notify(WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(closing.view->menu), 0);
    }
}

// Moves the highlight of one level and closes the levels below it, which belonged to the old item.
// An index of -1 clears the highlight and sends no WM_MENUSELECT.
void MenuTracker::Highlight(std::size_t level, int index, bool byMouse) {
    PopupView& view = *m_levels[level].view;
    // Repeated mouse moves over one row end here, so they neither close its open sub-menu nor
    // restart the timer.
    if (view.selected == index)
        return;
    CloseLevelsFrom(level + 1);
    view.selected = index;
    InvalidateRect(m_levels[level].hwnd, nullptr, FALSE);
    std::optional<MenuItem> item = ItemAt(level, index);
    if (!item)
        return;
    UINT flags = (item->state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) | MF_HILITE |
                 (item->subMenu ? MF_POPUP : 0) | (byMouse ? MF_MOUSESELECT : 0);
    // WM_MENUSELECT identifies a popup item by its position and other items by their command id,
    // of which the low 16 bits are sent.
    WORD idOrPosition = static_cast<WORD>(item->subMenu ? static_cast<UINT>(index) : item->id);
    Notify(WM_MENUSELECT, MAKEWPARAM(idOrPosition, static_cast<WORD>(flags)),
           reinterpret_cast<LPARAM>(m_levels[level].view->menu));
    // Only the mouse starts the delayed opening; keys open a sub-menu through OpenSubMenu. Moving
    // to another popup item of the level sets the same timer again, which restarts the delay.
    if (byMouse && item->subMenu && !item->IsGrayed()) {
        m_cascadeLevel = level;
        m_cascadePending = true;
        SetTimer(RootWindow(), kCascadeTimer, kCascadeDelayMs, nullptr);
    }
}

void MenuTracker::OpenSubMenu(std::size_t level, bool highlightFirst) {
    int index = m_levels[level].view->selected;
    std::optional<MenuItem> item = ItemAt(level, index);
    if (!item || !item->subMenu || item->IsGrayed())
        return;
    // Opens a popup if this is the last level; otherwise the highlighted item's sub-menu is
    // already open and is reused.
    if (m_levels.size() == level + 1 && !OpenLevel(item->subMenu, index))
        return;
    // A highlight already present in the sub-menu is kept. After a mouse opening there is none, so
    // a later Right key comes here to enter the popup that is showing.
    if (highlightFirst && m_levels.size() > level + 1 && m_levels[level + 1].view->selected < 0)
        Step(level + 1, +1);
}

void MenuTracker::Step(std::size_t level, int direction) {
    const std::vector<MenuItem>* items = Items(level);
    if (!items || items->empty())
        return;
    int count = static_cast<int>(std::min(items->size(), m_levels[level].view->layout.rows.size()));
    int index = m_levels[level].view->selected;
    // Without a highlight the search starts just outside the list. With 5 items, Down gives (-1 +
    // 1 + 5) % 5 = 0 and Up gives (5 - 1 + 5) % 5 = 4.
    if (index < 0)
        index = direction > 0 ? -1 : count;
    // At most one full round, so a menu of nothing but separators ends without a highlight. Grayed
    // items are not skipped.
    for (int tries = 0; tries < count; ++tries) {
        index = (index + direction + count) % count;
        if (!(*items)[static_cast<std::size_t>(index)].IsSeparator()) {
            // Returns straight after this call, because its notification may let the owner change
            // the list `items` points to.
            Highlight(level, index, false);
            return;
        }
    }
}

// Acts on an item as Enter does: a sub-menu is opened with its first item highlighted, a command
// is recorded and ends the loop. The command is not sent from here; Finish does that once the
// popups are closed.
void MenuTracker::Choose(std::size_t level, int index) {
    std::optional<MenuItem> item = ItemAt(level, index);
    if (!item || item->IsSeparator() || item->IsGrayed())
        return;
    Highlight(level, index, false);
    if (item->subMenu) {
        OpenSubMenu(level, true);
        return;
    }
    m_chosen = item->id;
    m_ended = true;
}

// The deepest level with a highlight takes the keys. A sub-menu opened by the mouse has none at
// first, so the arrow keys keep moving in its parent until Right enters it.
std::size_t MenuTracker::KeyboardLevel() const {
    for (std::size_t level = m_levels.size(); level-- > 0;)
        if (m_levels[level].view->selected >= 0)
            return level;
    return 0;
}

void MenuTracker::HandleMouse(const MSG& msg) {
    POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    // The message's coordinates are relative to the capturing window, while the levels are
    // compared in screen coordinates.
    ClientToScreen(msg.hwnd, &pt);
    std::size_t level = m_levels.size();
    // Searches from the top popup down, so a sub-menu wins where it overlaps its parent. When no
    // level is hit, the final decrement wraps `level` to the largest value, which makes `inside`
    // false.
    while (level-- > 0) {
        const RECT& rect = m_levels[level].rect;
        if (pt.x >= rect.left && pt.x < rect.right && pt.y >= rect.top && pt.y < rect.bottom)
            break;
    }
    bool inside = level < m_levels.size();
    int index = -1;
    if (inside) {
        index = PopupRowAt(m_levels[level].view->layout,
                           {pt.x - m_levels[level].rect.left, pt.y - m_levels[level].rect.top});
        std::optional<MenuItem> item = ItemAt(level, index);
        if (!item || item->IsSeparator())
            index = -1;
    }
    switch (msg.message) {
    case WM_MOUSEMOVE:
        // Leaving for a frame or separator clears the highlight in the last level alone. In a
        // parent level it is ignored, since clearing would close the sub-menu the pointer may be
        // on its way to.
        if (inside && (index >= 0 || level + 1 == m_levels.size()))
            Highlight(level, index, true);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        if (!inside) {
            Cancel();
            break;
        }
        if (index >= 0) {
            // Pressing opens a sub-menu at once, without the cascade delay; a command waits for
            // the button to be released.
            Highlight(level, index, true);
            OpenSubMenu(level, false);
        }
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // The right button chooses items only when the caller asked for that with TPM_RIGHTBUTTON.
        if (msg.message == WM_RBUTTONUP && !(m_flags & TPM_RIGHTBUTTON))
            break;
        if (inside && index >= 0) {
            std::optional<MenuItem> item = ItemAt(level, index);
            // A popup item was already opened by the press, so releasing over it does nothing.
            if (item && !item->subMenu)
                Choose(level, index);
        }
        break;
    default:
        break;
    }
}

void MenuTracker::HandleKey(WPARAM key) {
    std::size_t level = KeyboardLevel();
    switch (key) {
    case VK_UP:
        Step(level, -1);
        break;
    case VK_DOWN:
        Step(level, +1);
        break;
    case VK_RIGHT:
        OpenSubMenu(level, true);
        break;
    case VK_LEFT:
        // Left goes back one level and does nothing in the first popup, whereas Escape there ends
        // the menu.
        if (m_levels.size() > 1)
            CloseLevelsFrom(m_levels.size() - 1);
        break;
    case VK_ESCAPE:
        if (m_levels.size() > 1)
            CloseLevelsFrom(m_levels.size() - 1);
        else
            Cancel();
        break;
    case VK_RETURN:
        // With no highlight the index is -1, which ItemAt rejects, so Enter then does nothing.
        Choose(level, m_levels[level].view->selected);
        break;
    case VK_MENU:
    case VK_F10:
        Cancel();
        break;
    default:
        break;
    }
}

void MenuTracker::HandleMnemonic(char character) {
    std::size_t level = KeyboardLevel();
    const std::vector<MenuItem>* items = Items(level);
    if (!items)
        return;
    char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    std::vector<int> matches;
    // The label alone is searched, so an '&' in the accelerator text is no mnemonic. Grayed items
    // count as matches, though Choose refuses them.
    for (std::size_t i = 0; i < items->size() && i < m_levels[level].view->layout.rows.size(); ++i)
        if (!(*items)[i].IsSeparator() && MnemonicOf(ItemLabel((*items)[i].text)) == wanted)
            matches.push_back(static_cast<int>(i));
    if (matches.empty()) {
        MessageBeep(0);
        return;
    }
    if (matches.size() == 1) {
        Choose(level, matches.front());
        return;
    }
    // Several items share the letter: each press highlights the next of them.
    int current = m_levels[level].view->selected;
    // Falls back to the first match when none follows the highlight: with matches 1, 4 and 6, a
    // highlight on 4 moves to 6, and one on 6 returns to 1.
    int next = matches.front();
    for (int match : matches)
        if (match > current) {
            next = match;
            break;
        }
    Highlight(level, next, false);
}

// Returns true when the menu has used up the message; false lets Run dispatch it, so painting and
// other windows' timers carry on while the menu is open.
bool MenuTracker::HandleMessage(const MSG& msg) {
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
        if (msg.hwnd == RootWindow())
            HandleMouse(msg);
        return true; // the menu has the mouse: nothing else sees it meanwhile
    }
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        HandleKey(msg.wParam);
        return true;
    case WM_CHAR:
        HandleMnemonic(static_cast<char>(msg.wParam));
        return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
        return true;
    case WM_TIMER:
        if (msg.hwnd != RootWindow() || msg.wParam != kCascadeTimer)
            return false;
        // Stopped on its first tick, because a window timer would otherwise repeat.
        KillTimer(RootWindow(), kCascadeTimer);
        // A tick queued before the cascade was cancelled finds the flag cleared and is swallowed.
        // Otherwise the item highlighted now is opened.
        if (m_cascadePending && m_cascadeLevel < m_levels.size()) {
            m_cascadePending = false;
            OpenSubMenu(m_cascadeLevel, false);
        }
        return true;
    default:
        return false;
    }
}

void MenuTracker::CheckState() const {
#ifndef NDEBUG
    for (std::size_t level = 0; level + 1 < m_levels.size(); ++level)
        assert(m_levels[level].view->selected >= 0);
#endif
}

void MenuTracker::Run() {
    ThreadQueue& queue = CurrentQueue();
    // Raised for the length of the loop; the exits are breaks rather than returns, so the matching
    // decrement is reached.
    ++queue.modalDepth;
    while (!m_ended) {
        CheckState();
        // Checked on each pass, because a message handled in the previous one may have destroyed
        // the owner or the first popup.
        if (!OwnerAlive() || !IsWindow(RootWindow())) {
            Cancel();
            break;
        }
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Sent directly and not through Notify, so TPM_NONOTIFY does not suppress it. Its
            // handler may end the menu, hence the test before waiting.
            SendMessageA(m_owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(RootWindow()));
            if (!m_ended)
                WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            // PM_REMOVE took the quit message off the queue; it is posted again so that the outer
            // message loop also ends.
            PostQuitMessage(static_cast<int>(msg.wParam));
            Cancel();
            break;
        }
        // HandleMessage consumes key presses, so they do not reach the second TranslateMessage
        // below and produce one WM_CHAR, not two.
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
            TranslateMessage(&msg); // the mnemonic letters arrive as WM_CHAR
        if (HandleMessage(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    --queue.modalDepth;
}

void MenuTracker::Finish() {
    // Saved first, because closing the levels empties the stack that RootWindow reads.
    HWND root = RootWindow();
    CloseLevelsFrom(0);
    if (GetCapture() == root)
        ReleaseCapture();
    Notify(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    Notify(WM_EXITMENULOOP, TRUE, 0);
    // Posted rather than sent, so the owner handles the command after tracking has returned. With
    // TPM_RETURNCMD the caller gets the id as the result instead.
    if (m_chosen && !(m_flags & (TPM_RETURNCMD | TPM_NONOTIFY)) && OwnerAlive())
        PostMessageA(m_owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(m_chosen), 0), 0);
}

} // namespace

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
    if (!FindMenuObject(menu))
        return FALSE;
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The loop reads this thread's queue alone, so a window of another thread would not get its
    // messages through it.
    if (GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return FALSE;
    }
    if (params && params->cbSize != sizeof(TPMPARAMS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (t_tracker) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return FALSE;
    }
    MenuTracker tracker(owner, flags);
    bool shown = tracker.Start(menu, {x, y}, params ? &params->rcExclude : nullptr);
    if (shown)
        tracker.Run();
    // Runs after a failed Start too, to close whatever opened and send the closing notifications.
    tracker.Finish();
    if (!shown)
        return FALSE;
    // With TPM_RETURNCMD, 0 means the menu was cancelled; without it, TRUE says just that the menu
    // was shown.
    return (flags & TPM_RETURNCMD) ? static_cast<BOOL>(tracker.Chosen()) : TRUE;
}

// The unnamed int and the rectangle are ignored; an excluded rectangle can be given through
// TrackPopupMenuEx.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
    if (!t_tracker)
        return FALSE;
    t_tracker->Cancel();
    // The loop may be asleep in WaitMessage and does not notice the flag until a message arrives,
    // so an empty one is posted to wake it.
    if (HWND root = t_tracker->RootWindow())
        PostMessageA(root, WM_NULL, 0, 0);
    return TRUE;
}
