/*
 * Checks icon and cursor handling by drawing on a 220 x 60 test screen and reading the result
 * back. Icons come from stock ids, from bitmaps, from a module's resource table and from raw
 * resource bytes. The fixture paints the screen grey first, so a pixel that still has the grey
 * index shows that the icon was transparent there. PixelAt yields palette indices, which ColorAt
 * turns into colours. Where drawing is not the point, GetIconPicture and GetCursorShape read
 * pixels and masks back from the handle.
 */
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The system palette entry of a colour (the static colours are where the default puts them).
int IndexOf(COLORREF color) {
    PALETTEENTRY entries[256];
    HDC dc = GetDC(nullptr);
    GetSystemPaletteEntries(dc, 0, 256, entries);
    ReleaseDC(nullptr, dc);
    // The lowest index wins when a colour occurs twice; -1 means that the palette does not hold
    // it.
    for (int i = 0; i < 256; ++i)
        if (RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue) == color)
            return i;
    return -1;
}

// The colour a screen pixel shows.
COLORREF ColorAt(const TestWindowSystem& system, int x, int y) {
    PALETTEENTRY entry{};
    HDC dc = GetDC(nullptr);
    GetSystemPaletteEntries(dc, static_cast<UINT>(system.PixelAt(x, y)), 1, &entry);
    ReleaseDC(nullptr, dc);
    return RGB(entry.peRed, entry.peGreen, entry.peBlue);
}

// A picture of `side` x `side`: a frame of one colour around a transparent middle.
IconPicture FramePicture(int side, COLORREF color) {
    IconPicture picture;
    picture.width = picture.height = side;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            bool edge = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            // Both vectors grow row by row, so pixel (x, y) ends up at y * side + x. Transparent
            // pixels get black with mask 1, because black leaves the background unchanged when it
            // is XORed in.
            picture.colors.push_back(edge ? color : RGB(0, 0, 0));
            picture.mask.push_back(edge ? 0 : 1);
        }
    return picture;
}

// Members are built in order: the test screen has to stand before the DC is fetched and the
// palette searched. On the way out the destructor body releases the DC before the system goes.
struct IconsTest : ::testing::Test {
    TestWindowSystem system{220, 60};
    HDC screen = GetDC(nullptr);
    int grey = IndexOf(RGB(128, 128, 128));
    IconsTest() {
        RECT all{0, 0, 220, 60};
        FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    }
    ~IconsTest() override { ReleaseDC(nullptr, screen); }
};

TEST_F(IconsTest, StockIconsAreSharedPicturesOverTheBackground) {
    ASSERT_GE(grey, 0);
    struct Case {
        const char* what;
        LPCSTR id;
        POINT at;       // a pixel of the picture's main colour
        COLORREF color;
    } cases[] = {
        {"application", IDI_APPLICATION, {10, 6}, RGB(0, 0, 128)},
        {"hand", IDI_HAND, {16, 6}, RGB(255, 0, 0)},
        {"question", IDI_QUESTION, {16, 4}, RGB(0, 0, 255)},
        {"exclamation", IDI_EXCLAMATION, {8, 26}, RGB(255, 255, 0)},
        {"information", IDI_ASTERISK, {5, 16}, RGB(255, 255, 255)},
    };
    // Five icons 32 wide at a step of 42 start at 4, 46, 88, 130 and 172. The last ends at 203,
    // inside the 220 columns, with 10 grey columns between neighbours.
    int x = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HICON icon = LoadIconA(nullptr, c.id);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(LoadIconA(nullptr, c.id), icon) << "stock icons are shared";
        EXPECT_TRUE(DrawIcon(screen, x, 20, icon));
        EXPECT_EQ(ColorAt(system, x + c.at.x, 20 + c.at.y), c.color);
        EXPECT_EQ(system.PixelAt(x, 20), grey) << "the corner lets the background through";
        EXPECT_EQ(system.PixelAt(x - 1, 19), grey) << "nothing outside the icon";
        // The icon covers rows 20 to 51 and columns x to x + 31, so this is the first pixel
        // diagonally beyond its corner.
        EXPECT_EQ(system.PixelAt(x + 32, 52), grey);
        EXPECT_TRUE(DestroyIcon(icon));
        EXPECT_TRUE(DrawIcon(screen, x, 20, icon)) << "destroying a stock icon leaves it";
        x += 42;
    }
    EXPECT_EQ(LoadIconA(nullptr, IDI_WARNING), LoadIconA(nullptr, IDI_EXCLAMATION));
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCE(1)), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, "IDI_ZEV_ICON"), nullptr);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    std::filesystem::create_directories("build/artefacts");
    EXPECT_TRUE(system.Screenshot("build/artefacts/stock-icons.png"));
}

