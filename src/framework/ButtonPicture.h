// The pictures of bitmap buttons drawn in code: black ink on the button face, both static
// colours of the palette device, so that they look the same under every palette.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A side x side bottom-up 4-bit packed DIB; ink(x, y), y downwards, says which pixels are black.
std::vector<std::uint8_t> ButtonPicture(int side, const std::function<bool(int, int)>& ink);
