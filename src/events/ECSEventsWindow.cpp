/*
 * Shows the stored events as three level buttons and one message line. Adding or removing events
 * changes the list, the counts, the current level and the displayed event under the list's lock,
 * then posts a refresh; the handler of that message updates the controls, so adding and removing
 * do not touch them directly. A click on a level button shows that level's first showable event,
 * and a click on the line deletes the displayed one. Expired events go during idle time, and a
 * timer blinks the alarm button. Registered clients are called after an event has been stored.
 */
#include "src/events/ECSEventsWindow.h"

#include "platform/owl/Button.h"
#include "platform/owl/EventEntries.h"
#include "platform/win32/windows.h"
#include "src/FontLoader.h"
#include "src/ZevResources.h"
#include "src/events/MessageStatic.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr UINT kRefreshMessage = WM_APP + 1; // the list changed; wParam 1: show the current level again
constexpr DWORD kWindowStyle = 0x56000080;
constexpr DWORD kWindowExStyle = 0x9;
constexpr DWORD kButtonStyle = 0x50004F80; // a centred bitmap that notifies
constexpr DWORD kLineStyle = 0x5002000C;
constexpr int kButtonSide = 20;
constexpr UINT kLineTextLimit = 256;
// The bitmaps of the levels: blank 1000, normal 1001, alarm 1002, warning 1003.
constexpr int kBlankBitmap = kFirstLampBitmap;
// Indexed by level (alarm, warning, normal), which is not the order of the resource numbers.
constexpr int kLevelBitmaps[TECSEvent::kLevelCount] = {kFirstLampBitmap + 2, kFirstLampBitmap + 3,
                                                         kFirstLampBitmap + 1};

} // namespace

bool TECSEventsWindow::TClientsList::Add(const TECSEventsClient& client) {
    TCriticalSection::Lock lock(m_lock);
    // An equal client is refused, so one registration never gets the same event twice and a single
    // Remove undoes it.
    if (std::find(m_clients.begin(), m_clients.end(), client) != m_clients.end())
        return false;
    m_clients.push_back(client);
    return true;
}

bool TECSEventsWindow::TClientsList::Remove(const TECSEventsClient& client) {
    TCriticalSection::Lock lock(m_lock);
    const auto found = std::find(m_clients.begin(), m_clients.end(), client);
    if (found == m_clients.end())
        return false;
    m_clients.erase(found);
    return true;
}

// The first match in order of registration wins when ranges overlap. Both ends of each range
// belong to it, and found stays untouched when nothing matches.
bool TECSEventsWindow::TClientsList::Find(std::int32_t type, std::uint32_t levelWord,
                                          TECSEventsClient& found) const {
    TCriticalSection::Lock lock(m_lock);
    for (const TECSEventsClient& client : m_clients)
        if (type >= client.typeMin && type <= client.typeMax && levelWord >= client.levelMin &&
            levelWord <= client.levelMax) {
            found = client;
            return true;
        }
    return false;
}

void TECSEventsWindow::TClientsList::Notify(const TECSEvent& event) const {
    // The lock is held during the calls, so once Remove has returned on another thread, no call to
    // that client is still running. In return a slow callback holds up Add, Remove and Find, and a
    // callback must not add or remove clients, which would change the vector under this loop.
    TCriticalSection::Lock lock(m_lock);
    for (const TECSEventsClient& client : m_clients)
        if (client.call != nullptr && client.Accepts(event))
            client.call(client.object, event);
}

// The button ids are literals here, while the constructor and CmLevel count from
// kFirstLevelButtonId: change them together.
DEFINE_RESPONSE_TABLE1(TECSEventsWindow, TWindow)
EV_WM_SIZE, EV_WM_TIMER, EV_COMMAND_AND_ID(100, CmLevel), EV_COMMAND_AND_ID(101, CmLevel),
    EV_COMMAND_AND_ID(102, CmLevel), EV_COMMAND(kMessageLineId, CmMessageLine),
    EV_MESSAGE(kRefreshMessage, EvRefresh), END_RESPONSE_TABLE;

