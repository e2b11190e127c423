// Navigation aids: every sensor source and every navigation thread is an aid, identified by a
// talker code and an eight-byte name, kept in one global list in order of registration. A
// source is an aid that carries a navigation record; the primary and secondary choice point to
// sources.
#pragma once

#include "platform/win32/WinTypes.h"
#include "src/navigation/NaviParams.h"

#include <atomic>
#include <mutex>

namespace NVS {

// Talker codes that are no NMEA talker.
constexpr DWORD TALKER_VIRTUAL = 0;             // the keep-on-moving output: belongs to no sensor
constexpr DWORD TALKER_NAVI_THREAD = 0x1000001; // every navigation thread
constexpr DWORD TALKER_DR_DIALOG = 0x1000002;   // the private source of the dead-reckoning dialog
constexpr DWORD TALKER_ANY = 0x1000003;         // every aid (EnableAid); no aid (the aids dialog)
constexpr DWORD TALKER_DRK = 0x4B5244;          // "DRK", dead reckoning

constexpr DWORD AID_DISABLED = 0x80000000;

// Packs talker letters little-endian, first letter in the low byte ("GP" = 0x5047).
constexpr DWORD TalkerCode(const char* letters) {
    DWORD code = 0;
    for (int i = 0; i < 4 && letters[i]; ++i)
        code |= static_cast<DWORD>(static_cast<unsigned char>(letters[i])) << (8 * i);
    return code;
}

struct TNaviAidID {
    DWORD code = 0;
    char name[8] = {}; // zero-filled, not necessarily terminated

    // Copies at most eight characters of `text` (null or empty leaves the name empty).
    void SetName(const char* text);
    // Full eight-byte comparison with a name given as text (padded with zeros).
    bool NameEquals(const char* text) const;
    bool IsNamed() const { return name[0] != 0; }

    class TTalkerDescriptor {
    public:
        class TList {
        public:
            // The description of a talker code, or "UNKNOWN".
            static const char* GetName(DWORD code);
        };
    };
};

class TNaviSource;

class TNaviAid {
public:
    TNaviAid(DWORD code, const char* name, bool registerInList);
    virtual ~TNaviAid();
    TNaviAid(const TNaviAid&) = delete;
    TNaviAid& operator=(const TNaviAid&) = delete;

    // The aid's lock; the holding thread may take it again.
    void Lock() const { m_lock.lock(); }
    void Unlock() const { m_lock.unlock(); }
    std::recursive_mutex& Locker() const { return m_lock; }

    TNaviAidID id;

    DWORD Flags() const { return m_flags.load(std::memory_order_acquire); }
    bool IsDisabled() const { return (Flags() & AID_DISABLED) != 0; }
    void SetDisabled(bool disabled);
    bool IsMember() const { return m_member; }
    // Sources carry a navigation record; thread aids do not.
    virtual TNaviSource* AsSource() { return nullptr; }

    // The global list of aids. The find operations return the aid with its own lock taken;
    // the caller releases it.
    class TList {
    public:
        static TNaviAid* FindById(DWORD code);
        static TNaviAid* FindByName(const char* name);
        static TNaviAid* Find(DWORD code, const char* name);
        static std::size_t Count();
        // Calls `visit` for each aid in order under the list's lock.
        template <typename F> static void ForEach(F visit) {
            std::lock_guard guard(Mutex());
            for (TNaviAid* aid = s_head; aid; aid = aid->m_next)
                visit(*aid);
        }
        static std::recursive_mutex& Mutex();

    private:
        friend class TNaviAid;
        static TNaviAid* FindLocked(DWORD code, const char* name, bool byCode, bool byName);
        static inline TNaviAid* s_head = nullptr;
        static inline TNaviAid* s_tail = nullptr;
        static inline std::size_t s_count = 0;
    };

private:
    mutable std::recursive_mutex m_lock;
    std::atomic<DWORD> m_flags{0};
    TNaviAid* m_next = nullptr;
    TNaviAid* m_prev = nullptr;
    bool m_member = false;
};

class TNaviSource : public TNaviAid {
public:
    TNaviSource(DWORD code, const char* name, bool registerInList) : TNaviAid(code, name, registerInList) {}
    TNaviSource* AsSource() override { return this; }

    TNaviParams params; // guarded by the aid's lock
};

// The primary and secondary aids: read without a lock by the GUI side, written under the aid
// list's lock.
TNaviSource* PrimaryAid();
TNaviSource* SecondaryAid();
// The aids dialog's "(none)" entry for the secondary.
void ClearSecondaryAid();

// 0 for success, -1 for failure.
int EnableAid(bool enable, DWORD code, const char* name);
int SetPrimaryAid(DWORD code);
int SetPrimaryAidByName(const char* name);
int SetSecondaryAid(DWORD code);
int SetSecondaryAidByName(const char* name);
int SwapAids();

} // namespace NVS
