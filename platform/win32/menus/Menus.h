// Menus as HMENU handles: building, editing and querying menus and their items, and loading
// them from menu templates.
//
// A menu owns the sub-menus of its popup items: DestroyMenu and DeleteMenu destroy them with
// it, RemoveMenu hands a sub-menu back to the caller. MF_BYCOMMAND finds the first item with
// the id, searching sub-menus depth first; MF_BYPOSITION counts from 0 in the menu itself.
// Stale and forged handles are refused with ERROR_INVALID_MENU_HANDLE, a missing item with
// ERROR_MENU_ITEM_NOT_FOUND. Menus belong to the GUI thread.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/menus/MenuFlags.h"

constexpr DWORD ERROR_MENU_ITEM_NOT_FOUND = 1456;

struct MENUITEMINFOA {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};
using MENUITEMINFO = MENUITEMINFOA;
using LPMENUITEMINFOA = MENUITEMINFOA*;
using LPCMENUITEMINFOA = const MENUITEMINFOA*;

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// `item` is the command id, or the sub-menu's handle with MF_POPUP.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);

// The previous state (MF_GRAYED/MF_DISABLED, MF_CHECKED), or -1 when there is no such item.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// Checks `check` with a radio mark and clears the marks of the other items from `first` to
// `last` (positions, or ids of items of one menu).
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);

HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
// The command id; -1 for a popup item or no item, 0 for a separator.
UINT GetMenuItemID(HMENU menu, int position);
// MF_ flags of the item; for a popup item the count of its items in the high byte. -1 for none.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Copies the text (at most maxCount - 1 characters and a zero); with a null buffer, the
// length. 0 for no item.
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags);

// From the module's RT_MENU resource (an ordinal or a name).
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
// From a standard menu template in memory, read up to the end of its last item.
HMENU LoadMenuIndirect(const void* menuTemplate);

// The names are the ANSI functions' own, so framework members of the same names are not renamed.
#define AppendMenuA AppendMenu
#define InsertMenuA InsertMenu
#define ModifyMenuA ModifyMenu
#define InsertMenuItemA InsertMenuItem
#define GetMenuItemInfoA GetMenuItemInfo
#define SetMenuItemInfoA SetMenuItemInfo
#define GetMenuStringA GetMenuString
#define LoadMenuA LoadMenu
#define LoadMenuIndirectA LoadMenuIndirect
