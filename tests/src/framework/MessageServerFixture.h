// A message server in a plain top-level window on a headless screen with the manual clock, and
// the helpers its tests share: descriptors, stored message counts, sounds made.
#pragma once

#include "platform/win32/sound/Sound.h"
#include "platform/win32/windows.h"
#include "src/framework/MessageClasses.h"
#include "src/framework/MessageIndicator.h"
#include "tests/support/WindowTest.h"

#include <optional>
#include <string>
#include <vector>

struct MessageServerFixture {
    explicit MessageServerFixture(int width = 203, int height = 41) : MessageServerFixture(nullptr, width, height) {}
    // In the window system a test runs already, or in one of its own.
    explicit MessageServerFixture(TestWindowSystem* running, int width = 203, int height = 41)
        : m_own(running != nullptr ? std::optional<TestWindowSystem>()
                                   : std::optional<TestWindowSystem>(std::in_place, 640, 480)),
          system(running != nullptr ? *running : *m_own), top(new TWindow(nullptr, "Top")) {
        top->Attr.Style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        top->Attr.W = width + 20;
        top->Attr.H = height + 20;
        server = new TMessageServer(top);
        top->Create();
        server->MoveWindow(0, 0, width, height, true);
        ClearRecordedSounds();
    }
    ~MessageServerFixture() { delete top; }
    MessageServerFixture(const MessageServerFixture&) = delete;
    MessageServerFixture& operator=(const MessageServerFixture&) = delete;

    static TMessageServer::TMessageDescriptor Desc(const char* name, const char* text, std::uint32_t flags,
                                                   std::uint32_t timeout = 0, std::uintptr_t sound = 0) {
        return TMessageServer::TMessageDescriptor{name, text, flags, timeout, sound};
    }
    int Class(const char* name, std::uint32_t flags = 0, int parent = -1) {
        const auto descriptor = Desc(name, name, flags);
        return server->RegisterClass(&descriptor, parent);
    }
    int Kind(int cls, const char* name, std::uint32_t flags = 0, std::uint32_t timeout = 0,
             std::uintptr_t sound = 0x30) {
        const auto descriptor = Desc(name, name, flags, timeout, sound);
        return server->RegisterMessage(&descriptor, cls);
    }
    // The texts of a class's messages in list order; empty when the class is gone.
    std::vector<std::string> Texts(int cls) {
        std::vector<std::string> texts;
        TMessageServer::TClass* found = server->GetRoot()->FindClassRef(cls);
        if (found == nullptr)
            return texts;
        {
            std::lock_guard guard(found->MessageLock());
            for (TMessageServer::TMessage* message : found->MessagesLocked())
                texts.emplace_back(message->Text() != nullptr ? message->Text() : "");
        }
        found->Release();
        return texts;
    }
    // The id of the first class under the root with that Name, -1 when none.
    int ClassNamed(const char* name) {
        std::lock_guard guard(server->GetRoot()->ChildLock());
        for (TMessageServer::TClass* cls : server->GetRoot()->ChildrenLocked())
            if (cls->Name() != nullptr && std::string(cls->Name()) == name)
                return cls->Id();
        return -1;
    }
    // How many messages of a class have a kind of that Name.
    int CountOfKind(int cls, const char* kindName) {
        int count = 0;
        TMessageServer::TClass* found = server->GetRoot()->FindClassRef(cls);
        if (found == nullptr)
            return 0;
        {
            std::lock_guard guard(found->MessageLock());
            for (TMessageServer::TMessage* message : found->MessagesLocked())
                count += message->Kind()->Name() != nullptr && std::string(message->Kind()->Name()) == kindName;
        }
        found->Release();
        return count;
    }
    bool Exists(int cls) {
        TMessageServer::TClass* found = server->GetRoot()->FindClassRef(cls);
        if (found != nullptr)
            found->Release();
        return found != nullptr;
    }
    static int Sounds(SoundRecord::Kind kind) {
        int count = 0;
        for (const SoundRecord& record : RecordedSounds())
            count += record.kind == kind ? 1 : 0;
        return count;
    }
    void AdvanceSeconds(int seconds) { system.Advance(static_cast<DWORD>(seconds) * 1000); }

    std::optional<TestWindowSystem> m_own;
    TestWindowSystem& system;
    TWindow* top;
    TMessageServer* server; // a child of top
};
