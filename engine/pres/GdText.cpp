/*
 * Text and glyphs go through GDI to the device context of the thread's current TMapContext;
 * without one the drawing calls do nothing. The fonts are built together on first use and found by
 * number in arrays that run parallel to kFonts. GD_SelFont puts a font into the device context,
 * and the writing calls draw with whatever is selected there, so it has to come first. The
 * measuring calls take a font number instead and leave the drawing context's selection as it was.
 */
#include "engine/pres/GdText.h"

#include "engine/pres/ColorsMap.h"
#include "engine/pres/MapContext.h"
#include "platform/win32/gdi/FontResources.h"
#include "platform/win32/gdi/Text.h"
#include "platform/win32/windows.h"

#include <array>
#include <cstring>
#include <mutex>
#include <string>

namespace {

struct FontSpec {
    int number;
    const char* face;
    int heightPx; // em height in pixels
    int weight;
    BYTE italic;
};
// Symbol font 19 at 16 pixels to the em: symbols about 13 pixels across, readable on a bridge
// display at arm's length.
constexpr std::array<FontSpec, 4> kFonts = {{
    {kGdSymbolFont, kGdSymbolFace, 16, FW_NORMAL, 0},
    {kGdDefaultFont, "Arial", 12, FW_NORMAL, 0},
    {kGdRemarkFont, "Arial", 11, FW_NORMAL, 1},
    {kGdNoteFont, "Arial", 13, FW_NORMAL, 0},
}};

// Index i means the same font in kFonts, s_fonts and s_ascents. Entry 1 must stay the default text
// font, because unknown numbers fall back to it.
std::once_flag s_fontsMade;
std::array<HFONT, kFonts.size()> s_fonts{};
std::once_flag s_ascentsMeasured;
std::array<int, kFonts.size()> s_ascents{};

void MakeFonts() {
    for (std::size_t i = 0; i < kFonts.size(); ++i) {
        LOGFONTA lf{};
        // A negative height asks GDI for the em height; a positive one would be taken as the cell
        // height, leading included, and give smaller letters.
        lf.lfHeight = -kFonts[i].heightPx;
        lf.lfWeight = kFonts[i].weight;
        lf.lfItalic = kFonts[i].italic;
        lf.lfCharSet = kFonts[i].number == kGdSymbolFont ? SYMBOL_CHARSET : ANSI_CHARSET;
        // lf starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the face name
        // stays terminated.
        std::strncpy(lf.lfFaceName, kFonts[i].face, LF_FACESIZE - 1);
        s_fonts[i] = CreateFontIndirect(&lf);
    }
}

// Serves only as the number GD_SelFont hands back; drawing uses the device context's own
// selection.
thread_local int t_font = kGdDefaultFont;

HDC CurrentDC() {
    TMapContext* context = GetCurrentMapContext();
    return context ? context->getDC() : nullptr;
}

COLORREF ColourOf(int colour) {
    TMapContext* context = GetCurrentMapContext();
    return context ? context->colour(colour) : Sp57Color(colour);
}

// Whether logical y grows upwards on the device (the chart's centre-origin mapping).
bool YUp(HDC dc) {
    POINT p[2] = {{0, 0}, {0, 100}};
    LPtoDP(dc, p, 2);
    return p[1].y < p[0].y;
}

// Sets background mode and alignment for one drawing call and puts the earlier values back on
// leaving scope; the text colour stays changed.
struct TextState {
    HDC dc;
    int bk;
    UINT align;
    TextState(HDC d, COLORREF colour, UINT a) : dc(d), bk(SetBkMode(d, TRANSPARENT)), align(SetTextAlign(d, a)) {
        SetTextColor(d, colour);
    }
    ~TextState() {
        SetTextAlign(dc, align);
        SetBkMode(dc, bk);
    }
};

} // namespace

HFONT GD_GetFont(int font) {
    std::call_once(s_fontsMade, MakeFonts);
    for (std::size_t i = 0; i < kFonts.size(); ++i)
        if (kFonts[i].number == font)
            return s_fonts[i];
    return s_fonts[1];
}

