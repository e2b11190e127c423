/*
 * Turns a bar-separated font text into GDI attributes and keeps one font handle per slot. LoadFont
 * parses the text, installs the named font file if its face is missing, then creates the font;
 * FreeFonts undoes both. The slot table is the state they share: it holds the handle that
 * GetAppFont returns and the name of a file to unload later. A filled slot stays as it is until
 * FreeFonts empties it.
 */
#include "src/FontLoader.h"

#include "platform/win32/gdi/FontResources.h"
#include "platform/win32/windows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kTextLimit = 1023;   // characters of a font text that are read
constexpr std::size_t kFaceLimit = LF_FACESIZE - 1;
constexpr std::size_t kFileLimit = 259;

struct TSlotDefault {
    const char* face;
    LONG height;
    LONG weight;
};
// Indexed by slot number, so the rows keep the order of EAppFont.
constexpr TSlotDefault kDefaults[kAppFontCount] = {
    {"MS Sans Serif", -9, FW_NORMAL},
    {"Courier", -10, FW_BOLD},
    {"Arial", -16, FW_BOLD},
};

struct TWeightName {
    const char* name;
    LONG weight;
};
constexpr TWeightName kWeightNames[] = {
    {"FW_DONTCARE", FW_DONTCARE}, {"FW_THIN", FW_THIN},     {"FW_EXTRALIGHT", FW_EXTRALIGHT},
    {"FW_LIGHT", FW_LIGHT},       {"FW_NORMAL", FW_NORMAL}, {"FW_MEDIUM", FW_MEDIUM},
    {"FW_SEMIBOLD", FW_SEMIBOLD}, {"FW_BOLD", FW_BOLD},     {"FW_EXTRABOLD", FW_EXTRABOLD},
    {"FW_HEAVY", FW_HEAVY},
};

struct TSlot {
    HFONT font = nullptr;
    std::string addedFile; // empty: none added for the slot
};
TSlot s_slots[kAppFontCount];

bool ValidSlot(int slot) { return slot >= 0 && slot < kAppFontCount; }

// The next field of `rest` up to its "|"; false when no separator is left (the field is then
// the rest of the text, and parsing stops after it).
bool NextField(std::string_view& rest, std::string_view& field) {
    // "A|" gives "A" and true, then an empty field and false, so a trailing bar still opens a
    // field.
    const std::size_t bar = rest.find('|');
    if (bar == std::string_view::npos) {
        field = rest;
        rest = {};
        return false;
    }
    field = rest.substr(0, bar);
    rest.remove_prefix(bar + 1);
    return true;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The name must run to the field's end: "xFW_BOLD" gives 700, while "FW_BOLD " matches no entry
// and the number parse then gives 0.
LONG ParseWeight(std::string_view field) {
    const std::size_t first = field.find_first_not_of(" \t");
    field = first == std::string_view::npos ? std::string_view() : field.substr(first);
    const std::size_t f = field.find('F');
    if (f != std::string_view::npos) {
        const std::string_view name = field.substr(f);
        for (const TWeightName& entry : kWeightNames)
            if (name == entry.name && entry.weight != FW_DONTCARE)
                return entry.weight;
    }
    const std::string number(field);
    return static_cast<LONG>(std::strtoul(number.c_str(), nullptr, 10));
}

void BroadcastFontChange() { SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0); }

bool FaceInstalled(const char* face) {
    struct TSearch {
        const char* face;
        bool found;
    } search{face, false};
    HDC screen = GetDC(nullptr);
    EnumFontFamilies(
        screen, face,
        [](const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM lParam) -> int {
            auto* s = reinterpret_cast<TSearch*>(lParam);
            // GDI matches family names without regard to case, so the enumerated face is compared
            // exactly here; returning 0 ends the enumeration at the first hit.
            if (std::strcmp(font->lfFaceName, s->face) == 0) {
                s->found = true;
                return 0;
            }
            return 1;
        },
        reinterpret_cast<LPARAM>(&search));
    ReleaseDC(nullptr, screen);
    return search.found;
}

void RemoveAddedFile(TSlot& slot) {
    if (slot.addedFile.empty())
        return;
    RemoveFontResource(slot.addedFile.c_str());
    BroadcastFontChange();
    slot.addedFile.clear();
}

} // namespace

// Fields overwrite the slot's defaults from left to right, and parsing stops at the first missing
// bar. For slot 0, "Arial|-12" gives Arial, height -12 and the default weight 400, but
// "Arial|-12|" gives weight 0. A slot out of range borrows the defaults of slot 0.
TFontRequest ParseFontText(int slot, const char* text) {
    TFontRequest request;
    LOGFONTA& lf = request.LogFont;
    const TSlotDefault& defaults = kDefaults[ValidSlot(slot) ? slot : 0];
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", defaults.face);
    lf.lfHeight = defaults.height;
    lf.lfWeight = defaults.weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (!text || !*text)
        return request;

    std::string_view rest(text, std::min(std::strlen(text), kTextLimit));
    std::string_view field;
    const bool more = NextField(rest, field);
    const std::string_view face = field.substr(0, std::min(field.size(), kFaceLimit));
    // copy writes no terminator, and a short face would leave the tail of a longer default behind,
    // as with "Arial" over "MS Sans Serif".
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    face.copy(lf.lfFaceName, face.size());
    if (!more)
        return request;

    bool next = NextField(rest, field);
    const std::string height(field);
    if (const long value = std::strtol(height.c_str(), nullptr, 10))
        lf.lfHeight = static_cast<LONG>(value);
    if (!next)
        return request;

    next = NextField(rest, field);
    lf.lfWeight = ParseWeight(field);
    if (!next)
        return request;

    NextField(rest, field);
    const std::string_view file = Trimmed(field);
    const std::size_t length = std::min(file.size(), kFileLimit);
    file.copy(request.File, length);
    request.File[length] = '\0';
    return request;
}

void LoadFont(int slot, const char* text) {
    // Replacing a held font would lose its handle, so FreeFonts has to run before a slot is loaded
    // again.
    if (!ValidSlot(slot) || s_slots[slot].font)
        return;
    TSlot& state = s_slots[slot];
    const TFontRequest request = ParseFontText(slot, text);
    if (request.File[0] && !FaceInstalled(request.LogFont.lfFaceName)) {
        // A slot can hold a file without a font if creation failed earlier; that file is removed
        // before its name is overwritten.
        RemoveAddedFile(state);
        if (AddFontResource(request.File) > 0) {
            BroadcastFontChange();
            state.addedFile = request.File;
        } else {
            char message[300];
            // The longest message takes 5 + 259 + 10 characters and the terminator, 275 bytes.
            std::snprintf(message, sizeof message, "Font %s not found", request.File);
            MessageBoxA(nullptr, message, "Loading fonts...", MB_OK | MB_ICONEXCLAMATION);
        }
    }
    state.font = CreateFontIndirectA(&request.LogFont);
}

void FreeFonts() {
    for (TSlot& slot : s_slots) {
        // The font is deleted before its file is removed, so the slot no longer uses the resource
        // being unloaded.
        if (slot.font)
            DeleteObject(slot.font);
        slot.font = nullptr;
        RemoveAddedFile(slot);
    }
}

HFONT GetAppFont(int slot) { return ValidSlot(slot) ? s_slots[slot].font : nullptr; }
