// The stock objects: pens, brushes, fonts, the default palette and the 1 x 1 monochrome bitmap
// of a fresh memory DC. Created on first use, never destroyed.
#pragma once

#include "platform/win32/gdi/DeviceContextObject.h"
#include "platform/win32/WinTypes.h"

#include <memory>

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;
constexpr int DC_BRUSH = 18;
constexpr int DC_PEN = 19;

HGDIOBJ GetStockObject(int index);

// For the DC code: the attributes of a fresh DC (stock pen, brush, font and palette).
DcAttributes InitialDcAttributes();
std::shared_ptr<PaletteObject> DefaultPaletteObject();
HGDIOBJ DefaultBitmapHandle();
std::shared_ptr<BitmapObject> DefaultBitmapObject();
