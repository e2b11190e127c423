/*
 * Pulls a fixture out of JSON text with regular expressions: the whole file is read into one
 * string, searched once for the mean level, then scanned for constituents and for high and low
 * waters, both kept in file order. Entries that are not found leave the defaults in place.
 */
#include "tests/engine/tide/NoaaFixture.h"

#include "engine/tide/CivilDate.h"

#include <fstream>
#include <iterator>
#include <regex>

namespace tide::testing {

namespace {

// "2026-07-15T02:52:00Z"
std::int64_t utcSecondsOf(const std::string& text) {
    int year, month, day, hour, minute, second;
    // Fewer than six numbers read gives 0, the same value as the epoch itself.
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%dZ", &year, &month, &day, &hour, &minute, &second) != 6)
        return 0;
    return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

} // namespace

std::optional<NoaaFixture> readNoaaFixture(const std::string& name) {
    std::ifstream file(std::string(ZEV_SOURCE_DIR "/../shared/data/tides/") + name);
    if (!file)
        return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    NoaaFixture fixture;
    std::smatch match;
    if (std::regex_search(text, match, std::regex(R"re("offset":\s*([-0-9.eE]+))re")))
        fixture.meanLevelM = std::stod(match[1]);
    // An object matches only with exactly these keys in this order; one with an extra key is
    // passed over silently.
    const std::regex constituent(
        R"re(\{\s*"name":\s*"([^"]+)",\s*"amplitude":\s*([-0-9.eE]+),\s*"phase":\s*([-0-9.eE]+)\s*\})re");
    for (std::sregex_iterator it(text.begin(), text.end(), constituent), end; it != end; ++it)
        fixture.constituents.push_back({(*it)[1], std::stod((*it)[2]), std::stod((*it)[3])});
    const std::regex extreme(
        R"re(\{\s*"time":\s*"([^"]+)",\s*"height":\s*([-0-9.eE]+),\s*"kind":\s*"(high|low)"\s*\})re");
    for (std::sregex_iterator it(text.begin(), text.end(), extreme), end; it != end; ++it)
        fixture.official.push_back({utcSecondsOf((*it)[1]), std::stod((*it)[2]), (*it)[3] == "high"});
    return fixture;
}

} // namespace tide::testing
