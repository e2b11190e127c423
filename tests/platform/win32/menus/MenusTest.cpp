/*
 * Builds one three-level caption menu from a spec, from template bytes and through API calls, and
 * checks that the menu functions read, change and destroy menus consistently. Dump turns a tree
 * into text so that two trees can be compared as strings. The fixture notes the number of live
 * menu handles before a test and compares it afterwards, so a test must destroy the top-level
 * menus it makes, while a sub-menu goes with the menu that holds it. Later checks in a test often
 * rest on positions and states left by earlier calls.
 */
#include "platform/win32/menus/Menus.h"

#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/resources/MenuTemplate.h"
#include "platform/win32/resources/ResourceTable.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// The tree of a menu as text: one line per item with its state flags, id and text, sub-menus
// indented; two menus are the same tree when their dumps are equal.
std::string Dump(HMENU menu, int depth = 0) {
    std::string out;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char text[64];
        // A text longer than 63 characters would be cut here, because the buffer also holds the
        // terminator.
        GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        // The mask keeps the low byte. It drops a popup's item count in the next byte, and also
        // MF_SEPARATOR (0x800), which is why the separator dumps as "0 0 ". The cast to int prints
        // a popup's id of 0xFFFFFFFF as -1.
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::to_string(state & 0xFF) + " " +
               std::to_string(static_cast<int>(GetMenuItemID(menu, i))) + " " + text + "\n";
        // A command or separator has no sub-menu and gives null, which ends the recursion.
        if (HMENU sub = GetSubMenu(menu, i))
            out += Dump(sub, depth + 1);
    }
    return out;
}

// The palette and exit menu of the desktop's caption, three levels deep.
MenuSpec CaptionMenu() {
    // The fields run text, id, flags, children. The 0 given as a popup's id is not what
    // GetMenuItemID later reports, which is -1.
    MenuItemSpec palette{"Palette", 0, MF_POPUP, {{"Day", 1041, MF_CHECKED, {}}, {"Twilight", 1042, 0, {}}}};
    palette.items.push_back({"More", 0, MF_POPUP, {{"Night\tF9", 1044, MF_GRAYED, {}}}});
    MenuSpec spec;
    spec.items = {
        palette, {"Configuration", 1999, 0, {}}, MenuItemSpec::Separator(), {"E&xit", 24310, 0, {}}};
    return spec;
}

// Builds the tree of CaptionMenu from the innermost menu outwards, since a sub-menu's handle must
// exist before it can be appended. Appending with MF_POPUP passes ownership to the parent, so the
// caller destroys just the returned menu.
HMENU CaptionMenuByApi() {
    HMENU more = CreatePopupMenu();
    AppendMenu(more, MF_STRING | MF_GRAYED, 1044, "Night\tF9");
    HMENU palette = CreatePopupMenu();
    AppendMenu(palette, MF_STRING | MF_CHECKED, 1041, "Day");
    AppendMenu(palette, MF_STRING, 1042, "Twilight");
    AppendMenu(palette, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "More");
    HMENU menu = CreateMenu();
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(palette), "Palette");
    AppendMenu(menu, MF_STRING, 1999, "Configuration");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, 24310, "E&xit");
    return menu;
}

// GoogleTest makes a new fixture object for each test, so m_liveBefore is read before the body
// runs. Comparing with that count instead of zero keeps menus that were already alive from
// mattering.
class MenusTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(HandleTable::LiveCount(HandleKind::Menu), m_liveBefore); }
    std::size_t m_liveBefore = HandleTable::LiveCount(HandleKind::Menu);
};

} // namespace

