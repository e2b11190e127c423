// The compass card of a course-up view: a 38 x 38 card blitted into the bottom-left corner of
// the frame (a mask with SRCAND, then the picture with SRCINVERT) and two needles over it,
// north light blue and south light red, turned by the view's rotation so that the north
// needle shows where north lies on the turned chart.
//
// The two card pictures are resources of the program, "BMP_COMPASS_AND" (1 bit per pixel, set
// on the card) and "BMP_COMPASS_XOR" (4 bits per pixel, black off the card), loaded once and
// kept for the program's life (the mask as an 8-bit AND mask of indices 0 and 0xFF).
#pragma once

#include "platform/owl/Geometry.h"

#include <cstdint>
#include <vector>

class TDC;
class TMapWindowCore;

constexpr const char* kCompassMaskName = "BMP_COMPASS_AND";
constexpr const char* kCompassPictureName = "BMP_COMPASS_XOR";
constexpr int kCompassSide = 38; // pixels

// The two pictures as packed DIBs, for the program's resource table.
std::vector<std::uint8_t> CompassMaskBits();
std::vector<std::uint8_t> CompassPictureBits();

// Draws the card into dc (centre-origin, y up) at the bottom-left corner of view
// ({x1 left, y1 bottom, x2 right, y2 top}) when mode is course up. The needles turn with
// core, the view the frame was drawn with. Draws nothing when the pictures cannot be loaded.
void DrawCompass(TMapWindowCore& core, std::uint32_t mode, TDC& dc, const TRect& view);
