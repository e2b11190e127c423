// Fuzz entry points of the tide engine's text readers (the TIDEDATA line of the dictionary, the
// POSIX rule of a zone file), and a test that runs them over seeds and mutations of them.
#include "engine/tide/TideDataPath.h"
#include "engine/tide/TimeZoneOffset.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

void fuzzTideTexts(std::string_view text) {
    auto path = tide::findTideDataPath(text, "/dict/PV50ATTR.DIC");
    if (path && (path.Value().empty() || path.Value().front() != '/'))
        std::abort(); // a found path is absolute, or made so from the dictionary's folder
    auto offset = tide::posixRuleStandardOffsetMinutes(text);
    if (offset && std::abs(offset.Value()) > 25 * 60)
        std::abort();
}

TEST(TideTextFuzz, SeedsAndTheirMutations) {
    const std::string seeds[] = {
        "; chart dictionary\nATTR 1 2\nTIDEDATA /usr/share/xtide/harmonics-dwf-20191229-free.tcd\n",
        "TIDEDATA tides/h.tcd\r\n",
        "PST8PDT,M3.2.0,M11.1.0",
        "<+0530>-5:30",
    };
    std::mt19937 random(10); // fixed: a failure repeats
    const char specials[] = "TIDEA;<>+-:,/ \t\r\n0123456789\0";
    for (const std::string& seed : seeds) {
        fuzzTideTexts(seed);
        for (int round = 0; round < 2000; ++round) {
            std::string input = seed;
            const int edits = 1 + static_cast<int>(random() % 6);
            for (int e = 0; e < edits && !input.empty(); ++e) {
                const size_t at = random() % input.size();
                switch (random() % 4) {
                case 0:
                    input[at] = specials[random() % (sizeof specials - 1)];
                    break;
                case 1:
                    input.erase(at, 1 + random() % 6);
                    break;
                case 2:
                    input.insert(at, 1, specials[random() % (sizeof specials - 1)]);
                    break;
                default:
                    input.resize(at);
                    break;
                }
            }
            fuzzTideTexts(input);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzTideTexts(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
