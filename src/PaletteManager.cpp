/*
 * Takes over the colours of a 256-entry palette display and restores the system colours at the
 * end. InitPalette reads the scheme colours from an INI file, replaces the Windows system colours
 * and builds a palette whose entries can be changed in place. SwitchPalette then only refills
 * those entries for another scheme, so drawing code keeps its palette indices. These steps work on
 * one shared state, where a chart colour count of -1 means that no application palette exists.
 * DonePalette puts back the saved system colours and returns that state to its start.
 */
#include "src/PaletteManager.h"

#include "engine/pres/ColorsMap.h"
#include "platform/win32/windows.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

constexpr UINT kIconStop = 0x0010;
constexpr int kStaticColorCount = 18;
// The file's values are read into buffers of this size, as the profile functions cut them.
constexpr DWORD kValueBufferSize = 388;
// Room for every key name of 0..255 and -1..-18 with its terminator.
constexpr DWORD kKeyListBufferSize = 4096;
constexpr const char* kSection = "ECPALETTE";

// The system colours while the program runs (red, green, blue per index 0-24).
constexpr std::array<COLORREF, kSystemColorCount> kSchemeSysColors = {
    RGB(192, 192, 192), RGB(0, 128, 128), RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
    RGB(0, 255, 255),   RGB(128, 0, 0),   RGB(128, 0, 0),     RGB(128, 0, 0),     RGB(0, 255, 255),
    RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),   RGB(0, 255, 255),
    RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(128, 0, 0),   RGB(192, 192, 192),
    RGB(0, 255, 255),   RGB(128, 0, 0),   RGB(192, 192, 192), RGB(128, 0, 0),     RGB(0, 255, 255),
};

using SchemeColors = std::array<COLORREF, kPaletteSchemeCount>;

struct PaletteState {
    int reservedCount = 0;
    std::vector<PALETTEENTRY> reserved;
    std::vector<COLORREF> savedSysColors;
    // Indexed by scheme, then slot; chartColors is the other way round, by colour and then scheme.
    std::array<std::array<COLORREF, kStaticColorCount>, kPaletteSchemeCount> staticColors{};
    int chartColorCount = -1;
    std::vector<SchemeColors> chartColors;
    int scheme = kPaletteDay;
    HPALETTE application = nullptr;
    HPALETTE identity = nullptr;
};

PaletteState s_state;

int DefaultMessageBox(const char* text, const char* caption, UINT flags) {
    return MessageBoxA(nullptr, text, caption, flags);
}

TPaletteMessageBox s_messageBox = DefaultMessageBox;

COLORREF ToColor(const PALETTEENTRY& e) { return RGB(e.peRed, e.peGreen, e.peBlue); }

// One group " r , g , b " with every channel in 0..255; anything else gives nothing.
bool ReadGroup(std::string_view group, COLORREF& out) {
    std::string text(group);
    int r = 0, g = 0, b = 0;
    if (std::sscanf(text.c_str(), " %d , %d , %d ", &r, &g, &b) != 3)
        return false;
    // out is written only after the whole check, which is how a bad group leaves the caller's
    // colour alone.
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
        return false;
    out = RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
    return true;
}

// Up to four groups separated by "|", Day first; a group that gives no colour, and every
// missing group, leaves that scheme's colour as it was.
void ReadSchemes(const char* fileName, const char* key, SchemeColors& colors) {
    char value[kValueBufferSize];
    GetPrivateProfileString(kSection, key, "", value, kValueBufferSize, fileName);
    std::string_view rest(value);
    for (int scheme = 0; scheme < kPaletteSchemeCount; ++scheme) {
        const std::size_t bar = rest.find('|');
        // Without a bar, substr takes the whole rest. "1,2,3||4,5,6" sets the first and third
        // schemes and keeps the second.
        ReadGroup(rest.substr(0, bar), colors[static_cast<std::size_t>(scheme)]);
        if (bar == std::string_view::npos)
            break;
        rest.remove_prefix(bar + 1);
    }
}

// Highest key of 0..255 in the section, -1 when there is none.
int HighestChartKey(const char* fileName) {
    std::vector<char> names(kKeyListBufferSize);
    // A null key asks for all key names, one after another with a zero after each and one more at
    // the end; the loop stops at that empty name.
    GetPrivateProfileString(kSection, nullptr, "", names.data(), kKeyListBufferSize, fileName);
    int highest = -1;
    for (const char* name = names.data(); *name; name += std::string_view(name).size() + 1) {
        char* end = nullptr;
        const long key = std::strtol(name, &end, 10);
        if (end == name || *end != '\0' || key < 0 || key > 255)
            continue;
        highest = std::max(highest, static_cast<int>(key));
    }
    return highest;
}

