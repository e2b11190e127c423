// Coordinate texts: what a person types into a position field and what the files store. The first
// byte picks the reader (even) or the writer's formats (odd). A text read as a latitude or a
// longitude is written in the stored form and must read back to the same value; a format is
// refused or gives a text of at most kCoordTextMax characters.
#include "engine/geo/CoordText.h"
#include "tests/fuzz/FuzzInputs.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Coordinate {
    unsigned letters;
    std::uint32_t range;
};
constexpr Coordinate kCoordinates[] = {{kLatitudeLetters, kLatitudeRange}, {kLongitudeLetters, kLongitudeRange}};
constexpr long kDivisors[] = {60, 100, 1000, 10000, 1000000, 7, 1, 0};

void ReadText(const std::string& text) {
    for (const Coordinate& c : kCoordinates) {
        std::int32_t value = 0;
        if (!_str2crd(&value, text.c_str(), _apszgpFormat[0], c.letters, c.range, 3, 90, 60, 100))
            continue;
        char stored[kCoordTextMax + 1];
        if (!_crd2str(value, stored, _apszgpFormat[0], c.letters, c.range, 3, 90, 60, 100))
            std::abort();
        std::int32_t back = 0;
        if (!_str2crd(&back, stored, _apszgpFormat[0], c.letters, c.range, 3, 90, 60, 100) || back != value)
            std::abort();
    }
}

void WriteFormat(const std::uint8_t* data, std::size_t size) {
    if (size < 5)
        return;
    std::int32_t value;
    std::memcpy(&value, data, 4);
    const long divisor = kDivisors[data[4] % std::size(kDivisors)];
    const std::string format(reinterpret_cast<const char*>(data + 5), size - 5);
    for (const Coordinate& c : kCoordinates) {
        char buffer[kCoordTextMax + 1];
        std::memset(buffer, 'x', sizeof buffer);
        if (_crd2str(value, buffer, format.c_str(), c.letters, c.range, 3, 90, 60, divisor)) {
            if (std::strlen(buffer) > static_cast<std::size_t>(kCoordTextMax))
                std::abort();
        } else if (buffer[0] != '\0') {
            std::abort();
        }
    }
}

std::vector<TFuzzInput> Seeds() {
    std::vector<TFuzzInput> seeds;
    const std::int32_t values[] = {0, 1, -1, 0x3FFFFFFF, -0x40000000, 0x7FFFFFFF, INT32_MIN, 0x41000000, 123456789};
    int n = 0;
    for (int f = 0; _apszgpFormat[f]; ++f)
        for (std::int32_t value : values)
            for (const Coordinate& c : kCoordinates) {
                char text[kCoordTextMax + 1];
                if (_crd2str(value, text, _apszgpFormat[f], c.letters, c.range, 3, 90, 60, f == 2 ? 60 : 1000000))
                    seeds.push_back({"text-" + std::to_string(n++), std::string(1, '\0') + text});
            }
    for (const char* typed : {"53 17.5 N", "-53.5", "N 53 17 22", "53\xC2\xB0" "17'22\"N", "180 W", "  7.25e  "})
        seeds.push_back({"typed-" + std::to_string(n++), std::string(1, '\0') + typed});
    for (int f = 0; _apszgpFormat[f]; ++f) {
        std::string input = "\x01";
        const std::int32_t value = 987654321;
        input.append(reinterpret_cast<const char*>(&value), 4);
        input.push_back(static_cast<char>(f));
        input += _apszgpFormat[f];
        seeds.push_back({"format-" + std::to_string(f), input});
    }
    return seeds;
}
ZEV_FUZZ_SEEDS(Seeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        ReadText(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    else
        WriteFormat(data + 1, size - 1);
    return 0;
}
