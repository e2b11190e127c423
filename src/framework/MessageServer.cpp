/*
 * Keeps a tree of message classes and a list of message kinds, both addressed by numeric ids, and
 * delivers posted messages to a class's list and its attached clients. Post finds the kind and its
 * clients under m_lock, then works without that lock on references and call counts it has taken.
 * Registration and indicator changes hold the root's child lock first and take m_lock inside it,
 * an order to keep. As a window, the server lays out the indicators, expires messages when idle,
 * and opens the sink to posts only between SetupWindow and CleanupWindow.
 */
#include "src/framework/MessageServer.h"

#include "platform/classlib/TTime.h"
#include "platform/owl/EventEntries.h"
#include "platform/win32/kernel/Clock.h"
#include "platform/win32/sound/Sound.h"
#include "platform/win32/windows.h"
#include "src/framework/AutoPilotAlarmMessages.h"
#include "src/framework/ChartCellMessages.h"
#include "src/framework/MessageIndicator.h"
#include "src/framework/MessageServerSink.h"
#include "src/framework/MessageSink.h"

#include <algorithm>

TMessageServer* TheMessageServer = nullptr;

DEFINE_RESPONSE_TABLE1(TMessageServer, TWindow)
EV_WM_SIZE, EV_WM_RBUTTONDOWN, EV_COMMAND_AND_ID(100, OnIndicator), EV_COMMAND_AND_ID(101, OnIndicator),
    EV_COMMAND_AND_ID(102, OnIndicator), EV_COMMAND_AND_ID(103, OnIndicator), EV_COMMAND_AND_ID(104, OnIndicator),
    EV_COMMAND_AND_ID(105, OnIndicator), EV_COMMAND_AND_ID(106, OnIndicator), EV_COMMAND_AND_ID(107, OnIndicator),
    EV_COMMAND_AND_ID(108, OnIndicator), EV_COMMAND_AND_ID(109, OnIndicator), EV_COMMAND_AND_ID(110, OnIndicator),
    EV_COMMAND_AND_ID(111, OnIndicator), EV_COMMAND_AND_ID(112, OnIndicator), EV_COMMAND_AND_ID(113, OnIndicator),
    EV_COMMAND_AND_ID(114, OnIndicator), EV_COMMAND_AND_ID(115, OnIndicator), END_RESPONSE_TABLE;

namespace {
TMessageServer::TMessageDescriptor RootDescriptor() {
    TMessageServer::TMessageDescriptor root;
    root.Name = "ROOT";
    root.Text = "All classes";
    root.Flags = 0x80000000u;
    return root;
}
} // namespace

TMessageServer::TMessageServer(TWindow* parent, TModule* module)
    : TWindow(parent, "Message Server", module), m_root(new TClass(0, RootDescriptor(), nullptr)),
      m_sink(std::make_unique<TMessageServerSink>(*this)) {
    Attr.Style = 0x56000080;
    Attr.ExStyle = 0x8;
    Attr.X = Attr.Y = 100;
    Attr.W = 20;
    Attr.H = 50;
    SetBkgndColor(GetSysColor(COLOR_3DFACE));
    for (int i = 0; i < kIndicatorCount; ++i)
        m_indicators[i] = new TIndicator(this, i);
    TheMessageServer = this;
}

TMessageServer::~TMessageServer() {
    // A server deleted without its window's clean-up still lets the posts under way finish first.
    m_sink->Uninstall();
    TAutoPilotAlarmMessages::Unregister(*this);
    TChartCellMessages::Unregister(*this);
    // A server created later may have taken over the global, which must then stay as it is.
    if (TheMessageServer == this)
        TheMessageServer = nullptr;
    // The indicators are child windows that the window base would delete after this body, when
    // the server's lists are gone: they go now, detaching themselves.
    for (TIndicator*& indicator : m_indicators) {
        delete indicator;
        indicator = nullptr;
    }
    // The lists are emptied under the lock but released after it, so whatever a last Release does
    // runs without m_lock.
    std::vector<TClientLink> links;
    std::vector<TMessageRegInfo*> kinds;
    {
        std::lock_guard guard(m_lock);
        links.swap(m_links);
        kinds.swap(m_kinds);
    }
    for (TClientLink& link : links)
        link.cls->Release();
    for (TMessageRegInfo* kind : kinds)
        kind->Release();
    // Registrations the producers left go with the server.
    std::vector<TClass*> registered;
    // Collected in full first, so that releasing a class cannot disturb the walk through the child
    // lists.
    CollectRegistered(m_root, registered);
    for (TClass* cls : registered) {
        // A class still registered loses two references here: the one from its registration and
        // the one CollectRegistered took.
        if (cls->m_registered.exchange(false))
            cls->Release();
        cls->Release();
    }
    m_root->RemoveMessages(nullptr, 0, true);
    m_root->Release();
}