void ReadReservedEntries(HDC screen) {
    int n = GetDeviceCaps(screen, NUMRESERVED);
    // Clearing the low bit makes the count even, so both halves are equal: 21 becomes 20.
    n = std::clamp(n, 0, 256) & ~1;
    s_state.reservedCount = n;
    s_state.reserved.assign(static_cast<std::size_t>(n), PALETTEENTRY{});
    if (n == 0)
        return;
    const UINT half = static_cast<UINT>(n / 2);
    GetSystemPaletteEntries(screen, 0, half, s_state.reserved.data());
    GetSystemPaletteEntries(screen, 256 - half, half, s_state.reserved.data() + half);
}

void BuildStaticColors(const char* fileName) {
    const int n = s_state.reservedCount;
    for (auto& table : s_state.staticColors) {
        table.fill(RGB(0, 0, 0));
        if (n < 2)
            continue;
        // Reserved entry 0, reserved entries 2 to n - 3, reserved entry n - 1.
        std::size_t k = 0;
        // With 20 reserved entries this takes 0, then 2 to 17, then 19: 18 colours, which fill the
        // table. The k + 1 bound keeps the last place free for the final entry when there are
        // more.
        table[k++] = ToColor(s_state.reserved[0]);
        for (int i = 2; i <= n - 3 && k + 1 < table.size(); ++i)
            table[k++] = ToColor(s_state.reserved[static_cast<std::size_t>(i)]);
        table[std::min(k, table.size() - 1)] = ToColor(s_state.reserved[static_cast<std::size_t>(n - 1)]);
    }
    const int keys = std::min(n - 2, kStaticColorCount);
    for (int k = 1; k <= keys; ++k) {
        const std::string key = "-" + std::to_string(k);
        SchemeColors colors;
        for (int scheme = 0; scheme < kPaletteSchemeCount; ++scheme)
            colors[static_cast<std::size_t>(scheme)] = s_state.staticColors[static_cast<std::size_t>(scheme)]
                                                                          [static_cast<std::size_t>(k - 1)];
        // colors starts with the reserved colours, so a scheme the key gives no colour for keeps
        // them. Key "-1" is slot 0.
        ReadSchemes(fileName, key.c_str(), colors);
        for (int scheme = 0; scheme < kPaletteSchemeCount; ++scheme)
            s_state.staticColors[static_cast<std::size_t>(scheme)][static_cast<std::size_t>(k - 1)] =
                colors[static_cast<std::size_t>(scheme)];
    }
}

void SetSchemeSysColors() {
    std::array<INT, kSystemColorCount> indices{};
    s_state.savedSysColors.resize(kSystemColorCount);
    for (int i = 0; i < kSystemColorCount; ++i) {
        indices[static_cast<std::size_t>(i)] = i;
        // The old colours have to be read before SetSysColors, which changes them for the whole
        // desktop, not just this program.
        s_state.savedSysColors[static_cast<std::size_t>(i)] = GetSysColor(i);
    }
    SetSysColors(kSystemColorCount, indices.data(), kSchemeSysColors.data());
}

void FillEngineColorMap() {
    for (int k = 0; k < s_state.chartColorCount && k < kSp57ColorsMapSize; ++k)
        _anSp57ColorsMap[k] = static_cast<std::uint32_t>(k + kFirstChartColorEntry);
    // These four values are the first entries of the ranges that FillPaletteEntries fills with
    // chart colours 2, 4, 11 and 0. They are set after the loop so that they win where it has
    // already written the same place.
    _anSp57ColorsMap[kSp57XorColor2] = 31;
    _anSp57ColorsMap[kSp57XorColor4] = 63;
    _anSp57ColorsMap[kSp57XorColor11] = 95;
    _anSp57ColorsMap[kSp57XorColor0] = 127;
}

HPALETTE CreateFromEntries(const PALETTEENTRY* entries, int count) {
    std::vector<std::byte> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<std::size_t>(count));
    auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<WORD>(count);
    std::copy(entries, entries + count, log->palPalEntry);
    return CreatePalette(log);
}

void CreateIdentityPalette() {
    std::array<PALETTEENTRY, 256> entries{};
    // With PC_EXPLICIT the low word is a hardware palette index rather than a colour, so entry i
    // shows whatever entry i of the display holds.
    for (int i = 0; i < 256; ++i)
        entries[static_cast<std::size_t>(i)] = {static_cast<BYTE>(i), 0, 0, PC_EXPLICIT};
    s_state.identity = CreateFromEntries(entries.data(), 256);
}

} // namespace

void SetPaletteMessageBox(TPaletteMessageBox box) { s_messageBox = box ? box : DefaultMessageBox; }

