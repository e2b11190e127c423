// Accelerator resources: entries of four WORDs (flags, key, command, padding) with 0x80 in the
// flags of the last one; LoadAccelerators makes an accelerator table of them.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/UserTypes.h"

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> BuildAcceleratorTable(const std::vector<ACCEL>& entries);

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);

#define LoadAcceleratorsA LoadAccelerators
