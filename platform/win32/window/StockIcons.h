// The pictures of the stock icons (IDI_APPLICATION ... IDI_WINLOGO), 32 x 32, drawn from a few
// discs, triangles, rectangles and glyphs in the static colours.
#pragma once

#include "platform/win32/window/Icons.h"

// False for an id that is no stock icon.
bool DrawStockIcon(int id, IconPicture& picture);
