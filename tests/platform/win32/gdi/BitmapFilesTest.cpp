/*
 * Checks how BMP bytes become bitmaps or DIB sections, and how pixels travel between bitmaps and
 * DIB buffers. The file tests build their input in memory with MakeBmp, decode it with
 * BitmapFromBmp and read the result back, mostly with GetPixel through a memory DC. The last two
 * tests skip the file format and use CreateDIBSection, GetDIBits, SetDIBits and StretchDIBits
 * directly. Each test deletes its DC before the bitmap, because a bitmap still selected into a DC
 * cannot be deleted.
 */
#include "GdiFixture.h"

#include <cstring>
#include <vector>

namespace {

// A BMP file of the given depth: a header, a colour table and rows padded to 4 bytes.
std::vector<std::uint8_t> MakeBmp(int width, int height, int bits, const std::vector<RGBQUAD>& table,
                                  const std::vector<std::vector<std::uint8_t>>& rowsTopDown) {
    // Rounds the row's bits up to whole 32-bit units: 2 pixels of 24 bits are 48 bits, (48 + 31) /
    // 32 is 2, so the row takes 8 bytes.
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = static_cast<WORD>(bits);
    // The count lets a 4-bit file carry four colours instead of sixteen. Zero with 24 bits means
    // no table.
    info.biClrUsed = static_cast<DWORD>(table.size());
    file.bfType = 0x4D42;
    // Pixels start after both headers and the table: 14 + 40 + 4 * 4 = 70 for a four-colour file.
    file.bfOffBits = static_cast<DWORD>(sizeof file + sizeof info + table.size() * 4);
    // Zero-filled, so row padding needs no writing of its own.
    std::vector<std::uint8_t> out(file.bfOffBits + rowBytes * height);
    file.bfSize = static_cast<DWORD>(out.size());
    std::memcpy(out.data(), &file, sizeof file);
    std::memcpy(out.data() + sizeof file, &info, sizeof info);
    if (!table.empty())
        std::memcpy(out.data() + sizeof file + sizeof info, table.data(), table.size() * 4);
    for (int y = 0; y < height; ++y) {
        // A positive height means the bottom row is stored first, so with two rows the top one
        // lands in the second slot. The caller must supply a row for each line, none longer than
        // the padded row size.
        std::uint8_t* row = out.data() + file.bfOffBits + rowBytes * (height - 1 - y);
        std::memcpy(row, rowsTopDown[y].data(), rowsTopDown[y].size());
    }
    return out;
}

TEST(BitmapFiles, FourBitFileMapsToStaticColours) {
    // Two rows: black, pure red | near-blue, white.
    std::vector<RGBQUAD> table = {{0, 0, 0, 0}, {0, 0, 255, 0}, {250, 10, 5, 0}, {255, 255, 255, 0}};
    // The high nibble is the left pixel: 0x01 gives entries 0 and 1, 0x23 gives 2 and 3. Table
    // entries run blue, green, red, so entry 2 (250, 10, 5) is almost blue and is expected to come
    // out as pure blue.
    auto bytes = MakeBmp(2, 2, 4, table, {{0x01}, {0x23}});
    auto bitmap = BitmapFromBmp(bytes, 0, "test.bmp");
    ASSERT_TRUE(bitmap) << bitmap.ErrorMessage();
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap.Value());
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
    DeleteDC(dc);
    DeleteObject(bitmap.Value());
}