TECSEventsWindow::TECSEventsWindow(TWindow* parent, TLayout layout)
    : TWindow(parent, "TECSEventsWindow"), m_layout(layout), m_font(GetAppFont(SMALL_FONT)) {
    // The stock font stands in when the application font is not there, so FontHeight always has a
    // font to measure.
    if (m_font == nullptr)
        m_font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    Attr.Style = kWindowStyle;
    Attr.ExStyle = kWindowExStyle;
    Attr.X = 100;
    Attr.Y = 100;
    Attr.W = 20;
    Attr.H = 40;
    SetBkgndColor(GetSysColor(COLOR_BTNFACE));
    for (int level = 0; level < TECSEvent::kLevelCount; ++level) {
        m_buttons[level] = new TButton(this, kFirstLevelButtonId + level, "", 0, 0, kButtonSide, kButtonSide);
        m_buttons[level]->Attr.Style = kButtonStyle;
    }
    m_line = new TMessageStatic(this, kMessageLineId, "", 0, 0, 100, 20, kLineTextLimit);
    m_line->Attr.Style = kLineStyle;
    m_line->Attr.ExStyle = WS_EX_STATICEDGE;
    const HINSTANCE instance = ModuleInstance(GetModule());
    m_blankBitmap = LoadBitmap(instance, MAKEINTRESOURCE(kBlankBitmap));
    for (int level = 0; level < TECSEvent::kLevelCount; ++level)
        m_levelBitmaps[level] = LoadBitmap(instance, MAKEINTRESOURCE(kLevelBitmaps[level]));
}

TECSEventsWindow::~TECSEventsWindow() {
    // The window goes first, so that no button still uses the bitmaps deleted below.
    Destroy();
    for (HBITMAP bitmap : m_levelBitmaps)
        if (bitmap != nullptr)
            DeleteObject(bitmap);
    if (m_blankBitmap != nullptr)
        DeleteObject(m_blankBitmap);
}

void TECSEventsWindow::SetupWindow() {
    TWindow::SetupWindow();
    const HFONT font = m_font;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    m_line->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    for (TButton* button : m_buttons)
        button->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    m_buttons[TECSEvent::kAlarm]->SendMessage(BM_SETSTATE, TRUE);
    for (int level = 0; level < TECSEvent::kLevelCount; ++level)
        SetButtonBitmap(level, m_blankBitmap);
    SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetTimer(kBlinkTimerId, kBlinkPeriodMs);
    // Stored last: refreshes are posted only once the buttons and the line exist and are set up.
    m_postTarget.store(GetHandle());
}

void TECSEventsWindow::CleanupWindow() {
    // Cleared before the events are removed, so that the removal, and other threads from now on,
    // post nothing to a window that is going away.
    m_postTarget.store(nullptr);
    KillTimer(kBlinkTimerId);
    RemoveEvents(nullptr, 0);
    TWindow::CleanupWindow();
}

void TECSEventsWindow::AddEvent(const TECSEvent& event) {
    // Allocated and copied before the lock is taken, to keep the locked part short. The pointer is
    // released only after Insert, so the copy is still freed if Insert throws.
    auto copy = std::make_unique<TECSEvent>(event);
    const int level = event.Level();
    bool show = false;
    {
        TCriticalSection::Lock lock(m_events.GetLock());
        m_events.Insert(copy.get());
        copy.release();
        ++m_counts[level];
        // The search always finds a level, because the count just raised is at least 1. With
        // counts {0, 2, 1} after adding a warning, level 1 is the first with events and becomes
        // current. A normal event added to the same counts does not take over and is shown only if
        // the user had already chosen level 2.
        const int* firstWithEvents = std::find_if(std::begin(m_counts), std::end(m_counts), [](int n) { return n > 0; });
        if (firstWithEvents - m_counts == level)
            m_level = level;
        show = level == m_level;
        // Kept until a refresh consumes it, so a later event of another level cannot cancel a
        // display already asked for.
        m_showPending = m_showPending || show;
    }
    PostRefresh(show);
    // Outside the events lock, so a client may call back into the event list. It gets the caller's
    // event and not the stored copy, which another thread may have deleted by now.
    m_clients.Notify(event);
}

void TECSEventsWindow::RemoveEventsOfType(std::int32_t type) {
    // The pattern has no owner, so events go whoever owns them. The time 1 only keeps the
    // constructor from reading the clock; this mode does not compare times.
    const TECSEvent pattern(type, nullptr, 0, 0, nullptr, 0, nullptr, 1);
    RemoveEvents(&pattern, kByType);
}

