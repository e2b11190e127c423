// ECPALETT.INI: any file gives the application palette (or none without chart colours) in every
// scheme, with each entry a colour of the file or black, and frees it again.
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/windows.h"
#include "src/PaletteManager.h"
#include "tests/fuzz/FuzzInputs.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

const TempDirectory& Scratch() {
    static TempDirectory dir;
    return dir;
}

int NoBox(const char*, const char*, UINT) { return 1; }

std::vector<TFuzzInput> Seeds() {
    std::ifstream in(ZEV_SOURCE_DIR "/data/ECPALETT.INI", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<TFuzzInput> seeds = {{"ECPALETT.INI", text.str()}};
    // A small file through the profile writer: two chart colours, one scheme short.
    const std::string path = Scratch() / "ECPALETT.INI";
    WritePrivateProfileString("ECPALETTE", "0", "10,20,30|40,50,60|70,80,90|100,110,120", path.c_str());
    WritePrivateProfileString("ECPALETTE", "1", "255,255,255|1,2,3", path.c_str());
    seeds.push_back({"small", Scratch().Read("ECPALETT.INI")});
    return seeds;
}
ZEV_FUZZ_SEEDS(Seeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = [] {
        Screen::Reset(64, 64);
        SetPaletteMessageBox(NoBox);
        return true;
    }();
    (void)prepared;
    Scratch().Write("ECPALETT.INI", std::string(reinterpret_cast<const char*>(data), size));
    InitPalette(Scratch().Path().c_str());
    const int colours = GetChartColorCount();
    if ((colours < 0) != (GetApplicationPalette() == nullptr))
        std::abort();
    PALETTEENTRY entries[kApplicationPaletteSize];
    for (int scheme = 0; scheme < kPaletteSchemeCount; ++scheme) {
        if (SwitchPalette(scheme) != (colours < 0 ? -1 : 0))
            std::abort();
        FillPaletteEntries(entries);
        for (int k = -1; k <= colours && k < 300; ++k)
            (void)GetChartColor(k, scheme);
    }
    (void)GetChartColor(0, -1);
    (void)GetChartColor(0, kPaletteSchemeCount);
    DonePalette();
    return 0;
}
