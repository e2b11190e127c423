// Our vector symbol fonts: glyphs drawn from polygons, polylines and circles, so the system can
// ship its own chart symbols and logbook event marks as fonts (AddFontResource, then
// CreateFont with the family name). Glyphs are rasterised without anti-aliasing when a font is
// realised, at any size and rotation.
//
// File format (text, one statement per line, '#' starts a comment, numbers are integers):
//
//   ZEVSYMBOLFONT 1             signature and version, the first line
//   family Chart Symbols        the face name CreateFont asks for (at most 31 characters)
//   units 1000                  design units per em (default 1000)
//   ascent 800                  above the baseline, design units (default 800)
//   descent 200                 below the baseline (default 200)
//   glyph 65 1000               a glyph: character code (Windows-1252 byte 0..255, or 'A'),
//                               advance in design units
//     stroke 40                 width of the following lines and circles (0: one pixel)
//     polygon 0,0 500,800 1000,0        a filled polygon (alternate rule)
//     polyline 0,0 1000,0 1000,800      an open line
//     circle 500,400 300        a circle's outline (centre, radius)
//     disc 500,400 100          a filled circle
//   end                         closes the glyph
//
// Coordinates are design units, x to the right of the pen position and y up from the
// baseline, within +-100000. A file is read whole (at most 4 MiB); any malformed line fails
// the load with the file name, the line number and what was wrong.
#pragma once

#include "platform/base/ErrorOr.h"
#include "platform/win32/gdi/Fonts.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FontInstance;

class SymbolFont {
public:
    enum class Kind { Polygon, Polyline, Circle, Disc };
    struct Element {
        Kind kind;
        int stroke; // design units
        std::vector<POINT> points; // circles: centre, then (radius, 0)
    };
    struct SymbolGlyph {
        bool defined = false;
        int advance = 0;
        std::vector<Element> elements;
    };

    static bool LooksLikeSymbolFont(const std::string& path);
    static ErrorOr<std::shared_ptr<SymbolFont>> Load(const std::string& path);
    static ErrorOr<std::shared_ptr<SymbolFont>> Parse(std::string_view text, const std::string& name);

    const std::string& Family() const { return m_family; }
    int Units() const { return m_units; }
    int Ascent() const { return m_ascent; }
    int Descent() const { return m_descent; }
    const SymbolGlyph& GlyphOf(unsigned char c) const { return m_glyphs[c]; }

    // Rasterises every glyph for a LOGFONT at a device height (negative: em, positive: cell).
    std::shared_ptr<FontInstance> Realize(const LOGFONTA& logFont, int deviceHeight) const;

private:
    std::string m_family;
    int m_units = 1000;
    int m_ascent = 800;
    int m_descent = 200;
    std::array<SymbolGlyph, 256> m_glyphs{};
};
