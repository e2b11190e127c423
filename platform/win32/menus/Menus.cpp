/*
 * Keeps menus as ordered item lists behind handles and carries out the edits and queries made on
 * them. Most calls turn a handle plus a position or command id into an item reference through
 * FindMenuItem, which also sets the last error when nothing matches, and then read or change that
 * item in place. New items are built in a local MenuItem first, by ItemFromFlags for the
 * flag-style calls and by ApplyItemInfo for the record-style ones, and stored after the checks
 * pass. A command id can name an item in a nested sub-menu, so the menu object changed need not be
 * the one passed in. Sub-menus are linked by handle, and DestroyTree follows those links.
 */
#include "platform/win32/menus/Menus.h"

#include "platform/win32/kernel/LastError.h"
#include "platform/win32/menus/MenuObject.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The -1 result of the UINT queries; SetMenuDefaultItem also takes it as an item, meaning "no
// default".
constexpr UINT kFail = static_cast<UINT>(-1);
// State bits outside this mask are dropped when a MENUITEMINFOA is applied and when GetMenuState
// reports an item.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
constexpr UINT kTypeBits =
    MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_RADIOCHECK | MFT_SEPARATOR | MFT_RIGHTJUSTIFY;
// The size of the record before its last field was added; callers of that age still work.
constexpr UINT kOldItemInfoSize = offsetof(MENUITEMINFOA, hbmpItem);

// The handle table shares ownership of the new object, so the menu lives until DestroyTree removes
// its handle. A null handle from the table is reported as lack of memory.
HMENU NewMenu(bool popup) {
    HMENU handle = static_cast<HMENU>(HandleTable::Insert(std::make_shared<MenuObject>(popup)));
    if (!handle)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}

// Removes the handle before walking the items, so a menu met a second time is no longer in the
// table and ends that branch. The local shared pointer keeps the item list alive during the walk,
// and the depth limit bounds the recursion.
void DestroyTree(HMENU menu, int depth) {
    auto object = std::static_pointer_cast<MenuObject>(HandleTable::Remove(menu));
    if (!object || depth > 32)
        return;
    for (const MenuItem& item : object->items)
        if (item.subMenu)
            DestroyTree(item.subMenu, depth + 1);
}

