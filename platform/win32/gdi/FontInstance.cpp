#include "platform/win32/gdi/FontInstance.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

// Only 0x80 to 0x9F differ from Unicode and need the table: 0x85 reads entry 5, 0x2026. A result
// of 0 makes FromFile use glyph index 0, the face's missing-glyph shape.
char32_t DecodeWindows1252(unsigned char c) {
    static constexpr char32_t high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                          0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    if (c >= 0x80 && c < 0xA0)
        return high[c - 0x80];
    return c;
}

namespace {

// FreeType's library object is shared; creating and destroying faces goes through this lock.
// Each realisation has its own face, so rendering needs no lock.
std::mutex& LibraryLock() {
    static std::mutex lock;
    return lock;
}

// Started on first use, and not tried again: after a failure the null result stays and each later
// FromFile returns an error.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            l = nullptr;
        return l;
    }();
    return library;
}

// Closes the face on every way out of FromFile. The destructor takes LibraryLock itself and the
// mutex is not recursive, so a holder must be declared outside any scope that holds the lock.
struct FaceHolder {
    FT_Face face = nullptr;
    ~FaceHolder() {
        if (face) {
            std::lock_guard guard(LibraryLock());
            FT_Done_Face(face);
        }
    }
};

// A family given in the LOGFONT wins, then fixed pitch. Otherwise the name in style decides:
// "Serif" without "Sans" is roman, while a name with both, or no name, is swiss.
BYTE FamilyOf(const LOGFONTA& lf, bool fixed, const char* style) {
    BYTE family = lf.lfPitchAndFamily & 0xF0;
    if (family)
        return family;
    if (fixed)
        return FF_MODERN;
    std::string s = style ? style : "";
    return s.find("Serif") != std::string::npos && s.find("Sans") == std::string::npos ? FF_ROMAN : FF_SWISS;
}

// One row of coverage (0 to 255 a pixel) as ink: half covered or more is ink, from
// kInkCoverage soft ink. Of a run of soft ink alone, a stroke under half covered throughout (the
// stem of an i at 9 pixels, covering two columns by 100 of 255 each), the most covered pixel
// is ink, so that the stroke stays when a text leaves the soft ink out.
void InkRow(const unsigned char* row, int width, std::uint8_t* ink) {
    for (int x = 0; x < width; ++x)
        ink[x] = row[x] >= kHalfCoverage ? kInk : row[x] >= kInkCoverage ? kSoftInk : kNoInk;
    int x = 0;
    while (x < width) {
        while (x < width && ink[x] == kNoInk)
            ++x;
        const int start = x;
        int strongest = x;
        bool solid = false;
        // Walks one run of inked pixels, noting whether it has solid ink and where coverage peaks.
        // On a tie the leftmost pixel wins: 100, 100 becomes ink, soft ink.
        for (; x < width && ink[x] != kNoInk; ++x) {
            solid = solid || ink[x] == kInk;
            if (row[x] > row[strongest])
                strongest = x;
        }
        // After trailing blanks the run is empty and strongest equals width, so the test on start
        // prevents a write past the row.
        if (x > start && !solid)
            ink[strongest] = kInk;
    }
}

} // namespace

// Fills in what depends on the LOGFONT and the glyph advances. An average width set beforehand is
// kept unless the face proves to be fixed pitch.
void FontInstance::FinishMetrics(const LOGFONTA& lf) {
    TEXTMETRICA& tm = m_metrics;
    tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm.tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
    int maxAdvance = 0;
    for (int c = 0x20; c < 256; ++c)
        maxAdvance = std::max(maxAdvance, AdvanceOf(static_cast<unsigned char>(c)));
    tm.tmMaxCharWidth = maxAdvance;
    if (tm.tmAveCharWidth <= 0)
        tm.tmAveCharWidth = AdvanceOf('x');
    // A face whose characters all advance alike is fixed pitch: its average is its maximum
    // (dialogs compare the two to tell fixed from variable pitch).
    bool uniform = true;
    for (int c = 0x21; c < 0x7F && uniform; ++c)
        uniform = AdvanceOf(static_cast<unsigned char>(c)) == AdvanceOf(' ');
    // The loop compared plain ASCII only; the maximum also covers the characters above it, so a
    // wider one there keeps the face variable.
    if (uniform && maxAdvance == AdvanceOf(' '))
        tm.tmAveCharWidth = maxAdvance;
    // Whole turns drop out, so 3600 counts as unrotated. FromFile reduces the angle in the same
    // way and the two must agree.
    m_escapement = lf.lfEscapement % 3600;
}

