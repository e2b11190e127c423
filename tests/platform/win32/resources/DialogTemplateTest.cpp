/*
 * Checks that dialog and menu templates are built in the Win32 binary layout and parse back to the
 * same contents. A spec goes through the builder to bytes; the same spec is installed as a
 * resource, and what FindResource and its companions return is compared with those bytes in full
 * or by size. The bytes are then read at fixed offsets, parsed, or cut short to see that the
 * parser refuses them. Dialog tests run over both the standard and the extended form.
 */
#include "platform/win32/windows.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reads two bytes, low byte first, and keeps the sign: F7 FF gives 0xFFF7, which is -9 as a short.
short ShortAt(const std::uint8_t* at, std::size_t offset) {
    return static_cast<short>(at[offset] | (at[offset + 1] << 8));
}

DWORD DwordAt(const std::uint8_t* at, std::size_t offset) {
    // The top byte is widened to DWORD before the shift, because 0x80 or more shifted by 24 does
    // not fit in an int.
    return at[offset] | (at[offset + 1] << 8) | (at[offset + 2] << 16) | (static_cast<DWORD>(at[offset + 3]) << 24);
}

// Two items cover both ways to name a window class, by ordinal and by text, and only the second
// carries creation data.
DialogSpec Sample(bool extended) {
    DialogSpec dialog;
    dialog.extended = extended;
    // DS_SETFONT announces the font fields; without it a template holds no point size or face
    // name.
    dialog.style = WS_POPUP | WS_CAPTION | DS_SETFONT | DS_MODALFRAME;
    // Negative on purpose, to show that coordinates are stored and read as signed values.
    dialog.x = -9;
    dialog.y = 12;
    dialog.cx = 100;
    dialog.cy = 50;
    dialog.caption = "Route properties";
    dialog.pointSize = 8;
    dialog.faceName = "MS Sans Serif";
    DialogItemSpec ok;
    ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    ok.x = 5;
    ok.y = 30;
    ok.cx = 40;
    ok.cy = 14;
    ok.id = IDOK;
    ok.windowClass.ordinal = kDialogClassButton;
    ok.text.text = "&OK";
    DialogItemSpec position;
    position.style = WS_CHILD | WS_VISIBLE | 0x1;
    position.x = 5;
    position.y = 5;
    position.cx = 90;
    position.cy = 12;
    position.id = 301;
    position.windowClass.text = "TGeoPosition32";
    // An odd number of bytes, so the length cannot be mistaken for an aligned one.
    position.creationData = {7, 8, 9};
    dialog.items = {ok, position};
    return dialog;
}

TEST(DialogTemplate, HeaderFieldsSitAtTheirOffsetsThroughLockResource) {
    // A standard template has x, y, cx, cy at 10, 12, 14, 16; an extended one 8 bytes later.
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "standard");
        DialogSpec dialog = Sample(extended);
        std::vector<std::uint8_t> built = BuildDialogTemplate(dialog);
        // The temporary table lives until the end of this statement, so it can be moved from here.
        InstallResources(nullptr, std::move(ResourceTable().Dialog(140, dialog)));
        HRSRC resource = FindResource(nullptr, MAKEINTRESOURCE(140), RT_DIALOG);
        ASSERT_NE(resource, nullptr);
        auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, resource)));
        // Compared first, and fatal, so that memcmp does not read past the shorter of the two.
        ASSERT_EQ(SizeofResource(nullptr, resource), built.size());
        EXPECT_EQ(std::memcmp(bytes, built.data(), built.size()), 0);

        std::size_t skip = 0;
        // An extended template starts with the words 1 and 0xFFFF, which read as one DWORD give
        // this value. Taking skip from the bytes, not from the loop variable, tests the mark
        // itself.
        if (DwordAt(bytes, 0) == 0xFFFF0001)
            skip = 8;
        EXPECT_EQ(skip, extended ? 8u : 0u);
        EXPECT_EQ(ShortAt(bytes + skip, 10), -9);
        EXPECT_EQ(ShortAt(bytes + skip, 12), 12);
        EXPECT_EQ(ShortAt(bytes + skip, 14), 100);
        EXPECT_EQ(ShortAt(bytes + skip, 16), 50);
        EXPECT_EQ(ShortAt(bytes + skip, 8), 2); // item count
        // The style does not follow the 8-byte shift: it comes first in a standard template but
        // after the mark, help id and extended style in an extended one, at offset 12.
        EXPECT_EQ(DwordAt(bytes, extended ? 12 : 0), dialog.style);
    }
}

