// The attribute dictionary (PV50ATTR.DIC): any text is refused or gives a dictionary whose every
// class, attribute, value text, source acronym and priority can be looked up.
#include "engine/chart/Pv50Dictionary.h"
#include "tests/fuzz/FuzzInputs.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::vector<TFuzzInput> Seeds() {
    std::ifstream in(ZEV_SOURCE_DIR "/data/PV50ATTR.DIC", std::ios::binary);
    std::stringstream shipped;
    shipped << in.rdbuf();
    const std::string text = shipped.str();
    // The shipped file, and its first classes alone (a short input the fuzzer mutates faster).
    std::size_t cut = 0;
    for (int lines = 0; lines < 60 && cut != std::string::npos; ++lines)
        cut = text.find('\n', cut + 1);
    return {{"PV50ATTR.DIC", text}, {"head", text.substr(0, cut)}};
}
ZEV_FUZZ_SEEDS(Seeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parsed = TPv50Dictionary::Parse("PV50", std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!parsed)
        return 0;
    const TPv50Dictionary& dictionary = *parsed.Value();
    for (const TPv50ClassInfo& c : dictionary.Classes()) {
        if (dictionary.FindClass(c.Code) == nullptr)
            std::abort();
        (void)dictionary.GetPriority(c.Code);
        (void)dictionary.ClassesForSource(c.Source);
    }
    for (const TPv50AttrInfo& a : dictionary.Attributes()) {
        if (dictionary.FindAttr(a.Code) == nullptr)
            std::abort();
        (void)dictionary.FindAttrBySource(a.Source);
        for (const auto& [value, text] : a.Values)
            if (dictionary.ValueText(a.Code, value).empty() && !text.empty())
                std::abort();
        (void)dictionary.ValueText(a.Code, -1);
    }
    (void)dictionary.FindClass(0);
    (void)dictionary.GetPriority(65535);
    return 0;
}
