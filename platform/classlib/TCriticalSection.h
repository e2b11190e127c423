// A recursive lock of the process, held for a scope with its Lock guard:
//     TCriticalSection::Lock lock(m_section);
#pragma once

#include "platform/win32/kernel/CriticalSection.h"

// Each Enter, and each TryEnter that returned true, needs its own Leave from the same thread.
class TCriticalSection {
public:
    TCriticalSection() { InitializeCriticalSection(&m_section); }
    ~TCriticalSection() { DeleteCriticalSection(&m_section); }
    // An initialised CRITICAL_SECTION must stay at its address and may not be copied.
    TCriticalSection(const TCriticalSection&) = delete;
    TCriticalSection& operator=(const TCriticalSection&) = delete;

    void Enter() const { EnterCriticalSection(&m_section); }
    bool TryEnter() const { return TryEnterCriticalSection(&m_section) != FALSE; }
    void Leave() const { LeaveCriticalSection(&m_section); }

    class Lock {
    public:
        // Keeps a reference only, so the section must outlive the guard.
        explicit Lock(const TCriticalSection& section) : m_section(section) { m_section.Enter(); }
        ~Lock() { m_section.Leave(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        const TCriticalSection& m_section;
    };

private:
    // Mutable so that const methods of an owning class can lock, although entering and leaving
    // change the structure.
    mutable CRITICAL_SECTION m_section;
};
