/*
 * Posts chart cell refusals as messages and keeps those that could not be posted. Refused tries
 * the sink at once and queues the text on failure; Register obtains the kind and then empties the
 * queue through the same Post.
 */
#include "src/framework/ChartCellMessages.h"

#include "src/framework/MessageSink.h"
#include "src/framework/SingleKindRegistration.h"

#include <mutex>
#include <vector>

namespace {
TSingleKindRegistration s_registration;
std::mutex s_waitingLock;
std::vector<std::string> s_waiting; // refusals told while no server had the kind
constexpr std::uint32_t kWarningLevel = 1u << TMessageServer::kLevelShift;
constexpr std::uintptr_t kExclamation = 0x30;

bool Post(const std::string& refusal) {
    // Stays false when the callback does not run or no kind is registered, which tells the callers
    // to keep the refusal.
    bool posted = false;
    WithMessageSink([&](TMessageSink& sink) {
        if (const int kind = s_registration.Kind(); kind > 0) {
            sink.Post(static_cast<DWORD>(kind), 0, 0, TChartCellMessages::Text(refusal));
            posted = true;
        }
    });
    return posted;
}
} // namespace

std::string TChartCellMessages::Text(const std::string& refusal) {
    return "Chart cell not shown and not searched: " + refusal;
}

void TChartCellMessages::Refused(const std::string& refusal, void*) {
    // Held over both the attempt and the queueing: otherwise Register could empty the queue
    // between a failed Post and the push_back, and the refusal would be left waiting. The mutex is
    // not recursive, so posting must not lead back here on the same thread.
    std::lock_guard guard(s_waitingLock);
    if (!Post(refusal))
        s_waiting.push_back(refusal);
}

void TChartCellMessages::Register(TMessageServer& server) {
    const TMessageServer::TMessageDescriptor cls{"Charts", "Chart cells", kWarningLevel, 0, 0};
    const TMessageServer::TMessageDescriptor kind{
        "Refused", "Chart cell refused", kWarningLevel | TMessageServer::kNeverExpires | TMessageServer::kBeep, 0,
        kExclamation};
    if (!s_registration.Register(server, cls, kind))
        return;
    std::lock_guard guard(s_waitingLock);
    // The predicate does the posting; a refusal that fails again stays queued for the next
    // registration.
    std::erase_if(s_waiting, [](const std::string& refusal) { return Post(refusal); });
}

void TChartCellMessages::Unregister(TMessageServer& server) {
    s_registration.Unregister(server);
}
