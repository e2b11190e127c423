// Filled figures in logical coordinates: the interior with the brush, then the outline with
// the pen, both through the DC's ROP2, each pixel once per part.
//
// Rectangle, RoundRect and Ellipse cover their box without its right column and bottom row;
// with the null pen the interior alone covers one pixel less on the right and at the bottom
// (as on the original). Pens wider than one pixel straddle the outline, PS_INSIDEFRAME pens
// stay inside the box. Polygons fill by the top-left rule and are then outlined as a closed
// polyline. Arcs, pies and chords run counter-clockwise on the device (AD_COUNTERCLOCKWISE)
// from the radial through the start point to the radial through the end point.
#pragma once

#include "platform/win32/WinTypes.h"

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygonCount);
BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
