// One light's line in the light table of a lighted buoy or of a lighthouse or beacon. Every
// light starts its own line and writes every column, empty where the chart has no value, so
// that a light with a value missing neither runs on into the previous light's line nor shifts
// its columns.
#pragma once

#include <string>

class TGdbObject;

// "\par ", then the colour name in capitals in the light's colour, the characteristic with the text
// that follows it, and the text of the last column; tab stops at 284, 1420 and 2130 twips.
void AppendLightedBuoyLightLine(const TGdbObject& light, std::string& out);
// "\par ", then the two sector limits (or "  0°" and "360°" for a light without sectors), the
// colour, the column after the colour, the characteristic with the text that follows it, and
// the last two columns.
void AppendStructureLightLine(const TGdbObject& light, std::string& out);