// Adds the descendants of cls, parents before their children and without cls itself. Each carries
// a reference that the caller must release.
void TMessageServer::CollectRegistered(TClass* cls, std::vector<TClass*>& classes) {
    for (TClass* child : cls->ChildrenRef()) {
        classes.push_back(child);
        CollectRegistered(child, classes);
    }
}

TMessageServer::TClass* TMessageServer::FindClassRef(int id) const {
    return m_root->FindClassRef(id);
}

// The caller holds m_lock. The search relies on ascending ids: with kinds 4, 7 and 9, asking for 8
// stops at 9, whose id differs, so the result is null.
TMessageServer::TMessageRegInfo* TMessageServer::FindKindLocked(int id) const {
    auto at = std::lower_bound(m_kinds.begin(), m_kinds.end(), id,
                               [](const TMessageRegInfo* kind, int wanted) { return kind->Id() < wanted; });
    return at != m_kinds.end() && (*at)->Id() == id ? *at : nullptr;
}

// A negative parent id means the root. Returns the new id, or -1 without a descriptor or when the
// parent is unknown. The parent's search reference is held until the child has been constructed.
int TMessageServer::RegisterClass(const TMessageDescriptor* descriptor, int parentId) {
    if (descriptor == nullptr)
        return -1;
    TClass* parent = FindClassRef(parentId < 0 ? 0 : parentId);
    if (parent == nullptr)
        return -1;
    const int id = ++m_nextId;
    new TClass(id, *descriptor, parent);
    parent->Release();
    return id;
}

// Ids of 0 and below are ignored, which keeps the root in place. The class object can outlive this
// call while kinds, client links or subclasses still refer to it.
void TMessageServer::UnregisterClass(int classId) {
    if (classId <= 0)
        return;
    std::lock_guard rootGuard(m_root->ChildLock());
    TClass* cls = FindClassRef(classId);
    if (cls == nullptr)
        return;
    cls->RemoveMessages(nullptr, 0, true);
    // The registration's reference is dropped once: a second call that still finds the class gets
    // false here and gives back only its own search reference.
    const bool registered = cls->m_registered.exchange(false);
    cls->Release(); // the search's
    if (registered)
        cls->Release();
}

int TMessageServer::RegisterMessage(const TMessageDescriptor* descriptor, int classId) {
    if (descriptor == nullptr)
        return -1;
    // Held from drawing the id to appending the kind. Otherwise two threads drawing 5 and 6 could
    // append 6 first and break the order FindKindLocked needs.
    std::lock_guard rootGuard(m_root->ChildLock());
    TClass* cls = FindClassRef(classId);
    if (cls == nullptr)
        return -1;
    const int id = ++m_nextId;
    auto* kind = new TMessageRegInfo(id, *descriptor, cls);
    cls->Release();
    std::lock_guard guard(m_lock);
    m_kinds.push_back(kind);
    return id;
}

// Takes the kind out of the list and drops the list's reference. A Post already under way holds
// its own and finishes normally.
void TMessageServer::UnregisterMessage(int kindId) {
    TMessageRegInfo* kind;
    {
        std::lock_guard guard(m_lock);
        kind = FindKindLocked(kindId);
        if (kind == nullptr)
            return;
        m_kinds.erase(std::find(m_kinds.begin(), m_kinds.end(), kind));
    }
    kind->Release();
}

// The references are taken and the list copied under the lock; the caller releases each kind.
std::vector<TMessageServer::TMessageRegInfo*> TMessageServer::GetKinds() {
    std::lock_guard guard(m_lock);
    for (TMessageRegInfo* kind : m_kinds)
        kind->AddRef();
    return m_kinds;
}

TMessageServer::TIndicator* TMessageServer::GetIndicator(int index) const {
    return index >= 0 && index < kIndicatorCount ? m_indicators[index] : nullptr;
}

