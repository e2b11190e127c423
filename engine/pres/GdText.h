// Text and symbols on the calling thread's current drawing context (the newest TMapContext
// alive on the thread), so that each painter writes into its own frame. Colours are chart
// colour numbers; fonts are the engine's font numbers:
//   19  the chart symbol font (face "ROV1 Symbols"), glyphs centred on their point
//   -1  the default text font (labels)
//   -2  the small remark font
//    0  the note font
// Symbols and text keep their size on the screen at every scale. Fonts are made once for the
// process and never change, so painters share them without a lock.
#pragma once

#include "platform/win32/WinTypes.h"

constexpr int kGdSymbolFont = 19;
constexpr int kGdDefaultFont = -1;
constexpr int kGdRemarkFont = -2;
constexpr int kGdNoteFont = 0;
// The symbol font file in the presentation's directory.
constexpr const char* kGdSymbolFontFile = "ROV1SYMB.ZSF";
constexpr const char* kGdSymbolFace = "ROV1 Symbols";

// Selects the font into the current context's device context; returns the previous number.
int GD_SelFont(int font);
// One glyph of the current font centred on (x, y), transparent background.
void GD_CharXY(int colour, int x, int y, int glyph);
// Text with its lower-left corner at (x, y), transparent background.
void GD_WriteXY(int colour, int x, int y, const char* text);
// Text broken at blanks into lines of at most lineChars characters (a longer word stays
// whole), the first line's upper-left corner at origin, the next lines below it. flags: 0.
void GD_DrawLongString(POINT origin, const char* text, int lineChars, int colour, int flags);
// The size of text in a font (for label placement).
SIZE GD_TextExtent(int font, const char* text);
// The ascent of a font in pixels: how far its baseline lies below the top of its cell.
int GD_TextAscent(int font);

// The process's font of a font number (the default text font for unknown numbers).
HFONT GD_GetFont(int font);
// Installs the symbol font of the directory (directory + "/" + kGdSymbolFontFile) once for
// the process; false when the file is missing or malformed (the symbol font then falls back
// to the font mapper's substitute).
bool GD_InstallSymbolFont(const char* directory);
