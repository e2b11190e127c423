// The application palette: the chart colours of ECPALETT.INI in four schemes (Day, Twilight,
// Dusk, Night) on the same palette indices, so that switching schemes animates the palette and
// every window changes colour at once without redrawing.
//
// Layout of the 254 entries (realised under SYSPAL_NOSTATIC entry k sits at system entry k + 1):
//   0-8      static colours 0-8
//   9-30     chart colours 0-21 (black beyond the file's count)
//   31-62    chart colour 2        } exclusive-or ranges: drawing with the XOR colour at the
//   63-94    chart colour 4        } head of a range (31, 63, 95, 127) over any chart colour
//   95-126   chart colour 11       } lands inside that range, so it always shows one colour
//   127-244  chart colour 0        }
//   245-253  static colours 9-17
// The engine colour map sends chart colour k to k + 9 and the XOR colours 22-25 to 31, 63, 95
// and 127.
//
// Threads: only the GUI thread builds, switches and frees the palettes; painters only draw with
// the indices.
#pragma once

#include "platform/win32/WinTypes.h"

#include <string>

enum EPaletteScheme : int { kPaletteDay = 0, kPaletteTwilight = 1, kPaletteDusk = 2, kPaletteNight = 3 };
constexpr int kPaletteSchemeCount = 4;
constexpr int kApplicationPaletteSize = 254;
constexpr int kFirstChartColorEntry = 9;

// Builds the palettes from directory + "\ECPALETT.INI", sets the system colours for the run and
// fills the engine colour map. On a display without a 256-colour palette it shows "This
// application requires 256-color palette mode" and throws std::runtime_error("Error").
void InitPalette(const char* directory);
// 0 when scheme i is in force afterwards; -1 without chart colours or for i outside 0..3.
int SwitchPalette(int scheme);
// The 254 entries of the current scheme.
void FillPaletteEntries(PALETTEENTRY* entries);
// Deletes both palettes and restores the system colours.
void DonePalette();

// Null while no chart colours are loaded.
HPALETTE GetApplicationPalette();
// 256 PC_EXPLICIT entries addressing the system palette one to one.
HPALETTE GetIdentityPalette();
int GetPaletteScheme();
// Highest chart colour key + 1; -1 while no chart colours are loaded.
int GetChartColorCount();
// A chart colour of a scheme as the file gave it (black when not given or out of range).
COLORREF GetChartColor(int colour, int scheme);

// The message box of the refusal to run (by default MessageBox without an owner); tests install
// a recorder, null restores the default.
using TPaletteMessageBox = int (*)(const char* text, const char* caption, UINT flags);
void SetPaletteMessageBox(TPaletteMessageBox box);