// Uses the preferred indicator if it is free, otherwise the lowest free one; a preferred index out
// of range simply counts as not free. Returns -1 when the class is unknown or no indicator is
// free. The root's lock stops two callers from choosing the same one.
int TMessageServer::AttachIndicator(int classId, bool showClass, int preferredIndex) {
    std::lock_guard rootGuard(m_root->ChildLock());
    TClass* cls = FindClassRef(classId);
    if (cls == nullptr)
        return -1;
    auto isFree = [this](int i) {
        TIndicator* indicator = GetIndicator(i);
        return indicator != nullptr && indicator->GetBoundClass() == nullptr;
    };
    int index = isFree(preferredIndex) ? preferredIndex : -1;
    for (int i = 0; index < 0 && i < kIndicatorCount; ++i)
        if (isFree(i))
            index = i;
    if (index >= 0) {
        // The link comes first because its reference is what keeps the class alive for the plain
        // pointer that Bind stores.
        AttachClient(m_indicators[index], classId);
        m_indicators[index]->Bind(cls, showClass);
    }
    cls->Release();
    return index;
}

void TMessageServer::DetachIndicator(int index) {
    std::lock_guard rootGuard(m_root->ChildLock());
    TIndicator* indicator = GetIndicator(index);
    if (indicator == nullptr || indicator->GetBoundClass() == nullptr)
        return;
    DetachClient(indicator, indicator->GetBoundClass()->Id());
    indicator->Unbind();
}

// Attaching twice succeeds without adding a second link, so Post calls a client once per message.
bool TMessageServer::AttachClient(TClient* client, int classId) {
    TClass* cls = FindClassRef(classId);
    if (cls == nullptr)
        return false;
    std::lock_guard guard(m_lock);
    for (const TClientLink& link : m_links)
        if (link.client == client && link.cls == cls) {
            // This cannot be the last reference, since the existing link holds one, so releasing
            // under m_lock is harmless.
            cls->Release();
            return true;
        }
    m_links.push_back({client, cls}); // keeps the search's reference
    return true;
}

// A negative id drops all of the client's links. The result is false only when the id names no
// class; a class the client was not attached to still gives true. Calls already running are not
// waited for here; DetachAndWait does that.
bool TMessageServer::DetachClient(TClient* client, int classId) {
    std::vector<TClass*> released;
    {
        std::lock_guard guard(m_lock);
        // Links to keep move to the front in their old order: detaching client A from A1, B1, A2
        // leaves B1, with A1 and A2 behind it to be released.
        auto gone = std::stable_partition(m_links.begin(), m_links.end(), [&](const TClientLink& link) {
            return !(link.client == client && (classId < 0 || link.cls->Id() == classId));
        });
        for (auto it = gone; it != m_links.end(); ++it)
            released.push_back(it->cls);
        m_links.erase(gone, m_links.end());
    }
    for (TClass* cls : released)
        cls->Release();
    return classId < 0 || !released.empty() || [&] {
        TClass* cls = FindClassRef(classId);
        if (cls != nullptr)
            cls->Release();
        return cls != nullptr;
    }();
}

// Runs in the caller's thread, and a time of 0 means now. An unknown kind is ignored. Only clients
// attached to the kind's own class are called, not those of its ancestors.
void TMessageServer::Post(int kindId, std::uint32_t param, const char* text, std::uint32_t time) {
    if (time == 0)
        time = TTime().Seconds();
    TMessageRegInfo* kind;
    std::vector<TClient*> clients;
    {
        std::lock_guard guard(m_lock);
        kind = FindKindLocked(kindId);
        if (kind == nullptr)
            return;
        kind->AddRef();
        for (const TClientLink& link : m_links)
            if (link.cls == kind->Class()) {
                // Counted while the link is still protected by m_lock, so a client that detaches
                // afterwards sees this call and waits for it.
                link.client->BeginCall();
                clients.push_back(link.client);
            }
    }
    // Ends the counted calls and releases the kind on each way out, including the early returns
    // for messages switched off.
    struct TCalls {
        TMessageRegInfo* kind;
        std::vector<TClient*>& clients;
        ~TCalls() {
            for (TClient* client : clients)
                client->EndCall();
            kind->Release();
        }
    } calls{kind, clients};

    std::uint32_t flags = kind->Flags();
    if ((flags & kMessageOff) != 0)
        return;
    // kMessageOff on the kind or on a class up to the root drops the message entirely, while
    // kSoundOff only mutes it: a beeping kind below a muted grandparent is still stored and
    // delivered.
    for (TClass* cls = kind->Class(); cls != nullptr; cls = cls->Parent()) {
        const std::uint32_t classFlags = cls->Flags();
        if ((classFlags & kMessageOff) != 0)
            return;
        flags |= classFlags & kSoundOff;
    }
    if ((flags & kSoundOff) == 0) {
        // A beep wins when both sound flags are set. For a wave, Sound is the address of its image
        // in memory, which must stay valid while it plays because the call does not wait.
        if ((flags & kBeep) != 0)
            MessageBeep(static_cast<UINT>(kind->Sound()));
        else if ((flags & kWaveSound) != 0)
            PlaySound(reinterpret_cast<LPCSTR>(kind->Sound()), nullptr, SND_ASYNC | SND_MEMORY);
    }
    // Post keeps its own reference until the clients have run, so the message stays valid even if
    // another thread removes it from the class meanwhile.
    TMessage* message = TMessage::Create(kind, text, time, param);
    kind->Class()->AddMessage(message);
    for (TClient* client : clients)
        client->OnMessage(message);
    message->Release();
}

