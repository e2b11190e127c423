/*
 * Damages NMEA lines with a few random edits and runs them through the assembler and eight
 * handlers, checking limits instead of exact results. The seed lines are five fixed sentences plus
 * those of a recorded log when it is there. Each round builds a new source, assembler and
 * handlers, so a failure depends on one mutated text only. The first fatal failure ends the run.
 */
#include "src/navigation/NaviAid.h"
#include "src/navigation/NmeaAssembler.h"
#include "src/navigation/NmeaData.h"
#include "tests/src/navigation/NmeaLogs.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

using namespace NVS;

// Fuzz entry point of the NMEA input: any bytes through the assembler and every handler. What
// comes out is bounded, and whatever a handler stores is a real position, course and speed.
void FuzzNmeaInput(const std::string& bytes) {
    static const char* kFormatters[] = {"RMA", "RMC", "GLL", "HDG", "HDM", "HDT", "VTG", "VHW"};
    TNaviSource source(TalkerCode("GP"), "FUZZ", false);
    std::vector<std::unique_ptr<TNmeaData>> handlers;
    // The handlers share one source, so the checks below see what all of them have stored since
    // the start of this text.
    for (const char* f : kFormatters)
        handlers.push_back(CreateNmeaHandler(f, &source));
    TNmeaAssembler assembler;
    TNmeaSentence sentence;
    for (char c : bytes) {
        if (assembler.PutChar(static_cast<BYTE>(c), sentence) == TNmeaAssembler::NONE)
            continue;
        std::string_view text = sentence.Text();
        // This comes before the kind is tested, so the limit also holds for the texts of checksum
        // errors and overflows.
        ASSERT_LE(text.size(), 82u);
        if (sentence.kind != TNmeaInputKind::Sentence)
            continue;
        // Every handler gets every sentence, also those of another formatter, which it has to
        // refuse without harm.
        for (auto& handler : handlers) {
            int result = handler->Parse(text);
            ASSERT_TRUE(result == NMEA_PARSED || result == NMEA_BAD || result == NMEA_LAST_EMPTY);
        }
        const TNaviParams& p = source.params;
        // 1073741824 is 2^30, which is 90 degrees at 2^31 units per 180 degrees. Longitude may use
        // the whole 32-bit range, so it has no such limit to check.
        if (p.valid & NP_POSITION) {
            ASSERT_LE(std::abs(static_cast<double>(p.position.lat)), 1073741824.0) << text;
        }
        for (DWORD bit : {NP_COURSE, NP_SPEED, NP_HEADING, NP_LOGSPEED}) {
            if (p.valid & bit) {
                ASSERT_TRUE(std::isfinite(*p.FloatItem(bit))) << text;
            }
        }
    }
}

std::string Mutated(std::string text, std::mt19937& random) {
    static const char kAlphabet[] = "0123456789.,-*$\r\nAVNSEWTMKabcfx\x80\xff";
    int edits = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < edits; ++i) {
        // The position may equal the length: an insertion then appends, while the erase and
        // replace cases leave the text as it is.
        std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        switch (random() % 3) {
        case 0:
            // The size less one keeps the string's closing zero out of the choice.
            text.insert(at, 1, kAlphabet[random() % (sizeof kAlphabet - 1)]);
            break;
        case 1:
            if (at < text.size())
                text.erase(at, 1);
            break;
        default:
            if (at < text.size())
                text[at] = kAlphabet[random() % (sizeof kAlphabet - 1)];
        }
    }
    return text;
}

TEST(NmeaFuzz, MutatedLogLinesStayBoundedAndSane) {
    // The seeds carry no checksum. With one, almost any edit would end as a checksum error and the
    // handlers would never see the damaged fields.
    std::vector<std::string> seeds = {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W\r\n",
                                      "$SDHDG,229.8,,,1.3,E\r\n", "$IIVHW,,T,,M,06.11,N,11.31,K\r\n",
                                      "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K\r\n",
                                      "$GPGLL,4916.45,N,12311.12,W\r\n"};
    if (auto log = nmea_logs::ReadFile(nmea_logs::DataPath("gpsd/saab-r4.log")))
        for (const std::string& line : nmea_logs::Lines(*log))
            if (line.starts_with("$"))
                seeds.push_back(nmea_logs::WithoutChecksum(line) + "\r\n");
    // The fixed start value and plain remainders give the same edits on each run, as long as the
    // list of seeds is the same.
    std::mt19937 random(20261218);
    for (int round = 0; round < 4000; ++round) {
        const std::string& seed = seeds[random() % seeds.size()];
        FuzzNmeaInput(Mutated(seed, random));
        // An ASSERT leaves only the function it stands in, so the loop has to look for the failure
        // itself.
        if (HasFatalFailure())
            return;
    }
}

} // namespace