TEST(BitmapFiles, OneBitFileIsMonochromeWithLightBitsSet) {
    // An inverted table (0 white, 1 black) still gives 1 = white in the bitmap.
    std::vector<RGBQUAD> table = {{255, 255, 255, 0}, {0, 0, 0, 0}};
    // The first four pixels use entry 0, white, and the last four entry 1, black. Stored with 1
    // for white, that turns 0x0F into 0xF0.
    auto bytes = MakeBmp(8, 1, 1, table, {{0x0F}});
    auto bitmap = BitmapFromBmp(bytes, 0, "mask.bmp");
    ASSERT_TRUE(bitmap);
    BITMAP info{};
    GetObject(bitmap.Value(), sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // Rows of a device-dependent bitmap are padded to 16 bits, so eight monochrome pixels occupy
    // two bytes.
    std::uint8_t bits[2] = {};
    GetBitmapBits(bitmap.Value(), 2, bits);
    EXPECT_EQ(bits[0], 0xF0);
    DeleteObject(bitmap.Value());
}

TEST(BitmapFiles, TwentyFourBitAndDibSection) {
    // Pixels are stored blue, green, red: 0, 0, 255 is red and 0, 255, 0 is green.
    auto bytes = MakeBmp(2, 1, 24, {}, {{0, 0, 255, 0, 255, 0}});
    auto bitmap = BitmapFromBmp(bytes, 0, "rgb.bmp");
    ASSERT_TRUE(bitmap);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap.Value());
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
    DeleteDC(dc);
    DeleteObject(bitmap.Value());

    std::vector<RGBQUAD> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    // Entry i of the table is grey level i, so a pixel's colour reveals its index. Level 20 is not
    // a static colour and would change if the pixels were mapped as in the 4-bit test.
    auto grey = MakeBmp(3, 2, 8, table, {{10, 20, 30}, {40, 50, 60}});
    auto dib = BitmapFromBmp(grey, LR_CREATEDIBSECTION, "grey.bmp");
    ASSERT_TRUE(dib);
    HDC dibDc = CreateCompatibleDC(nullptr);
    SelectObject(dibDc, dib.Value());
    EXPECT_EQ(GetPixel(dibDc, 1, 0), RGB(20, 20, 20)) << "the DIB keeps its own colours";
    DIBSECTION section{};
    // GetObject fills a whole DIBSECTION only for a DIB section, so the returned size proves which
    // kind of bitmap was made.
    ASSERT_EQ(GetObject(dib.Value(), sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBmih.biHeight, 2) << "bottom-up like the file";
    // Three 8-bit pixels are padded to four bytes.
    EXPECT_EQ(section.dsBm.bmWidthBytes, 4);
    EXPECT_NE(section.dsBm.bmBits, nullptr);
    RGBQUAD entries[2];
    // The colour table is read through the DC, so the DIB must still be selected there. Reading
    // starts at entry 20, which becomes entries[0].
    EXPECT_EQ(GetDIBColorTable(dibDc, 20, 2, entries), 2u);
    EXPECT_EQ(entries[0].rgbRed, 20);
    DeleteDC(dibDc);
    DeleteObject(dib.Value());
}

TEST(BitmapFiles, BadFilesFailWithTheirName) {
    // The signature is right, but the data ends long before the headers do.
    std::vector<std::uint8_t> tiny = {'B', 'M', 0, 0};
    auto r = BitmapFromBmp(tiny, 0, "tiny.bmp");
    ASSERT_FALSE(r);
    EXPECT_NE(r.ErrorMessage().find("tiny.bmp"), std::string::npos);
    auto good = MakeBmp(4, 4, 8, std::vector<RGBQUAD>(256), std::vector<std::vector<std::uint8_t>>(4, std::vector<std::uint8_t>(4)));
    auto truncated = good;
    // Each row of the 4 by 4 image is four bytes, so losing five removes the last stored row and
    // one byte of the row before.
    truncated.resize(truncated.size() - 5);
    EXPECT_FALSE(BitmapFromBmp(truncated, 0, "cut.bmp"));
    // The file header is 14 bytes, so the info header is patched through copies.
    auto patched = [&](auto change) {
        // Every call changes a fresh copy, so each file below has a single defect.
        auto bytes = good;
        BITMAPINFOHEADER header;
        std::memcpy(&header, bytes.data() + sizeof(BITMAPFILEHEADER), sizeof header);
        change(header);
        std::memcpy(bytes.data() + sizeof(BITMAPFILEHEADER), &header, sizeof header);
        return bytes;
    };
    // This width times 8 bits does not fit in 32 bits, so a size computed that way would wrap and
    // could look acceptable.
    EXPECT_FALSE(BitmapFromBmp(patched([](BITMAPINFOHEADER& h) { h.biWidth = 0x7FFFFFFF; }), 0, "huge.bmp"));
    // An 8-bit pixel can address 256 entries, and a table of 100000 would reach far past the end
    // of the data.
    EXPECT_FALSE(BitmapFromBmp(patched([](BITMAPINFOHEADER& h) { h.biClrUsed = 100000; }), 0, "table.bmp"));
    EXPECT_FALSE(BitmapFromBmp(patched([](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; }), 0, "rle.bmp"));
    EXPECT_EQ(LoadImage(nullptr, "/no/such.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(LoadBitmap(nullptr, "BMP_NOWHERE"), nullptr);
}

TEST(BitmapFiles, DibSectionWithIdentityPaletteKeepsSystemIndices) {
    // With DIB_PAL_COLORS the header is followed by 16-bit palette indices instead of RGBQUAD
    // entries.
    std::vector<std::uint8_t> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(WORD));
    auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
    // The negative height makes the DIB top-down, so the first byte of its memory is the top left
    // pixel.
    info->bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -2, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    auto* indices = reinterpret_cast<WORD*>(storage.data() + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < 256; ++i)
        indices[i] = static_cast<WORD>(i);
    std::vector<std::uint8_t> logStorage(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(logStorage.data());
    log->palVersion = 0x300;
    log->palNumEntries = 256;
    for (int i = 0; i < 256; ++i)
        log->palPalEntry[i] = {static_cast<BYTE>(i), 0, 0, PC_EXPLICIT};
    // PC_EXPLICIT entries name system palette slots rather than colours, so entry i stands for
    // slot i.
    HPALETTE identity = CreatePalette(log);
    HDC screen = GetDC(nullptr);
    // Must precede CreateDIBSection, which resolves the 16-bit indices through the palette
    // selected into this DC.
    HPALETTE old = SelectPalette(screen, identity, TRUE);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, info, DIB_PAL_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    auto* pixels = static_cast<std::uint8_t*>(bits);
    pixels[0] = 77; // top-down: row 0, column 0
    MemorySurface target(4, 2);
    HDC dibDc = CreateCompatibleDC(nullptr);
    SelectObject(dibDc, dib);
    BitBlt(target.dc(), 0, 0, 4, 2, dibDc, 0, 0, SRCCOPY);
    // Index 77 leads to palette entry 77 and from there to system slot 77, so the blit must leave
    // the byte unchanged.
    EXPECT_EQ(target.At(0, 0), 77);
    // The identity palette has to leave the DC before it can be deleted.
    SelectPalette(screen, old, TRUE);
    ReleaseDC(nullptr, screen);
    DeleteDC(dibDc);
    DeleteObject(dib);
    DeleteObject(identity);
}

TEST(BitmapFiles, GetAndSetDIBitsRoundTrip) {
    MemorySurface m(3, 2);
    SetPixelV(m.dc(), 0, 0, RGB(255, 0, 0));
    SetPixelV(m.dc(), 2, 1, RGB(0, 0, 255));
    HDC screen = GetDC(nullptr);
    std::vector<std::uint8_t> storage(sizeof(BITMAPINFOHEADER) + 256 * 4);
    auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
    // Positive height and 24 bits: bottom-up rows without a colour table.
    info->bmiHeader = {sizeof(BITMAPINFOHEADER), 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<std::uint8_t> rows(12 * 2); // 9 bytes of pixels padded to 12
    SelectObject(m.dc(), GetStockObject(WHITE_BRUSH));
    HBITMAP copy = CreateCompatibleBitmap(screen, 3, 2);
    ASSERT_EQ(GetDIBits(screen, m.bitmap(), 0, 2, rows.data(), info, DIB_RGB_COLORS), 2);
    // Bottom-up: the first row is the bottom one; its last pixel is blue (B, G, R order).
    EXPECT_EQ(rows[6], 255);
    // The second stored row is the top one and starts at byte 12; red is the third byte of its
    // first pixel.
    EXPECT_EQ(rows[12 + 2], 255) << "red at the top left";
    ASSERT_EQ(SetDIBits(screen, copy, 0, 2, rows.data(), info, DIB_RGB_COLORS), 2);
    HDC copyDc = CreateCompatibleDC(nullptr);
    SelectObject(copyDc, copy);
    EXPECT_EQ(GetPixel(copyDc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(copyDc, 2, 1), RGB(0, 0, 255));
    MemorySurface drawn(3, 2);
    // Source and target are both 3 by 2, so nothing is scaled and the pixels should land as
    // SetDIBits placed them.
    StretchDIBits(drawn.dc(), 0, 0, 3, 2, 0, 0, 3, 2, rows.data(), info, DIB_RGB_COLORS, SRCCOPY);
    // 249 and 252 are the palette indices of pure red and pure blue on an 8-bit surface.
    EXPECT_EQ(drawn.At(0, 0), 249);
    EXPECT_EQ(drawn.At(2, 1), 252);
    DeleteDC(copyDc);
    DeleteObject(copy);
    ReleaseDC(nullptr, screen);
}

} // namespace