// Fails if the file cannot be opened, is not scalable or cannot be sized. A single character that
// fails to load or render is skipped and keeps an empty glyph with no advance.
ErrorOr<std::shared_ptr<FontInstance>> FontInstance::FromFile(const FontDescription& d, const LOGFONTA& lf,
                                                             int deviceHeight) {
    FaceHolder holder;
    {
        std::lock_guard guard(LibraryLock());
        if (!Library())
            return Error("FreeType could not start");
        if (FT_New_Face(Library(), d.file.c_str(), d.faceIndex, &holder.face) != 0)
            return Error("font file " + d.file + " could not be opened as a TrueType font");
    }
    FT_Face face = holder.face;
    if (!FT_IS_SCALABLE(face))
        return Error("font file " + d.file + " holds no scalable face");
    const double upem = face->units_per_EM ? face->units_per_EM : 2048;
    // Any of these tables may be absent and come back null, so each use below has a test or a
    // fallback.
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const TT_Postscript* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    double winAscent = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
    // FreeType's descender is negative below the baseline, while the Windows value is positive,
    // hence the sign change.
    double winDescent = os2 && os2->usWinDescent ? os2->usWinDescent : -face->descender;
    if (winAscent + winDescent <= 0) {
        winAscent = upem * 0.8;
        winDescent = upem * 0.2;
    }
    // Negative heights ask for the em (character height), positive ones for the cell.
    double em;
    // With 1000 units per em and a cell of 900 + 300 units, height -24 gives an em of 24 pixels,
    // and height 24 an em of 20, whose cell is 24. Height 0 means a cell of 16.
    if (deviceHeight < 0)
        em = -static_cast<double>(deviceHeight);
    else if (deviceHeight > 0)
        em = deviceHeight * upem / (winAscent + winDescent);
    else
        em = 16 * upem / (winAscent + winDescent);
    em = std::clamp(em, 1.0, 2000.0);
    double emX = em;
    // The em cancels out, leaving lfWidth * upem / average: width 8 with an average of 500 in 1000
    // units gives a horizontal em of 16, at which the average character is 8 pixels wide.
    if (lf.lfWidth > 0 && os2 && os2->xAvgCharWidth > 0)
        emX = std::clamp(em * lf.lfWidth / (os2->xAvgCharWidth * em / upem), 1.0, 4000.0);
    if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(std::lround(emX)), static_cast<FT_UInt>(std::lround(em))) != 0)
        return Error("font " + d.faceName + " cannot be sized to " + std::to_string(std::lround(em)) + " pixels");

    auto font = std::make_shared<FontInstance>();
    font->m_faceName = d.faceName;
    TEXTMETRICA& tm = font->m_metrics;
    tm.tmHeight = static_cast<LONG>(std::lround(em * (winAscent + winDescent) / upem));
    // Ascent rounds up, less a tiny amount so that floating-point noise above a whole number does
    // not add a pixel. Capping it at the height and taking the descent as the remainder keeps
    // their sum equal to tmHeight.
    tm.tmAscent = static_cast<LONG>(std::ceil(em * winAscent / upem - 1e-6));
    tm.tmAscent = std::min(tm.tmAscent, tm.tmHeight);
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - static_cast<LONG>(std::lround(em)));
    if (hhea) {
        // The line gap counts only as far as the Windows cell has not used it up: gap 300, hhea
        // height 1000 and cell 1200 leave 100 units.
        double gap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
        tm.tmExternalLeading = std::max<LONG>(0, static_cast<LONG>(std::lround(gap * em / upem)));
    }
    if (os2 && os2->xAvgCharWidth > 0)
        tm.tmAveCharWidth = static_cast<LONG>(std::lround(os2->xAvgCharWidth * emX / upem));
    const bool fixed = FT_IS_FIXED_WIDTH(face);
    // TMPF_FIXED_PITCH works in reverse: the bit is set for variable pitch.
    tm.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                            FamilyOf(lf, fixed, face->family_name));
    if (post) {
        font->m_underlinePosition = std::max(1, static_cast<int>(std::lround(-post->underlinePosition * em / upem)));
        font->m_underlineThickness = std::max(1, static_cast<int>(std::lround(post->underlineThickness * em / upem)));
    }
    font->m_strikeoutPosition = os2 && os2->yStrikeoutPosition ? static_cast<int>(std::lround(os2->yStrikeoutPosition * em / upem))
                                                               : tm.tmAscent / 3;

    const int escapement = lf.lfEscapement % 3600;
    if (escapement != 0) {
        const double angle = escapement / 10.0 * std::numbers::pi / 180.0;
        FT_Matrix m;
        // The matrix is in 16.16 fixed point, 65536 being 1, and turns counter-clockwise with y
        // up: an escapement of 900 gives xx 0, xy -65536, yx 65536.
        m.xx = static_cast<FT_Fixed>(std::lround(std::cos(angle) * 65536));
        m.xy = static_cast<FT_Fixed>(std::lround(-std::sin(angle) * 65536));
        m.yx = static_cast<FT_Fixed>(std::lround(std::sin(angle) * 65536));
        m.yy = m.xx;
        // The transform stays with the face and is applied by each FT_Load_Glyph below, so it is
        // set once before the loop.
        FT_Set_Transform(face, &m, nullptr);
    }
    const bool bold = d.syntheticBold;
    // Embedded bitmaps are refused because slanting and emboldening below need an outline.
    const FT_Int32 loadFlags = FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP |
                               (d.rendering == GlyphRendering::kAutohintMonochrome ? FT_LOAD_FORCE_AUTOHINT : 0);
    const bool coverage = d.rendering == GlyphRendering::kCoverage;
    for (int c = 0x20; c < 256; ++c) {
        char32_t code = DecodeWindows1252(static_cast<unsigned char>(c));
        FT_UInt index = code ? FT_Get_Char_Index(face, code) : 0;
        if (FT_Load_Glyph(face, index, loadFlags) != 0)
            continue;
        FT_GlyphSlot slot = face->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (d.syntheticItalic)
                FT_GlyphSlot_Oblique(slot);
            if (bold) {
                // Units are 1/64 pixel: strokes get one pixel thicker and the advance grows by the
                // same pixel, to keep the gap to the next character.
                FT_Outline_Embolden(&slot->outline, 64);
                slot->advance.x += 64;
            }
        }
        // Rendering replaces the outline by a bitmap, so the styling has to be done by now.
        if (FT_Render_Glyph(slot, coverage ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
            continue;
        Glyph& g = font->m_glyphs[c];
        const FT_Bitmap& bm = slot->bitmap;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        // The transform turned the advance too; the pen moves by its length along the baseline.
        g.advance64 = escapement == 0 ? static_cast<int>(slot->advance.x)
                                      : static_cast<int>(std::lround(std::hypot(static_cast<double>(slot->advance.x),
                                                                                static_cast<double>(slot->advance.y))));
        g.advanceY64 = static_cast<int>(slot->advance.y);
        g.bits.assign(static_cast<std::size_t>(g.width) * g.height, 0);
        for (int y = 0; y < g.height; ++y) {
            // Rows are pitch bytes apart, which can differ from the width through padding and, in
            // monochrome, through packing eight pixels to a byte.
            const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            std::uint8_t* ink = &g.bits[static_cast<std::size_t>(y) * g.width];
            if (coverage)
                InkRow(row, g.width, ink);
            else
                for (int x = 0; x < g.width; ++x)
                    ink[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? kInk : kNoInk;
        }
    }
    font->m_softInk = coverage;
    font->FinishMetrics(lf);
    return font;
}

// Needs no font file and cannot return an error. Height 16 gives ascent 12, descent 4 and advances
// of 4 pixels.
std::shared_ptr<FontInstance> FontInstance::Empty(const LOGFONTA& lf, int deviceHeight) {
    auto font = std::make_shared<FontInstance>();
    int h = deviceHeight ? std::abs(deviceHeight) : 16;
    font->m_faceName = lf.lfFaceName;
    font->m_metrics.tmHeight = h;
    font->m_metrics.tmAscent = h * 4 / 5;
    font->m_metrics.tmDescent = h - h * 4 / 5;
    // At least one pixel, so that text still moves forward at heights below 4, where h / 4 is 0.
    for (int c = 0x20; c < 256; ++c)
        font->m_glyphs[c].advance64 = std::max(1, h / 4) * 64;
    font->m_metrics.tmPitchAndFamily = FF_DONTCARE;
    font->FinishMetrics(lf);
    return font;
}
