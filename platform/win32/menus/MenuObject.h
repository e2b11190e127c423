// The object behind an HMENU: its items in order. Sub-menus are held by handle, so a sub-menu
// destroyed on its own leaves a stale handle that every use refuses, never a dangling pointer.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/kernel/HandleTable.h"

#include <memory>
#include <string>
#include <vector>

struct MenuItem {
    UINT type = 0;  // MFT_ flags: MFT_SEPARATOR, MFT_RADIOCHECK, MFT_MENUBREAK...
    UINT state = 0; // MFS_ flags: MFS_GRAYED, MFS_CHECKED, MFS_HILITE, MFS_DEFAULT
    UINT id = 0;
    HMENU subMenu = nullptr; // owned: a popup item
    std::string text;        // '&' marks the mnemonic, '\t' starts the accelerator column
    ULONG_PTR data = 0;

    bool IsSeparator() const;
    bool IsGrayed() const;
};

class MenuObject final : public HandleObject {
public:
    explicit MenuObject(bool popup) : HandleObject(HandleKind::Menu), popup(popup) {}
    bool popup; // from CreatePopupMenu (a menu bar otherwise)
    std::vector<MenuItem> items;
};

// The menu of a live handle, or null with ERROR_INVALID_MENU_HANDLE set.
std::shared_ptr<MenuObject> FindMenuObject(HMENU menu);

// An item found by position or by command (sub-menus searched depth first).
struct MenuItemRef {
    std::shared_ptr<MenuObject> menu;
    std::size_t index = 0;
    MenuItem& Item() const { return menu->items[index]; }
    explicit operator bool() const { return menu != nullptr; }
};
// Null with ERROR_MENU_ITEM_NOT_FOUND (or ERROR_INVALID_MENU_HANDLE) set when there is none.
MenuItemRef FindMenuItem(HMENU menu, UINT item, bool byPosition);

// True when `menu` is `candidate` or holds it at any depth: making `menu` a sub-menu of
// `candidate` would then close a loop.
bool MenuContains(HMENU menu, HMENU candidate);
