#include "src/framework/AutoPilotAlarmMessages.h"

#include "src/framework/MessageServer.h"
#include "src/framework/MessageSink.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<int> s_class{0};
std::atomic<int> s_kind{0};
constexpr std::uint32_t kAlarmLevel = 0u << TMessageServer::kLevelShift;
constexpr std::uintptr_t kExclamation = 0x30;
} // namespace

TAutoPilotAlarmMessages& TAutoPilotAlarmMessages::Instance() {
    static TAutoPilotAlarmMessages adapter;
    return adapter;
}

void TAutoPilotAlarmMessages::AutoPilotOutputFailed(const std::string& text) {
    WithMessageSink([&](TMessageSink& sink) {
        if (const int kind = s_kind.load(); kind > 0)
            sink.Post(static_cast<DWORD>(kind), 0, 0, text);
    });
}

void TAutoPilotAlarmMessages::Register(TMessageServer& server) {
    if (s_kind.load() > 0)
        return;
    const TMessageServer::TMessageDescriptor cls{"APilot", "Autopilot", kAlarmLevel, 0, 0};
    const int classId = server.RegisterClass(&cls, -1);
    if (classId < 0)
        return;
    const TMessageServer::TMessageDescriptor kind{"APOut", "Autopilot output failed",
                                                  kAlarmLevel | TMessageServer::kBeep, 0, kExclamation};
    s_class.store(classId);
    s_kind.store(std::max(server.RegisterMessage(&kind, classId), 0));
}

void TAutoPilotAlarmMessages::Unregister(TMessageServer& server) {
    if (const int kind = s_kind.exchange(0); kind > 0)
        server.UnregisterMessage(kind);
    if (const int cls = s_class.exchange(0); cls > 0)
        server.UnregisterClass(cls);
}

int TAutoPilotAlarmMessages::Kind() {
    return s_kind.load();
}
