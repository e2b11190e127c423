/*
 * Registers a message class and then a kind under it, keeps both ids in atomics and gives them
 * back in reverse order.
 */
#include "src/framework/SingleKindRegistration.h"

#include <algorithm>

bool TSingleKindRegistration::Register(TMessageServer& server, const TMessageServer::TMessageDescriptor& cls,
                                       const TMessageServer::TMessageDescriptor& kind) {
    if (m_kind.load() > 0)
        return false;
    const int classId = server.RegisterClass(&cls, -1);
    if (classId < 0)
        return false;
    m_class.store(classId);
    m_kind.store(std::max(server.RegisterMessage(&kind, classId), 0));
    return true;
}

void TSingleKindRegistration::Unregister(TMessageServer& server) {
    // The exchange reads and clears the id in one step, so a repeated call finds 0 and unregisters
    // nothing.
    if (const int kind = m_kind.exchange(0); kind > 0)
        server.UnregisterMessage(kind);
    if (const int cls = m_class.exchange(0); cls > 0)
        server.UnregisterClass(cls);
}
