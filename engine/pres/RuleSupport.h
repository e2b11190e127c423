// What the chart rules share: attribute reads, the scale test, colours of the S-57 colour
// codes, and small symbols drawn with the context's pens at a fixed size on the screen.
#pragma once

#include "engine/map/MapObject.h"
#include "engine/pres/LabelPlacement.h"
#include "engine/pres/MapContext.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class TGdbObject;

namespace Rules {

// Attribute codes of the chart dictionary that the rules read.
constexpr std::uint32_t kCatLit = 25, kCatObs = 30, kCatWrk = 57, kLitChr = 58, kColour = 59, kSigGrp = 72, kSigPer = 86, kDrval1 = 66, kDrval2 = 67,
                        kObjNam = 80, kOrient = 85, kScamin = 97, kSectr1 = 100, kSectr2 = 101, kBcnShp = 103,
                        kBoyShp = 105, kTopShp = 106, kValDco = 113, kValNmr = 115, kValSou = 116, kWatLev = 124;

// Chart colour numbers by role (data/ECPALETT.INI).
namespace Colour {
constexpr int kBlack = 0, kWhite = 1, kRoute = 2, kLand = 5, kCoast = 7, kDrying = 8, kVeryShallow = 9,
              kShallow = 10, kMediumDeep = 12, kDeep = 13, kMagenta = 14, kSafetyContour = 15, kNoChart = 16, kGrey = 17, kRed = 18,
              kGreen = 19, kYellow = 20, kBuilding = 21;
} // namespace Colour

std::optional<double> Number(const TGdbObject* object, std::uint32_t code);
// First element of a code or list attribute.
std::optional<int> Code(const TGdbObject* object, std::uint32_t code);
// Every element of a list attribute (up to 8).
int List(const TGdbObject* object, std::uint32_t code, int* out, int capacity);
std::string Text(const TGdbObject* object, std::uint32_t code);

// False when the map's scale is smaller than the object's minimum display scale (SCAMIN).
bool Visible(const TMapContext* context, const TGdbObject* object);
// The chart colour of an S-57 colour code (1 white ... 13 pink).
int ChartColourOfS57(int colourCode);
// The water shade of a depth in metres by the context's depth limits.
int DepthShade(const TMapContext* context, double depthM);

// Symbols: (x, y) is the point, size in pixels; `up` from the context.
void DrawCircle(TMapContext* context, POINT at, int radius, int colour, int width = 1);
void DrawDisc(TMapContext* context, POINT at, int radius, int fill, int outline);
// A polygon given in symbol units (pixels, y up) around a point.
void DrawShape(TMapContext* context, POINT at, std::span<const POINT> shape, int fill, int outline);
void DrawStroke(TMapContext* context, POINT at, std::span<const POINT> line, int colour, int width = 1);
// Labels go through the context's placement (LabelPlacement.h) and are written once the
// frame's objects are drawn; in XOR mode there are none. Symbols say which box they cover, so
// that no label is placed over them: left, bottom, right and top in symbol units (pixels, y up)
// around the point; the box is returned in frame pixels.
TLabelBox TakeSymbol(TMapContext* context, POINT at, int left, int bottom, int right, int top);
// Frame pixels of a point of the context's plane.
POINT FramePixel(TMapContext* context, POINT at);
// A one-line label in an engine font beside a symbol's box (right, left, above or below).
void LabelBeside(TMapContext* context, const TLabelBox& symbol, ELabelPriority priority, std::string_view text,
                 int colour, int font);
// A one-line label in an engine font centred on a point, there or nowhere.
void LabelCentred(TMapContext* context, POINT at, ELabelPriority priority, std::string_view text, int colour, int font);
// Polylines of a line or an area's own boundary with a pen of the context.
void DrawLines(TMapContext* context, const Geo::MapObject* geometry, int colour, int width, int style);
// The view's rotation in radians (course-up display): a true bearing b shows at b minus it.
double ViewRotationRad(const TMapContext* context);
// Centre of an area's (or a line's) device bounding box.
POINT CentreOf(const Geo::MapObject* geometry);

} // namespace Rules
