// One class of messages with up to four kinds and an indicator, registered through the
// installed message sink. The GUI thread registers and unregisters it; the threads that post read the ids.
#pragma once

#include "platform/win32/WinTypes.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <initializer_list>

class TMessageClassRegistration {
public:
    static constexpr std::size_t kMaxKinds = 4;

    struct TKind {
        const char* name;
        const char* text;
        DWORD flags;
        DWORD timeoutSec;
        DWORD sound;
    };

    // Registers the class, then its kinds in order, then an indicator showing the class; does
    // nothing while the class is registered or no sink is installed. Returns the class id when
    // this call registered it, else 0.
    // groupFlags are the class's own (its level); showGroup has the indicator show the class's colour.
    DWORD Register(const char* name, const char* text, std::initializer_list<TKind> kinds,
                   DWORD groupFlags = 0, bool showGroup = true);
    // Undoes Register in reverse (the indicator, the kinds from the last to the first, the
    // class); nothing when the class is not registered.
    void Unregister();
    // Removes every message of the class that the server still holds.
    void RemoveMessages() const;

    // 0 while not registered.
    DWORD Group() const { return m_group.load(); }
    DWORD Kind(std::size_t index) const { return index < kMaxKinds ? m_kinds[index].load() : 0; }

private:
    std::atomic<DWORD> m_group{0};
    std::array<std::atomic<DWORD>, kMaxKinds> m_kinds{};
    std::atomic<int> m_indicator{-1};
};