TEST_F(IconsTest, IconsFromBitmapsDrawStretchedMaskedAndAreCopied) {
    std::vector<BYTE> andBits(2 * 4, 0), colorBits(2 * 4, 0);
    // A 1-bit row is padded to 16 bits, hence two bytes for four pixels, the leftmost in the
    // highest bit. 0x60 is 0110 0000: pixels 1 and 2 are set, which means transparent.
    for (int y = 0; y < 4; ++y)
        andBits[static_cast<std::size_t>(y * 2)] = (y == 0 || y == 3) ? 0x00 : 0x60; // middle 2x2 transparent
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, andBits.data());
    HBITMAP color = CreateCompatibleBitmap(screen, 4, 4);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, color);
    RECT all{0, 0, 4, 4};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT middle{1, 1, 3, 3};
    FillRect(memory, &middle, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(memory, old);
    DeleteDC(memory);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    // The source bitmaps go before the icon is used, so the drawing below works only if the icon
    // holds its own copies.
    DeleteObject(mask);
    DeleteObject(color);
    ASSERT_NE(icon, nullptr);

    // Twice the size: a white frame two pixels wide around 4 x 4 of background.
    ASSERT_TRUE(DrawIconEx(screen, 10, 10, icon, 8, 8, 0, nullptr, DI_NORMAL));
    const COLORREF white = RGB(255, 255, 255);
    EXPECT_EQ(ColorAt(system, 10, 10), white);
    EXPECT_EQ(ColorAt(system, 11, 11), white);
    // Doubling sends source pixel 1 to 12 and 13, pixel 2 to 14 and 15, and pixel 3 to 16 and 17.
    // So 12 and 15 bound the transparent middle, 17 is the last of the frame and 18 lies outside.
    EXPECT_EQ(system.PixelAt(12, 12), grey);
    EXPECT_EQ(system.PixelAt(15, 15), grey);
    EXPECT_EQ(ColorAt(system, 17, 17), white);
    EXPECT_EQ(system.PixelAt(18, 18), grey);
    // The mask alone: black where opaque, the background kept where transparent.
    ASSERT_TRUE(DrawIconEx(screen, 30, 10, icon, 0, 0, 0, nullptr, DI_MASK));
    // A size of 0 without DI_DEFAULTSIZE keeps the icon's own 4 x 4, so (31, 11) is source pixel
    // (1, 1).
    EXPECT_EQ(ColorAt(system, 30, 10), RGB(0, 0, 0));
    EXPECT_EQ(ColorAt(system, 31, 11), white) << "SRCCOPY of the mask shows its white";

    // GetIconInfo hands out new bitmaps that the caller has to delete. A second icon built from
    // them must give the same picture as the first.
    ICONINFO back{};
    ASSERT_TRUE(GetIconInfo(icon, &back));
    EXPECT_TRUE(back.fIcon);
    BITMAP bm{};
    GetObject(back.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HICON copy = CreateIconIndirect(&back);
    DeleteObject(back.hbmMask);
    DeleteObject(back.hbmColor);
    IconPicture a, b;
    ASSERT_TRUE(GetIconPicture(icon, a));
    ASSERT_TRUE(GetIconPicture(copy, b));
    EXPECT_EQ(a.colors, b.colors);
    EXPECT_EQ(a.mask, b.mask);
    EXPECT_EQ(a.mask, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0}));

    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(screen, 0, 0, icon));
    EXPECT_TRUE(DestroyIcon(copy));
    ICONINFO none{TRUE, 0, 0, nullptr, nullptr};
    EXPECT_EQ(CreateIconIndirect(&none), nullptr);
    EXPECT_EQ(CreateIconIndirect(nullptr), nullptr);
}

