// The kinds of logbook event. The code of a kind is its index in the table and is what event
// records store; the two glyphs are character codes of the logbook symbol font, drawn one over
// the other.
#pragma once
#include <cstdint>
#include <string>

struct TLogEventType {
    std::string name;
    std::uint32_t glyph1;
    std::uint32_t glyph2;
};

enum TLogEventCode : std::int32_t {
    kLogWatch = 0,
    kLogEvent = 1,
    kLogFixedPoint = 2,
    kLogManOverBoard = 3,
    kLogStart = 4,
    kLogFinish = 5,
    kLogInterrupt = 6,
    kLogContinue = 7,
    kLogSensorChanged = 8,
    kLogPositionLost = 9,
};

inline constexpr int kLogEventTypeCount = 10;

// The type of a code; codes outside 0..9 (from a damaged file) give null.
const TLogEventType* LogEventType(std::int32_t code);
