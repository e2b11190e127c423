/*
 * Finds menus and items behind handles. Searches walk the tree of submenus depth first, resolving
 * each submenu handle through HandleTable and stopping at a fixed depth. FindMenuObject and
 * FindMenuItem set the last error on failure; MenuContains does not.
 */
#include "platform/win32/menus/MenuObject.h"

#include "platform/win32/kernel/LastError.h"
#include "platform/win32/menus/Menus.h"

namespace {

// Deeper than this is a loop or a damaged menu, not one a person could open.
constexpr int kMaxMenuDepth = 32;

MenuItemRef FindByCommand(const std::shared_ptr<MenuObject>& menu, UINT id, int depth) {
    if (depth > kMaxMenuDepth)
        return {};
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        // An item that opens a submenu is searched through, never matched by its own id.
        if (item.subMenu) {
            if (auto sub = HandleTable::LookupAs<MenuObject>(item.subMenu, HandleKind::Menu))
                if (MenuItemRef found = FindByCommand(sub, id, depth + 1))
                    return found;
        } else if (item.id == id && !item.IsSeparator()) {
            // The index counts within the menu that holds the item, which may be a submenu of the
            // one asked for.
            return {menu, i};
        }
    }
    return {};
}

bool Contains(HMENU menu, HMENU candidate, int depth) {
    if (menu == candidate)
        return true;
    // Too deep counts as contained, so a loop ends the search with true.
    if (depth > kMaxMenuDepth)
        return true;
    auto object = HandleTable::LookupAs<MenuObject>(menu, HandleKind::Menu);
    if (!object)
        return false;
    for (const MenuItem& item : object->items)
        if (item.subMenu && Contains(item.subMenu, candidate, depth + 1))
            return true;
    return false;
}

} // namespace

bool MenuItem::IsSeparator() const {
    return (type & MFT_SEPARATOR) != 0;
}
bool MenuItem::IsGrayed() const {
    return (state & MFS_GRAYED) != 0;
}

std::shared_ptr<MenuObject> FindMenuObject(HMENU menu) {
    auto object = HandleTable::LookupAs<MenuObject>(menu, HandleKind::Menu);
    if (!object)
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    return object;
}

MenuItemRef FindMenuItem(HMENU menu, UINT item, bool byPosition) {
    auto object = FindMenuObject(menu);
    // Returns early so that the invalid-handle error is not overwritten by the one for a missing
    // item.
    if (!object)
        return {};
    MenuItemRef found;
    if (byPosition) {
        if (item < object->items.size())
            found = {object, item};
    } else {
        found = FindByCommand(object, item, 0);
    }
    if (!found)
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return found;
}

// A menu contains itself, even when its handle is not valid.
bool MenuContains(HMENU menu, HMENU candidate) {
    return Contains(menu, candidate, 0);
}
