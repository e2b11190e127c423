// The message server's data: the class tree, the registered kinds, the posted messages and the
// clients. Counts are changed atomically; a class's count covers its descendants' references.
#pragma once

#include "src/framework/MessageServer.h"

#include <condition_variable>
#include <mutex>

class TMessageServer::TClass {
public:
    // The root: "ROOT" / "All classes", level 2, id 0.
    TClass(int id, const TMessageDescriptor& descriptor, TClass* parent);
    TClass(const TClass&) = delete;
    TClass& operator=(const TClass&) = delete;

    int Id() const { return m_id; }
    const char* Name() const { return m_name.empty() ? nullptr : m_name.c_str(); }
    const char* Text() const { return m_text.empty() ? nullptr : m_text.c_str(); }
    std::uint32_t Flags() const { return m_flags.load(std::memory_order_relaxed); }
    void SetFlag(std::uint32_t flag, bool on);
    TClass* Parent() const { return m_parent; }
    int Level() const;

    void AddRef();
    // Takes a reference unless the class is already on its way out.
    bool TryAddRef();
    void Release();
    int RefCount() const { return m_refs.load(); }

    // The class with the id in this subtree, with a reference taken; null when none.
    TClass* FindClassRef(int id);

    // The message list (under MessageLock) in ascending Time, equal times in posting order.
    std::recursive_mutex& MessageLock() { return m_messageLock; }
    const std::vector<TMessage*>& MessagesLocked() const { return m_messages; }
    std::recursive_mutex& ChildLock() { return m_childLock; }
    const std::vector<TClass*>& ChildrenLocked() const { return m_children; }
    // The children, each with a reference the caller releases.
    std::vector<TClass*> ChildrenRef();

    void AddMessage(TMessage* message);
    void RemoveMessage(TMessage* message);
    void RemoveMessages(TPredicate predicate, std::uint32_t param, bool recursive);
    // Adds references to the messages to the list (and takes them out of their classes with take).
    int GetMessages(std::vector<TMessage*>& list, bool take, bool recursive);

private:
    friend class TMessageServer;
    ~TClass();
    void AddChildLocked(TClass* child);

    int m_id;
    std::string m_name;
    std::string m_text;
    std::atomic<std::uint32_t> m_flags;
    TClass* m_parent;
    std::atomic<int> m_refs{1};
    std::atomic<bool> m_registered{true};
    std::recursive_mutex m_messageLock;
    std::vector<TMessage*> m_messages;
    std::recursive_mutex m_childLock;
    std::vector<TClass*> m_children; // ascending id
};

class TMessageServer::TMessageRegInfo {
public:
    TMessageRegInfo(int id, const TMessageDescriptor& descriptor, TClass* cls);
    TMessageRegInfo(const TMessageRegInfo&) = delete;
    TMessageRegInfo& operator=(const TMessageRegInfo&) = delete;

    int Id() const { return m_id; }
    const char* Name() const { return m_name.empty() ? nullptr : m_name.c_str(); }
    const char* Text() const { return m_text.empty() ? nullptr : m_text.c_str(); }
    std::uint32_t Flags() const { return m_flags.load(std::memory_order_relaxed); }
    void SetFlag(std::uint32_t flag, bool on);
    std::uint32_t Timeout() const { return m_timeout; }
    std::uintptr_t Sound() const { return m_sound; }
    TClass* Class() const { return m_class; }
    int Level() const;

    void AddRef() { m_refs.fetch_add(1); }
    void Release();

private:
    ~TMessageRegInfo();
    int m_id;
    std::string m_name;
    std::string m_text;
    std::atomic<std::uint32_t> m_flags;
    std::uint32_t m_timeout;
    std::uintptr_t m_sound;
    TClass* m_class; // referenced
    std::atomic<int> m_refs{1};
};

class TMessageServer::TMessage {
public:
    // From the server's pool; count 1, not linked.
    static TMessage* Create(TMessageRegInfo* kind, const char* text, std::uint32_t time, std::uint32_t param);

    TMessageRegInfo* Kind() const { return m_kind; }
    const char* Text() const { return m_text.empty() ? nullptr : m_text.c_str(); }
    std::uint32_t Time() const { return m_time; }
    std::uint32_t Param() const { return m_param; }
    bool Linked() const { return m_linked.load(); }
    // Seconds since posting on the monotonic tick, plus how far Time lay in the past then.
    std::uint32_t AgeSeconds(std::uint32_t tickNow) const;
    bool IsExpired(std::uint32_t tickNow) const;

    void AddRef() { m_refs.fetch_add(1); }
    void Release();

private:
    friend class TClass;
    TMessage(TMessageRegInfo* kind, const char* text, std::uint32_t time, std::uint32_t param);
    ~TMessage() = default;

    TMessageRegInfo* m_kind;
    std::string m_text;
    std::uint32_t m_time;
    std::uint32_t m_param;
    std::uint32_t m_postTick;   // GetTickCount at posting
    std::uint32_t m_ageAtPost;  // seconds Time lay in the past at posting
    std::atomic<bool> m_linked{false};
    std::atomic<int> m_refs{1};
};

// The base of the server's clients: OnMessage runs in the posting thread for every message of
// a class the client is attached to. It must never wait for the GUI thread.
class TMessageServer::TClient {
public:
    explicit TClient(TMessageServer* server) : m_server(server) {}
    virtual ~TClient();
    TClient(const TClient&) = delete;
    TClient& operator=(const TClient&) = delete;

    virtual void OnMessage(TMessage* message);
    bool Attach(int classId) { return m_server != nullptr && m_server->AttachClient(this, classId); }
    bool Detach(int classId) { return m_server != nullptr && m_server->DetachClient(this, classId); }
    TMessageServer* Server() const { return m_server; }

protected:
    // Detaches from every class and waits until no call of OnMessage is running. Derived
    // clients call it first in their destructors.
    void DetachAndWait();

private:
    friend class TMessageServer;
    void BeginCall();
    void EndCall();

    TMessageServer* m_server;
    std::mutex m_callLock;
    std::condition_variable m_callsDone;
    int m_calls = 0;
};