TEST(DialogTemplate, ParsesBackWhatWasBuilt) {
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "standard");
        DialogSpec dialog = Sample(extended);
        std::vector<std::uint8_t> bytes = BuildDialogTemplate(dialog);
        auto parsed = ParseDialogTemplate(bytes);
        // Must stop the test on failure, since the lines below reach into the parsed result.
        ASSERT_TRUE(parsed) << parsed.GetError().Message();
        EXPECT_EQ(parsed->extended, extended);
        EXPECT_EQ(parsed->style, dialog.style);
        EXPECT_EQ(parsed->caption, "Route properties");
        EXPECT_EQ(parsed->faceName, "MS Sans Serif");
        EXPECT_EQ(parsed->pointSize, 8);
        ASSERT_EQ(parsed->items.size(), 2u);
        EXPECT_EQ(parsed->items[0].windowClass.ordinal, kDialogClassButton);
        EXPECT_EQ(parsed->items[0].text.text, "&OK");
        EXPECT_EQ(parsed->items[0].id, static_cast<DWORD>(IDOK));
        EXPECT_EQ(parsed->items[1].windowClass.text, "TGeoPosition32");
        EXPECT_EQ(parsed->items[1].creationData, (std::vector<std::uint8_t>{7, 8, 9}));
        EXPECT_EQ(parsed->items[1].cx, 90);
    }
}

// Cuts run from 0 to two bytes short of the whole. Writing size + 1 avoids subtracting from an
// unsigned size.
TEST(DialogTemplate, EveryCutOfATemplateFailsCleanly) {
    for (bool extended : {false, true}) {
        std::vector<std::uint8_t> bytes = BuildDialogTemplate(Sample(extended));
        // The last item's trailing creation data count is the last thing read.
        for (std::size_t size = 0; size + 1 < bytes.size(); ++size) {
            // A copy of just the kept bytes, so the parser cannot reach what was cut off.
            std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
            auto parsed = ParseDialogTemplate(cut);
            EXPECT_FALSE(parsed) << "cut at " << size;
        }
    }
}

TEST(MenuTemplate, NestedPopupsRoundTrip) {
    MenuSpec menu;
    MenuItemSpec route{"&Route", 0, 0, {{"&New", 101, 0, {}}, MenuItemSpec::Separator(), {"&Delete", 102, MF_GRAYED, {}}}};
    MenuItemSpec more{"More", 0, 0, {{"Deep", 201, MF_CHECKED, {}}}};
    // Has to come before route is copied into menu.items, or the copy would lack the nested popup.
    // It makes More the fourth item, after New, the separator and Delete.
    route.items.push_back(more);
    menu.items = {route, {"&Help", 900, 0, {}}};
    std::vector<std::uint8_t> bytes = BuildMenuTemplate(menu);
    InstallResources(nullptr, std::move(ResourceTable().Menu("CHARTMENU", menu)));
    HRSRC resource = FindResource(nullptr, "CHARTMENU", RT_MENU);
    ASSERT_NE(resource, nullptr);
    ASSERT_EQ(SizeofResource(nullptr, resource), bytes.size());
    // Header: version 0, offset 0; the first item is a popup.
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0);
    // The first item's flags start right after the 4-byte header, low byte first. Help follows it,
    // so no end mark is mixed in.
    EXPECT_EQ(bytes[4], MF_POPUP);

    auto parsed = ParseMenuTemplate(bytes);
    ASSERT_TRUE(parsed) << parsed.GetError().Message();
    ASSERT_EQ(parsed->items.size(), 2u);
    const MenuItemSpec& back = parsed->items[0];
    EXPECT_EQ(back.text, "&Route");
    ASSERT_EQ(back.items.size(), 4u);
    // A separator is recognised by what it lacks: id 0 and no text.
    EXPECT_EQ(back.items[1].id, 0u);
    EXPECT_TRUE(back.items[1].text.empty());
    EXPECT_EQ(back.items[2].flags, static_cast<UINT>(MF_GRAYED));
    ASSERT_EQ(back.items[3].items.size(), 1u);
    EXPECT_EQ(back.items[3].items[0].id, 201u);
    // Deep is the last item of its popup, so its stored flags carry the end mark as well. The
    // exact match shows that the parser takes it off.
    EXPECT_EQ(back.items[3].items[0].flags, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(parsed->items[1].id, 900u);

    // Size 5 keeps the header and a single byte of the first item.
    for (std::size_t size = 5; size < bytes.size(); ++size) // a bare header is an empty menu
        EXPECT_FALSE(ParseMenuTemplate(std::span(bytes.data(), size))) << "cut at " << size;
}

} // namespace
