// wsprintf, bounded. The original wrote up to 1024 characters whatever the buffer; here a
// character array is never written past its end, and a plain pointer gets at most 1024
// characters and the terminator, as the original promised. Returns the characters written
// (without the terminator), cut to what fit.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <type_traits>

constexpr std::size_t kWsprintfLimit = 1025; // 1024 characters and the terminator

inline int BoundedLength(int length, char* buffer, std::size_t size) {
    if (length < 0) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<std::size_t>(length) < size ? length : static_cast<int>(size - 1);
}

// Formats into size bytes and returns the bounded length. Out of line, so that the compiler
// does not warn about texts cut to the buffer: cutting them is the point of the bound.
int BoundedFormat(char* buffer, std::size_t size, const char* format, ...);

template <typename Buffer, typename... Arguments>
int wsprintf(Buffer&& buffer, const char* format, Arguments... arguments) {
    using Target = std::remove_reference_t<Buffer>;
    std::size_t size = kWsprintfLimit;
    if constexpr (std::is_array_v<Target>)
        size = std::min<std::size_t>(std::extent_v<Target>, kWsprintfLimit);
    return BoundedFormat(&buffer[0], size, format, arguments...);
}

inline int wvsprintf(char* buffer, const char* format, va_list arguments) {
    return BoundedLength(std::vsnprintf(buffer, kWsprintfLimit, format, arguments), buffer, kWsprintfLimit);
}

#define wsprintfA wsprintf
#define wvsprintfA wvsprintf
