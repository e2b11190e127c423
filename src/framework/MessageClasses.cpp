/*
 * Holds a tree of message classes, the kinds in each and the posted messages, kept alive by atomic
 * reference counts. A message holds its kind, a kind its class, and a class counts on each of its
 * ancestors, so releasing a message can free a chain upwards. A class's list holds one reference
 * per linked message, ordered by time under m_messageLock; m_childLock guards the children.
 * Clients count the calls running in them and wait for these to end before they are destroyed.
 */
#include "src/framework/MessageClasses.h"

#include "engine/core/TinyObjectAllocator.h"
#include "platform/classlib/TTime.h"
#include "platform/win32/kernel/Clock.h"

#include <algorithm>
#include <new>

namespace {
// constinit has the pool ready before any dynamic initialisation; Create takes from it and
// TMessage::Release gives back.
constinit TNamedTinyAllocator s_messagePool(sizeof(TMessageServer::TMessage), 63);

std::string Copy(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

// The bits from the shift upwards are the level, capped: 3 reads as 2.
int LevelOf(std::uint32_t flags) {
    return std::min<int>(static_cast<int>(flags >> TMessageServer::kLevelShift), 2);
}

void SetBit(std::atomic<std::uint32_t>& flags, std::uint32_t flag, bool on) {
    if (on)
        flags.fetch_or(flag);
    else
        flags.fetch_and(~flag);
}
} // namespace

// --- classes ---

TMessageServer::TClass::TClass(int id, const TMessageDescriptor& descriptor, TClass* parent)
    : m_id(id), m_name(Copy(descriptor.Name)), m_text(Copy(descriptor.Text)), m_flags(descriptor.Flags),
      m_parent(parent) {
    if (parent == nullptr)
        return;
    // The registration and the parent link, each counting on every ancestor.
    for (TClass* c = parent; c != nullptr; c = c->m_parent)
        c->m_refs.fetch_add(2);
    parent->AddChildLocked(this);
}

TMessageServer::TClass::~TClass() {
    {
        std::lock_guard guard(m_messageLock);
        std::vector<TMessage*> left;
        left.swap(m_messages);
        for (TMessage* message : left) {
            // Unlinked before Release, which would otherwise take m_messageLock again when it
            // drops the last reference.
            message->m_linked.store(false);
            message->Release();
        }
    }
    if (m_parent != nullptr) {
        {
            std::lock_guard guard(m_parent->m_childLock);
            auto& siblings = m_parent->m_children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        }
        // Gives back the second of the two counts the constructor took on every ancestor; Release
        // gave back the first. The parent's child lock is already let go, as this may delete the
        // parent.
        m_parent->Release();
    }
}

void TMessageServer::TClass::AddChildLocked(TClass* child) {
    std::lock_guard guard(m_childLock);
    auto at = std::upper_bound(m_children.begin(), m_children.end(), child,
                               [](const TClass* a, const TClass* b) { return a->m_id < b->m_id; });
    m_children.insert(at, child);
}

void TMessageServer::TClass::SetFlag(std::uint32_t flag, bool on) {
    SetBit(m_flags, flag, on);
}

int TMessageServer::TClass::Level() const {
    return LevelOf(Flags());
}

void TMessageServer::TClass::AddRef() {
    for (TClass* c = this; c != nullptr; c = c->m_parent)
        c->m_refs.fetch_add(1);
}

// Takes a reference unless the count has reached zero: a class being deleted can still stand in
// its parent's list and must not be revived. A failed exchange reloads count, so the loop tests
// the new value.
bool TMessageServer::TClass::TryAddRef() {
    int count = m_refs.load();
    while (count > 0)
        if (m_refs.compare_exchange_weak(count, count + 1)) {
            for (TClass* c = m_parent; c != nullptr; c = c->m_parent)
                c->m_refs.fetch_add(1);
            return true;
        }
    return false;
}

void TMessageServer::TClass::Release() {
    // Ancestors keep this class's parent link counted, so only this class can reach zero here.
    for (TClass* c = m_parent; c != nullptr; c = c->m_parent)
        c->m_refs.fetch_sub(1);
    if (m_refs.fetch_sub(1) == 1)
        delete this;
}

// Searches depth first, this class before its children. The class found carries a reference that
// the caller must release.
TMessageServer::TClass* TMessageServer::TClass::FindClassRef(int id) {
    if (m_id == id)
        return TryAddRef() ? this : nullptr;
    std::lock_guard guard(m_childLock);
    for (TClass* child : m_children)
        if (TClass* found = child->FindClassRef(id))
            return found;
    return nullptr;
}

void TMessageServer::TClass::AddMessage(TMessage* message) {
    if (message->Kind()->Class() != this || message->Linked())
        return;
    std::lock_guard guard(m_messageLock);
    message->AddRef();
    // A message goes after those of equal time: 20 put into 10, 20, 30 lands just before 30.
    auto at = std::upper_bound(m_messages.begin(), m_messages.end(), message,
                               [](const TMessage* a, const TMessage* b) { return a->Time() < b->Time(); });
    m_messages.insert(at, message);
    message->m_linked.store(true);
}

void TMessageServer::TClass::RemoveMessage(TMessage* message) {
    std::lock_guard guard(m_messageLock);
    if (!message->Linked() || message->Kind()->Class() != this)
        return;
    // The linked check above is what lets find succeed; erasing end() would be undefined.
    m_messages.erase(std::find(m_messages.begin(), m_messages.end(), message));
    message->m_linked.store(false);
    message->Release();
}

void TMessageServer::TClass::RemoveMessages(TPredicate predicate, std::uint32_t param, bool recursive) {
    std::vector<TMessage*> removed;
    {
        std::lock_guard guard(m_messageLock);
        // Messages to keep move to the front, and both groups stay in time order. A null predicate
        // keeps none; otherwise a non-zero answer removes the message.
        auto keep = std::stable_partition(m_messages.begin(), m_messages.end(), [&](TMessage* message) {
            return predicate != nullptr && predicate(message, param) == 0;
        });
        removed.assign(keep, m_messages.end());
        m_messages.erase(keep, m_messages.end());
        for (TMessage* message : removed)
            message->m_linked.store(false);
        // Released under the lock, as a removal one by one would.
        for (TMessage* message : removed)
            message->Release();
    }
    if (!recursive)
        return;
    for (TClass* child : ChildrenRef()) {
        child->RemoveMessages(predicate, param, true);
        child->Release();
    }
}

// Children are counted under the lock so that callers can use them without it. Callers release
// each one outside the lock, because that may delete the child, whose destructor takes this same
// lock.
std::vector<TMessageServer::TClass*> TMessageServer::TClass::ChildrenRef() {
    std::vector<TClass*> children;
    std::lock_guard guard(m_childLock);
    children.reserve(m_children.size());
    for (TClass* child : m_children)
        if (child->TryAddRef())
            children.push_back(child);
    return children;
}

// Appends the messages, each with a reference the caller must release, and returns how many were
// added. With take, the list's own references are dropped only after the caller's were added, so
// the messages survive the move.
int TMessageServer::TClass::GetMessages(std::vector<TMessage*>& list, bool take, bool recursive) {
    int count = 0;
    {
        std::lock_guard guard(m_messageLock);
        for (TMessage* message : m_messages) {
            message->AddRef();
            list.push_back(message);
            ++count;
        }
        if (take) {
            std::vector<TMessage*> taken;
            taken.swap(m_messages);
            for (TMessage* message : taken) {
                message->m_linked.store(false);
                message->Release();
            }
        }
    }
    if (recursive)
        for (TClass* child : ChildrenRef()) {
            count += child->GetMessages(list, take, true);
            child->Release();
        }
    return count;
}

// --- kinds ---

TMessageServer::TMessageRegInfo::TMessageRegInfo(int id, const TMessageDescriptor& descriptor, TClass* cls)
    : m_id(id), m_name(Copy(descriptor.Name)), m_text(Copy(descriptor.Text)), m_flags(descriptor.Flags),
      m_timeout(descriptor.Timeout), m_sound(descriptor.Sound), m_class(cls) {
    cls->AddRef();
}

TMessageServer::TMessageRegInfo::~TMessageRegInfo() {
    m_class->Release();
}

void TMessageServer::TMessageRegInfo::SetFlag(std::uint32_t flag, bool on) {
    SetBit(m_flags, flag, on);
}

int TMessageServer::TMessageRegInfo::Level() const {
    return LevelOf(Flags());
}

void TMessageServer::TMessageRegInfo::Release() {
    if (m_refs.fetch_sub(1) == 1)
        delete this;
}

// --- messages ---

TMessageServer::TMessage::TMessage(TMessageRegInfo* kind, const char* text, std::uint32_t time,
                                   std::uint32_t param)
    : m_kind(kind), m_text(Copy(text)), m_time(time), m_param(param), m_postTick(GetTickCount()) {
    kind->AddRef();
    const std::uint32_t now = TTime().Seconds();
    // A time in the future counts as age 0, where the unsigned difference would wrap.
    m_ageAtPost = time < now ? now - time : 0;
}

TMessageServer::TMessage* TMessageServer::TMessage::Create(TMessageRegInfo* kind, const char* text,
                                                           std::uint32_t time, std::uint32_t param) {
    void* memory = newTinyObject(s_messagePool);
    if (memory == nullptr)
        throw std::bad_alloc();
    return new (memory) TMessage(kind, text, time, param);
}

void TMessageServer::TMessage::Release() {
    if (m_refs.fetch_sub(1) != 1)
        return;
    if (m_linked.load()) {
        TClass* cls = m_kind->Class();
        std::lock_guard guard(cls->m_messageLock);
        auto& list = cls->m_messages;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    // Read out before the message is destroyed. The kind is released last, since that may in turn
    // free the class.
    TMessageRegInfo* kind = m_kind;
    this->~TMessage();
    delTinyObject(s_messagePool, this);
    kind->Release();
}

// Counts ticks since the post, so later changes of the clock do not matter, and the unsigned
// difference stays right when the tick counter wraps. A message 30 s old when posted is 35 s old
// after 5,500 ms.
std::uint32_t TMessageServer::TMessage::AgeSeconds(std::uint32_t tickNow) const {
    return m_ageAtPost + (tickNow - m_postTick) / 1000;
}

bool TMessageServer::TMessage::IsExpired(std::uint32_t tickNow) const {
    const std::uint32_t flags = m_kind->Flags();
    if ((flags & kNeverExpires) != 0)
        return false;
    const std::uint32_t age = AgeSeconds(tickNow);
    // An age equal to a limit has not expired yet. A kind's own timeout can only shorten the life,
    // as kMaxAgeSeconds applies regardless.
    return age > kMaxAgeSeconds || ((flags & kOwnLifetime) != 0 && age > m_kind->Timeout());
}

// --- clients ---

TMessageServer::TClient::~TClient() {
    DetachAndWait();
}

void TMessageServer::TClient::OnMessage(TMessage*) {}

// Must not be called between BeginCall and EndCall on the same thread: the count could not reach
// zero and the wait would not end.
void TMessageServer::TClient::DetachAndWait() {
    if (m_server != nullptr)
        m_server->DetachClient(this, -1);
    std::unique_lock guard(m_callLock);
    m_callsDone.wait(guard, [this] { return m_calls == 0; });
}

void TMessageServer::TClient::BeginCall() {
    std::lock_guard guard(m_callLock);
    ++m_calls;
}

void TMessageServer::TClient::EndCall() {
    std::lock_guard guard(m_callLock);
    // Notified under the lock, so the waiter cannot go on and destroy the condition variable
    // during the call.
    if (--m_calls == 0)
        m_callsDone.notify_all();
}
