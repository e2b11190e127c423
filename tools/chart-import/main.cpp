// chart-import SOURCE... CHART_ROOT: imports S-57 ENC cells into a chart root.
#include "tools/chart-import/ChartImporter.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace {

// The 2 becomes the exit status for a bad command line; 1 is left for a dictionary or an import
// that failed.
int Usage() {
    std::cerr << "usage: chart-import [--dictionary PV50ATTR.DIC] [--jobs N] [--quiet] SOURCE... CHART_ROOT\n"
                 "  SOURCE is a base cell (.000, its updates beside it) or a folder searched for base cells.\n"
                 "  --jobs N imports N cells at a time (default: one per core).\n";
    return 2;
}

// A dictionary in the working directory wins over the source tree's copy, whose path is fixed at
// build time.
std::string DefaultDictionary() {
    if (std::filesystem::exists("PV50ATTR.DIC"))
        return "PV50ATTR.DIC";
    return ZEV_SOURCE_DIR "/data/PV50ATTR.DIC";
}

}  // namespace

int main(int argc, char** argv) {
    std::string dictionaryPath = DefaultDictionary();
    bool quiet = false;
    int jobs = 0;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        // An option given last, without its value, fails the i + 1 test and falls through to the
        // '-' branch, which prints the usage.
        if (std::strcmp(argv[i], "--dictionary") == 0 && i + 1 < argc)
            dictionaryPath = argv[++i];
        else if (std::strcmp(argv[i], "--jobs") == 0 && i + 1 < argc) {
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            // "8x" leaves end on the x; an empty value gives n = 0 and an overflowing one
            // LONG_MAX, so the range test refuses both.
            if (*end != '\0' || n < 1 || n > 1024) {
                std::cerr << "chart-import: --jobs takes a number of workers from 1 to 1024, not \"" << argv[i] << "\"\n";
                return 2;
            }
            jobs = static_cast<int>(n);
        } else if (std::strcmp(argv[i], "--quiet") == 0)
            quiet = true;
        else if (argv[i][0] == '-')
            return Usage();
        else
            args.emplace_back(argv[i]);
    }
    if (args.size() < 2)
        return Usage();
    auto dictionary = TPv50Dictionary::Create("PV50", dictionaryPath);
    if (!dictionary) {
        std::cerr << "chart-import: " << dictionary.ErrorMessage() << "\n";
        return 1;
    }
    // The last plain argument is the root and must leave args before the import: "a b out" imports
    // a and b into out.
    std::string root = args.back();
    args.pop_back();
    TImportResult result = ImportCharts(args, root, *dictionary.Value(), quiet ? nullptr : &std::cerr, jobs);
    PrintSummary(result, *dictionary.Value(), std::cout);
    return result.Failures() == 0 ? 0 : 1;
}
