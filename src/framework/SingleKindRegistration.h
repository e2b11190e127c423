// One message class holding one message kind on a message server, as the adapters that post one
// kind of message through the message sink register it: registered once, unregistered again,
// the kind read from any thread (0 while no server has it).
#pragma once

#include "src/framework/MessageServer.h"

#include <atomic>

class TSingleKindRegistration {
public:
    // GUI thread. True when this call registered them; false when they already were, or the
    // server refused the class.
    bool Register(TMessageServer& server, const TMessageServer::TMessageDescriptor& cls,
                  const TMessageServer::TMessageDescriptor& kind);
    void Unregister(TMessageServer& server);
    int Kind() const { return m_kind.load(); }

private:
    std::atomic<int> m_class{0};
    std::atomic<int> m_kind{0};
};
