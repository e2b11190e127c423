// Tide data files found by the fuzzer: the file on which libtcd calls exit() in the check, and
// those that libtcd read on past the end of a name in, a name in one of the file's tables filling
// its table's width with no zero byte (each the reference seed with one name so made).
#include "tests/fuzz/FuzzInputs.h"
#include "tests/fuzz/TcdFiles.h"

namespace {

std::vector<TFuzzInput> NamesWithoutEnd() {
    TempDirectory dir;
    const std::string seed = TcdFiles::Write(dir, {{"Kiel Holtenau", 54.37, 10.16, ":Europe/Berlin", false}});
    struct Case {
        const char* input;
        const char* name;  // of the seed
        std::size_t width; // of its table, as libtcd writes it
    };
    const Case cases[] = {
        {"level-unit-without-end.tcd", "meters", 15},
        {"restriction-without-end.tcd", "Public Domain", 30},
        {"time-zone-without-end.tcd", ":Europe/Berlin", 30},
        {"country-without-end.tcd", "Germany", 50},
        {"datum-without-end.tcd", "Mean Lower Low Water", 70},
        {"constituent-without-end.tcd", "M2", 10},
    };
    std::vector<TFuzzInput> inputs;
    for (const Case& c : cases) {
        std::string damaged = seed;
        const std::size_t at = damaged.find(std::string(c.name) + '\0');
        if (at == std::string::npos)
            std::abort();
        damaged.replace(at, c.width, c.width, 'x');
        inputs.push_back({c.input, damaged});
    }
    return inputs;
}
ZEV_FUZZ_REPRODUCERS(NamesWithoutEnd);

std::vector<TFuzzInput> ExitInTheCheck() {
    TempDirectory dir;
    return {{"libtcd-exits-in-the-check.tcd", TcdFiles::ExitingFile(dir)}};
}
ZEV_FUZZ_REPRODUCERS(ExitInTheCheck);

} // namespace
