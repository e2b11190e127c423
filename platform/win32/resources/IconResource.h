// Icons and cursors in a module's resources, in the layouts modules keep them: one RT_ICON or
// RT_CURSOR image per picture (a cursor's starts with its hot spot; then a BITMAPINFOHEADER of
// twice the height, the colour table, the XOR image and the AND mask, rows bottom-up, padded
// to 32 bits) and an RT_GROUP_ICON or RT_GROUP_CURSOR directory naming the images by id.
#pragma once

#include "platform/base/ErrorOr.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <span>
#include <vector>

struct IconPicture;

enum class IconKind { Icon, Cursor };

// Icons: 8 bits per pixel with a table of the picture's colours (at most 256; more are
// folded onto the first). Cursors: 1 bit per pixel, white where the picture is not black.
std::vector<std::uint8_t> BuildIconImage(const IconPicture& picture, IconKind kind, int hotX, int hotY);
// A directory of one image.
std::vector<std::uint8_t> BuildIconGroup(const IconPicture& picture, IconKind kind, WORD imageId,
                                         std::size_t imageBytes);
// The id of the directory's image closest in size to width x height; fails on a directory
// cut short or of the other kind.
ErrorOr<WORD> ChooseIconImage(std::span<const std::uint8_t> group, IconKind kind, int width, int height);

// Installs the resolver LoadIcon and LoadCursor use for modules (once).
void InstallIconResourceResolver();
