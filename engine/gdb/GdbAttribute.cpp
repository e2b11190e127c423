/*
 * Copies attribute texts for callers that size their buffer first.
 */
#include "engine/gdb/GdbAttribute.h"

#include <algorithm>
#include <cstring>

int CopyGdbText(const char* text, int length, char* buffer, int size) {
    if (buffer && size > 0) {
        // One byte stays reserved for the zero: length 10 with size 4 copies 3 characters.
        int n = std::min(length, size - 1);
        if (n > 0)
            std::memcpy(buffer, text, static_cast<size_t>(n));
        buffer[std::max(n, 0)] = '\0';
    }
    return length;
}
