// The standard scales of each chart level, from the least to the most detailed: the steps of the
// caption's zoom buttons and the entries of the map properties' scale list.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace StandardScales {

constexpr int kLevels = 8;

struct TLevel {
    int Count;
    std::array<std::uint32_t, 8> Denominators;
};

inline constexpr std::array<TLevel, kLevels> kTable{{
    {4, {40000000, 30000000, 20000000, 10000000}},
    {4, {5000000, 4000000, 3000000, 2000000}},
    {3, {1500000, 1000000, 750000}},
    {4, {500000, 400000, 300000, 200000}},
    {3, {150000, 100000, 75000}},
    {4, {50000, 40000, 30000, 20000}},
    {3, {15000, 10000, 7500}},
    {5, {5000, 4000, 3000, 2000, 1500}},
}};

// The denominators of a level in table order; empty outside 0 to 7.
inline std::span<const std::uint32_t> OfLevel(int level) {
    if (level < 0 || level >= kLevels)
        return {};
    const TLevel& entry = kTable[static_cast<std::size_t>(level)];
    return {entry.Denominators.data(), static_cast<std::size_t>(entry.Count)};
}

} // namespace StandardScales
