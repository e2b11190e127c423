// The clients of the navigation server: callbacks bound to an object, called synchronously in
// the publishing thread for every record of their key, in order of registration.
#pragma once

#include "platform/win32/WinTypes.h"

namespace NVS {

struct TData;

// A member function bound to its object. Two callbacks are equal when object and member
// function are equal (each member function has its own thunk).
struct TClientCallback {
    void* object = nullptr;
    void (*thunk)(void* object, DWORD key, TData* record) = nullptr;
    friend bool operator==(const TClientCallback&, const TClientCallback&) = default;
};

template <auto Member, typename T> TClientCallback BindClient(T* object) {
    return TClientCallback{
        object, [](void* self, DWORD key, TData* record) { (static_cast<T*>(self)->*Member)(key, record); }};
}

// Adds the client unless the same callback and key are registered; false only when memory
// for the client ran out. Called from inside a callback, the change takes effect after the
// notification that is running (an unregistered client is no longer called at once).
bool RegisterClient(TClientCallback callback, DWORD key);
// Key 0 removes every key of the callback; always true.
bool UnregisterClient(TClientCallback callback, DWORD key);
void NotifyClients(DWORD key, TData* record);

// Number of registered clients (for tests).
int ClientCount();

} // namespace NVS