void TMessageServer::RemoveMessages(int classId, TPredicate predicate, std::uint32_t param, bool recursive) {
    TClass* cls = FindClassRef(classId);
    if (cls == nullptr)
        return;
    cls->RemoveMessages(predicate, param, recursive);
    cls->Release();
}

void TMessageServer::ExpireMessages() {
    // Read once and handed through as the predicate's parameter, so the whole sweep judges age by
    // the same tick.
    const std::uint32_t tick = GetTickCount();
    m_root->RemoveMessages(
        [](TMessage* message, std::uint32_t now) { return message->IsExpired(now) ? 1 : 0; }, tick, true);
}

bool TMessageServer::IdleAction(long idleCount) {
    if (idleCount == 0) {
        // Once per second of the monotonic clock: stepping the wall clock neither stops nor hurries it.
        const std::uint32_t second = GetTickCount() / 1000;
        // Testing for a different second, not a later one, survives the tick's wrap, where the
        // value falls from 4294967 to 0.
        if (!m_expiredOnce || second != m_lastExpirySecond) {
            m_expiredOnce = true;
            m_lastExpirySecond = second;
            ExpireMessages();
        }
    }
    return TWindow::IdleAction(idleCount);
}

// The sink is installed last, so posts through it start only after the registration above.
void TMessageServer::SetupWindow() {
    TWindow::SetupWindow();
    TAutoPilotAlarmMessages::Register(*this);
    m_sink->Install();
}

// The destructor repeats the uninstall and unregister steps, so these must tolerate a second call.
void TMessageServer::CleanupWindow() {
    // Waits for the posts under way; afterwards no other thread reaches this server.
    m_sink->Uninstall();
    TAutoPilotAlarmMessages::Unregister(*this);
    TChartCellMessages::Unregister(*this);
    for (int i = 0; i < kIndicatorCount; ++i)
        DetachIndicator(i);
    TWindow::CleanupWindow();
}

// Four columns, with the rows rounded up and the leftover pixels split around the grid. For eight
// indicators in 103 by 51, cells are 25 by 25 from (1, 0), and indicator 5 goes to (26, 25).
void TMessageServer::EvSize(UINT, const TSize& size) {
    DefaultProcessing();
    constexpr int columns = 4;
    constexpr int rows = (kIndicatorCount + 3) / 4;
    const int w = size.cx / columns;
    const int h = size.cy / rows;
    const int x0 = (size.cx - columns * w) / 2;
    const int y0 = (size.cy - rows * h) / 2;
    for (int i = 0; i < kIndicatorCount; ++i)
        if (m_indicators[i] != nullptr && m_indicators[i]->GetHandle() != nullptr)
            m_indicators[i]->SetWindowPos(nullptr, x0 + i % columns * w, y0 + i / columns * h, w, h, 0x21C);
}

void TMessageServer::EvRButtonDown(UINT, const TPoint&) {
    if (m_showProperties != nullptr)
        m_showProperties(*this);
}

// The click was posted, so the indicator may have been unbound before it arrives; the class is
// therefore looked up again here.
void TMessageServer::OnIndicator(WPARAM id) {
    const int index = static_cast<int>(id) - kFirstIndicatorId;
    if (index < 0 || index >= kIndicatorCount)
        return;
    TClass* cls = m_indicators[index]->GetBoundClass();
    if (cls == nullptr)
        return;
    if (m_showViewer != nullptr)
        m_showViewer(*this, cls);
}
