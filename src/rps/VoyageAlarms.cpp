/*
 * Registers the four voyage alarms as one message class shared by its users through a count, and
 * posts them by index. Posting does nothing until that registration has given the alarm a kind.
 */
#include "src/rps/VoyageAlarms.h"

#include "src/framework/MessageClassRegistration.h"
#include "src/framework/MessageSink.h"

namespace {

constexpr DWORD kNormalLevel = 0x80000000;
constexpr DWORD kExclamationBeep = 0x30;

TMessageClassRegistration s_registration;
int s_useCount = 0;

} // namespace

void RegisterVoyageAlarms() {
    if (!IsMessageSinkInstalled())
        return;
    if (s_useCount++ > 0)
        return;
    // The order of the kinds must follow TVoyageAlarm, whose value is the index used for posting:
    // OffCourse is 3 and so finds "OffCrs".
    s_registration.Register("", "Voyage",
                            {
                                {"WPApp", "WP approached", 0x40000110, 10, kExclamationBeep},
                                {"OffRt", "Off route", 0x110, 10, kExclamationBeep},
                                {"ExDev", "Exceeding off track limits", 0x110, 10, kExclamationBeep},
                                {"OffCrs", "Off course", 0x40000110, 10, kExclamationBeep},
                            },
                            kNormalLevel, false);
}

void UnregisterVoyageAlarms() {
    // An extra call at count zero is ignored, so the count cannot go negative.
    if (!IsMessageSinkInstalled() || s_useCount == 0)
        return;
    if (--s_useCount == 0)
        s_registration.Unregister();
}

void PostVoyageAlarm(TVoyageAlarm alarm) {
    const DWORD kind = s_registration.Kind(static_cast<std::size_t>(alarm));
    if (kind == 0)
        return;
    WithMessageSink([&](TMessageSink& sink) { sink.Post(kind, 0, 0, std::string()); });
}
