// Fuzz entry points of the two file readers of the drawing layer, BMP files and symbol fonts,
// and a test that runs them over seeds and mutations of them. (The program's libFuzzer entry
// point belongs to another reader; a libFuzzer build wraps these one at a time.)
#include "GdiFixture.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

// A rejected file is a normal outcome; only an accepted one is checked. Its handle must describe a
// bitmap at least one pixel wide, and a breach aborts, which libFuzzer reports as a crash and
// which also ends the plain test run.
int FuzzBmpFile(const std::uint8_t* data, std::size_t size) {
    auto bitmap = BitmapFromBmp(std::span<const std::uint8_t>(data, size), 0, "fuzz.bmp");
    if (bitmap) {
        BITMAP info{};
        if (GetObject(bitmap.Value(), sizeof info, &info) != static_cast<int>(sizeof info) || info.bmWidth < 1)
            std::abort();
        // Freed for each accepted input, so thousands of rounds do not pile up bitmap handles.
        DeleteObject(bitmap.Value());
    }
    return 0;
}

int FuzzSymbolFont(const std::uint8_t* data, std::size_t size) {
    auto font = SymbolFont::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.zsf");
    if (font) {
        LOGFONTA lf{};
        auto small = font.Value()->Realize(lf, -7);
        // The comma expression sets the escapement before the second call: the first realisation
        // is unrotated, the second is turned by 300 tenths of a degree, which is 30 degrees.
        auto rotated = (lf.lfEscapement = 300, font.Value()->Realize(lf, 11));
        if (!small || !rotated)
            std::abort();
    }
    return 0;
}

namespace {

std::vector<std::uint8_t> SeedBmp() {
    const int width = 5, height = 3;
    // Five 4-bit pixels need 20 bits, so 3 bytes, padded to the 4-byte row that BMP requires. With
    // the headers and 16 colours that makes 14 + 40 + 64 + 12 = 130 bytes.
    std::vector<std::uint8_t> out(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + 16 * 4 + 4 * height);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(out.size()), 0, 0,
                          static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + 16 * 4)};
    BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER), width, height, 1, 4, BI_RGB, 0, 0, 0, 16, 0};
    std::memcpy(out.data(), &file, sizeof file);
    std::memcpy(out.data() + sizeof file, &info, sizeof info);
    for (std::size_t i = sizeof file + sizeof info; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(i * 37);
    return out;
}

template <typename Entry> void Mutate(std::vector<std::uint8_t> seed, Entry entry, std::string_view specials, int rounds) {
    // The constant seed makes every run produce the same inputs, so a failure can be repeated.
    std::mt19937 random(20261218);
    const std::size_t specialCount = specials.size();
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::uint8_t> input = seed;
        int edits = 1 + static_cast<int>(random() % 6);
        // A truncation at position 0 or repeated erasing can empty the input; stopping there keeps
        // the modulo below from dividing by zero. The empty input still goes to the reader.
        for (int e = 0; e < edits && !input.empty(); ++e) {
            std::size_t at = random() % input.size();
            switch (random() % 5) {
            case 0: input[at] = static_cast<std::uint8_t>(random()); break;
            case 1: input[at] = static_cast<std::uint8_t>(specials[random() % specialCount]); break;
            case 2: input.erase(input.begin() + static_cast<std::ptrdiff_t>(at)); break;
            case 3: input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(specials[random() % specialCount])); break;
            default: input.resize(at); break;
            }
        }
        entry(input.data(), input.size());
    }
}

TEST(GdiFuzz, BmpFilesAndTheirMutations) {
    auto seed = SeedBmp();
    ASSERT_EQ(FuzzBmpFile(seed.data(), seed.size()), 0);
    // The explicit length is needed because the first special byte is NUL; without it the view
    // would be empty and the modulo by its size would fail.
    Mutate(seed, FuzzBmpFile, std::string_view("\x00\xFF\x7F\x80\x01\x10\x20", 7), 3000);
}

TEST(GdiFuzz, SymbolFontsAndTheirMutations) {
    const std::string text = "ZEVSYMBOLFONT 1\nfamily Fuzz\nunits 100\nascent 80\ndescent 20\n"
                             "glyph 65 100\n stroke 10\n polygon 0,0 50,80 100,0\n polyline 0,0 100,0 50,50\n"
                             " circle 50,40 30\n disc 50,40 5\nend\nglyph 'B' 60\nend\n";
    std::vector<std::uint8_t> seed(text.begin(), text.end());
    ASSERT_EQ(FuzzSymbolFont(seed.data(), seed.size()), 0);
    Mutate(seed, FuzzSymbolFont, " ,-\n#'09", 1500);
}

} // namespace
