// Turning the screen's palette indices into colours for a presenter: a 256-entry table of
// 32-bit ARGB (0xFFRRGGBB) built from the system palette at each present, then one lookup a
// pixel. The palette is read at every present, so a palette change shows without a repaint.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/gdi/Surface.h"

#include <array>
#include <cstdint>

using ArgbTable = std::array<std::uint32_t, 256>;

ArgbTable MakeArgbTable(const std::array<PALETTEENTRY, 256>& palette);
// Converts an 8-bit surface into rows of ARGB pixels `pitchBytes` apart.
void ConvertToArgb(const Surface& indices, const ArgbTable& table, std::uint32_t* out, std::ptrdiff_t pitchBytes);