// A null pattern removes everything. Otherwise an event goes only if it passes the owner test and
// every mode given; a pattern without an owner skips the owner test.
void TECSEventsWindow::RemoveEvents(const TECSEvent* pattern, unsigned modes) {
    bool displayedRemoved = false;
    bool removed = false;
    {
        TCriticalSection::Lock lock(m_events.GetLock());
        for (TECSEventList::TLink* link = m_events.Head(); link != nullptr;) {
            TECSEvent* event = link->item;
            // The link is advanced first, because deleting the event takes its link out of the
            // list.
            link = link->next;
            if (pattern != nullptr) {
                const bool otherOwner =
                    pattern->owner != nullptr &&
                    (event->owner != pattern->owner || !(event->flags & TECSEvent::kOwnerRemovable));
                // The age is compared with the lifetime: an event of time 100 and lifetime 30
                // stays at 129 (29 < 30) and goes at 130. A lifetime of 0 goes at the first check.
                const bool keep = otherOwner || ((modes & kByType) && event->type != pattern->type) ||
                                  ((modes & kByLevelWord) && event->levelWord != pattern->levelWord) ||
                                  ((modes & kExpired) && pattern->time - event->time < event->lifetimeS);
                if (keep)
                    continue;
            }
            --m_counts[event->Level()];
            // The displayed pointer leads into the list and must be cleared before the event is
            // deleted. The line keeps its old text until the refresh arrives.
            if (event == m_displayed) {
                m_displayed = nullptr;
                displayedRemoved = true;
            }
            m_events.Delete(event);
            removed = true;
        }
        m_showPending = m_showPending || displayedRemoved;
    }
    if (removed)
        PostRefresh(displayedRemoved);
}

void TECSEventsWindow::PostRefresh(bool click) {
    // The handle is read once, so the value tested is the value used. Posting does not wait for
    // the window's thread, so a caller on another thread is not held up.
    if (HWND target = m_postTarget.load())
        ::PostMessageA(target, kRefreshMessage, click ? 1 : 0, 0);
}

// The bitmaps follow the counts; a level whose events changed under the shown one is shown again.
LRESULT TECSEventsWindow::EvRefresh(WPARAM, LPARAM) {
    bool has[TECSEvent::kLevelCount];
    bool show;
    int level;
    {
        TCriticalSection::Lock lock(m_events.GetLock());
        for (int i = 0; i < TECSEvent::kLevelCount; ++i)
            has[i] = m_counts[i] > 0;
        // The pending flag decides, not wParam. Taking and clearing it in one step lets several
        // queued refreshes lead to one new display.
        show = std::exchange(m_showPending, false);
        level = m_level;
    }
    if (!has[TECSEvent::kAlarm])
        m_blinkLit = true; // the next alarm shows at once
    for (int i = 0; i < TECSEvent::kLevelCount; ++i) {
        const HBITMAP shown = GetButtonBitmap(i);
        // Only a blank button gets its level's bitmap, and the alarm button only in the lit phase.
        // In the dark phase it stays blank until the timer lights it, so new events do not disturb
        // the blinking.
        if (!has[i])
            SetButtonBitmap(i, m_blankBitmap);
        else if (shown == m_blankBitmap && (i != TECSEvent::kAlarm || m_blinkLit))
            SetButtonBitmap(i, m_levelBitmaps[i]);
    }
    if (show)
        ShowLevel(level);
    return 0;
}

void TECSEventsWindow::ShowLevel(int level) {
    level = std::clamp(level, 0, TECSEvent::kLevelCount - 1);
    std::string text;
    {
        TCriticalSection::Lock lock(m_events.GetLock());
        m_level = level;
        // The displayed event may be null although the level has events, when none of them is
        // showable with a text; the line is then emptied.
        m_displayed = m_counts[level] > 0 ? m_events.FirstShowable(level) : nullptr;
        if (m_displayed != nullptr)
            text = m_displayed->Text();
    }
    for (int i = 0; i < TECSEvent::kLevelCount; ++i)
        m_buttons[i]->SendMessage(BM_SETSTATE, i == level ? TRUE : FALSE);
    m_line->SetText(text.c_str());
}

void TECSEventsWindow::CmLevel(WPARAM id) {
    ShowLevel(static_cast<int>(id) - kFirstLevelButtonId);
}

void TECSEventsWindow::CmMessageLine() {
    int level;
    {
        TCriticalSection::Lock lock(m_events.GetLock());
        // Nothing is displayed, so a click on the line has nothing to delete.
        if (m_displayed == nullptr)
            return;
        --m_counts[m_displayed->Level()];
        // Count, pointer and list change in one locked step, so nobody sees a count that differs
        // from the list.
        m_events.Delete(std::exchange(m_displayed, nullptr));
        level = m_level;
    }
    // The bitmaps come first, so a level that has just lost its last event turns blank; then the
    // next event of the same level takes the line. The level stays current even when it is empty.
    EvRefresh(0, 0);
    ShowLevel(level);
}