bool GD_InstallSymbolFont(const char* directory) {
    static std::mutex lock;
    static bool installed = false;
    std::lock_guard guard(lock);
    if (installed)
        return true;
    std::string path = directory && *directory ? std::string(directory) + "/" : std::string();
    path += kGdSymbolFontFile;
    // A failed attempt leaves installed false, so a later call tries again.
    installed = AddFontResource(path.c_str()) > 0;
    return installed;
}

int GD_SelFont(int font) {
    const int previous = t_font;
    t_font = font;
    if (HDC dc = CurrentDC())
        SelectObject(dc, GD_GetFont(font));
    return previous;
}

void GD_CharXY(int colour, int x, int y, int glyph) {
    HDC dc = CurrentDC();
    if (!dc)
        return;
    const char c = static_cast<char>(glyph & 0xFF);
    TextState state(dc, ColourOf(colour), TA_CENTER | TA_BASELINE);
    TextOut(dc, x, y, &c, 1);
}

void GD_WriteXY(int colour, int x, int y, const char* text) {
    HDC dc = CurrentDC();
    if (!dc || !text || !*text)
        return;
    TextState state(dc, ColourOf(colour), TA_LEFT | TA_BOTTOM);
    TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

void GD_DrawLongString(POINT origin, const char* text, int lineChars, int colour, int /*flags*/) {
    HDC dc = CurrentDC();
    if (!dc || !text || !*text)
        return;
    TextState state(dc, ColourOf(colour), TA_LEFT | TA_TOP);
    TEXTMETRICA metrics{};
    GetTextMetrics(dc, &metrics);
    // Lines must run down the screen, so the step is negative where logical y grows upwards.
    const int step = YUp(dc) ? -static_cast<int>(metrics.tmHeight) : static_cast<int>(metrics.tmHeight);
    const std::size_t limit = lineChars > 0 ? static_cast<std::size_t>(lineChars) : std::strlen(text);
    std::string_view rest(text);
    int y = origin.y;
    while (!rest.empty()) {
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        if (rest.empty())
            break;
        std::size_t cut = rest.size();
        if (cut > limit) {
            // Looks one character past the limit so that a word ending exactly there still fits.
            // With limit 10, "North Channel Light" is cut at 5, then "Channel Light" at 7, giving
            // three lines.
            const std::size_t blank = rest.substr(0, limit + 1).rfind(' ');
            cut = blank != std::string_view::npos && blank > 0 ? blank : rest.find(' ');
            if (cut == std::string_view::npos)
                cut = rest.size();
        }
        TextOut(dc, origin.x, y, rest.data(), static_cast<int>(cut));
        rest.remove_prefix(cut);
        y += step;
    }
}

int GD_TextAscent(int font) {
    std::call_once(s_fontsMade, MakeFonts);
    // Measured once on a device of its own: the fonts keep their pixel size on every device.
    std::call_once(s_ascentsMeasured, [] {
        // A fresh memory device context maps one logical unit to one pixel, so the metrics come
        // out in pixels whatever mapping the chart uses.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, s_fonts[0]);
        for (std::size_t i = 0; i < kFonts.size(); ++i) {
            SelectObject(dc, s_fonts[i]);
            TEXTMETRICA metrics{};
            GetTextMetrics(dc, &metrics);
            s_ascents[i] = static_cast<int>(metrics.tmAscent);
        }
        SelectObject(dc, old);
        DeleteDC(dc);
    });
    for (std::size_t i = 0; i < kFonts.size(); ++i)
        if (kFonts[i].number == font)
            return s_ascents[i];
    return s_ascents[1];
}

SIZE GD_TextExtent(int font, const char* text) {
    SIZE size{0, 0};
    HDC dc = CurrentDC();
    if (!dc || !text)
        return size;
    HGDIOBJ old = SelectObject(dc, GD_GetFont(font));
    GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
    SelectObject(dc, old);
    return size;
}
