// Text helpers of the value read-outs: digit grouping, blank removal, and the bounded
// formatting of one number into a read-out's fixed buffer.
#pragma once

#include <cstddef>

// The room a grouped text needs: 24 characters grow by at most 7 blanks.
constexpr int kGroupDigitsBufferSize = 32;
constexpr int kGroupDigitsMaxText = 24;

// Groups the characters of `text` by three from the right with blanks ("1234567" becomes
// "1 234 567"; a blank copied just before a boundary stands for its blank), then pads it on the left to
// `minWidth`. The result replaces the text, whose buffer must hold kGroupDigitsBufferSize bytes.
// A text over kGroupDigitsMaxText characters or a width over kGroupDigitsBufferSize - 1 is left
// as it is.
char* GroupDigits(char* text, int minWidth);

// Removes every white-space character of `text` in place; returns it.
char* StripBlanks(char* text);

// printf of one value into buffer, cut at its size (whatever the value: 1e30, infinity, NaN).
void FormatValueText(char* buffer, std::size_t size, const char* format, double value);
template <std::size_t N>
void FormatValueText(char (&buffer)[N], const char* format, double value) {
    FormatValueText(buffer, N, format, value);
}

// A decimal integer as typed, brought into [low, high] before it is narrowed: text that is no
// number reads as 0 (then clamped), an overflowing one as the nearer end ("4294967297" is high).
long ClampedDecimal(const char* text, long low, long high);