bool TECSEventsWindow::IdleAction(long idleCount) {
    // Once per idle period is enough, at its first call. The pattern is built with time 0 and so
    // carries the current time.
    if (idleCount == 0) {
        const TECSEvent now(0, nullptr, 0, 0, nullptr, 0, nullptr);
        RemoveEvents(&now, kExpired);
    }
    return TWindow::IdleAction(idleCount);
}

void TECSEventsWindow::EvTimer(UINT timerId) {
    if (timerId != kBlinkTimerId) {
        DefaultProcessing();
        return;
    }
    bool alarms;
    {
        TCriticalSection::Lock lock(m_events.GetLock());
        alarms = m_counts[TECSEvent::kAlarm] > 0;
    }
    if (!alarms)
        return;
    // The phase flips only while there are alarms; EvRefresh sets it back to lit when the last one
    // is gone.
    m_blinkLit = !m_blinkLit;
    SetButtonBitmap(TECSEvent::kAlarm, m_blinkLit ? m_levelBitmaps[TECSEvent::kAlarm] : m_blankBitmap);
}

void TECSEventsWindow::SetButtonBitmap(int level, HBITMAP bitmap) {
    // Setting the same bitmap again would only repaint the button.
    if (GetButtonBitmap(level) != bitmap)
        m_buttons[level]->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
}

HBITMAP TECSEventsWindow::GetButtonBitmap(int level) const {
    return reinterpret_cast<HBITMAP>(m_buttons[level]->SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
}

bool TECSEventsWindow::IsButtonPushed(int level) const {
    return (m_buttons[level]->SendMessage(BM_GETSTATE) & BST_PUSHED) != 0;
}

int TECSEventsWindow::GetCurrentLevel() const {
    TCriticalSection::Lock lock(m_events.GetLock());
    return m_level;
}

int TECSEventsWindow::GetEventCount(int level) const {
    // The level is not checked here and must be 0 to 2.
    TCriticalSection::Lock lock(m_events.GetLock());
    return m_counts[level];
}

std::string TECSEventsWindow::GetMessageText() const {
    // Reads the control and not the list, so the text can lag behind a change until the posted
    // refresh is handled.
    return m_line->GetText();
}

int TECSEventsWindow::FontHeight() const {
    TScreenDC dc;
    dc.SelectObject(m_font);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    return metrics.tmHeight;
}

void TECSEventsWindow::EvSize(UINT, const TSize& size) {
    const int h = FontHeight();
    // With a font height of 16 one row wants 20 pixels and two rows want 38.
    const int wantedHeight = m_layout == TLayout::OneRow ? h + 4 : 2 * h + 6;
    if (size.cy != wantedHeight) {
        const TRect window = GetWindowRect();
        const TRect client = GetClientRect();
        // The frame, window height less client height, is added to the wanted client height. The
        // resize sends a new size message, and that call does the layout, so this one stops here.
        SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - client.Height() + wantedHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    const int cx = size.cx;
    const int cy = size.cy;
    if (m_layout == TLayout::OneRow) {
        const int y = (cy - h) / 2;
        for (int i = 0; i < TECSEvent::kLevelCount; ++i)
            m_buttons[i]->SetWindowPos(nullptr, 2 + i * (h + 2), y, h, h, SWP_NOZORDER | SWP_NOACTIVATE);
        // For h = 16 the buttons stand at 2, 20 and 38, and the line starts at 56 and takes the
        // rest of the width.
        m_line->SetWindowPos(nullptr, 3 * h + 8, y, cx - (3 * h + 8), h, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // The spare width is shared as four equal gaps: for cx = 100 and h = 16 each is 13, and
        // the buttons stand at 13, 42 and 71. In a window narrower than three buttons the gap is
        // held at 0, so they touch but do not overlap.
        const int gx = std::max(0, (cx - 3 * h) / 4);
        const int gy = std::max(0, (cy - 2 * h) / 3);
        for (int i = 0; i < TECSEvent::kLevelCount; ++i)
            m_buttons[i]->SetWindowPos(nullptr, (i + 1) * gx + i * h, gy, h, h, SWP_NOZORDER | SWP_NOACTIVATE);
        m_line->SetWindowPos(nullptr, 0, 2 * gy + h, cx, h, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    DefaultProcessing();
}
