// The plain program of a fuzz target: replays its seeds and its generated reproducers through
// the entry point, so that a fault once mended cannot come back unnoticed (the sanitizers of the
// build stop it at the first report).
//
//   fuzz_replay_TARGET                    replays everything
//   fuzz_replay_TARGET FILE...            replays those files (a crash file of the fuzzer)
//   fuzz_replay_TARGET --write-seeds DIR  writes the seeds and reproducers as the fuzzer's corpus
#include "tests/fuzz/FuzzInputs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int WriteCorpus(const fs::path& dir) {
    fs::create_directories(dir);
    int count = 0;
    for (EFuzzInputKind kind : {EFuzzInputKind::Seed, EFuzzInputKind::Reproducer})
        for (const TFuzzInput& input : FuzzInputs(kind)) {
            std::ofstream(dir / input.name, std::ios::binary) << input.bytes;
            ++count;
        }
    std::printf("%s: %d inputs written to %s\n", ZEV_FUZZ_TARGET, count, dir.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--write-seeds")
        return WriteCorpus(argv[2]);
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            std::printf("replaying %s\n", argv[i]);
            std::fflush(stdout);
            FuzzOne(FileBytes(argv[i]));
        }
        return 0;
    }
    int seeds = 0, reproducers = 0;
    for (const TFuzzInput& input : FuzzInputs(EFuzzInputKind::Seed)) {
        FuzzOne(input.bytes);
        ++seeds;
    }
    for (const TFuzzInput& input : FuzzInputs(EFuzzInputKind::Reproducer)) {
        std::printf("reproducer %s\n", input.name.c_str());
        std::fflush(stdout);
        FuzzOne(input.bytes);
        ++reproducers;
    }
    if (seeds == 0) {
        std::fprintf(stderr, "%s: no seeds\n", ZEV_FUZZ_TARGET);
        return 1;
    }
    std::printf("%s: %d seeds and %d reproducers replayed\n", ZEV_FUZZ_TARGET, seeds, reproducers);
    return 0;
}
