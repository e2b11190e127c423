// A text too long for its room gives up characters from its middle, marked "...", so that both
// its start and its end stay readable: a route's name keeps its distinguishing number, a caption
// the way point it names.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// `text` itself when it fits; otherwise the longest "front...back" + tail that fits, where the
// last `keptTail` characters are never cut and the front keeps one character more than the back
// when the cut is odd. "..." and the tail alone when nothing more fits.
std::string ElideMiddle(const std::string& text, std::size_t keptTail,
                        const std::function<bool(const std::string&)>& fits);
