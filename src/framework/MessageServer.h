// TMessageServer: the one place where the system's alarms and states are collected. Producers
// register message classes (a tree under the root "All classes") and message kinds, and post
// messages of those kinds; the server stores each message in its class, beeps, tells the clients
// attached to exactly that class (its eight indicators above all) and expires old messages.
//
// Threads: Post may run in any thread; everything else runs in the GUI thread. Threads other
// than the GUI thread reach the server only through the message sink (MessageSink.h), which the
// server installs while its window exists; uninstalling waits for the posts under way, so no
// post ever runs into a destroyed server. TheMessageServer is for the GUI thread.
//
// Lifetimes: classes, kinds and messages are reference counted. A reference on a class counts on
// every ancestor too, so an ancestor outlives every referenced descendant. Post takes its
// references (the kind, the clients it calls) under the server's lock and calls the clients
// after releasing it; a client that is detached or destroyed waits for calls already under way.
//
// Ages: each message keeps its TTime for display, but its age is measured on the monotonic tick
// taken at posting (plus how far its Time lay in the past then), so setting the clock back or
// forward never expires messages early or keeps them late.
#pragma once

#include "platform/owl/Window.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TMessageServer : public TWindow {
public:
    struct TMessageDescriptor {
        const char* Name = nullptr; // short code shown on indicators; null or empty: none
        const char* Text = nullptr; // description for the viewer and the properties dialog
        std::uint32_t Flags = 0;
        std::uint32_t Timeout = 0; // seconds, with kOwnLifetime
        std::uintptr_t Sound = 0;  // MessageBeep type (kBeep) or a wave image's address (kWaveSound)
    };

    // Flag bits of classes and kinds.
    static constexpr std::uint32_t kLevelShift = 30; // 0 alarm, 1 warning, 2 normal (3 shown as 2)
    static constexpr std::uint32_t kOwnLifetime = 0x10;
    static constexpr std::uint32_t kNeverExpires = 0x20;
    static constexpr std::uint32_t kBeep = 0x100;
    static constexpr std::uint32_t kWaveSound = 0x200;
    static constexpr std::uint32_t kSoundOff = 0x400;
    static constexpr std::uint32_t kMessageOff = 0x1000;
    static constexpr std::uint32_t kMaxAgeSeconds = 300;
    static constexpr int kIndicatorCount = 8;
    static constexpr int kFirstIndicatorId = 100;

    class TClass;
    class TMessageRegInfo;
    class TMessage;
    class TClient;
    class TIndicator;
    class TView;

    TMessageServer(TWindow* parent, TModule* module = nullptr);
    ~TMessageServer() override;

    // Registration (GUI thread). Ids name classes and kinds alike, from one counter; -1: failed.
    int RegisterClass(const TMessageDescriptor* descriptor, int parentId);
    void UnregisterClass(int classId);
    int RegisterMessage(const TMessageDescriptor* descriptor, int classId);
    void UnregisterMessage(int kindId);
    int AttachIndicator(int classId, bool showClass, int preferredIndex);
    void DetachIndicator(int index);

    // Any thread. time 0 is now (seconds of TTime).
    void Post(int kindId, std::uint32_t param, const char* text, std::uint32_t time);

    using TPredicate = int (*)(TMessage* message, std::uint32_t param);
    void RemoveMessages(int classId, TPredicate predicate, std::uint32_t param, bool recursive);

    bool AttachClient(TClient* client, int classId);
    // A negative id removes every link of the client.
    bool DetachClient(TClient* client, int classId);

    TClass* GetRoot() const { return m_root; }
    // The registered kinds in ascending id, each with a reference the caller releases.
    std::vector<TMessageRegInfo*> GetKinds();
    TIndicator* GetIndicator(int index) const;

    // Removes the expired messages (idle, once per second of the monotonic clock).
    void ExpireMessages();

    // The indicators' layout; the viewer for commands 100 to 115; the properties dialog.
    void EvSize(UINT sizeType, const TSize& size);
    void EvRButtonDown(UINT modKeys, const TPoint& point);
    void OnIndicator(WPARAM id);

    // The docking of the viewer and the properties dialog belongs to the desktop: its hooks
    // open the viewer on a class (or select the class in the open one) and the properties.
    using TShowViewer = void (*)(TMessageServer& server, TClass* cls);
    using TShowProperties = void (*)(TMessageServer& server);
    void SetDockers(TShowViewer viewer, TShowProperties properties) {
        m_showViewer = viewer;
        m_showProperties = properties;
    }

    void SetupWindow() override;
    void CleanupWindow() override;
    bool IdleAction(long idleCount) override;

    DECLARE_RESPONSE_TABLE(TMessageServer);

private:
    friend class TClient;
    struct TClientLink {
        TClient* client;
        TClass* cls;
    };
    TClass* FindClassRef(int id) const;
    TMessageRegInfo* FindKindLocked(int id) const;
    static void CollectRegistered(TClass* cls, std::vector<TClass*>& classes);

    TClass* m_root;
    int m_nextId = 0;
    mutable std::mutex m_lock; // the kind list and the client links
    std::vector<TMessageRegInfo*> m_kinds;
    std::vector<TClientLink> m_links;
    TIndicator* m_indicators[kIndicatorCount] = {};
    std::uint32_t m_lastExpirySecond = 0;
    bool m_expiredOnce = false;
    TShowViewer m_showViewer = nullptr;
    TShowProperties m_showProperties = nullptr;
    std::unique_ptr<class TMessageServerSink> m_sink;
};

// The server for the GUI thread; null before the server exists and after its destruction.
extern TMessageServer* TheMessageServer;
