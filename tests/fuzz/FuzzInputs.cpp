/*
 * Registration objects append a kind and a generator to one shared list, and a request for inputs
 * runs the matching generators only then, not at registration.
 */
#include "tests/fuzz/FuzzInputs.h"

namespace {

struct Registered {
    EFuzzInputKind kind;
    TFuzzGenerator generator;
};

std::vector<Registered>& Registry() {
    // Built on first call, so registrations made during static initialisation of other source
    // files find a constructed list, whichever file is initialised first.
    static std::vector<Registered> registry;
    return registry;
}

} // namespace

TFuzzRegistration::TFuzzRegistration(EFuzzInputKind kind, TFuzzGenerator generator) {
    Registry().push_back({kind, generator});
}

std::vector<TFuzzInput> FuzzInputs(EFuzzInputKind kind) {
    std::vector<TFuzzInput> inputs;
    for (const Registered& r : Registry())
        if (r.kind == kind)
            for (TFuzzInput& input : r.generator())
                inputs.push_back(std::move(input));
    return inputs;
}
