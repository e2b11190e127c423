/*
 * Posts a failed autopilot output to the message sink under the kind that Register obtained. The
 * registration is shared by the whole process and the adapter holds no state of its own. An alarm
 * raised while no kind is registered is dropped, not queued.
 */
#include "src/framework/AutoPilotAlarmMessages.h"

#include "src/framework/MessageSink.h"
#include "src/framework/SingleKindRegistration.h"

namespace {
TSingleKindRegistration s_registration;
constexpr std::uint32_t kAlarmLevel = 0u << TMessageServer::kLevelShift;
constexpr std::uintptr_t kExclamation = 0x30;
} // namespace

TAutoPilotAlarmMessages& TAutoPilotAlarmMessages::Instance() {
    // Built once, at the first call, even when several threads arrive together.
    static TAutoPilotAlarmMessages adapter;
    return adapter;
}

void TAutoPilotAlarmMessages::AutoPilotOutputFailed(const std::string& text) {
    WithMessageSink([&](TMessageSink& sink) {
        if (const int kind = s_registration.Kind(); kind > 0)
            sink.Post(static_cast<DWORD>(kind), 0, 0, text);
    });
}

void TAutoPilotAlarmMessages::Register(TMessageServer& server) {
    const TMessageServer::TMessageDescriptor cls{"APilot", "Autopilot", kAlarmLevel, 0, 0};
    // The kind carries the same level bits as its class and adds the beep.
    const TMessageServer::TMessageDescriptor kind{"APOut", "Autopilot output failed",
                                                  kAlarmLevel | TMessageServer::kBeep, 0, kExclamation};
    s_registration.Register(server, cls, kind);
}

void TAutoPilotAlarmMessages::Unregister(TMessageServer& server) {
    s_registration.Unregister(server);
}

int TAutoPilotAlarmMessages::Kind() {
    return s_registration.Kind();
}
