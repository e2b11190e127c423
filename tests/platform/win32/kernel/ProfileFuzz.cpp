// The INI reader's fuzz entry point, and a test that runs it over the fixtures and mutations of
// them (we build with g++; a libFuzzer build can link the entry point alone).
#include "platform/win32/kernel/ProfileFile.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ProfileFile file = ProfileFile::Parse(text);
    for (const std::string& section : file.SectionNames()) {
        for (const std::string& key : file.KeyNames(section))
            if (!file.Value(section, key))
                std::abort(); // every listed key has a value
        (void)file.SectionLines(section);
    }
    // What an edit writes reads back.
    file.SetValue("Fuzz", "Key", "value");
    ProfileFile again = ProfileFile::Parse(file.Text());
    auto value = again.Value("fuzz", "key");
    if (!value || *value != "value")
        std::abort();
    again.DeleteSection("Fuzz");
    return 0;
}

namespace {

TEST(ProfileFuzz, FixturesAndTheirMutations) {
    std::mt19937 random(1234); // fixed: a failure repeats
    const char specials[] = "[]=;\"'\r\n \t\xdc";
    for (const char* name : {"classic.ini", "lf.ini"}) {
        std::string seed = ReadFixture(name);
        ASSERT_FALSE(seed.empty()) << name;
        for (int round = 0; round < 2000; ++round) {
            std::string input = seed;
            int edits = 1 + static_cast<int>(random() % 8);
            for (int e = 0; e < edits && !input.empty(); ++e) {
                std::size_t at = random() % input.size();
                switch (random() % 4) {
                case 0: input[at] = specials[random() % (sizeof specials - 1)]; break;
                case 1: input.erase(at, 1 + random() % 8); break;
                case 2: input.insert(at, 1, specials[random() % (sizeof specials - 1)]); break;
                default: input.resize(at); break;
                }
            }
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        }
    }
}

} // namespace
