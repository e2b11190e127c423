/*
 * Builds two 32 by 32 cursor pictures by asking a shape function about each pixel, with offsets
 * measured from the hot spot at (15, 15). The picture functions supply only the shape; the shared
 * helper turns it into colours and a mask.
 */
#include "src/zev/MapCursors.h"

#include "platform/win32/windows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kSide = 32;

// White where `shape` holds, black on the pixels next to it, transparent elsewhere.
IconPicture OutlinedPicture(const std::function<bool(int dx, int dy)>& shape) {
    IconPicture picture;
    picture.width = picture.height = kSide;
    picture.colors.assign(kSide * kSide, RGB(0, 0, 0));
    picture.mask.assign(kSide * kSide, 1);
    auto inShape = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kSide && y < kSide &&
               shape(x - kMapCursorHotSpot, y - kMapCursorHotSpot);
    };
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * kSide + x);
            if (inShape(x, y)) {
                picture.colors[i] = RGB(255, 255, 255);
                picture.mask[i] = 0;
                continue;
            }
            // The outer loop tests the mask as well, because the break leaves only the inner loop.
            for (int ny = y - 1; ny <= y + 1 && picture.mask[i]; ++ny)
                for (int nx = x - 1; nx <= x + 1; ++nx)
                    if (inShape(nx, ny)) {
                        picture.mask[i] = 0;
                        break;
                    }
        }
    return picture;
}

} // namespace

IconPicture MapMoveCursorPicture() {
    // A cross of two shafts, each end an arrow head 7 pixels wide.
    return OutlinedPicture([](int dx, int dy) {
        const int along = std::max(std::abs(dx), std::abs(dy));
        const int across = std::min(std::abs(dx), std::abs(dy));
        // A reach of 13 from the hot spot covers pixels 2 to 28, which leaves room for the outline
        // on both sides.
        if (along > 13)
            return false;
        // The head narrows towards its tip: at 10 along, across may reach 3, so it is 7 pixels
        // wide; at 13 only the centre pixel is left.
        if (along >= 10)
            return across <= 13 - along;
        return across == 0;
    });
}

IconPicture MapRingCursorPicture() {
    return OutlinedPicture([](int dx, int dy) {
        const double r = std::hypot(dx, dy);
        // A band one pixel thick round radius 5: (3, 4) at 5.0 is in, (4, 4) at 5.66 is out.
        return r >= 4.5 && r <= 5.5;
    });
}
