// Forward declarations of the presentation: drawing contexts, libraries and styled lines.
#pragma once

class TMapContext;
class TPresLib;
struct TStyledLine;
struct TComplexLine;
