// String resources: blocks of sixteen strings (block n + 1 holds ids 16n .. 16n + 15), each a
// WORD length and that many 16-bit characters, no terminator; LoadString copies one out.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

std::vector<std::uint8_t> BuildStringBlock(const std::vector<std::pair<UINT, std::string>>& strings, UINT block);

// Copies at most size - 1 characters and a terminator; returns the characters copied, 0 when
// the string does not exist (or is empty).
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

#define LoadStringA LoadString
