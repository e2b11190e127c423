// A recording stand-in for the message server, as the producers of alarms and states see it:
// installed for its lifetime, it keeps the groups, kinds, indicators and posts, and a log of
// every registration, removal and post in the order they came.
#pragma once

#include "src/framework/MessageSink.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class FakeMessageSink final : public TMessageSink {
public:
    struct Kind {
        DWORD group;
        std::string name;
        std::string text;
        DWORD flags;
        DWORD timeoutSec;
        DWORD sound;
    };
    struct Message {
        std::string kind; // the kind's name
        std::string text;
        std::string kindText;
        DWORD kindId = 0;
        DWORD group = 0;
        DWORD time = 0;
    };

    FakeMessageSink() { SetMessageSink(this); }
    ~FakeMessageSink() override { SetMessageSink(nullptr); }

    DWORD RegisterGroup(const char* name, const char*, DWORD) override {
        std::lock_guard guard(m_lock);
        m_groups[++m_last] = name;
        m_groupNames[m_last] = name;
        m_log.push_back(std::string("group ") + name);
        return m_last;
    }
    void UnregisterGroup(DWORD id) override {
        std::lock_guard guard(m_lock);
        m_log.push_back("ungroup " + m_groups[id]);
        m_groups.erase(id);
    }
    DWORD RegisterKind(DWORD group, const char* name, const char* text, DWORD flags, DWORD timeoutSec,
                       DWORD sound) override {
        std::lock_guard guard(m_lock);
        m_kinds[++m_last] = {group, name, text ? text : "", flags, timeoutSec, sound};
        m_log.push_back(std::string("kind ") + name);
        return m_last;
    }
    void UnregisterKind(DWORD id) override {
        std::lock_guard guard(m_lock);
        m_log.push_back("unkind " + m_kinds[id].name);
        m_kinds.erase(id);
    }
    int AttachIndicator(DWORD group, bool, int preferredIndex) override {
        std::lock_guard guard(m_lock);
        int index = preferredIndex >= 0 && preferredIndex < 8 && !m_indicators.count(preferredIndex) ? preferredIndex : -1;
        for (int i = 0; index < 0 && i < 8; ++i)
            if (!m_indicators.count(i))
                index = i;
        if (index >= 0)
            m_indicators[index] = group;
        return index;
    }
    void DetachIndicator(int index) override {
        std::lock_guard guard(m_lock);
        m_indicators.erase(index);
    }
    void RemoveMessages(DWORD group, DWORD kind) override {
        std::lock_guard guard(m_lock);
        m_log.push_back("remove " + m_groups[group] + (kind ? " " + m_kinds[kind].name : std::string()));
        std::erase_if(m_posts, [&](const Message& p) { return p.group == group && (kind == 0 || p.kindId == kind); });
    }
    void Post(DWORD kind, DWORD, DWORD time, const std::string& text) override {
        std::lock_guard guard(m_lock);
        auto found = m_kinds.find(kind);
        if (found == m_kinds.end())
            return; // as the server: a post naming no registered kind is ignored
        m_posts.push_back({found->second.name, text, found->second.text, kind, found->second.group, time});
        m_log.push_back("post " + found->second.name + ": " + text);
    }

    // The messages standing now (posted and not removed).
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
    // Registered groups and kinds.
    std::size_t Registered() {
        std::lock_guard guard(m_lock);
        return m_groups.size() + m_kinds.size();
    }
    std::vector<Kind> Kinds() {
        std::lock_guard guard(m_lock);
        std::vector<Kind> kinds;
        for (const auto& [id, kind] : m_kinds)
            kinds.push_back(kind);
        return kinds;
    }
    // The flags of a registered kind, 0 for an id that names none.
    DWORD FlagsOf(DWORD kindId) {
        std::lock_guard guard(m_lock);
        auto found = m_kinds.find(kindId);
        return found == m_kinds.end() ? 0 : found->second.flags;
    }
    std::string GroupName(DWORD id) {
        std::lock_guard guard(m_lock);
        auto found = m_groups.find(id);
        return found == m_groups.end() ? std::string() : found->second;
    }
    // The index of the indicator bound to the group of that name (registered or not), -1 when
    // none is.
    int IndicatorOf(const std::string& groupName) {
        std::lock_guard guard(m_lock);
        for (const auto& [index, group] : m_indicators)
            if (m_groupNames[group] == groupName)
                return index;
        return -1;
    }
    std::vector<std::string> Log() {
        std::lock_guard guard(m_lock);
        return m_log;
    }
    void ClearLog() {
        std::lock_guard guard(m_lock);
        m_log.clear();
    }

private:
    std::mutex m_lock;
    std::map<DWORD, std::string> m_groups;
    std::map<DWORD, std::string> m_groupNames; // also of unregistered groups
    std::map<DWORD, Kind> m_kinds;
    std::map<int, DWORD> m_indicators;
    std::vector<Message> m_posts;
    std::vector<std::string> m_log;
    DWORD m_last = 0;
};
