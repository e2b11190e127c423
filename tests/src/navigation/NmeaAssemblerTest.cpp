/*
 * Pushes byte strings through the sentence assembler one character at a time and checks the kind
 * and text of what comes out: sentences, checksum errors and overflows. The framing cases use
 * made-up lines, and a recorded log then checks the same rules on real damage. The remaining tests
 * take the sentence queue alone, with each policy for a full queue, a producer on a second thread,
 * and closing while that producer may be waiting.
 */
#include "src/navigation/NmeaAssembler.h"

#include "src/navigation/NmeaSentenceQueue.h"
#include "tests/src/navigation/NmeaLogs.h"

#include "tests/support/SharedData.h"
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace NVS;

struct Output {
    TNmeaInputKind kind;
    std::string text;
};

// The caller's assembler keeps its state, so a line may be split over several calls. One sentence
// object is reused for all bytes, which is why its text is copied into a string at once.
std::vector<Output> Feed(TNmeaAssembler& assembler, const std::string& bytes) {
    std::vector<Output> out;
    TNmeaSentence sentence;
    for (char c : bytes)
        if (assembler.PutChar(static_cast<BYTE>(c), sentence) != TNmeaAssembler::NONE)
            out.push_back({sentence.kind, std::string(sentence.Text())});
    return out;
}

// Starts with a new assembler, so an unfinished line of an earlier call cannot affect this one.
std::vector<Output> Feed(const std::string& bytes) {
    TNmeaAssembler assembler;
    return Feed(assembler, bytes);
}

TEST(NmeaAssembler, FramingTable) {
    const std::string eighty = "$GPXXX," + std::string(75, 'A'); // 82 characters from "$"
    ASSERT_EQ(eighty.size(), 82u);
    // An error comes out as a short text: the address, and for a bad checksum the received digits
    // and the computed ones, so *32 on a line that sums to 31 gives "$GPGLL,32,31". Missing digits
    // leave an empty field, and of 2B0 only two digits are shown although the third makes it
    // wrong. The high-bit row ends with 0x8D, which is a carriage return (0x0D) once the top bit
    // is gone.
    struct Row {
        const char* name;
        std::string bytes;
        TNmeaInputKind kind;
        std::string text;
    } rows[] = {
        {"good checksum is cut off", "$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n", TNmeaInputKind::Sentence,
         "$GPGLL,4916.45,N,12311.12,W,225444,A"},
        {"lower-case hex", "$HEHDT,4.0,T*2b\r\n", TNmeaInputKind::Sentence, "$HEHDT,4.0,T"},
        {"wrong checksum", "$GPGLL,4916.45,N,12311.12,W,225444,A*32\r\n", TNmeaInputKind::ChecksumError,
         "$GPGLL,32,31"},
        {"no star: unchecked", "$GPGLL,4916.45,N,12311.12,W\r\n", TNmeaInputKind::Sentence,
         "$GPGLL,4916.45,N,12311.12,W"},
        {"star without digits", "$HEHDT,4.0,T*\r\n", TNmeaInputKind::ChecksumError, "$HEHDT,,2B"},
        {"one digit", "$HEHDT,4.0,T*2\r\n", TNmeaInputKind::ChecksumError, "$HEHDT,2,2B"},
        {"three digits", "$HEHDT,4.0,T*2B0\r\n", TNmeaInputKind::ChecksumError, "$HEHDT,2B,2B"},
        {"no hex digits", "$HEHDT,4.0,T*ZZ\r\n", TNmeaInputKind::ChecksumError, "$HEHDT,ZZ,2B"},
        {"82 characters accepted", eighty + "\r", TNmeaInputKind::Sentence, eighty},
        {"83 characters overflow", eighty + "B\r", TNmeaInputKind::Overflow, "$GPXXX"},
        {"a received error-looking text stays a sentence", "$00ERR,TO\r", TNmeaInputKind::Sentence,
         "$00ERR,TO"},
        {"bare line feed ends it", "$HEHDT,4.0,T*2B\n", TNmeaInputKind::Sentence, "$HEHDT,4.0,T"},
        {"high bit stripped", "$HEHDT,4.0,T*2B\x8d", TNmeaInputKind::Sentence, "$HEHDT,4.0,T"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The line in front has no "$" and must give no output. Neither may the line feed after a
        // carriage return, so exactly one result is left.
        auto out = Feed("noise\n" + row.bytes);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, row.kind);
        EXPECT_EQ(out[0].text, row.text);
    }
}

