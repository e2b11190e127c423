// The inputs a fuzz target starts from: its seeds, made with the project's own writers, and the
// reproducers of faults found and mended, each made by a generator registered next to the target
// (tests/fuzz/NAME.cpp for seeds, tests/fuzz/reproducers/NAME.cpp for reproducers). The libFuzzer
// program gets them as its first corpus; the replay program runs every one of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

struct TFuzzInput {
    std::string name; // a file name: letters, digits, '-' and '.'
    std::string bytes;
};

enum class EFuzzInputKind { Seed, Reproducer };

using TFuzzGenerator = std::vector<TFuzzInput> (*)();

struct TFuzzRegistration {
    TFuzzRegistration(EFuzzInputKind kind, TFuzzGenerator generator);
};

// Every input of that kind, generated now, in registration order.
std::vector<TFuzzInput> FuzzInputs(EFuzzInputKind kind);

// Runs the target's entry point on bytes.
inline int FuzzOne(std::string_view bytes) {
    return LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

#define ZEV_FUZZ_JOIN2(a, b) a##b
#define ZEV_FUZZ_JOIN(a, b) ZEV_FUZZ_JOIN2(a, b)
#define ZEV_FUZZ_SEEDS(generator)                                                                          \
    static const TFuzzRegistration ZEV_FUZZ_JOIN(s_fuzzSeeds, __LINE__)(EFuzzInputKind::Seed, generator)
#define ZEV_FUZZ_REPRODUCERS(generator)                                                                    \
    static const TFuzzRegistration ZEV_FUZZ_JOIN(s_fuzzReproducers, __LINE__)(EFuzzInputKind::Reproducer, generator)
