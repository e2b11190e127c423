// The rich edit's RTF reader: any text gives a document of at least one paragraph, its runs not
// empty, of a positive size, holding no more text than the input.
#include "platform/win32/controls/RtfReader.h"
#include "tests/fuzz/FuzzInputs.h"

#include <cstdlib>

namespace {

std::vector<TFuzzInput> Seeds() {
    return {
        {"object-information",
         "{\\rtf1\\ansi\\deff0\\deftab360{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}"
         "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}{\\*\\generator Writer 1.0;}"
         "\\pard\\plain\\fs20 Buoy \\b BY 7\\b0  \\i lit\\i0\\par"
         "\\pard\\li360\\fi-180\\tx720\\tx1440 Depth:\\tab\\cf1 4.5 m\\cf0\\line next\\par"
         "\\plain\\f1\\fs28\\ul Caf\\'e9 \\{x\\} a\\\\b\\ulnone\\unknownword12 end\\par}"},
        {"nested", "{\\rtf1{\\b{\\i{\\ul deep}}}\\par{\\*\\ignored {x}}\\u8364?\\'80\\~\\-\\_}"},
        {"plain", "{\\rtf1 one line}"},
    };
}
ZEV_FUZZ_SEEDS(Seeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RtfDocument doc = ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (doc.paragraphs.empty())
        std::abort();
    std::size_t textBytes = 0;
    for (const RtfParagraph& paragraph : doc.paragraphs)
        for (const RtfRun& run : paragraph.runs) {
            if (run.text.empty() || run.format.sizeHalfPoints <= 0)
                std::abort();
            textBytes += run.text.size();
            (void)doc.FontName(run.format.font);
        }
    if (textBytes > size)
        std::abort();
    return 0;
}
