// CRC-32C (Castagnoli polynomial 0x82F63B78, reflected), the checksum of chart cell files.
// By the processor's CRC-32C instruction where it has one, else table-driven, eight bytes per
// step (slicing-by-8), about 2 GB/s on one core.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t Crc32c(const void* data, size_t size, uint32_t crc = 0);
