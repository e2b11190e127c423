// Route names are file names: the route file in the routes directory is named exactly as the
// route. A name that could reach outside the directory, collide with the voyage file, a mariner
// data set or a save in progress, or that the file system cannot hold, is refused.
#pragma once

#include "platform/base/ErrorOr.h"

#include <string_view>

namespace RouteNames {

constexpr std::size_t MaxLength = 200;

// Ok, or the text that tells the user why the name cannot be used.
ErrorOr<void> Check(std::string_view name);

} // namespace RouteNames