TEST_F(MenusTest, TemplateAndApiBuildTheSameTree) {
    // One spec is stored under a number and under an upper-case name; byName then finds it with a
    // lower-case name and an explicit module handle instead of null.
    InstallResources(
        nullptr,
        std::move(ResourceTable().Menu(1900, CaptionMenu()).Menu("TCURSORINDICATORS", CaptionMenu())));
    HMENU built = CaptionMenuByApi();
    HMENU byId = LoadMenu(nullptr, MAKEINTRESOURCE(1900));
    HMENU byName = LoadMenu(GetModuleHandle(nullptr), "tcursorindicators");
    std::vector<std::uint8_t> bytes = BuildMenuTemplate(CaptionMenu());
    HMENU indirect = LoadMenuIndirect(bytes.data());
    ASSERT_TRUE(byId && byName && indirect);
    // The API-built tree is the reference, pinned to a literal so that dumps which are equal but
    // wrong cannot pass. The leading numbers are flags: 16 is MF_POPUP, 8 is MF_CHECKED and 1 is
    // MF_GRAYED.
    std::string expected = Dump(built);
    EXPECT_EQ(expected, "16 -1 Palette\n"
                        "  8 1041 Day\n"
                        "  0 1042 Twilight\n"
                        "  16 -1 More\n"
                        "    1 1044 Night\tF9\n"
                        "0 1999 Configuration\n"
                        "0 0 \n"
                        "0 24310 E&xit\n");
    EXPECT_EQ(Dump(byId), expected);
    EXPECT_EQ(Dump(byName), expected);
    EXPECT_EQ(Dump(indirect), expected);
    // Dump masks the separator flag away, so the full state is checked here.
    EXPECT_EQ(GetMenuState(byId, 2, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    // The byte above a popup's flags holds the count: Day, Twilight and More make 3, and Night
    // inside More is not counted.
    EXPECT_EQ(GetMenuState(byId, 0, MF_BYPOSITION) >> 8, 3u) << "a popup item counts its items";

    EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(1901)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // The four handles are separate trees, so each is destroyed on its own.
    for (HMENU menu : {built, byId, byName, indirect})
        EXPECT_TRUE(DestroyMenu(menu));
}

// Cuts the template at each length from 5 bytes to one short of complete and expects null each
// time. A load that built part of the tree before noticing the cut must also release it, or
// TearDown would count the leftover menus.
TEST_F(MenusTest, DamagedTemplatesLoadNothing) {
    std::vector<std::uint8_t> bytes = BuildMenuTemplate(CaptionMenu());
    for (std::size_t size = 5; size < bytes.size(); ++size) {
        InstallResources(
            nullptr, std::move(ResourceTable().Add(
                         RT_MENU, 7, {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)})));
        EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(7)), nullptr) << "cut at " << size;
    }
}

