/*
 * Keeps the registered aids in a doubly linked list and the choice of primary and secondary in two
 * atomic pointers. The list's mutex guards the links and every write of the two pointers, whereas
 * PrimaryAid and SecondaryAid read without it. Lookups lock the list and then the aid found, and
 * the same order holds when aids are switched together or swapped, so code that holds an aid's
 * lock should not go on to lock the list. Names are compared as eight raw bytes, which works
 * because SetName fills them with zeros first.
 */
#include "src/navigation/NaviAid.h"

#include "src/navigation/NaviData.h"

#include <cstring>

namespace NVS {

namespace {
std::atomic<TNaviSource*> s_primary{nullptr};
std::atomic<TNaviSource*> s_secondary{nullptr};

bool IsAid(TNaviSource* source, const TNaviAid* aid) {
    return source && static_cast<const TNaviAid*>(source) == aid;
}
} // namespace

void TNaviAidID::SetName(const char* text) {
    std::memset(name, 0, sizeof name);
    if (!text)
        return;
    // A longer text is cut: "RECEIVER1" is stored as "RECEIVER", so names that differ only from
    // the ninth character on are equal.
    for (std::size_t i = 0; i < sizeof name && text[i]; ++i)
        name[i] = text[i];
}

bool TNaviAidID::NameEquals(const char* text) const {
    TNaviAidID other;
    other.SetName(text);
    return std::memcmp(name, other.name, sizeof name) == 0;
}

std::recursive_mutex& TNaviAid::TList::Mutex() {
    // Made on first use, so an aid constructed during static initialisation finds it ready. It
    // must be recursive: SetPrimary holds it while Count and ForEach take it again.
    static std::recursive_mutex mutex;
    return mutex;
}

TNaviAid::TNaviAid(DWORD code, const char* name, bool registerInList) {
    id.code = code;
    id.SetName(name && *name ? name : nullptr);
    if (!registerInList)
        return;
    std::lock_guard guard(TList::Mutex());
    // Only code and name together make a duplicate, so navigation threads, which share one code,
    // can be told apart by name.
    if (TList::FindLocked(code, id.name, true, true))
        return; // a duplicate stays outside the list
    m_prev = TList::s_tail;
    if (TList::s_tail)
        TList::s_tail->m_next = this;
    else
        TList::s_head = this;
    TList::s_tail = this;
    ++TList::s_count;
    m_member = true;
}

TNaviAid::~TNaviAid() {
    std::lock_guard guard(TList::Mutex());
    // A primary or secondary that no longer exists must not be followed by its readers.
    TNaviSource* expected = s_primary.load();
    if (IsAid(expected, this))
        s_primary.compare_exchange_strong(expected, nullptr);
    expected = s_secondary.load();
    if (IsAid(expected, this))
        s_secondary.compare_exchange_strong(expected, nullptr);
    // An aid that was never linked has null links; going on would empty the head and tail of the
    // list.
    if (!m_member)
        return;
    (m_prev ? m_prev->m_next : TList::s_head) = m_next;
    (m_next ? m_next->m_prev : TList::s_tail) = m_prev;
    --TList::s_count;
    m_member = false;
}

void TNaviAid::SetDisabled(bool disabled) {
    // Only the one bit is changed, atomically, so other flags survive and readers need no lock.
    if (disabled)
        m_flags.fetch_or(AID_DISABLED, std::memory_order_acq_rel);
    else
        m_flags.fetch_and(~AID_DISABLED, std::memory_order_acq_rel);
}

TNaviAid* TNaviAid::TList::FindLocked(DWORD code, const char* name, bool byCode, bool byName) {
    for (TNaviAid* aid = s_head; aid; aid = aid->m_next) {
        if (byCode && aid->id.code != code)
            continue;
        if (byName && std::memcmp(aid->id.name, name, sizeof aid->id.name) != 0)
            continue;
        return aid;
    }
    return nullptr;
}

namespace {
TNaviAid* FindAndLock(DWORD code, const char* name, bool byCode, bool byName) {
    TNaviAidID key;
    key.SetName(name);
    TNaviAid* found;
    {
        std::lock_guard guard(TNaviAid::TList::Mutex());
        found = nullptr;
        TNaviAid::TList::ForEach([&](TNaviAid& aid) {
            // ForEach cannot be stopped, so later aids are passed over once one is found: the
            // first registered wins.
            if (found)
                return;
            if (byCode && aid.id.code != code)
                return;
            if (byName && std::memcmp(aid.id.name, key.name, sizeof key.name) != 0)
                return;
            found = &aid;
        });
        // The aid is locked before the list is released, so no gap is left between finding and
        // holding it.
        if (found)
            found->Lock();
    }
    return found;
}
} // namespace

TNaviAid* TNaviAid::TList::FindById(DWORD code) {
    return FindAndLock(code, nullptr, true, false);
}

TNaviAid* TNaviAid::TList::FindByName(const char* name) {
    // An empty key would otherwise match the first aid without a name.
    if (!name)
        return nullptr;
    return FindAndLock(0, name, false, true);
}

TNaviAid* TNaviAid::TList::Find(DWORD code, const char* name) {
    return FindAndLock(code, name, true, name != nullptr);
}

std::size_t TNaviAid::TList::Count() {
    std::lock_guard guard(Mutex());
    return s_count;
}

TNaviSource* PrimaryAid() {
    return s_primary.load(std::memory_order_acquire);
}
TNaviSource* SecondaryAid() {
    return s_secondary.load(std::memory_order_acquire);
}
void ClearSecondaryAid() {
    std::lock_guard guard(TNaviAid::TList::Mutex());
    s_secondary.store(nullptr, std::memory_order_release);
}

int EnableAid(bool enable, DWORD code, const char* name) {
    if (code == TALKER_ANY) {
        TNaviAid::TList::ForEach([&](TNaviAid& aid) {
            std::lock_guard guard(aid.Locker());
            aid.SetDisabled(!enable);
        });
        // Succeeds even when the list is empty, unlike a single aid that is not found.
        return 0;
    }
    TNaviAid* aid = TNaviAid::TList::Find(code, name);
    if (!aid)
        return -1;
    aid->SetDisabled(!enable);
    aid->Unlock();
    return 0;
}

namespace {
// Matches an aid by code (byName false) or by eight-byte name.
struct AidKey {
    bool byName;
    DWORD code;
    TNaviAidID name;
    bool Matches(const TNaviAid* aid) const {
        if (!aid)
            return false;
        return byName ? std::memcmp(aid->id.name, name.name, sizeof name.name) == 0 : aid->id.code == code;
    }
};

TNaviSource* FirstSource(const AidKey& key) {
    TNaviSource* found = nullptr;
    TNaviAid::TList::ForEach([&](TNaviAid& aid) {
        // A matching aid that is no source yields null, so the search goes on to the next match.
        if (!found && key.Matches(&aid))
            found = aid.AsSource();
    });
    return found;
}

int SetPrimary(const AidKey& key) {
    std::lock_guard guard(TNaviAid::TList::Mutex());
    if (TNaviAid::TList::Count() == 0)
        return -1;
    if (key.Matches(s_primary.load()))
        return 0;
    // Promoting the secondary leaves no secondary behind; SwapAids is the way to keep both.
    if (TNaviSource* secondary = s_secondary.load(); key.Matches(secondary)) {
        s_primary.store(secondary);
        s_secondary.store(nullptr);
        return 0;
    }
    TNaviSource* found = FirstSource(key);
    if (!found)
        return -1;
    s_primary.store(found);
    return 0;
}

int SetSecondary(const AidKey& key) {
    std::lock_guard guard(TNaviAid::TList::Mutex());
    if (key.Matches(s_secondary.load()))
        return 0;
    if (key.Matches(s_primary.load()))
        return -1; // the primary cannot also be secondary
    if (TNaviAid::TList::Count() < 2)
        return -1;
    TNaviSource* found = FirstSource(key);
    if (!found)
        return -1;
    s_secondary.store(found);
    return 0;
}

AidKey NameKey(const char* name) {
    AidKey key{true, 0, {}};
    key.name.SetName(name);
    return key;
}
} // namespace

int SetPrimaryAid(DWORD code) {
    // Code 0 belongs to the virtual sources and cannot be chosen.
    return code == 0 ? -1 : SetPrimary(AidKey{false, code, {}});
}

int SetPrimaryAidByName(const char* name) {
    if (!name || !*name)
        return -1;
    return SetPrimary(NameKey(name));
}

int SetSecondaryAid(DWORD code) {
    return code == 0 ? -1 : SetSecondary(AidKey{false, code, {}});
}

int SetSecondaryAidByName(const char* name) {
    if (!name || !*name)
        return -1;
    return SetSecondary(NameKey(name));
}

int SwapAids() {
    TNaviSource* primary;
    TNaviSource* secondary;
    {
        std::lock_guard guard(TNaviAid::TList::Mutex());
        primary = s_primary.load();
        secondary = s_secondary.load();
        if (!primary || !secondary)
            return -1;
        std::lock_guard sourceGuard(primary->Locker());
        s_primary.store(secondary);
        s_secondary.store(primary);
    }
    // Publishing waits until both locks taken above are released, so nothing it calls runs under
    // them.
    PublishSource(secondary);
    PublishSource(secondary);
    PublishSource(primary);
    return 0;
}

} // namespace NVS
