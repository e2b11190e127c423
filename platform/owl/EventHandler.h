// Objects that receive messages through static response tables.
//
// A class declares its table with DECLARE_RESPONSE_TABLE and defines it next to its code with
// DEFINE_RESPONSE_TABLEn(class, bases...) followed by entries (EventEntries.h) and
// END_RESPONSE_TABLE. Find looks in the class's own entries first, then in each base's table in
// the order the bases were named, depth first; the first matching entry wins, so a derived
// class overrides a message by listing it. Dispatch calls the entry found on the object (the
// base sub-object) whose table held it.
//
// An entry matches on three numbers: the message, an id (command or control id, else 0) and a
// code (the notification code of a control's WM_COMMAND or WM_NOTIFY, else 0). Entries for a
// registered message carry its name and match the number the window system gave that name,
// looked up on first use and kept in the entry.
#pragma once

#include "platform/win32/WinTypes.h"

#include <atomic>

struct TResponseTableEntry {
    // Calls the handler on the object (of the table's class) with the raw parameters.
    using TDispatcher = LRESULT (*)(void* object, WPARAM wParam, LPARAM lParam);

    UINT Msg;
    UINT Id;
    UINT Code;
    TDispatcher Dispatcher;
    const char* RegisteredName; // non-null for a registered message, which then ignores Msg
    mutable std::atomic<UINT> RegisteredMsg{0};

    bool Matches(UINT msg, UINT id, UINT code) const;
};

class TEventHandler {
public:
    struct TEventInfo {
        TEventInfo(UINT msg, UINT id = 0, UINT code = 0) : Msg(msg), Id(id), Code(code) {}
        UINT Msg;
        UINT Id;
        UINT Code;
        // Set by a successful Find.
        void* Object = nullptr;
        const TResponseTableEntry* Entry = nullptr;
    };

    virtual ~TEventHandler() = default;

    // True when this object's tables hold an entry for the event; fills Object and Entry.
    virtual bool Find(TEventInfo& eventInfo);
    // Calls the entry a successful Find filled in.
    LRESULT Dispatch(TEventInfo& eventInfo, WPARAM wParam, LPARAM lParam = 0);

    // The search of one class's table, then its bases'; the response table macros define one
    // per class. TEventHandler's own table is empty.
    static bool FindInTables(TEventHandler& self, TEventInfo& eventInfo);

protected:
    // Looks through one table (ending with an entry whose Dispatcher is null).
    static bool SearchEntries(const TResponseTableEntry* entries, void* object, TEventInfo& eventInfo);
};
