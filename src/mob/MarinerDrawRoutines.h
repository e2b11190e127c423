// The draw routines of the mariner classes: how each class looks on the chart. Entry c of the
// table draws objects of class c; TMarinerPresentation copies the table into its routine table.
//
// Classes 0 to 2 draw areas (a transparent fill and a patterned outline with the class's
// outline text), lines (a line with the outline text) and points (a glyph of the symbol font
// and the remark beside it); classes 3 to 7 draw points only. In normal mode an object outside
// its scale range draws nothing. In XOR mode (highlighting) every routine draws only a 2-pixel
// outline, or a small circle for a point, in XOR colour 22, whatever the scale: drawn twice, it
// leaves the picture as it was.
#pragma once

#include "src/mob/GeoPresentation.h"

#include <cstddef>
#include <cstdint>
#include <string>

constexpr std::int32_t kMarinerDrawRoutineCount = 8;
extern const TGeoDrawRoutine g_marinerDrawRoutines[kMarinerDrawRoutineCount];

constexpr int kMarinerXorColour = 22;
constexpr int kMarinerAreaFill = 12; // the engine's transparent hatch
constexpr int kMarinerOutlineLength = 50;
// The remark as drawn: its value bytes up to the first zero, at most this many.
constexpr std::size_t kMarinerRemarkChars = 255;
std::string MarinerRemarkText(TGeoObject& object);