// A sub-menu may join `menu` when it is live and does not hold `menu` already.
bool AcceptableSubMenu(HMENU menu, HMENU subMenu) {
    // Liveness comes first because the loop check below needs a menu to walk; each refusal sets
    // its own error.
    if (!HandleTable::Lookup(subMenu, HandleKind::Menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return false;
    }
    // If A already holds B, adding A to B is refused here, and so is adding a menu to itself. A
    // loop would break the depth-first searches and the ownership of sub-menus.
    if (MenuContains(subMenu, menu)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

// The item AppendMenu, InsertMenu and ModifyMenu describe by flags, id and text.
bool ItemFromFlags(HMENU menu, UINT flags, UINT_PTR idOrMenu, LPCSTR text, MenuItem& out) {
    // Refused before `out` is touched. With these flags the text argument would not be a string,
    // so it must not be copied as one.
    if (flags & (MF_BITMAP | MF_OWNERDRAW)) {
        SetLastError(ERROR_NOT_SUPPORTED); // no program of ours draws its own items
        return false;
    }
    // Starts from a blank item, so nothing of an earlier item survives; ModifyMenu puts the data
    // value back itself.
    out = {};
    // MF_DEFAULT is not taken from the flags: the default item is set through SetMenuDefaultItem
    // or a MENUITEMINFOA.
    out.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE);
    out.type = flags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY | MF_SEPARATOR);
    if (flags & MF_POPUP) {
        HMENU subMenu = reinterpret_cast<HMENU>(idOrMenu);
        if (!AcceptableSubMenu(menu, subMenu))
            return false;
        out.subMenu = subMenu;
        // A popup item's id is its sub-menu handle cut to a UINT. GetMenuItemID does not report it
        // and answers -1 for such items.
        out.id = static_cast<UINT>(idOrMenu);
    } else {
        out.id = static_cast<UINT>(idOrMenu);
    }
    // A separator drops any text passed with it, and a null text leaves the item's text empty.
    if (!(flags & MF_SEPARATOR) && text)
        out.text = text;
    return true;
}

// An index past the end appends: index 10 in a menu of 3 items becomes 3. The clamp is needed
// because inserting beyond end() is undefined.
void InsertAt(MenuObject& object, std::size_t index, MenuItem item) {
    index = std::min(index, object.items.size());
    object.items.insert(object.items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
}

// Where a new item goes for InsertMenu and InsertMenuItem: before the item named, or at the
// end for a position past the last one.
bool InsertionPoint(HMENU menu, UINT position, bool byPosition, std::shared_ptr<MenuObject>& into,
                    std::size_t& index) {
    // A position refers to `menu` itself and is not range-checked here, since InsertAt clamps it;
    // position -1 therefore appends.
    if (byPosition) {
        into = FindMenuObject(menu);
        index = position;
        return into != nullptr;
    }
    MenuItemRef ref = FindMenuItem(menu, position, false);
    if (!ref)
        return false;
    // A command id may be found in a nested sub-menu, and the new item then goes into that menu,
    // just before the item found.
    into = ref.menu;
    index = ref.index;
    return true;
}

// Builds the GetMenuState result. The radio-check type bit is left out of it.
UINT ItemFlags(const MenuItem& item) {
    UINT flags = (item.state & kStateBits) | (item.type & kTypeBits & ~MFT_RADIOCHECK);
    if (item.subMenu) {
        auto sub = HandleTable::LookupAs<MenuObject>(item.subMenu, HandleKind::Menu);
        // The count has one byte, so 300 items report as 255; a sub-menu whose handle is stale
        // counts as 0.
        UINT count = sub ? static_cast<UINT>(std::min<std::size_t>(sub->items.size(), 0xFF)) : 0;
        // The bits above the low byte are cleared first, because the count takes their place. A
        // grayed popup item with 5 items gives 0x1 | 0x10 | 0x500 = 0x511.
        flags = (flags & 0xFF) | MF_POPUP | (count << 8);
    }
    return flags;
}

// Copies `text` as GetMenuString and GetMenuItemInfo do; returns the count copied, or the
// length when there is no buffer.
UINT CopyText(const std::string& text, LPSTR buffer, UINT capacity) {
    // This test also keeps capacity - 1 below from wrapping round at zero.
    if (!buffer || capacity == 0)
        return static_cast<UINT>(text.size());
    // One character is kept for the terminator: "Open" with a capacity of 3 copies "Op" and
    // returns 2.
    UINT count = static_cast<UINT>(std::min<std::size_t>(text.size(), capacity - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return count;
}

// Must pass before other fields of the record are read or written. Both accepted sizes can be
// served because the code here does not touch hbmpItem, the field the shorter record lacks.
bool ValidInfoSize(UINT size) {
    if (size == sizeof(MENUITEMINFOA) || size == kOldItemInfoSize)
        return true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

// Applies the fields of `info` its mask names to `item`.
bool ApplyItemInfo(HMENU menu, const MENUITEMINFOA& info, MenuItem& item) {
    UINT mask = info.fMask;
    // Both refusals come before the first write, so on failure the item is unchanged.
    if ((mask & (MIIM_TYPE | MIIM_FTYPE)) && (info.fType & (MFT_BITMAP | MFT_OWNERDRAW))) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    if ((mask & MIIM_SUBMENU) && info.hSubMenu && !AcceptableSubMenu(menu, info.hSubMenu))
        return false;
    // The type is replaced as a whole, so a radio mark set earlier is lost unless fType repeats
    // it.
    if (mask & (MIIM_TYPE | MIIM_FTYPE))
        item.type = info.fType & kTypeBits;
    // MIIM_STRING sets the text whatever the type is, while MIIM_TYPE sets it for non-separators
    // and clears it for separators. A null dwTypeData gives an empty text.
    if ((mask & MIIM_STRING) || ((mask & MIIM_TYPE) && !(info.fType & MFT_SEPARATOR)))
        item.text = info.dwTypeData ? info.dwTypeData : "";
    if ((mask & MIIM_TYPE) && (info.fType & MFT_SEPARATOR))
        item.text.clear();
    if (mask & MIIM_STATE)
        item.state = info.fState & kStateBits;
    if (mask & MIIM_ID)
        item.id = info.wID;
    if (mask & MIIM_SUBMENU)
        item.subMenu = info.hSubMenu; // a sub-menu replaced here goes back to the caller
    if (mask & MIIM_DATA)
        item.data = info.dwItemData;
    return true;
}

bool RemoveItem(HMENU menu, UINT position, UINT flags, bool destroySubMenu) {
    MenuItemRef ref = FindMenuItem(menu, position, (flags & MF_BYPOSITION) != 0);
    if (!ref)
        return false;
    // Read before the erase: afterwards the same index refers to the next item, or to none.
    HMENU subMenu = ref.Item().subMenu;
    ref.menu->items.erase(ref.menu->items.begin() + static_cast<std::ptrdiff_t>(ref.index));
    // The item is already gone at this point, so the menu does not keep an item that opens a
    // destroyed sub-menu.
    if (destroySubMenu && subMenu)
        DestroyTree(subMenu, 0);
    return true;
}

} // namespace

HMENU CreateMenu() {
    return NewMenu(false);
}
HMENU CreatePopupMenu() {
    return NewMenu(true);
}

// The lookup also makes sure the handle is a menu, because DestroyTree casts what it removes
// without a check of its own. An item elsewhere that opens this menu is not updated and keeps a
// stale handle.
BOOL DestroyMenu(HMENU menu) {
    if (!FindMenuObject(menu))
        return FALSE;
    DestroyTree(menu, 0);
    return TRUE;
}

// Asks the table directly, since a false answer here is a result and FindMenuObject would set the
// last error.
BOOL IsMenu(HMENU menu) {
    return HandleTable::Lookup(menu, HandleKind::Menu) != nullptr;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text) {
    auto object = FindMenuObject(menu);
    MenuItem entry;
    // The menu is tested first, so a bad menu handle is reported ahead of a bad item description.
    if (!object || !ItemFromFlags(menu, flags, item, text, entry))
        return FALSE;
    object->items.push_back(std::move(entry));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text) {
    std::shared_ptr<MenuObject> into;
    std::size_t index = 0;
    MenuItem entry;
    // Both the place and the new item are settled before the list changes, so a failed call leaves
    // the menu as it was.
    if (!InsertionPoint(menu, position, (flags & MF_BYPOSITION) != 0, into, index) ||
        !ItemFromFlags(menu, flags, item, text, entry))
        return FALSE;
    InsertAt(*into, index, std::move(entry));
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text) {
    MenuItemRef ref = FindMenuItem(menu, position, (flags & MF_BYPOSITION) != 0);
    MenuItem entry;
    if (!ref || !ItemFromFlags(menu, flags, item, text, entry))
        return FALSE;
    // Taken before the assignment below overwrites the item, which holds the handle of the
    // sub-menu to destroy.
    HMENU oldSubMenu = ref.Item().subMenu;
    // The flags, id and text are replaced entirely; the data value is the one field carried over.
    entry.data = ref.Item().data;
    ref.Item() = std::move(entry);
    // The sub-menu an item opened goes with it, unless the new item opens the same one.
    if (oldSubMenu && oldSubMenu != ref.Item().subMenu)
        DestroyTree(oldSubMenu, 0);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    return RemoveItem(menu, position, flags, false);
}
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return RemoveItem(menu, position, flags, true);
}

BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<MenuObject> into;
    std::size_t index = 0;
    MenuItem entry;
    // The size is checked first, then the place, then the fields. `entry` starts blank, so fields
    // the mask does not name keep their defaults.
    if (!ValidInfoSize(info->cbSize) || !InsertionPoint(menu, item, byPosition != 0, into, index) ||
        !ApplyItemInfo(menu, *info, entry))
        return FALSE;
    InsertAt(*into, index, std::move(entry));
    return TRUE;
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!ValidInfoSize(info->cbSize))
        return FALSE;
    MenuItemRef ref = FindMenuItem(menu, item, byPosition != 0);
    if (!ref)
        return FALSE;
    // Works on a copy that is stored on success; fields outside the mask keep their current
    // values.
    MenuItem changed = ref.Item();
    if (!ApplyItemInfo(menu, *info, changed))
        return FALSE;
    ref.Item() = std::move(changed);
    return TRUE;
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!ValidInfoSize(info->cbSize))
        return FALSE;
    MenuItemRef ref = FindMenuItem(menu, item, byPosition != 0);
    if (!ref)
        return FALSE;
    const MenuItem& entry = ref.Item();
    UINT mask = info->fMask;
    if (mask & (MIIM_TYPE | MIIM_FTYPE))
        info->fType = entry.type;
    if (mask & MIIM_STATE)
        info->fState = entry.state;
    if (mask & MIIM_ID)
        info->wID = entry.id;
    if (mask & MIIM_SUBMENU)
        info->hSubMenu = entry.subMenu;
    // Items store no check mark bitmaps, so both are reported as null.
    if (mask & MIIM_CHECKMARKS)
        info->hbmpChecked = info->hbmpUnchecked = nullptr;
    if (mask & MIIM_DATA)
        info->dwItemData = entry.data;
    // On input cch is the buffer's capacity, on output the count copied. A caller can pass a null
    // buffer to get the length, say 4, and then call again with cch 5. A separator asked for by
    // MIIM_TYPE alone leaves cch unchanged.
    if ((mask & MIIM_STRING) || ((mask & MIIM_TYPE) && !entry.IsSeparator()))
        info->cch = CopyText(entry.text, info->dwTypeData, info->cch);
    return TRUE;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItemRef ref = FindMenuItem(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!ref)
        return kFail;
    UINT previous = ref.Item().state & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so flags with neither of them enable the item.
    ref.Item().state = (ref.Item().state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItemRef ref = FindMenuItem(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!ref)
        return kFail;
    DWORD previous = ref.Item().state & MF_CHECKED;
    // Without MF_CHECKED in the flags the mark is removed. A previous value of 0 means unchecked,
    // as distinct from -1 for no item.
    ref.Item().state = (ref.Item().state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    bool byPosition = (flags & MF_BYPOSITION) != 0;
    MenuItemRef firstRef = FindMenuItem(menu, first, byPosition);
    MenuItemRef lastRef = FindMenuItem(menu, last, byPosition);
    MenuItemRef checkRef = FindMenuItem(menu, check, byPosition);
    if (!firstRef || !lastRef || !checkRef)
        return FALSE;
    // The range is positions in one menu; ids of items in different menus make no group.
    std::size_t from = std::min(firstRef.index, lastRef.index), to = std::max(firstRef.index, lastRef.index);
    // The ends may come in either order: first 4, last 2 and check 3 give the range 2 to 4. The
    // item to check must lie inside it; nothing has been changed when this refuses.
    if (firstRef.menu != lastRef.menu || checkRef.menu != firstRef.menu || checkRef.index < from ||
        checkRef.index > to) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (std::size_t i = from; i <= to; ++i) {
        MenuItem& entry = firstRef.menu->items[i];
        if (i == checkRef.index) {
            entry.state |= MF_CHECKED;
            entry.type |= MFT_RADIOCHECK;
        } else {
            // The check goes but the radio type stays, so an item checked again through
            // CheckMenuItem still has a radio mark.
            entry.state &= ~MF_CHECKED;
        }
    }
    return TRUE;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
    auto object = FindMenuObject(menu);
    if (!object)
        return FALSE;
    MenuItemRef ref;
    // With item -1 `ref` stays empty, and the code below then just clears the default of `menu`.
    if (item != kFail) {
        ref = FindMenuItem(menu, item, byPosition != 0);
        if (!ref)
            return FALSE;
    }
    // Clears the menu that holds the item, so that it has at most one default afterwards. If the
    // id was found in a sub-menu, the default of the outer menu is left alone.
    for (MenuItem& entry : (ref ? ref.menu : object)->items)
        entry.state &= ~MF_DEFAULT;
    if (ref)
        ref.Item().state |= MF_DEFAULT;
    return TRUE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT) {
    auto object = FindMenuObject(menu);
    if (!object)
        return kFail;
    // Looks at the items of this menu and does not descend into sub-menus; the last parameter is
    // ignored.
    for (std::size_t i = 0; i < object->items.size(); ++i)
        if (object->items[i].state & MF_DEFAULT)
            return byPosition ? static_cast<UINT>(i) : object->items[i].id;
    return kFail;
}

HMENU GetSubMenu(HMENU menu, int position) {
    if (position < 0) {
        // Called for its side effect: a bad handle still sets the last error although the position
        // is already known to be useless.
        FindMenuObject(menu);
        return nullptr;
    }
    MenuItemRef ref = FindMenuItem(menu, static_cast<UINT>(position), true);
    return ref ? ref.Item().subMenu : nullptr;
}

int GetMenuItemCount(HMENU menu) {
    auto object = FindMenuObject(menu);
    return object ? static_cast<int>(object->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    if (position < 0)
        return kFail;
    MenuItemRef ref = FindMenuItem(menu, static_cast<UINT>(position), true);
    // Popup items are refused before the id is read, since theirs is derived from a handle.
    if (!ref || ref.Item().subMenu)
        return kFail;
    return ref.Item().IsSeparator() ? 0 : ref.Item().id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItemRef ref = FindMenuItem(menu, item, (flags & MF_BYPOSITION) != 0);
    return ref ? ItemFlags(ref.Item()) : kFail;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags) {
    MenuItemRef ref = FindMenuItem(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!ref)
        return 0;
    // Done after the item is found, so a failed call leaves the buffer untouched.
    if (buffer && maxCount > 0)
        buffer[0] = '\0';
    // A maxCount of zero or less becomes capacity 0, which makes CopyText return the full length
    // instead of copying.
    return static_cast<int>(
        CopyText(ref.Item().text, buffer, maxCount > 0 ? static_cast<UINT>(maxCount) : 0));
}
