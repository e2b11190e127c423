/*
 * Translates the producers' unsigned ids, where 0 means none, to the server's signed ids, where -1
 * means failure, and forwards each call. Because 0 is filtered out here, a producer can pass on
 * the result of a failed registration without checking it. Install makes this object the current
 * sink and Uninstall withdraws it.
 */
#include "src/framework/MessageServerSink.h"

#include "src/framework/MessageClasses.h"

namespace {
DWORD IdOrZero(int id) {
    return id > 0 ? static_cast<DWORD>(id) : 0;
}
int AsId(DWORD id) {
    // Ids beyond int's range name nothing.
    return id > 0x7FFFFFFFu ? -1 : static_cast<int>(id);
}
} // namespace

void TMessageServerSink::Install() {
    SetMessageSink(this);
    m_installed = true;
}

// Does nothing unless installed, so the destructor may call it after an explicit Uninstall without
// clearing a sink that was set in the meantime.
void TMessageServerSink::Uninstall() {
    if (!m_installed)
        return;
    m_installed = false;
    SetMessageSink(nullptr);
}

DWORD TMessageServerSink::RegisterGroup(const char* name, const char* text, DWORD flags) {
    TMessageServer::TMessageDescriptor descriptor;
    descriptor.Name = name;
    descriptor.Text = text;
    descriptor.Flags = flags;
    return IdOrZero(m_server.RegisterClass(&descriptor, -1));
}

void TMessageServerSink::UnregisterGroup(DWORD group) {
    if (group != 0)
        m_server.UnregisterClass(AsId(group));
}

DWORD TMessageServerSink::RegisterKind(DWORD group, const char* name, const char* text, DWORD flags,
                                       DWORD timeoutSec, DWORD sound) {
    if (group == 0)
        return 0;
    // Filled by position, so the values must follow the member order of TMessageDescriptor: Name,
    // Text, Flags, Timeout, Sound.
    TMessageServer::TMessageDescriptor descriptor{name, text, flags, timeoutSec, sound};
    return IdOrZero(m_server.RegisterMessage(&descriptor, AsId(group)));
}

void TMessageServerSink::UnregisterKind(DWORD kind) {
    if (kind != 0)
        m_server.UnregisterMessage(AsId(kind));
}

int TMessageServerSink::AttachIndicator(DWORD group, bool showGroup, int preferredIndex) {
    return group == 0 ? -1 : m_server.AttachIndicator(AsId(group), showGroup, preferredIndex);
}

void TMessageServerSink::DetachIndicator(int index) {
    m_server.DetachIndicator(index);
}

// Kind 0 passes no predicate and so does not filter by kind. Both calls pass false for recursive,
// which leaves subclasses alone.
void TMessageServerSink::RemoveMessages(DWORD group, DWORD kind) {
    if (group == 0)
        return;
    if (kind == 0) {
        m_server.RemoveMessages(AsId(group), nullptr, 0, false);
        return;
    }
    // The predicate is a plain function pointer, so the lambda cannot capture; the kind's id
    // reaches it through the param argument.
    m_server.RemoveMessages(
        AsId(group),
        [](TMessageServer::TMessage* message, std::uint32_t id) {
            return message->Kind()->Id() == static_cast<int>(id) ? 1 : 0;
        },
        kind, false);
}

void TMessageServerSink::Post(DWORD kind, DWORD param, DWORD time, const std::string& text) {
    if (kind != 0)
        m_server.Post(AsId(kind), param, text.c_str(), time);
}