TEST_F(MenusTest, ItemStateChangesReportThePreviousState) {
    HMENU menu = CaptionMenuByApi();
    // item is an id or a position, depending on byFlags. The lambdas given for change must have no
    // captures, or they would not convert to a plain function pointer.
    struct Row {
        const char* name;
        UINT (*change)(HMENU);
        UINT expectedResult;
        UINT item, byFlags, expectedState;
    };
    // The rows share one menu, so their order matters: the first grays 1042 and gets MF_ENABLED
    // (0) back, the second enables it and gets the MF_GRAYED the first one left. Positions count
    // in the top menu, where 1 is Configuration and 3 is E&xit. A search by id goes down into
    // sub-menus, which is how 1044 is reached from the top.
    const Row rows[] = {
        {"gray a command in a sub-menu by id", [](HMENU m) { return EnableMenuItem(m, 1042, MF_GRAYED); },
         MF_ENABLED, 1042, MF_BYCOMMAND, MF_GRAYED},
        {"enable it again", [](HMENU m) { return EnableMenuItem(m, 1042, MF_ENABLED); }, MF_GRAYED, 1042,
         MF_BYCOMMAND, MF_ENABLED},
        {"enable a grayed item three deep", [](HMENU m) { return EnableMenuItem(m, 1044, MF_ENABLED); },
         MF_GRAYED, 1044, MF_BYCOMMAND, 0},
        {"uncheck the checked palette",
         [](HMENU m) { return static_cast<UINT>(CheckMenuItem(m, 1041, MF_UNCHECKED)); }, MF_CHECKED, 1041,
         MF_BYCOMMAND, 0},
        {"check by position",
         [](HMENU m) { return static_cast<UINT>(CheckMenuItem(m, 1, MF_BYPOSITION | MF_CHECKED)); },
         MF_UNCHECKED, 1, MF_BYPOSITION, MF_CHECKED},
        {"disable by position", [](HMENU m) { return EnableMenuItem(m, 3, MF_BYPOSITION | MF_DISABLED); }, 0,
         3, MF_BYPOSITION, MF_DISABLED},
        {"no such id", [](HMENU m) { return EnableMenuItem(m, 4242, MF_GRAYED); }, static_cast<UINT>(-1),
         4242, MF_BYCOMMAND, static_cast<UINT>(-1)},
        {"no such position", [](HMENU m) { return static_cast<UINT>(CheckMenuItem(m, 9, MF_BYPOSITION)); },
         static_cast<UINT>(-1), 9, MF_BYPOSITION, static_cast<UINT>(-1)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.change(menu), row.expectedResult) << row.name;
        EXPECT_EQ(GetMenuState(menu, row.item, row.byFlags), row.expectedState) << row.name;
    }
    // Clears any error left by the failing rows, so the code checked below comes from this call.
    SetLastError(0);
    EXPECT_EQ(GetMenuState(menu, 4242, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
    DestroyMenu(menu);
}

TEST_F(MenusTest, RadioChecksOneItemOfARange) {
    HMENU menu = CaptionMenuByApi();
    HMENU palette = GetSubMenu(menu, 0);
    // The call goes to the top menu though both ids lie in the palette, so the range is found by
    // searching down. Day starts out checked; choosing 1042 unchecks it and checks Twilight.
    ASSERT_TRUE(CheckMenuRadioItem(menu, 1041, 1042, 1042, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(palette, 0, MF_BYPOSITION), 0u);
    EXPECT_EQ(GetMenuState(palette, 1, MF_BYPOSITION), static_cast<UINT>(MF_CHECKED));
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    // The radio mark belongs to the item's type, not its state, so GetMenuState alone would not
    // show it.
    info.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfo(palette, 1, TRUE, &info));
    EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
    // The checked item must lie in the range, and the range in one menu.
    EXPECT_FALSE(CheckMenuRadioItem(menu, 1041, 1042, 1999, MF_BYCOMMAND));
    // 1041 lies in the palette and 1999 in the top menu, so this range spans two menus.
    EXPECT_FALSE(CheckMenuRadioItem(menu, 1041, 1999, 1041, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(palette, 1, MF_BYPOSITION), static_cast<UINT>(MF_CHECKED))
        << "a refused call changes nothing";
    DestroyMenu(menu);
}

TEST_F(MenusTest, InsertModifyRemoveAndDeleteKeepOwnershipStraight) {
    HMENU menu = CaptionMenuByApi();
    // Both handles are taken before insertions shift the positions, and later tell whether each
    // sub-menu still exists.
    HMENU palette = GetSubMenu(menu, 0);
    HMENU more = GetSubMenu(palette, 2);

    // The new item goes in before 1999, at position 1, making five items. Position 99 is past the
    // end, so the next call appends at index 5.
    ASSERT_TRUE(InsertMenu(menu, 1999, MF_BYCOMMAND | MF_STRING, 2001, "Centre on"));
    ASSERT_TRUE(InsertMenu(menu, 99, MF_BYPOSITION | MF_STRING, 2002, "Last"));
    EXPECT_EQ(GetMenuItemID(menu, 1), 2001u);
    EXPECT_EQ(GetMenuItemID(menu, 5), 2002u);
    EXPECT_FALSE(InsertMenu(menu, 4242, MF_BYCOMMAND | MF_STRING, 1, "x"));

    // Inserting by command goes into the sub-menu that holds the id.
    ASSERT_TRUE(InsertMenu(menu, 1042, MF_BYCOMMAND | MF_STRING, 1043, "Dusk"));
    EXPECT_EQ(GetMenuItemID(palette, 1), 1043u);

    // RemoveMenu hands the sub-menu back; DeleteMenu destroys it.
    ASSERT_TRUE(RemoveMenu(palette, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(more));
    // Appending gives more back to palette, so the DeleteMenu that follows destroys it as well.
    ASSERT_TRUE(AppendMenu(palette, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "More"));
    ASSERT_TRUE(DeleteMenu(palette, 3, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(more));

    // Modifying a popup item into a command destroys the sub-menu it opened.
    ASSERT_TRUE(ModifyMenu(menu, 0, MF_BYPOSITION | MF_STRING | MF_GRAYED, 1040, "Palettes"));
    EXPECT_FALSE(IsMenu(palette));
    EXPECT_EQ(GetMenuState(menu, 1040, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    char text[16];
    // Lengths leave out the terminator: "Palettes" gives 8, a buffer of 4 holds "Pal" and gives 3,
    // and a null buffer asks for the full length.
    EXPECT_EQ(GetMenuString(menu, 1040, text, sizeof text, MF_BYCOMMAND), 8);
    EXPECT_STREQ(text, "Palettes");
    EXPECT_EQ(GetMenuString(menu, 1040, text, 4, MF_BYCOMMAND), 3);
    EXPECT_STREQ(text, "Pal");
    EXPECT_EQ(GetMenuString(menu, 1040, nullptr, 0, MF_BYCOMMAND), 8);

    ASSERT_TRUE(DeleteMenu(menu, 24310, MF_BYCOMMAND));
    // The two insertions at the top made six items; removing E&xit leaves five.
    EXPECT_EQ(GetMenuItemCount(menu), 5);
    DestroyMenu(menu);
}

// A menu that could be reached from its own sub-menus would send a recursive walk such as Dump
// round without end.
TEST_F(MenusTest, AMenuCannotHoldItself) {
    HMENU top = CreatePopupMenu();
    HMENU middle = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(top, MF_POPUP, reinterpret_cast<UINT_PTR>(middle), "Middle"));
    EXPECT_FALSE(AppendMenu(top, MF_POPUP, reinterpret_cast<UINT_PTR>(top), "Self"));
    // top already holds middle, so this would close a loop of two menus.
    EXPECT_FALSE(AppendMenu(middle, MF_POPUP, reinterpret_cast<UINT_PTR>(top), "Loop"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_SUBMENU;
    info.hSubMenu = top;
    EXPECT_FALSE(SetMenuItemInfo(middle, 0, TRUE, &info));
    EXPECT_FALSE(InsertMenuItem(middle, 0, TRUE, &info));
    EXPECT_EQ(GetMenuItemCount(middle), 0);
    // Destroying top takes middle with it, so middle needs no call of its own.
    EXPECT_TRUE(DestroyMenu(top));
    EXPECT_FALSE(IsMenu(middle));
}

TEST_F(MenusTest, StaleAndForgedHandlesAreRefused) {
    HMENU stale = CreatePopupMenu();
    AppendMenu(stale, MF_STRING, 1, "One");
    DestroyMenu(stale);
    HMENU forged = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0x12345678));
    // This handle is live in the table, so finding it is not enough for a menu function; its kind
    // must match too.
    HMENU notAMenu =
        static_cast<HMENU>(HandleTable::Insert(std::make_shared<HandleObject>(HandleKind::Other)));
    char text[8];
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID;
    for (HMENU bad : {stale, forged, notAMenu, static_cast<HMENU>(nullptr)}) {
        SetLastError(0);
        EXPECT_FALSE(IsMenu(bad));
        EXPECT_FALSE(DestroyMenu(bad));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
        EXPECT_FALSE(AppendMenu(bad, MF_STRING, 2, "Two"));
        EXPECT_FALSE(InsertMenu(bad, 0, MF_BYPOSITION, 2, "Two"));
        EXPECT_FALSE(ModifyMenu(bad, 0, MF_BYPOSITION, 2, "Two"));
        EXPECT_FALSE(RemoveMenu(bad, 0, MF_BYPOSITION));
        EXPECT_FALSE(DeleteMenu(bad, 1, MF_BYCOMMAND));
        // The failure value follows the return type: -1 for states, counts and ids, null for a
        // sub-menu, 0 for a text length.
        EXPECT_EQ(EnableMenuItem(bad, 1, MF_GRAYED), static_cast<UINT>(-1));
        EXPECT_EQ(CheckMenuItem(bad, 1, MF_CHECKED), static_cast<DWORD>(-1));
        EXPECT_EQ(GetMenuItemCount(bad), -1);
        EXPECT_EQ(GetMenuItemID(bad, 0), static_cast<UINT>(-1));
        EXPECT_EQ(GetSubMenu(bad, 0), nullptr);
        EXPECT_EQ(GetMenuString(bad, 1, text, sizeof text, MF_BYCOMMAND), 0);
        EXPECT_FALSE(GetMenuItemInfo(bad, 1, FALSE, &info));
        EXPECT_FALSE(SetMenuItemInfo(bad, 1, FALSE, &info));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    }
    // Nor may a popup item open one.
    HMENU menu = CreatePopupMenu();
    // menu itself is valid here, so the error concerns the sub-menu handle.
    EXPECT_FALSE(AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(stale), "Gone"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    DestroyMenu(menu);
    // DestroyMenu refused this handle, so it is taken out of the table directly.
    HandleTable::Remove(notAMenu);
}

TEST_F(MenusTest, ItemInfoReadsAndWritesTheFieldsItsMaskNames) {
    HMENU menu = CreatePopupMenu();
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_DATA;
    info.wID = 6999;
    // The field is a non-const pointer because GetMenuItemInfo writes through it, so a literal
    // needs the cast.
    info.dwTypeData = const_cast<LPSTR>("Properties...");
    info.fState = MFS_DEFAULT | MFS_CHECKED;
    info.dwItemData = 77;
    ASSERT_TRUE(InsertMenuItem(menu, 0, TRUE, &info));
    // The refused insertion adds nothing, so 6999 stays at position 0 for the lookups below.
    info.cbSize = 12;
    EXPECT_FALSE(InsertMenuItem(menu, 0, TRUE, &info)) << "a record of unknown size";

    MENUITEMINFOA back{};
    back.cbSize = sizeof back;
    back.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_DATA | MIIM_SUBMENU;
    // FALSE looks the item up by id, TRUE by position. With dwTypeData null, cch receives the text
    // length.
    ASSERT_TRUE(GetMenuItemInfo(menu, 6999, FALSE, &back));
    EXPECT_EQ(back.cch, 13u) << "no buffer: the length";
    char text[6];
    back.dwTypeData = text;
    // cch works both ways: going in it is the buffer's 6 bytes, coming out the 5 characters copied
    // before the terminator.
    back.cch = sizeof text;
    ASSERT_TRUE(GetMenuItemInfo(menu, 0, TRUE, &back));
    EXPECT_STREQ(text, "Prope");
    EXPECT_EQ(back.cch, 5u);
    EXPECT_EQ(back.wID, 6999u);
    EXPECT_EQ(back.fState, MFS_DEFAULT | MFS_CHECKED);
    EXPECT_EQ(back.dwItemData, 77u);
    EXPECT_EQ(back.hSubMenu, nullptr);
    // The default item was set through MFS_DEFAULT in the state, without a call to
    // SetMenuDefaultItem.
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), 6999u);

    // Only the masked fields change.
    MENUITEMINFOA change{};
    change.cbSize = sizeof change;
    change.fMask = MIIM_STATE;
    // A state write replaces the whole state, so the check mark goes. MFS_GRAYED is 3, which is
    // MF_GRAYED (1) with MF_DISABLED (2).
    change.fState = MFS_GRAYED;
    ASSERT_TRUE(SetMenuItemInfo(menu, 6999, FALSE, &change));
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), static_cast<UINT>(MF_GRAYED | MF_DISABLED));
    // The text outlived the state write; 5 is again what fits in the buffer.
    EXPECT_EQ(GetMenuString(menu, 0, text, sizeof text, MF_BYPOSITION), 5);
    // An item of -1 means no default, both when setting and when asking.
    ASSERT_TRUE(SetMenuDefaultItem(menu, static_cast<UINT>(-1), FALSE));
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), static_cast<UINT>(-1));
    DestroyMenu(menu);
}