TEST_F(IconsTest, ModuleIconsAndCursorsComeFromTheResourceTable) {
    IconPicture icon = FramePicture(32, RGB(255, 0, 0));
    // Pixel 33 is 1 * 32 + 1, so (1, 1): one opaque green dot that breaks the symmetry of the
    // frame. A picture loaded upside down or mirrored would no longer match.
    icon.colors[33] = RGB(0, 255, 0);
    icon.mask[33] = 0;
    IconPicture ring = FramePicture(16, RGB(255, 255, 255));
    ResourceTable table;
    table.Icon("IDI_ZEV_ICON", icon).Cursor(19998, ring, 8, 8).Cursor(19999, FramePicture(32, RGB(255, 255, 255)), 15, 15);
    HINSTANCE module = InstallResources("ICONS.EXE", std::move(table));

    HICON loaded = LoadIconA(module, "idi_zev_icon");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(LoadIconA(module, "IDI_ZEV_ICON"), loaded) << "loaded once";
    IconPicture back;
    ASSERT_TRUE(GetIconPicture(loaded, back));
    EXPECT_EQ(back.width, 32);
    EXPECT_EQ(back.colors, icon.colors);
    EXPECT_EQ(back.mask, icon.mask);
    EXPECT_EQ(LoadIconA(module, "NO_SUCH_ICON"), nullptr);

    // The group resource is the standard directory: type 1, one image.
    HRSRC group = FindResource(module, "IDI_ZEV_ICON", RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
    // 6 bytes of header plus one 14-byte entry make 20. Byte 2 is the low byte of the type, byte 4
    // that of the count, and byte 6 the width in the first entry.
    EXPECT_EQ(SizeofResource(module, group), 20u);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[6], 32);

    HCURSOR cursor = LoadCursorA(module, MAKEINTRESOURCE(19998));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(LoadCursorA(module, MAKEINTRESOURCE(19998)), cursor);
    CursorShape shape;
    ASSERT_TRUE(GetCursorShape(cursor, shape));
    EXPECT_EQ(shape.width, 16);
    EXPECT_EQ(shape.hotX, 8);
    EXPECT_EQ(shape.hotY, 8);
    // Rows of 16 bits: the frame opaque and white, the middle transparent.
    EXPECT_EQ(shape.andMask[0], 0x00);
    // Two bytes a row, so index 2 starts row 1. 0x7F is 0111 1111: the leftmost pixel is opaque
    // and the next seven are transparent. 0x80 in the XOR mask makes that one pixel white.
    EXPECT_EQ(shape.andMask[2], 0x7F);
    EXPECT_EQ(shape.xorMask[0], 0xFF);
    EXPECT_EQ(shape.xorMask[2], 0x80);
    EXPECT_NE(LoadCursorA(module, MAKEINTRESOURCE(19999)), nullptr);
    EXPECT_EQ(LoadCursorA(module, MAKEINTRESOURCE(19997)), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr) << "stock cursors as before";
}

TEST_F(IconsTest, ResourceImagesCutShortOrAbsurdAreRefused) {
    ResourceTable table;
    table.Icon(1, FramePicture(16, RGB(0, 0, 255))).Cursor(2, FramePicture(16, RGB(255, 255, 255)), 1, 1);
    HINSTANCE module = InstallResources("CUTS.DLL", std::move(table));
    // The 1 is the number of the image itself, not the id given to the table: the cursor was added
    // as 2, yet its image is found as RT_CURSOR 1.
    for (auto [type, name, isIcon] : {std::tuple{RT_ICON, 1, TRUE}, std::tuple{RT_CURSOR, 1, FALSE}}) {
        HRSRC resource = FindResource(module, MAKEINTRESOURCE(name), type);
        ASSERT_NE(resource, nullptr);
        auto* image = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
        DWORD size = SizeofResource(module, resource);
        HICON whole = CreateIconFromResource(image, size, isIcon, 0x00030000);
        EXPECT_NE(whole, nullptr);
        DestroyIcon(whole);
        // Every shorter prefix fails cleanly (AddressSanitizer watches the reads).
        for (DWORD cut = 0; cut < size; ++cut) {
            // A copy of exactly cut bytes puts the end of the allocation where the data ends, so a
            // read past it is caught.
            std::vector<BYTE> prefix(image, image + cut);
            EXPECT_EQ(CreateIconFromResource(prefix.data(), cut, isIcon, 0x00030000), nullptr) << cut;
        }
        // A header claiming an absurd size or depth.
        std::vector<BYTE> bad(image, image + size);
        // A cursor image begins with its hot spot, two 16-bit words, and the bitmap header
        // follows. Offset 4 in that header is the width, whose low half becomes 65535; offset 14
        // is the bit depth, and 7 is no depth a bitmap can have.
        std::size_t header = isIcon ? 0 : 4;
        bad[header + 4] = 0xFF;
        bad[header + 5] = 0xFF;
        EXPECT_EQ(CreateIconFromResource(bad.data(), size, isIcon, 0x00030000), nullptr);
        bad.assign(image, image + size);
        bad[header + 14] = 7;
        EXPECT_EQ(CreateIconFromResource(bad.data(), size, isIcon, 0x00030000), nullptr);
    }
}

} // namespace
