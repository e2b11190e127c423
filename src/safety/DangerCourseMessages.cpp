/*
 * Turns the ordered danger list into at most one alarm, and a list of unsearched cells into
 * another of the same kind. Both posts need the class registered first, as the kind is 0 without
 * it and nothing is sent. Because the list is sorted by distance, the first entry with a distance
 * and a text is the nearest that can be announced.
 */
#include "src/safety/DangerCourseMessages.h"

#include "src/framework/MessageClassRegistration.h"
#include "src/framework/MessageSink.h"
#include "src/safety/DangerObject.h"
#include "src/safety/DangerTexts.h"

#include <string>

namespace {

constexpr DWORD kKindFlags = 0x110; // alarm level, own lifetime, beep
constexpr DWORD kTimeoutSec = 30;
constexpr DWORD kSound = 0x30;      // MB_ICONEXCLAMATION

// Registered by the GUI thread only (the first and the last danger thread); read by the threads.
TMessageClassRegistration s_dangerCourse;

// The danger must have a distance record, as Nearest() is dereferenced unchecked. An empty result
// means a chart object without a printable name.
std::string DangerText(const TDangerObject& danger) {
    const std::string distance = DistanceText(danger.Nearest()->distance);
    if (danger.object == nullptr)
        return "Mariner's Danger " + distance;
    std::string name = PrintedName(*danger.object);
    return name.empty() ? std::string() : name + distance;
}

} // namespace

DWORD RegisterDangerCourseMessages() {
    return s_dangerCourse.Register("DngCrs", "Danger course",
                                   {{"DngCrs", "Danger object", kKindFlags, kTimeoutSec, kSound}});
}

void UnregisterDangerCourseMessages() { s_dangerCourse.Unregister(); }

void RemoveDangerCourseMessages() { s_dangerCourse.RemoveMessages(); }

bool PostDangerCourseMessage(const TDangerObjectList& dangers) {
    bool posted = false;
    WithMessageSink([&](TMessageSink& sink) {
        const DWORD kind = s_dangerCourse.Kind(0);
        if (kind == 0)
            return;
        for (const TDangerObject* danger = dangers.head(); danger != nullptr; danger = TDangerObjectList::next(danger)) {
            if (danger->Nearest() == nullptr)
                continue; // an area holding the vessel: not a danger ahead
            // A nameless danger is passed over in favour of the next nearest.
            const std::string text = DangerText(*danger);
            if (text.empty())
                continue;
            sink.Post(kind, 0, 0, text);
            posted = true;
            // Leaves the lambda, which ends the walk after one message.
            return;
        }
    });
    return posted;
}

void PostUnsearchedCellsMessage(const std::vector<std::string>& cells) {
    if (cells.empty())
        return;
    WithMessageSink([&](TMessageSink& sink) {
        if (const DWORD kind = s_dangerCourse.Kind(0); kind != 0)
            sink.Post(kind, 0, 0, UnsearchedCellsText(cells));
    });
}
