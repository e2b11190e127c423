// Symbol fonts (our vector format for the chart symbols): any text is refused or gives a font
// that rasterises at small, large and rotated sizes.
#include "platform/win32/gdi/SymbolFont.h"
#include "platform/win32/windows.h"
#include "tests/fuzz/FuzzInputs.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::vector<TFuzzInput> Seeds() {
    std::ifstream in(ZEV_SOURCE_DIR "/data/ROV1SYMB.ZSF", std::ios::binary);
    std::stringstream shipped;
    shipped << in.rdbuf();
    return {{"ROV1SYMB.ZSF", shipped.str()},
            {"small", "ZEVSYMBOLFONT 1\nfamily Fuzz\nunits 100\nascent 80\ndescent 20\n"
                      "glyph 65 100\n stroke 10\n polygon 0,0 50,80 100,0\n polyline 0,0 100,0 50,50\n"
                      " circle 50,40 30\n disc 50,40 5\nend\nglyph 'B' 60\nend\n"}};
}
ZEV_FUZZ_SEEDS(Seeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto font = SymbolFont::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.zsf");
    if (!font)
        return 0;
    LOGFONTA lf{};
    for (int height : {-7, 11, 40}) {
        lf.lfEscapement = height == 11 ? 300 : 0;
        if (!font.Value()->Realize(lf, height))
            std::abort();
    }
    return 0;
}
