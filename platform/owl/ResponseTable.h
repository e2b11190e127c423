// The macros that declare and define a class's response table (see EventHandler.h):
//
//   class TMyWindow : public TWindow {
//       ...
//       DECLARE_RESPONSE_TABLE(TMyWindow);
//   };
//   DEFINE_RESPONSE_TABLE1(TMyWindow, TWindow)
//       EV_WM_PAINT,
//       EV_COMMAND(CM_ZOOMIN, CmZoomIn),
//   END_RESPONSE_TABLE;
//
// DECLARE_RESPONSE_TABLE leaves the class's access public.
#pragma once

#include "platform/owl/CommandEnabler.h"
#include "platform/owl/EventEntries.h"
#include "platform/owl/EventHandler.h"

// The virtual Find starts a search at the object's most derived class, while the static
// FindInTables searches from one named class, so that a derived table can call its bases' versions
// directly. TMyClass is declared again at each level, so inside a class it names that class and
// not a base. The last declaration has no semicolon: the use of the macro supplies it.
#define DECLARE_RESPONSE_TABLE(cls)                                                                                    \
public:                                                                                                                \
    using TMyClass = cls;                                                                                              \
    bool Find(TEventInfo& eventInfo) override;                                                                         \
    static bool FindInTables(cls& self, TEventInfo& eventInfo);                                                        \
    static const TResponseTableEntry* ResponseEntries()

// Inside this member *this has the type cls, so the search begins with the entries of the class
// that overrides Find last.
#define RESPONSE_TABLE_FIND_(cls)                                                                                      \
    bool cls::Find(TEventInfo& eventInfo) { return FindInTables(*this, eventInfo); }

// Opens the function and its array and leaves both open: the entries written after a DEFINE macro
// become the initialisers, and END_RESPONSE_TABLE closes them. As they stand inside a member
// function, the entries may name private members of the class. The static array is set up no later
// than the first call, so a search does not depend on the order in which source files are
// initialised.
#define RESPONSE_TABLE_ENTRIES_(cls)                                                                                   \
    const TResponseTableEntry* cls::ResponseEntries() {                                                                \
        static const TResponseTableEntry entries[] = {

// SearchEntries is given a pointer and no count, so this entry of zeros and nulls marks the end of
// the table. The entry before it must end with a comma. The last brace closes ResponseEntries
// itself.
#define END_RESPONSE_TABLE                                                                                             \
    { 0, 0, 0, nullptr, nullptr }                                                                                      \
    }                                                                                                                  \
    ;                                                                                                                  \
    return entries;                                                                                                    \
    }

// For a class with no base to search: the result is that of its own entries alone.
#define DEFINE_RESPONSE_TABLE(cls)                                                                                     \
    RESPONSE_TABLE_FIND_(cls)                                                                                          \
    bool cls::FindInTables(cls& self, TEventInfo& eventInfo) {                                                         \
        return SearchEntries(ResponseEntries(), &self, eventInfo);                                                     \
    }                                                                                                                  \
    RESPONSE_TABLE_ENTRIES_(cls)

// The class's own entries come first and || stops at the first match, so an entry here hides one
// for the same event in base1. In the example above, a CM_ZOOMIN command is settled by TMyWindow's
// entry, while an event that neither of its two entries matches goes on to TWindow::FindInTables.
#define DEFINE_RESPONSE_TABLE1(cls, base1)                                                                             \
    RESPONSE_TABLE_FIND_(cls)                                                                                          \
    bool cls::FindInTables(cls& self, TEventInfo& eventInfo) {                                                         \
        return SearchEntries(ResponseEntries(), &self, eventInfo) || base1::FindInTables(self, eventInfo);             \
    }                                                                                                                  \
    RESPONSE_TABLE_ENTRIES_(cls)

// Bases are searched depth first in the order given: base1 and the bases in its table come before
// base2, so base1 wins when both answer an event. Passing self as a reference lets the compiler
// adjust the address to the base2 part of the object, which may differ from that of cls.
#define DEFINE_RESPONSE_TABLE2(cls, base1, base2)                                                                      \
    RESPONSE_TABLE_FIND_(cls)                                                                                          \
    bool cls::FindInTables(cls& self, TEventInfo& eventInfo) {                                                         \
        return SearchEntries(ResponseEntries(), &self, eventInfo) || base1::FindInTables(self, eventInfo) ||           \
               base2::FindInTables(self, eventInfo);                                                                   \
    }                                                                                                                  \
    RESPONSE_TABLE_ENTRIES_(cls)

// As with two bases, and base3 is asked only after the others have failed. Nothing records what
// has been searched, so a base that two of the three share is searched again through the second.
#define DEFINE_RESPONSE_TABLE3(cls, base1, base2, base3)                                                               \
    RESPONSE_TABLE_FIND_(cls)                                                                                          \
    bool cls::FindInTables(cls& self, TEventInfo& eventInfo) {                                                         \
        return SearchEntries(ResponseEntries(), &self, eventInfo) || base1::FindInTables(self, eventInfo) ||           \
               base2::FindInTables(self, eventInfo) || base3::FindInTables(self, eventInfo);                           \
    }                                                                                                                  \
    RESPONSE_TABLE_ENTRIES_(cls)
