/*
 * Draws one indicator button and keeps its level and label in step with messages posted by other
 * threads. OnMessage runs in the posting thread, updates m_level and m_label and posts a window
 * message; EvShowLabel then calls ShowLabel in the GUI thread, which sets the caption and
 * invalidates the window for Paint. IdleAction covers what no post announces: a class that has
 * become empty, or one that already held messages when it was bound. Both writers of the level
 * hold the class's message lock, while m_labelLock covers only the label text.
 */
#include "src/framework/MessageIndicator.h"

#include "platform/owl/EventEntries.h"
#include "platform/win32/windows.h"
#include "src/FontLoader.h"
#include "src/PaletteManager.h"

#include <cstring>

namespace {
// The label is set and the indicator repainted in the GUI thread.
constexpr UINT kShowLabelMessage = WM_USER + 0x140;
constexpr std::size_t kMaxLabel = 255;
// System palette entries of the levels (alarm, warning, normal) and of a label on colour.
constexpr WORD kLevelColours[3] = {249, 3, 2};
constexpr WORD kLabelOnColour = 255;
constexpr UINT kCentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
} // namespace

DEFINE_RESPONSE_TABLE1(TMessageServer::TIndicator, TControl)
EV_WM_NCHITTEST, EV_WM_LBUTTONDOWN, EV_WM_RBUTTONDOWN, EV_MESSAGE(kShowLabelMessage, EvShowLabel),
    END_RESPONSE_TABLE;

TMessageServer::TIndicator::TIndicator(TMessageServer* server, int index)
    : TControl(server, kFirstIndicatorId + index, "", 0, 0, 1, 1), TClient(server), m_owner(server) {
    Attr.ExStyle |= WS_EX_STATICEDGE;
}

// The wait comes before the members are destroyed, because an OnMessage still running in another
// thread uses m_label and its lock.
TMessageServer::TIndicator::~TIndicator() {
    DetachAndWait();
}

const char* TMessageServer::TIndicator::GetClassName() {
    return "TMessageServerIndicator";
}

void TMessageServer::TIndicator::GetWindowClass(WNDCLASS& windowClass) {
    TControl::GetWindowClass(windowClass);
    // Win32 takes a system colour as a class brush only when its index is raised by one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1));
}

void TMessageServer::TIndicator::SetupWindow() {
    TControl::SetupWindow();
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetSmallFont()), TRUE);
}

// Returns a copy, so callers can draw or set the caption without holding the lock.
std::string TMessageServer::TIndicator::Label() const {
    std::lock_guard guard(m_labelLock);
    return m_label;
}

void TMessageServer::TIndicator::SetLabel(const char* label) {
    std::lock_guard guard(m_labelLock);
    // A null name gives an empty label; a longer one is cut after 255 bytes.
    m_label = label != nullptr ? std::string(label, strnlen(label, kMaxLabel)) : std::string();
}

void TMessageServer::TIndicator::ShowLabel() {
    // Cleared before the label is read: a label set after the read then posts a new request
    // instead of relying on this one.
    m_labelPosted.store(false);
    const std::string label = Label();
    if (GetHandle() == nullptr)
        return;
    SetCaption(label.c_str());
    Invalidate(true);
}

LRESULT TMessageServer::TIndicator::EvShowLabel(WPARAM, LPARAM) {
    ShowLabel();
    return 0;
}

// The label starts as the class name in both modes. With showClass off and the level still kIdle,
// the next idle pass replaces it with the kind of the newest stored message.
void TMessageServer::TIndicator::Bind(TClass* cls, bool showClass) {
    m_showClass.store(showClass);
    m_bound.store(cls);
    SetLabel(cls->Name());
    ShowLabel();
}

void TMessageServer::TIndicator::Unbind() {
    m_bound.store(nullptr);
    SetLabel("");
    ShowLabel();
}

void TMessageServer::TIndicator::OnMessage(TMessage* message) {
    TMessageRegInfo* kind = message->Kind();
    TClass* cls = kind->Class();
    {
        // Keeps the update whole against IdleAction, which tests for an empty list and resets the
        // level under the same lock.
        std::lock_guard guard(cls->MessageLock());
        if (m_showClass.load()) {
            // The label is fixed in this mode, so only a changed level needs a repaint. With a
            // class of level 1, the first message finds 3 (kIdle) and goes on; the next finds 1
            // and returns if no request is pending.
            if (m_level.exchange(cls->Level()) == cls->Level() && !m_labelPosted.load())
                return;
        } else {
            m_level.store(kind->Level());
            SetLabel(kind->Name());
        }
    }
    // One pending request is enough: the GUI thread reads the newest label.
    if (!m_labelPosted.exchange(true))
        if (!PostMessage(kShowLabelMessage))
            m_labelPosted.store(false);
}

