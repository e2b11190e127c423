// Renders a test card of every primitive, text in the three application faces and bars of the
// whole system palette onto the headless screen, and keeps it as a PNG under build/ for a
// person to look at.
#include "GdiFixture.h"

#include "platform/display/Screenshot.h"
#include "platform/win32/gdi/Screen.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the face name
// stays terminated even when it is cut. The caller owns the returned font and has to delete it.
HFONT Face(const char* name, int height, int weight) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

TEST(TestCard, RendersEveryPrimitiveAndKeepsAScreenshot) {
    // Starts from a fresh screen, so the pixels checked at the end come from this test alone.
    Screen::Reset(640, 480);
    HDC dc = GetDC(nullptr);
    RECT all{0, 0, 640, 480};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));

    // Palette bars: all 256 system entries, 2 pixels each, at the top.
    // Drawn through an identity palette, so PALETTEINDEX(i) is system entry i.
    std::vector<std::uint8_t> logStorage(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    // LOGPALETTE already contains one entry, so the storage has room for 257, one more than the
    // loop below fills.
    auto* log = reinterpret_cast<LOGPALETTE*>(logStorage.data());
    log->palVersion = 0x300;
    log->palNumEntries = 256;
    for (int i = 0; i < 256; ++i)
        log->palPalEntry[i] = {static_cast<BYTE>(i), 0, 0, PC_EXPLICIT};
    HPALETTE identity = CreatePalette(log);
    HPALETTE previousPalette = SelectPalette(dc, identity, TRUE);
    for (int i = 0; i < 256; ++i) {
        HBRUSH b = CreateSolidBrush(PALETTEINDEX(static_cast<WORD>(i)));
        // Bar i covers the columns from 64 + 2 * i up to, but not including, 66 + 2 * i. Entry 249
        // therefore lies at 562 and 563, and the last bar ends at 576.
        RECT bar{64 + 2 * i, 0, 66 + 2 * i, 24};
        FillRect(dc, &bar, b);
        DeleteObject(b);
    }
    // The old palette goes back first, because a palette should not be deleted while a DC still
    // has it selected.
    SelectPalette(dc, previousPalette, TRUE);
    DeleteObject(identity);

    // Lines in every direction, styled pens and a wide pen.
    for (int k = 0; k < 16; ++k) {
        // LineTo moves the current position to its end point, so the pen has to return to the
        // centre before the next ray.
        MoveToEx(dc, 80, 90, nullptr);
        static const POINT ends[16] = {{130, 90}, {126, 71}, {115, 55}, {99, 44}, {80, 40}, {61, 44}, {45, 55}, {34, 71},
                                       {30, 90}, {34, 109}, {45, 125}, {61, 136}, {80, 140}, {99, 136}, {115, 125}, {126, 109}};
        LineTo(dc, ends[k].x, ends[k].y);
    }
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    for (int i = 0; i < 5; ++i) {
        // Width 1 matters here: the dash and dot styles of CreatePen apply only to pens no wider
        // than one pixel.
        HPEN pen = CreatePen(styles[i], 1, RGB(0, 0, 128));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, 150, 45 + 10 * i, nullptr);
        LineTo(dc, 290, 45 + 10 * i);
        // A pen that is still selected cannot be deleted, hence the swap before DeleteObject. The
        // brushes and fonts below follow the same order.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    HPEN wide = CreatePen(PS_SOLID, 5, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, wide);
    const POINT zigzag[4] = {{150, 130}, {190, 100}, {230, 130}, {270, 100}};
    Polyline(dc, zigzag, 4);
    SelectObject(dc, oldPen);
    DeleteObject(wide);

    // Figures with solid, hatched and pattern brushes.
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));
    HBITMAP patternBits = CreateBitmap(8, 8, 1, 1, nullptr);
    // Rows of a device-dependent bitmap are padded to 16 bits. An 8-pixel row at 1 bit takes one
    // byte plus one of padding, so 8 rows need 16 bytes.
    const std::uint8_t checker[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    SetBitmapBits(patternBits, 16, checker);
    HBRUSH pattern = CreatePatternBrush(patternBits);
    HGDIOBJ oldBrush = SelectObject(dc, yellow);
    Rectangle(dc, 310, 40, 370, 90);
    RoundRect(dc, 380, 40, 450, 90, 20, 20);
    SelectObject(dc, hatch);
    Ellipse(dc, 460, 40, 540, 90);
    // The last two points give the directions in which the arc starts and ends, seen from the
    // centre (585, 75). Running counterclockwise from the right to the top, it cuts out the upper
    // right quarter.
    Pie(dc, 550, 40, 620, 110, 620, 75, 585, 40);
    SelectObject(dc, pattern);
    // The start lies to the right of the centre (345, 125) and the end to the left, so the upper
    // half is drawn and closed by a straight line.
    Chord(dc, 310, 100, 380, 150, 380, 125, 310, 125);
    const POINT star[5] = {{460, 100}, {490, 170}, {420, 125}, {500, 125}, {430, 170}};
    // The edges of the star cross each other. WINDING fills the middle too, while ALTERNATE leaves
    // it open in star2, which is the same figure moved by (100, 15).
    SetPolyFillMode(dc, WINDING);
    SelectObject(dc, yellow);
    Polygon(dc, star, 5);
    SetPolyFillMode(dc, ALTERNATE);
    const POINT star2[5] = {{560, 115}, {590, 185}, {520, 140}, {600, 140}, {530, 185}};
    Polygon(dc, star2, 5);
    Arc(dc, 390, 100, 450, 160, 450, 130, 390, 130);
    // Deselects yellow, so that all three brushes can be deleted at the end.
    SelectObject(dc, oldBrush);

    // 3-D edges and frame controls in the system colours.
    RECT button{30, 170, 130, 200};
    DrawFrameControl(dc, &button, DFC_BUTTON, DFCS_BUTTONPUSH);
    RECT pushed{140, 170, 240, 200};
    DrawFrameControl(dc, &pushed, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    RECT check{250, 175, 265, 190};
    DrawFrameControl(dc, &check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    RECT radio{275, 175, 290, 190};
    DrawFrameControl(dc, &radio, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    RECT close{300, 175, 318, 191};
    DrawFrameControl(dc, &close, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    RECT up{325, 175, 341, 191};
    DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP);
    RECT etched{350, 170, 420, 200};
    DrawEdge(dc, &etched, EDGE_ETCHED, BF_RECT);
    RECT sunken{430, 170, 500, 200};
    // BF_MIDDLE also fills the inside, whereas the etched rectangle before it gets its edges only.
    DrawEdge(dc, &sunken, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
    RECT focus{510, 170, 600, 200};
    DrawFocusRect(dc, &focus);

    // Text in the three application faces, a rotated line and DrawText.
    SetBkMode(dc, TRANSPARENT);
    const struct {
        const char* face;
        int height;
        int weight;
    } faces[] = {{"MS Sans Serif", -9, 400}, {"Courier", -10, 700}, {"Arial", -16, 700}};
    int y = 215;
    for (const auto& f : faces) {
        HFONT font = Face(f.face, f.height, f.weight);
        HGDIOBJ oldFont = SelectObject(dc, font);
        char line[96];
        std::snprintf(line, sizeof line, "%s %d: N 59\xB0 20.5' E 010\xB0 43.2' Wheel over 0.25 NM", f.face, f.height);
        // TextOut takes a length and does not look for a terminator.
        TextOut(dc, 30, y, line, static_cast<int>(std::strlen(line)));
        TEXTMETRICA tm{};
        GetTextMetrics(dc, &tm);
        // Advances by the measured cell height plus a gap of 6, so the lines do not overlap
        // whatever size the font mapper picks.
        y += tm.tmHeight + 6;
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    HFONT rotated = Face("Arial", -14, 400);
    LOGFONTA lf{};
    // Reads the description back from the font handle and changes only the angle, which also puts
    // GetObject to use on a font. Escapement counts tenths of a degree, so 450 is 45 degrees.
    GetObject(rotated, sizeof lf, &lf);
    DeleteObject(rotated);
    lf.lfEscapement = 450;
    rotated = CreateFontIndirect(&lf);
    HGDIOBJ oldFont = SelectObject(dc, rotated);
    // The space after \xB0 is needed: a hex escape takes in all hex digits that follow, and the e
    // of "escapement" is one. The text is 14 bytes long.
    TextOut(dc, 480, 330, "45\xB0 escapement", 14);
    SelectObject(dc, oldFont);
    DeleteObject(rotated);
    RECT textBox{30, 320, 300, 380};
    FrameRect(dc, &textBox, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DrawText(dc, "&Centred text in a box, wrapped at word boundaries when it is too long for one line", -1, &textBox,
             DT_CENTER | DT_WORDBREAK);
    RECT ellipsis{30, 390, 200, 410};
    DrawText(dc, "Text that does not fit ends in an ellipsis", -1, &ellipsis, DT_SINGLELINE | DT_END_ELLIPSIS | DT_VCENTER);

    // A clip region with a hole, then XOR twice leaves no trace of the second figure.
    HRGN clip = CreateEllipticRgn(320, 320, 460, 460);
    HRGN hole = CreateRectRgn(370, 370, 410, 410);
    // Takes the square out of the disc. The fill below covers the whole screen rectangle, yet only
    // the ring-like remainder is painted.
    CombineRgn(clip, clip, hole, RGN_DIFF);
    SelectClipRgn(dc, clip);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
    // The clip has to go before the XOR check. The ellipse lies outside it, so with the clip in
    // place nothing would be drawn and the comparison would prove nothing.
    SelectClipRgn(dc, nullptr);
    auto before = Screen::Instance().ToRgb();
    SetROP2(dc, R2_XORPEN);
    Ellipse(dc, 500, 380, 620, 470);
    Ellipse(dc, 500, 380, 620, 470);
    SetROP2(dc, R2_COPYPEN);
    EXPECT_EQ(Screen::Instance().ToRgb(), before);

    DeleteObject(clip);
    DeleteObject(hole);
    DeleteObject(yellow);
    DeleteObject(hatch);
    DeleteObject(pattern);
    DeleteObject(patternBits);
    ReleaseDC(nullptr, dc);

    // The palette bars show the system palette.
    Surface s = Screen::Instance().GetSurface();
    // Row 10 is inside the bars, which are 24 high, and the column is 64 + 498 = 562, the left
    // pixel of bar 249.
    EXPECT_EQ(s.Row(10)[64 + 2 * 249], 249);
    // Column 5 is left of all the figures and of the text, which starts at 30, so the first fill
    // still shows there.
    EXPECT_EQ(s.Row(230)[5], 7) << "button face background";

    const std::filesystem::path folder = std::filesystem::path(ZEV_SOURCE_DIR) / "build" / "artefacts";
    std::error_code error;
    // Uses the overload that does not throw. If the folder could not be made, the failure surfaces
    // as the error of WritePng below.
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / "gdi-test-card.png").string();
    const auto written = WritePng(path, 640, 480, Screen::Instance().ToRgb());
    ASSERT_FALSE(written.IsError()) << written.ErrorMessage();
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    // Leaves a fresh screen for the tests that run after this one.
    Screen::Reset(640, 480);
}

} // namespace
