// Writes a whole file so that a crash at any moment leaves either the old file or the new
// one: a temporary file beside it, fsync, rename over the old one, fsync of the directory.
#pragma once

#include "platform/classlib/ErrorOr.h"

#include <string>
#include <string_view>

ErrorOr<void> WriteFileAtomically(const std::string& path, std::string_view bytes);
