// demo-chart [--dictionary PV50ATTR.DIC] CHART_ROOT: writes the built-in demo chart root.
#include "tools/demo-chart/DemoChart.h"

#include <cstring>
#include <filesystem>
#include <iostream>

// Parses the arguments, loads the attribute dictionary, then hands it to the chart writer,
// stopping at the first failure. Exit code 2 means a bad command line, 1 a failed load or write.
int main(int argc, char** argv) {
    // A copy in the working directory wins over the source tree's, whose path is fixed at compile
    // time by literal concatenation, so ZEV_SOURCE_DIR must be a string literal.
    std::string dictionaryPath = std::filesystem::exists("PV50ATTR.DIC") ? "PV50ATTR.DIC" : ZEV_SOURCE_DIR "/data/PV50ATTR.DIC";
    std::string root;
    for (int i = 1; i < argc; ++i) {
        // A trailing --dictionary with no value fails this test and, starting with a dash, ends in
        // the usage error.
        if (std::strcmp(argv[i], "--dictionary") == 0 && i + 1 < argc)
            dictionaryPath = argv[++i];
        else if (argv[i][0] != '-' && root.empty())
            root = argv[i];
        else {
            std::cerr << "usage: demo-chart [--dictionary PV50ATTR.DIC] CHART_ROOT\n";
            return 2;
        }
    }
    if (root.empty()) {
        std::cerr << "usage: demo-chart [--dictionary PV50ATTR.DIC] CHART_ROOT\n";
        return 2;
    }
    auto dictionary = TPv50Dictionary::Create("PV50", dictionaryPath);
    if (!dictionary) {
        std::cerr << "demo-chart: " << dictionary.ErrorMessage() << "\n";
        return 1;
    }
    // The dictionary is dereferenced here, so the check above must come first.
    if (auto written = WriteDemoChartRoot(root, *dictionary.Value()); !written) {
        std::cerr << "demo-chart: " << written.ErrorMessage() << "\n";
        return 1;
    }
    std::cout << "demo chart written to " << root << "\n";
    return 0;
}
