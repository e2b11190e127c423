/*
 * Makes and edits short texts in the caller's own buffers, and reads a typed number back within
 * limits. No state is kept between calls, and the text edits write their result over their input.
 */
#include "src/framework/ValueTexts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

char* GroupDigits(char* text, int minWidth) {
    if (text == nullptr)
        return text;
    const int length = static_cast<int>(std::strlen(text));
    if (length == 0 || length > kGroupDigitsMaxText || minWidth > kGroupDigitsBufferSize - 1)
        return text;
    // Built from the right end of a work buffer.
    char work[kGroupDigitsBufferSize];
    // With 24 characters and 7 blanks, `at` falls from 31 to 0, which just fills the buffer.
    int at = kGroupDigitsBufferSize - 1;
    work[at] = '\0';
    char copiedBefore = '\0';
    for (int fromRight = 0; fromRight < length; ++fromRight) {
        const char c = text[length - 1 - fromRight];
        // For "1234567" a blank goes in at 3 and 6, before '4' and '1' are copied.
        if (fromRight != 0 && fromRight % 3 == 0 && copiedBefore != ' ')
            work[--at] = ' ';
        work[--at] = c;
        copiedBefore = c;
    }
    while (kGroupDigitsBufferSize - 1 - at < minWidth)
        work[--at] = ' ';
    std::memcpy(text, work + at, static_cast<std::size_t>(kGroupDigitsBufferSize - at));
    return text;
}

char* StripBlanks(char* text) {
    if (text == nullptr)
        return text;
    char* to = text;
    // `to` never passes `from`, so no character is lost before it is read.
    for (const char* from = text; *from != '\0'; ++from)
        if (!std::isspace(static_cast<unsigned char>(*from)))
            *to++ = *from;
    *to = '\0';
    return text;
}

void FormatValueText(char* buffer, std::size_t size, const char* format, double value) {
    if (buffer == nullptr || size == 0)
        return;
    if (format == nullptr) {
        buffer[0] = '\0';
        return;
    }
    std::snprintf(buffer, size, format, value);
}

long ClampedDecimal(const char* text, long low, long high) {
    // strtol saturates on overflow, so the clamp still picks the nearer end; low must not exceed
    // high.
    return std::clamp(std::strtol(text, nullptr, 10), low, high);
}
