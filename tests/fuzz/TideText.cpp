// The tide engine's text readers: the TIDEDATA line of a dictionary file (a found path is
// absolute, or made so from the dictionary's folder), the POSIX rule of a time zone (a standard
// offset within a day), and a compiled zone file holding the input, whose rule at its end is
// read the same way. Each gives a value or an error, never more.
#include "engine/tide/TideDataPath.h"
#include "engine/tide/TimeZoneOffset.h"
#include "tests/fuzz/FuzzInputs.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The two headers of a TZif file of version 2 with no transitions, and its rule.
std::string ZoneFile(const std::string& rule) {
    std::string header("TZif2");
    header.resize(44, '\0');
    return header + header + "\n" + rule + "\n";
}

std::vector<TFuzzInput> Seeds() {
    return {
        {"dictionary", "; chart dictionary\nATTR 1 2\nTIDEDATA /usr/share/xtide/harmonics-dwf-20191229-free.tcd\n"},
        {"relative-path", "TIDEDATA tides/h.tcd\r\n"},
        {"rule-with-daylight-time", "PST8PDT,M3.2.0,M11.1.0"},
        {"rule-with-minutes", "<+0530>-5:30"},
        {"zone-file", ZoneFile("CET-1CEST,M3.5.0,M10.5.0/3")},
        {"zone-file-named-offset", ZoneFile("<-03>3")},
    };
}
ZEV_FUZZ_SEEDS(Seeds);

void CheckOffset(const ErrorOr<int>& offset) {
    if (offset && std::abs(offset.Value()) > 25 * 60)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempDirectory zoneInfo;
    static const bool made = std::filesystem::create_directories(zoneInfo / "Fuzz");
    (void)made;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto path = tide::findTideDataPath(text, "/dict/PV50ATTR.DIC");
    if (path && (path.Value().empty() || path.Value().front() != '/'))
        std::abort();
    CheckOffset(tide::posixRuleStandardOffsetMinutes(text));
    zoneInfo.Write("Fuzz/Zone", text);
    CheckOffset(tide::standardUtcOffsetMinutes(":Fuzz/Zone", zoneInfo.Path()));
    // The input's first line as a zone name: names that leave the folder are refused.
    const std::string name = text.substr(0, std::min(text.find('\n'), std::size_t{64}));
    CheckOffset(tide::standardUtcOffsetMinutes(name, zoneInfo.Path()));
    return 0;
}
