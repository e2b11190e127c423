// Notifications hold the client-list lock while the callbacks run, so other threads wait
// to register. The notifying thread itself may register or unregister from a callback: the
// list being walked is then never changed under the walk. An unregistered client is marked
// dead at once (its object may be about to go) and removed when the outermost walk ends; a new
// client is appended then.
#include "src/navigation/NaviClients.h"

#include "src/navigation/NaviData.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace NVS {

namespace {
struct Client {
    TClientCallback callback;
    DWORD key;
    bool dead;
};

struct ClientList {
    std::recursive_mutex mutex;
    std::vector<Client> clients;
    std::vector<Client> pending; // registered during a walk
    int walking = 0;

    bool Contains(const TClientCallback& callback, DWORD key) const {
        auto same = [&](const Client& c) { return !c.dead && c.key == key && c.callback == callback; };
        return std::any_of(clients.begin(), clients.end(), same) ||
               std::any_of(pending.begin(), pending.end(), same);
    }

    void Compact() {
        std::erase_if(clients, [](const Client& c) { return c.dead; });
        for (Client& c : pending)
            if (!c.dead)
                clients.push_back(c); // capacity was reserved when it was queued
        pending.clear();
    }
};

ClientList& Clients() {
    static ClientList list;
    return list;
}
} // namespace

bool RegisterClient(TClientCallback callback, DWORD key) {
    ClientList& list = Clients();
    std::lock_guard guard(list.mutex);
    if (list.Contains(callback, key))
        return true;
    try {
        if (list.walking) {
            list.pending.push_back(Client{callback, key, false});
            list.clients.reserve(list.clients.size() + list.pending.size());
        } else {
            list.clients.push_back(Client{callback, key, false});
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool UnregisterClient(TClientCallback callback, DWORD key) {
    ClientList& list = Clients();
    std::lock_guard guard(list.mutex);
    auto matches = [&](const Client& c) { return c.callback == callback && (key == 0 || c.key == key); };
    for (Client& c : list.clients)
        if (matches(c))
            c.dead = true;
    for (Client& c : list.pending)
        if (matches(c))
            c.dead = true;
    if (!list.walking)
        list.Compact();
    return true;
}

void NotifyClients(DWORD key, TData* record) {
    ClientList& list = Clients();
    std::lock_guard guard(list.mutex);
    ++list.walking;
    // Indexing, not iterators: appends are deferred, so the size seen here cannot grow, and
    // nothing erases while walking is nonzero.
    for (std::size_t i = 0; i < list.clients.size(); ++i) {
        const Client client = list.clients[i];
        if (client.dead || client.key != key || !client.callback.thunk)
            continue;
        record->AddRef();
        client.callback.thunk(client.callback.object, client.key, record);
        record->Release();
    }
    if (--list.walking == 0)
        list.Compact();
}

int ClientCount() {
    ClientList& list = Clients();
    std::lock_guard guard(list.mutex);
    int count = 0;
    for (const Client& c : list.clients)
        count += !c.dead;
    for (const Client& c : list.pending)
        count += !c.dead;
    return count;
}

} // namespace NVS
