// Screenshots: the screen converted through the system palette and written as an 8-bit RGB
// PNG (libpng), written to a temporary file and renamed, so a crash never leaves half a file.
#pragma once

#include "platform/base/ErrorOr.h"

#include <cstdint>
#include <span>
#include <string>

ErrorOr<void> WriteScreenshot(const std::string& path);
// Writes rows of RGB triples, top row first.
ErrorOr<void> WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgb);
