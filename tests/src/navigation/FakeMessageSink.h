// A recording stand-in for the message server's side of the NMEA input.
#pragma once

#include "src/navigation/NmeaMessageSink.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

// Installs itself as the NMEA input's message sink for as long as it lives and records what is
// registered and posted. Groups and kinds draw their ids from one counter and share one name map,
// and a post is stored under its kind's name. The lists are guarded by a mutex, so posts may come
// from another thread while a test reads. Use one at a time, as the destructor leaves no sink
// installed.
class FakeMessageSink final : public NVS::TNmeaMessageSink {
public:
    struct Message {
        std::string kind; // the kind's name
        std::string text;
    };

    FakeMessageSink() { NVS::SetNmeaMessageSink(this); }
    ~FakeMessageSink() override { NVS::SetNmeaMessageSink(nullptr); }

    DWORD RegisterGroup(const char* name, const char*, DWORD) override { return Add(name); }
    void UnregisterGroup(DWORD id) override { Remove(id); }
    DWORD RegisterKind(DWORD, const char* name, const char*, DWORD, DWORD) override { return Add(name); }
    void UnregisterKind(DWORD id) override { Remove(id); }
    void AttachIndicator(DWORD, DWORD, int index) override { indicator = index; }
    void DetachIndicator(DWORD) override { indicator = -1; }
    // Matching goes by name, so posts of another kind registered under the same name are removed
    // too.
    void RemoveMessages(DWORD, DWORD kind) override {
        std::lock_guard guard(m_lock);
        std::string name = m_names[kind];
        std::erase_if(m_posts, [&](const Message& p) { return p.kind == name; });
    }
    void Post(DWORD kind, DWORD, DWORD, const std::string& text) override {
        std::lock_guard guard(m_lock);
        // The name is looked up now, so the post still tells its kind after that kind is
        // unregistered.
        m_posts.push_back({m_names[kind], text});
    }

    // Returns a copy, which the caller can walk without the lock.
    std::vector<Message> Posts() {
        std::lock_guard guard(m_lock);
        return m_posts;
    }
    int Count(const std::string& kind) {
        std::lock_guard guard(m_lock);
        int n = 0;
        for (const auto& p : m_posts)
            n += p.kind == kind;
        return n;
    }
    std::size_t Registered() {
        std::lock_guard guard(m_lock);
        return m_names.size();
    }
    // Holds -1 while no indicator is attached.
    int indicator = -1;

private:
    DWORD Add(const char* name) {
        std::lock_guard guard(m_lock);
        m_names[++m_last] = name;
        return m_last;
    }
    void Remove(DWORD id) {
        std::lock_guard guard(m_lock);
        m_names.erase(id);
    }
    std::mutex m_lock;
    std::map<DWORD, std::string> m_names;
    std::vector<Message> m_posts;
    DWORD m_last = 0;
};
