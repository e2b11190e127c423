/*
 * Checks the table of event types, the defaults of a new event and the time-ordered list of
 * events. Lists are filled in mixed or rising time order and read from the head, where the newest
 * event stands, so the expected sequences run backwards in time. Stepping from event to event can
 * include or pass over those without a position.
 */
#include "src/log/Log.h"
#include "src/log/LogEventType.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<std::string> Remarks(const TLog& log) {
    std::vector<std::string> out;
    for (TLogEvent* e = log.head(); e; e = e->nextItem())
        out.push_back(e->remark);
    return out;
}
} // namespace

TEST(LogEventTypeTest, TableNamesAndGlyphs) {
    EXPECT_EQ(LogEventType(kLogWatch)->name, "Watch");
    EXPECT_EQ(LogEventType(kLogWatch)->glyph1, 0x0Cu);
    EXPECT_EQ(LogEventType(kLogManOverBoard)->name, "Man over board");
    EXPECT_EQ(LogEventType(kLogManOverBoard)->glyph2, 0x73u);
    EXPECT_EQ(LogEventType(kLogPositionLost)->name, "Position lost");
    // Valid types run from 0 to 9; -1 and 10 are the first values outside on either side.
    EXPECT_EQ(LogEventType(-1), nullptr);
    EXPECT_EQ(LogEventType(10), nullptr);
}

TEST(LogEventTest, ConstructorDefaultsAndPosition) {
    TLogEvent event(kLogEvent, TTime(100u), nullptr);
    EXPECT_EQ(event.remark, "");
    EXPECT_EQ(event.primarySource, -1);
    EXPECT_EQ(event.sog, -1);
    EXPECT_EQ(event.viewScale, 0);
    EXPECT_TRUE(event.HasPosition());
    // The latitude alone decides whether there is a position; the longitude is left as it was.
    event.position.lat = kLogNoPositionLat;
    EXPECT_FALSE(event.HasPosition());
    TLogEvent lost(kLogPositionLost, TTime(100u), "x");
    EXPECT_FALSE(lost.HasPosition());
}

// Newest at the head; an event goes before every event of equal or earlier time, whichever end
// the walk starts from.
TEST(LogTest, AddKeepsTimeOrderLaterEqualFirst) {
    for (bool fromTail : {false, true}) {
        TLog log;
        // After a, b and c the list reads b, c, a. The second 30, d, goes before b, and 5 goes to
        // the tail.
        const std::pair<TTime::ClockTy, const char*> adds[] = {{10, "a"}, {30, "b"}, {20, "c"}, {30, "d"}, {5, "e"}};
        for (auto [t, r] : adds)
            log.Insert(new TLogEvent(kLogWatch, TTime(t), r), fromTail);
        EXPECT_EQ(Remarks(log), (std::vector<std::string>{"d", "b", "c", "a", "e"})) << "fromTail " << fromTail;
        // A null event is refused with -1 and the count stays at 5.
        EXPECT_EQ(log.Insert(nullptr, fromTail), -1);
        EXPECT_EQ(log.count(), 5);
    }
}

// Times beyond 2038 compare as unsigned seconds.
TEST(LogTest, TimesCompareUnsigned) {
    TLog log;
    // The two times are 32 seconds apart across the sign bit; compared as signed 32-bit values,
    // "late" would be negative and sort as the older.
    log.Add(new TLogEvent(kLogWatch, TTime(0x7FFFFFF0u), "early"));
    log.Add(new TLogEvent(kLogWatch, TTime(0x80000010u), "late"));
    EXPECT_EQ(Remarks(log), (std::vector<std::string>{"late", "early"}));
}

TEST(LogEventTest, NextAndPrevSkipEventsWithoutPosition) {
    TLog log;
    log.Add(new TLogEvent(kLogWatch, TTime(1u), "oldest"));
    log.Add(new TLogEvent(kLogPositionLost, TTime(2u), "lost"));
    log.Add(new TLogEvent(kLogWatch, TTime(3u), "newest"));
    TLogEvent* newest = log.head();
    // Next moves towards older events and Prev towards newer ones. The flag set to true also
    // returns events without a position.
    EXPECT_EQ(TLogEvent::Next(newest, true)->remark, "lost");
    EXPECT_EQ(TLogEvent::Next(newest, false)->remark, "oldest");
    EXPECT_EQ(TLogEvent::Prev(log.tail(), false)->remark, "newest");
    EXPECT_EQ(TLogEvent::Next(log.tail(), true), nullptr);
}
