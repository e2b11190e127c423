// The message server as the producers' message sink: a group is a class under the root, a kind
// a message kind. Installed while the server's window exists; uninstalling waits for the posts
// under way, so producer threads never reach a server that is going.
#pragma once

#include "src/framework/MessageServer.h"
#include "src/framework/MessageSink.h"

class TMessageServerSink final : public TMessageSink {
public:
    explicit TMessageServerSink(TMessageServer& server) : m_server(server) {}
    ~TMessageServerSink() override { Uninstall(); }

    void Install();
    void Uninstall();

    DWORD RegisterGroup(const char* name, const char* text, DWORD flags) override;
    void UnregisterGroup(DWORD group) override;
    DWORD RegisterKind(DWORD group, const char* name, const char* text, DWORD flags, DWORD timeoutSec,
                       DWORD sound) override;
    void UnregisterKind(DWORD kind) override;
    int AttachIndicator(DWORD group, bool showGroup, int preferredIndex) override;
    void DetachIndicator(int index) override;
    void RemoveMessages(DWORD group, DWORD kind) override;
    void Post(DWORD kind, DWORD param, DWORD time, const std::string& text) override;

private:
    TMessageServer& m_server;
    bool m_installed = false;
};
