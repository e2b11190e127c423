#include "platform/win32/kernel/Wsprintf.h"

int BoundedFormat(char* buffer, std::size_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The formats are the system's own texts, as with the original.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int length = std::vsnprintf(buffer, size, format, arguments);
#pragma GCC diagnostic pop
    va_end(arguments);
    return BoundedLength(length, buffer, size);
}