bool TMessageServer::TIndicator::IdleAction(long idleCount) {
    TClass* cls = m_bound.load();
    if (idleCount == 0 && cls != nullptr) {
        bool changed = false;
        {
            std::lock_guard guard(cls->MessageLock());
            const auto& messages = cls->MessagesLocked();
            if (messages.empty()) {
                // The exchange reports a change only on the first pass after the list empties, so
                // an idle class is not repainted over and over.
                if (m_level.exchange(kIdle) != kIdle) {
                    SetLabel(cls->Name());
                    changed = true;
                }
            } else if (!m_showClass.load() && m_level.load() == kIdle) {
                // The list is in ascending time, so its last message is the newest.
                TMessageRegInfo* kind = messages.back()->Kind();
                m_level.store(kind->Level());
                SetLabel(kind->Name());
                changed = true;
            }
        }
        if (changed)
            ShowLabel();
    }
    return TControl::IdleAction(idleCount);
}

void TMessageServer::TIndicator::Paint(TDC& dc, bool erase, TRect& rect) {
    TControl::Paint(dc, erase, rect);
    TClass* cls = m_bound.load();
    if (cls == nullptr)
        return;
    RECT client = GetClientRect();
    const std::string label = Label();
    int level;
    {
        std::lock_guard guard(cls->MessageLock());
        level = m_level.load();
    }
    HGDIOBJ oldFont = ::SelectObject(dc, GetSmallFont() != nullptr ? GetSmallFont() : GetStockObject(DEFAULT_GUI_FONT));
    if (level == kIdle) {
        if (!label.empty()) {
            ::SetBkMode(dc, TRANSPARENT);
            ::SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            ::DrawText(dc, label.c_str(), -1, &client, kCentredLine);
        }
    } else {
        HPALETTE identity = GetIdentityPalette();
        HPALETTE oldPalette = nullptr;
        if (identity != nullptr) {
            oldPalette = ::SelectPalette(dc, identity, FALSE);
            ::RealizePalette(dc);
        }
        // Levels 0, 1 and 2 pick entries 249, 3 and 2; a level outside that range is drawn as 2.
        HBRUSH brush = ::CreateSolidBrush(PALETTEINDEX(kLevelColours[level < 0 || level > 2 ? 2 : level]));
        HGDIOBJ oldBrush = ::SelectObject(dc, brush);
        ::RoundRect(dc, client.left, client.top, client.right, client.bottom, 6, 6);
        if (!label.empty()) {
            const COLORREF oldColour = ::SetTextColor(dc, PALETTEINDEX(kLabelOnColour));
            const int oldMode = ::SetBkMode(dc, TRANSPARENT);
            ::DrawText(dc, label.c_str(), -1, &client, kCentredLine);
            ::SetTextColor(dc, oldColour);
            ::SetBkMode(dc, oldMode);
        }
        ::SelectObject(dc, oldBrush);
        ::DeleteObject(brush);
        if (oldPalette != nullptr)
            ::SelectPalette(dc, oldPalette, FALSE);
    }
    ::SelectObject(dc, oldFont);
}

// The whole window counts as client area, so clicks on its edge also arrive as ordinary button
// messages.
UINT TMessageServer::TIndicator::EvNCHitTest(const TPoint&) {
    return HTCLIENT;
}

void TMessageServer::TIndicator::EvLButtonDown(UINT, const TPoint&) {
    // Takes the form of a control's notification; the server's OnIndicator turns the id back into
    // an index.
    if (m_bound.load() != nullptr)
        m_owner->PostMessage(WM_COMMAND, static_cast<WPARAM>(Attr.Id), reinterpret_cast<LPARAM>(GetHandle()));
}

void TMessageServer::TIndicator::EvRButtonDown(UINT modKeys, const TPoint& point) {
    m_owner->EvRButtonDown(modKeys, point);
}
