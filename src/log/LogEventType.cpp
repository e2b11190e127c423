/*
 * Finds a kind of event in a fixed table by its code, checking the range before indexing.
 */
#include "src/log/LogEventType.h"

namespace {
// The order must follow TLogEventCode: code 3 has to find "Man over board".
const TLogEventType s_types[kLogEventTypeCount] = {
    {"Watch", 0x0C, 0x6B},          {"Event", 0x74, 0x75},          {"Fixed point", 0x6F, 0x6B},
    {"Man over board", 0x72, 0x73}, {"Start log", 0x76, 0x6B},      {"Finish log", 0x77, 0x6B},
    {"Interrupt log", 0x78, 0x6B},  {"Continue log", 0x78, 0x6B},   {"Sensor changed", 0x78, 0x6B},
    {"Position lost", 0x77, 0x6B},
};
} // namespace

const TLogEventType* LogEventType(std::int32_t code) {
    return code >= 0 && code < kLogEventTypeCount ? &s_types[code] : nullptr;
}
