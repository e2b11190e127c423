#include "src/safety/DangerCourseMessages.h"

#include "src/framework/MessageSink.h"
#include "src/safety/DangerObject.h"
#include "src/safety/DangerTexts.h"

#include <atomic>
#include <string>

namespace {

constexpr DWORD kKindFlags = 0x110; // alarm level, own lifetime, beep
constexpr DWORD kTimeoutSec = 30;
constexpr DWORD kSound = 0x30;      // MB_ICONEXCLAMATION

// Changed by the GUI thread only (the first and the last danger thread); read by the threads.
std::atomic<DWORD> s_class{0};
std::atomic<DWORD> s_kind{0};
std::atomic<int> s_indicator{-1};

std::string DangerText(const TDangerObject& danger) {
    const std::string distance = DistanceText(danger.Nearest()->distance);
    if (danger.object == nullptr)
        return "Mariner's Danger " + distance;
    std::string name = PrintedName(*danger.object);
    return name.empty() ? std::string() : name + distance;
}

} // namespace

DWORD RegisterDangerCourseMessages() {
    DWORD registered = 0;
    WithMessageSink([&](TMessageSink& sink) {
        if (s_class.load() != 0)
            return;
        const DWORD group = sink.RegisterGroup("DngCrs", "Danger course", 0);
        if (group == 0)
            return;
        s_kind.store(sink.RegisterKind(group, "DngCrs", "Danger object", kKindFlags, kTimeoutSec, kSound));
        s_indicator.store(sink.AttachIndicator(group, true, -1));
        s_class.store(group);
        registered = group;
    });
    return registered;
}

void UnregisterDangerCourseMessages() {
    WithMessageSink([&](TMessageSink& sink) {
        const DWORD group = s_class.exchange(0);
        if (group == 0)
            return;
        const int indicator = s_indicator.exchange(-1);
        if (indicator >= 0)
            sink.DetachIndicator(indicator);
        if (const DWORD kind = s_kind.exchange(0))
            sink.UnregisterKind(kind);
        sink.UnregisterGroup(group);
    });
}

void RemoveDangerCourseMessages() {
    WithMessageSink([&](TMessageSink& sink) {
        if (const DWORD group = s_class.load())
            sink.RemoveMessages(group, 0);
    });
}

bool PostDangerCourseMessage(const TDangerObjectList& dangers) {
    bool posted = false;
    WithMessageSink([&](TMessageSink& sink) {
        const DWORD kind = s_kind.load();
        if (kind == 0)
            return;
        for (const TDangerObject* danger = dangers.head(); danger != nullptr; danger = TDangerObjectList::next(danger)) {
            if (danger->Nearest() == nullptr)
                continue; // an area holding the vessel: not a danger ahead
            const std::string text = DangerText(*danger);
            if (text.empty())
                continue;
            sink.Post(kind, 0, 0, text);
            posted = true;
            return;
        }
    });
    return posted;
}
