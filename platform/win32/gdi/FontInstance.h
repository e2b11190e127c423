// A font realised at one size: monochrome glyph bitmaps of the 224 printable Windows-1252
// characters (plus a default glyph) and the text metrics, rendered once when the font is
// realised and read-only afterwards, so any number of threads draw with it without a lock.
//
// Glyphs come from FreeType (TrueType, hinted, rendered to one bit a pixel, so text keeps exact
// palette indices and XOR works) or from our vector symbol fonts (SymbolFont.h).
#pragma once

#include "platform/base/ErrorOr.h"
#include "platform/win32/gdi/Fonts.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Glyph {
    int width = 0;  // bitmap size, pixels
    int height = 0;
    int left = 0;   // bitmap's left edge from the pen position, pixels
    int top = 0;    // bitmap's top edge above the baseline, pixels
    // Pen advance in 1/64 pixel along x and y (y up); non-zero y only for rotated fonts.
    int advance64 = 0;
    int advanceY64 = 0;
    std::vector<std::uint8_t> bits; // width x height: kNoInk, kInk or kSoftInk
};

constexpr std::uint8_t kNoInk = 0;
constexpr std::uint8_t kInk = 1;     // at least half covered
constexpr std::uint8_t kSoftInk = 2; // less than half covered, inked by the coverage rule
                                     // unless it would join the glyph to another (TextOut.cpp)

// How hinted outlines become one-bit ink. At the program's small sizes (digits 6 to 7 pixels
// tall) the choice decides whether 0, 3, 6, 8 and 9 stay apart; the font mapper picks it per face.
enum class GlyphRendering {
    kMonochrome,         // the face's own hinting, FreeType's monochrome rasteriser
    kAutohintMonochrome, // FreeType's auto-hinter, monochrome rasteriser (for faces whose own
                         // hinting merges the counters of small digits)
    kCoverage,           // the face's own hinting, inked where a pixel is covered by at least
                         // kInkCoverage of 255: thin joins and counters' walls that the
                         // half-covered rule drops are kept. Pixels under half covered are
                         // soft ink, which a text leaves out where it would close the gap
                         // between two glyphs: narrow stems, whose hinting leaves them between
                         // two pixel columns, would otherwise fill up "ili" into one block
};
constexpr int kInkCoverage = 80;
constexpr int kHalfCoverage = 128;

struct FontDescription {
    std::string file;        // TrueType file, empty for a symbol font
    int faceIndex = 0;
    std::string faceName;    // what GetTextFace reports
    bool syntheticBold = false;
    bool syntheticItalic = false;
    GlyphRendering rendering = GlyphRendering::kMonochrome;
};

class SymbolFont;

class FontInstance {
public:
    // Realises a TrueType face for a LOGFONT at a device height (the LOGFONT's height mapped).
    static ErrorOr<std::shared_ptr<FontInstance>> FromFile(const FontDescription& face, const LOGFONTA& logFont,
                                                          int deviceHeight);
    // A font with no glyphs (every character advances by a quarter of the height).
    static std::shared_ptr<FontInstance> Empty(const LOGFONTA& logFont, int deviceHeight);

    const TEXTMETRICA& Metrics() const { return m_metrics; }
    const std::string& FaceName() const { return m_faceName; }
    const Glyph& GlyphOf(unsigned char c) const { return m_glyphs[c]; }
    bool IsRotated() const { return m_escapement != 0; }
    // Whether any glyph holds soft ink (the coverage rendering).
    bool HasSoftInk() const { return m_softInk; }
    int Escapement() const { return m_escapement; } // tenths of a degree
    int UnderlinePosition() const { return m_underlinePosition; } // below the baseline, pixels
    int UnderlineThickness() const { return m_underlineThickness; }
    int StrikeoutPosition() const { return m_strikeoutPosition; } // above the baseline
    // Advance of one character in whole pixels (unrotated direction).
    int AdvanceOf(unsigned char c) const { return (m_glyphs[c].advance64 + 32) >> 6; }

private:
    friend class SymbolFont;
    void FinishMetrics(const LOGFONTA& logFont);

    std::array<Glyph, 256> m_glyphs{};
    TEXTMETRICA m_metrics{};
    std::string m_faceName;
    int m_escapement = 0;
    int m_underlinePosition = 1;
    int m_underlineThickness = 1;
    int m_strikeoutPosition = 3;
    bool m_softInk = false;
};

// Windows-1252 byte to Unicode code point (0 for the five unassigned bytes).
char32_t DecodeWindows1252(unsigned char c);
