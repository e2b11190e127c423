/*
 * Draws each stock icon by painting simple shapes over one another, later ones covering earlier
 * ones. DrawStockIcon wraps the caller's picture in a Canvas, which first resets it to a blank 32
 * x 32 image. The shapes all paint through Set, which drops points outside the picture and clears
 * the mask where it paints, so untouched pixels keep mask 1.
 */
#include "platform/win32/window/StockIcons.h"

#include "platform/win32/gdi/Colors.h"

#include <array>
#include <cstdlib>

namespace {

constexpr int kSide = 32;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kGrey = RGB(192, 192, 192);

// Glyphs of 8 x 14 pixels, '#' painted.
using Glyph = std::array<const char*, 14>;
constexpr Glyph kQuestion = {"..####..", ".######.", "##....##", "##....##", "......##", ".....##.", "....##..",
                             "...##...", "...##...", "...##...", "........", "........", "...##...", "...##..."};
constexpr Glyph kBang = {"...##...", "..####..", "..####..", "..####..", "..####..", "...##...", "...##...",
                         "...##...", "...##...", "........", "........", "...##...", "..####..", "...##..."};
constexpr Glyph kInfo = {"...##...", "...##...", "........", "........", "..###...", "...##...", "...##...",
                         "...##...", "...##...", "...##...", "...##...", "...##...", "..####..", "..####.."};

class Canvas {
public:
    // Black with mask 1 is the transparent pixel of the usual icon mask convention.
    explicit Canvas(IconPicture& picture) : m_picture(picture) {
        picture.width = picture.height = kSide;
        picture.colors.assign(kSide * kSide, kBlack);
        picture.mask.assign(kSide * kSide, 1);
    }
    void Set(int x, int y, COLORREF color) {
        if (x < 0 || y < 0 || x >= kSide || y >= kSide)
            return;
        m_picture.colors[static_cast<std::size_t>(y * kSide + x)] = color;
        m_picture.mask[static_cast<std::size_t>(y * kSide + x)] = 0;
    }
    // A disc around the icon's centre (15.5, 15.5); `radius` in pixels.
    void Disc(int radius, COLORREF color) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Offsets from the centre are doubled to stay whole numbers: x = 0 gives -31, x =
                // 16 gives 1. The radius is doubled to match, so with radius 15 the middle rows
                // run from column 1 to column 30.
                int dx = 2 * x + 1 - kSide, dy = 2 * y + 1 - kSide;
                if (dx * dx + dy * dy <= 4 * radius * radius)
                    Set(x, y, color);
            }
    }
    // An upright triangle with its apex at the top middle, from row `top` to row `bottom`.
    void Triangle(int top, int bottom, int halfBase, COLORREF color) {
        for (int y = top; y <= bottom; ++y) {
            // Grows from 0 at the apex to halfBase at the bottom row, each row being 2 * half + 2
            // pixels wide. Triangle(1, 30, 15) has half 7 in row 15, columns 8 to 23. `bottom`
            // must differ from `top`, since their difference is the divisor.
            int half = halfBase * (y - top) / (bottom - top);
            for (int x = kSide / 2 - 1 - half; x <= kSide / 2 + half; ++x)
                Set(x, y, color);
        }
    }
    // `right` and `bottom` are exclusive: Box(2, 4, 30, 28) fills columns 2 to 29 and rows 4 to
    // 27.
    void Box(int left, int top, int right, int bottom, COLORREF color) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                Set(x, y, color);
    }
    // Column 12 centres the 8-pixel glyph in 32. Dots are skipped, so the shape underneath shows
    // through.
    void Stamp(const Glyph& glyph, int top, COLORREF color) {
        for (int row = 0; row < 14; ++row)
            for (int column = 0; column < 8; ++column)
                if (glyph[static_cast<std::size_t>(row)][column] == '#')
                    Set(12 + column, top + row, color);
    }
    // The two diagonals of a cross within `reach` of the centre, `width` pixels thick.
    void Cross(int reach, COLORREF color) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // u is 0 on the falling diagonal and v on the rising one; allowing 1 either way
                // makes each bar three pixels wide in a row. With reach 9 the falling diagonal
                // runs from (10, 10) to (21, 21).
                int u = x - y, v = x + y - (kSide - 1);
                int dx = 2 * x + 1 - kSide, dy = 2 * y + 1 - kSide;
                if (dx * dx + dy * dy <= 4 * reach * reach && (std::abs(u) <= 1 || std::abs(v) <= 1))
                    Set(x, y, color);
            }
    }

private:
    IconPicture& m_picture;
};

} // namespace

bool DrawStockIcon(int id, IconPicture& picture) {
    // Built before the id is looked at, so an unknown id also leaves the picture reset to blank.
    Canvas canvas(picture);
    switch (id) {
    case 32512: // application
    case 32517: // the system's logo: the application's window picture too
        canvas.Box(2, 4, 30, 28, kBlack);
        canvas.Box(3, 5, 29, 27, kWhite);
        canvas.Box(3, 5, 29, 9, kNavy);
        canvas.Box(25, 6, 28, 8, kGrey);
        return true;
    case 32513: // hand / stop
        // The second disc is one pixel smaller and leaves the first as a black rim.
        canvas.Disc(15, kBlack);
        canvas.Disc(14, kRed);
        canvas.Cross(9, kWhite);
        return true;
    case 32514: // question
        canvas.Disc(15, kBlack);
        canvas.Disc(14, kBlue);
        canvas.Stamp(kQuestion, 9, kWhite);
        return true;
    case 32515: // exclamation
        canvas.Triangle(1, 30, 15, kBlack);
        canvas.Triangle(4, 28, 12, kYellow);
        // Placed lower than on the discs, where the triangle is wide enough: yellow covers columns
        // 11 to 20 in row 12, the glyph at most 12 to 19.
        canvas.Stamp(kBang, 12, kBlack);
        return true;
    case 32516: // asterisk / information
        canvas.Disc(15, kBlack);
        canvas.Disc(14, kWhite);
        canvas.Stamp(kInfo, 9, kBlue);
        return true;
    default: return false;
    }
}
