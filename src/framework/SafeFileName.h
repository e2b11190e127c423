// Names that become file names in a directory of ours (routes, mariner data sets): a name that
// could reach outside the directory, collide with a save in progress, or that the file system
// cannot hold, is refused with a text that tells the user why.
#pragma once

#include "platform/base/ErrorOr.h"

#include <string_view>

namespace SafeFileName {

// `what` names the thing in the texts ("route" gives "The route name is empty").
ErrorOr<void> Check(std::string_view name, std::string_view what, std::size_t maxLength);

} // namespace SafeFileName
