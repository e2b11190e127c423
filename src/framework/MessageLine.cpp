/*
 * Builds a message's display line piece by piece in a fixed buffer, with Append carrying the
 * length from one piece to the next.
 */
#include "src/framework/MessageLine.h"

#include "platform/classlib/TTime.h"
#include "src/framework/MessageClasses.h"

#include <algorithm>
#include <cstdio>

namespace {
// Appends with snprintf's bound; `used` stops at the last character the buffer holds.
template <typename... Args>
void Append(char* buffer, std::size_t size, std::size_t& used, const char* format, Args... args) {
    if (used + 1 >= size)
        return;
    const int written = std::snprintf(buffer + used, size - used, format, args...);
    // snprintf returns the length it wanted, not what it stored. With size 10 and used 8, a
    // 5-character piece stores one character and used becomes 9, not 13.
    if (written > 0)
        used = std::min(size - 1, used + static_cast<std::size_t>(written));
}
} // namespace

std::size_t FormatMessageLine(const TMessageServer::TMessage& message, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0)
        return 0;
    buffer[0] = '\0';
    std::size_t used = 0;
    const TTime time(message.Time());
    // The space flag gives one leading blank: " 9:05:07" and " 14:05:07".
    Append(buffer, size, used, "% 2d:%02d:%02d", static_cast<int>(time.Hour()), static_cast<int>(time.Minute()),
           static_cast<int>(time.Second()));
    const TMessageServer::TMessageRegInfo* kind = message.Kind();
    if (kind->Name() != nullptr)
        Append(buffer, size, used, " (%s)", kind->Name());
    if (kind->Text() != nullptr)
        Append(buffer, size, used, " %s", kind->Text());
    if (message.Text() != nullptr)
        Append(buffer, size, used, ": %s", message.Text());
    return used;
}

// Tests the same three texts that FormatMessageLine appends; the two must change together.
bool MessageLineIsOnlyTime(const TMessageServer::TMessage& message) {
    return message.Kind()->Name() == nullptr && message.Kind()->Text() == nullptr && message.Text() == nullptr;
}