void InitPalette(const char* directory) {
    if (s_state.chartColorCount < 0) {
        HDC screen = GetDC(nullptr);
        // Checked before the state or the system colours change; on failure the device context is
        // released first, since the throw leaves the function.
        if (!(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) || GetDeviceCaps(screen, SIZEPALETTE) != 256) {
            ReleaseDC(nullptr, screen);
            s_messageBox("This application requires 256-color palette mode", "Palette initialization", kIconStop);
            throw std::runtime_error("Error");
        }
        const std::string fileName = std::string(directory ? directory : "") + "\\ECPALETT.INI";
        const int highest = HighestChartKey(fileName.c_str());
        ReadReservedEntries(screen);
        BuildStaticColors(fileName.c_str());
        SetSchemeSysColors();
        // Without a key of 0..255 the static and system colours are set, but the count stays -1,
        // no application palette is made and SwitchPalette returns -1.
        if (highest >= 0) {
            s_state.chartColorCount = highest + 1;
            // Starts black, so a number missing from the file below the highest key stays black.
            s_state.chartColors.assign(static_cast<std::size_t>(s_state.chartColorCount), SchemeColors{});
            for (int k = 0; k < s_state.chartColorCount; ++k)
                ReadSchemes(fileName.c_str(), std::to_string(k).c_str(),
                            s_state.chartColors[static_cast<std::size_t>(k)]);
            s_state.scheme = kPaletteDay;
            std::array<PALETTEENTRY, kApplicationPaletteSize> entries{};
            FillPaletteEntries(entries.data());
            s_state.application = CreateFromEntries(entries.data(), kApplicationPaletteSize);
            FillEngineColorMap();
        }
        ReleaseDC(nullptr, screen);
    }
    if (!s_state.identity)
        CreateIdentityPalette();
}

// Later steps overwrite earlier ones: black everywhere, then the static colours at both ends, then
// the chart colours, then four ranges of one colour each. The array must hold
// kApplicationPaletteSize entries.
void FillPaletteEntries(PALETTEENTRY* entries) {
    const auto& statics = s_state.staticColors[static_cast<std::size_t>(s_state.scheme)];
    // PC_RESERVED lets AnimatePalette change the entry later; without it SwitchPalette would have
    // no effect on the screen.
    auto entry = [](COLORREF c) { return PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), PC_RESERVED}; };
    for (int i = 0; i < kApplicationPaletteSize; ++i)
        entries[i] = entry(RGB(0, 0, 0));
    for (int i = 0; i < 9; ++i) {
        entries[i] = entry(statics[static_cast<std::size_t>(i)]);
        entries[245 + i] = entry(statics[static_cast<std::size_t>(9 + i)]);
    }
    auto chart = [](int k) { return k < s_state.chartColorCount ? GetChartColor(k, s_state.scheme) : RGB(0, 0, 0); };
    for (int k = 0; k < s_state.chartColorCount && kFirstChartColorEntry + k < 245; ++k)
        entries[kFirstChartColorEntry + k] = entry(chart(k));
    struct Range {
        int first, last, colour;
    };
    // The ranges cover 31 to 244 without a gap, so a chart colour placed there by the loop above
    // is replaced.
    for (const Range r : {Range{31, 62, 2}, Range{63, 94, 4}, Range{95, 126, 11}, Range{127, 244, 0}})
        for (int i = r.first; i <= r.last; ++i)
            entries[i] = entry(chart(r.colour));
}

int SwitchPalette(int scheme) {
    if (s_state.chartColorCount < 0 || scheme < 0 || scheme >= kPaletteSchemeCount)
        return -1;
    if (scheme == s_state.scheme)
        return 0;
    s_state.scheme = scheme;
    std::array<PALETTEENTRY, 256> entries{};
    FillPaletteEntries(entries.data());
    // Changes the realised entries in place, so pixels already drawn take the new colours without
    // a redraw.
    AnimatePalette(s_state.application, 0, 256, entries.data());
    return 0;
}

// The parts are tested separately, so this also works after an InitPalette that made only some of
// them, and a second call finds nothing to release.
void DonePalette() {
    if (s_state.identity) {
        DeleteObject(s_state.identity);
        s_state.identity = nullptr;
    }
    if (s_state.chartColorCount >= 0) {
        DeleteObject(s_state.application);
        s_state.application = nullptr;
        s_state.chartColors.clear();
        for (auto& table : s_state.staticColors)
            table.fill(RGB(0, 0, 0));
        s_state.chartColorCount = -1;
    }
    if (s_state.savedSysColors.size() == kSystemColorCount) {
        std::array<INT, kSystemColorCount> indices{};
        for (int i = 0; i < kSystemColorCount; ++i)
            indices[static_cast<std::size_t>(i)] = i;
        SetSysColors(kSystemColorCount, indices.data(), s_state.savedSysColors.data());
    }
    s_state.savedSysColors.clear();
    s_state.reserved.clear();
    s_state.reservedCount = 0;
    s_state.scheme = kPaletteDay;
}

HPALETTE GetApplicationPalette() { return s_state.application; }
HPALETTE GetIdentityPalette() { return s_state.identity; }
int GetPaletteScheme() { return s_state.scheme; }
int GetChartColorCount() { return s_state.chartColorCount; }

COLORREF GetChartColor(int colour, int scheme) {
    // A count of -1 fails for any colour, so the vector is not indexed before it is filled.
    if (colour < 0 || colour >= s_state.chartColorCount || scheme < 0 || scheme >= kPaletteSchemeCount)
        return RGB(0, 0, 0);
    return s_state.chartColors[static_cast<std::size_t>(colour)][static_cast<std::size_t>(scheme)];
}