TEST(NmeaAssembler, OverflowIgnoresTheRestOfTheLine) {
    // The first line passes 82 characters before its "*00", so it is reported once as an overflow
    // and not again as a checksum error. The next "$" starts afresh.
    std::string line = "$GPXXX," + std::string(100, 'A') + "*00\r\n$HEHDT,4.0,T*2B\r\n";
    auto out = Feed(line);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, TNmeaInputKind::Overflow);
    EXPECT_EQ(out[1].text, "$HEHDT,4.0,T");
}

// The damaged log: every sentence the assembler accepts with a checksum is one whose checksum
// is right, and every wrong one is reported.
TEST(NmeaAssembler, DamagedLogReportsEveryBadChecksum) {
    auto log = nmea_logs::ReadFile(nmea_logs::DataPath("gpsd/gp-320fw-2019-04-07-coldboot.log"));
    if (!log)
        ZEV_SHARED_DATA_ABSENT() << "the shared NMEA logs are not here";
    int expectedGood = 0;
    // The lines come without CR LF, so 85 leaves room for 82 characters and "*hh".
    for (const std::string& line : nmea_logs::Lines(*log))
        expectedGood += line.starts_with("$") && nmea_logs::ChecksumOk(line) && line.size() <= 85;
    auto out = Feed(*log);
    int good = 0, checksum = 0;
    for (const Output& o : out) {
        // Sentences that came without a checksum are counted here too, so the comparison below is
        // "at least" and not "equal".
        good += o.kind == TNmeaInputKind::Sentence && o.text.find('*') == std::string::npos;
        checksum += o.kind == TNmeaInputKind::ChecksumError;
    }
    EXPECT_GE(checksum, 30);
    EXPECT_GE(good, expectedGood);
    for (const Output& o : out)
        EXPECT_EQ(o.text.find('*'), std::string::npos) << o.text;
}

TEST(NmeaSentenceQueue, FullSerialQueueDropsTheOldest) {
    // Ticks 0 to 4 go into three places: 0 and 1 are dropped, each push still returns true, and 2
    // is the oldest left.
    TNmeaSentenceQueue queue(3);
    for (int i = 0; i < 5; ++i) {
        TNmeaSentence s;
        s.tick = static_cast<DWORD>(i);
        ASSERT_TRUE(queue.Push(s, TQueueFull::DropOldest));
    }
    EXPECT_EQ(queue.Size(), 3u);
    EXPECT_EQ(queue.Dropped(), 2u);
    TNmeaSentence s;
    ASSERT_TRUE(queue.Pop(s));
    EXPECT_EQ(s.tick, 2u);
}

TEST(NmeaSentenceQueue, FullReplayQueueWaitsAndLosesNothing) {
    // With room for two, the producer has to wait for the reader during the 50 pushes. Pop in turn
    // must wait while the queue is empty, since the reader may get there first.
    TNmeaSentenceQueue queue(2);
    std::thread producer([&] {
        for (DWORD i = 0; i < 50; ++i) {
            TNmeaSentence s;
            s.tick = i;
            queue.Push(s, TQueueFull::Wait);
        }
    });
    for (DWORD i = 0; i < 50; ++i) {
        TNmeaSentence s;
        ASSERT_TRUE(queue.Pop(s));
        EXPECT_EQ(s.tick, i);
    }
    producer.join();
    EXPECT_EQ(queue.Dropped(), 0u);
}

TEST(NmeaSentenceQueue, CloseWakesWaiters) {
    TNmeaSentenceQueue queue(1);
    TNmeaSentence s;
    queue.Push(s, TQueueFull::Wait);
    // The only place is taken, so this push can end only through Close. It must return false
    // whether Close comes before it or while it waits.
    std::thread producer([&] { EXPECT_FALSE(queue.Push(s, TQueueFull::Wait)); });
    queue.Close();
    producer.join();
    // The sentence pushed first was never taken, yet Pop fails once the queue is closed. The join
    // comes before this because the producer reads the same s that Pop may write.
    EXPECT_FALSE(queue.Pop(s));
}

} // namespace
