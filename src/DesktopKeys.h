// The buttons of the desktop's on-screen keyboard that the voyage actions enable, disable and
// name.
#pragma once

constexpr int kLogEventKey = 1122;
constexpr int kMobKey = 1123;
constexpr int kLogBookKey = 1124;
constexpr int kVoyageKey = 1126;
constexpr int kNavModeKey = 1127;
