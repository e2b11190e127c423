#include "platform/win32/kernel/LastError.h"
#include "platform/win32/menus/Menus.h"
#include "platform/win32/resources/MenuTemplate.h"
#include "platform/win32/resources/ResourceTable.h"

#include <cstdint>
#include <span>

namespace {

// A template given by address alone is read up to the end of its last item; this bounds the
// read of a damaged one (the largest template a 16-bit resource size can describe).
constexpr std::size_t kMaxIndirectTemplateBytes = 0xFFFF;

bool AppendItems(HMENU menu, const std::vector<MenuItemSpec>& items) {
    for (const MenuItemSpec& spec : items) {
        UINT state = spec.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK);
        if ((spec.flags & MF_POPUP) || !spec.items.empty()) {
            HMENU subMenu = CreatePopupMenu();
            if (!subMenu || !AppendItems(subMenu, spec.items) ||
                !AppendMenu(menu, MF_POPUP | state, reinterpret_cast<UINT_PTR>(subMenu), spec.text.c_str())) {
                DestroyMenu(subMenu);
                return false;
            }
            continue;
        }
        // A template writes a separator as an item with neither id nor text.
        bool separator = (spec.flags & MF_SEPARATOR) || (spec.id == 0 && spec.text.empty());
        if (!AppendMenu(menu, separator ? MF_SEPARATOR : MF_STRING | state, spec.id, spec.text.c_str()))
            return false;
    }
    return true;
}

HMENU MenuFromTemplate(std::span<const std::uint8_t> bytes) {
    ErrorOr<MenuSpec> spec = ParseMenuTemplate(bytes);
    if (!spec) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HMENU menu = CreateMenu();
    if (menu && !AppendItems(menu, spec->items)) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

} // namespace

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    HRSRC resource = FindResource(instance, name, RT_MENU);
    if (!resource)
        return nullptr;
    HGLOBAL data = LoadResource(instance, resource);
    const void* bytes = data ? LockResource(data) : nullptr;
    if (!bytes)
        return nullptr;
    return MenuFromTemplate({static_cast<const std::uint8_t*>(bytes), SizeofResource(instance, resource)});
}

HMENU LoadMenuIndirect(const void* menuTemplate) {
    if (!menuTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return MenuFromTemplate({static_cast<const std::uint8_t*>(menuTemplate), kMaxIndirectTemplateBytes});
}
