// The three application fonts SMALL, NORMAL and LARGE that dialogs, indicators, gadgets and
// captions draw with, made at start-up from [FONTS] of VIZARUDUZA.INI and deleted at shut-down.
//
// A font text is "Face|Height|Weight|File", each field optional from the right:
//   Face    replaces the default whenever the text is not empty (an empty face asks the font
//           mapper for its default); at most 31 characters, longer ones are cut;
//   Height  strtol; 0 (or no number) keeps the default, negative asks for a character height;
//   Weight  a name "FW_THIN" ... "FW_HEAVY" from the field's first "F", else its decimal
//           value; a present field always replaces the default, so an empty one gives 0;
//   File    blanks and tabs trimmed, at most 259 characters: a font file installed while the
//           program runs when no installed family has exactly that face (case counts).
// A file that cannot be added shows "Font %s not found" and the font is made all the same, with
// the font mapper's substitute.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/gdi/Fonts.h"

enum EAppFont : int { SMALL_FONT = 0, NORMAL_FONT = 1, LARGE_FONT = 2 };
constexpr int kAppFontCount = 3;

// Makes the slot's font from the text (null or empty: the slot's defaults). Does nothing for a
// slot outside 0..2 or one that already holds a font.
void LoadFont(int slot, const char* text);
// Deletes the three fonts and removes the font files added for them.
void FreeFonts();

// The slot's font; null before LoadFont and after FreeFonts (and for a slot outside 0..2).
HFONT GetAppFont(int slot);
inline HFONT GetSmallFont() { return GetAppFont(SMALL_FONT); }
inline HFONT GetNormalFont() { return GetAppFont(NORMAL_FONT); }
inline HFONT GetLargeFont() { return GetAppFont(LARGE_FONT); }

// The attributes a text gives a slot, without making anything (what LoadFont creates).
struct TFontRequest {
    LOGFONTA LogFont{};
    char File[260] = ""; // empty: no file named
};
TFontRequest ParseFontText(int slot, const char* text);
