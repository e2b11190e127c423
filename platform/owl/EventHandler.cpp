/*
 * Turns a message, id and code into a handler call in two steps: a search walks a null-terminated
 * entry table and leaves its match in the TEventInfo, then Dispatch calls that match. The info
 * object carries the result between them, so Dispatch must follow a search that returned true.
 */
#include "platform/owl/EventHandler.h"

#include "platform/win32/window/RegisteredMessages.h"

#include <cassert>

bool TResponseTableEntry::Matches(UINT msg, UINT id, UINT code) const {
    if (Id != id || Code != code)
        return false;
    if (RegisteredName == nullptr)
        return Msg == msg;
    UINT registered = RegisteredMsg.load(std::memory_order_relaxed);
    if (registered == 0) {
        // Every caller gets the same number for a name, so a race only repeats the look-up.
        registered = RegisterWindowMessageA(RegisteredName);
        RegisteredMsg.store(registered, std::memory_order_relaxed);
    }
    // A failed registration leaves 0, which matches nothing, and the next call tries again.
    return registered != 0 && registered == msg;
}

bool TEventHandler::Find(TEventInfo& eventInfo) { return FindInTables(*this, eventInfo); }

LRESULT TEventHandler::Dispatch(TEventInfo& eventInfo, WPARAM wParam, LPARAM lParam) {
    assert(eventInfo.Entry != nullptr && eventInfo.Object != nullptr);
    return eventInfo.Entry->Dispatcher(eventInfo.Object, wParam, lParam);
}

bool TEventHandler::FindInTables(TEventHandler&, TEventInfo& eventInfo) {
    // A reused info may hold an earlier match; clearing it lets the assertion in Dispatch catch a
    // call after this failure.
    eventInfo.Object = nullptr;
    eventInfo.Entry = nullptr;
    return false;
}

bool TEventHandler::SearchEntries(const TResponseTableEntry* entries, void* object, TEventInfo& eventInfo) {
    for (const TResponseTableEntry* entry = entries; entry->Dispatcher != nullptr; ++entry) {
        if (entry->Matches(eventInfo.Msg, eventInfo.Id, eventInfo.Code)) {
            eventInfo.Object = object;
            eventInfo.Entry = entry;
            return true;
        }
    }
    return false;
}
