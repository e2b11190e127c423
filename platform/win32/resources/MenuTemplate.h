// Menu templates in the standard binary layout: a header (version 0, offset 0) and the items
// in order, each a WORD of flags (MF_POPUP, MF_GRAYED, MF_CHECKED..., MF_END on the last item
// of its level), a WORD command id for plain items, and the 16-bit text. A popup's items follow
// it directly. A separator is a plain item with id 0 and no text.
#pragma once

#include "platform/base/ErrorOr.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct MenuItemSpec {
    std::string text; // empty with id 0: a separator
    UINT id = 0;
    UINT flags = 0;   // MF_GRAYED, MF_CHECKED, MF_MENUBARBREAK...; MF_POPUP when it has items
    std::vector<MenuItemSpec> items;

    static MenuItemSpec Separator() { return {}; }
};

struct MenuSpec {
    std::vector<MenuItemSpec> items;
};

// Template flags (the same values as the menu functions' MF_ flags).
constexpr WORD kMenuTemplatePopup = 0x0010;
constexpr WORD kMenuTemplateEnd = 0x0080;

std::vector<std::uint8_t> BuildMenuTemplate(const MenuSpec& menu);
ErrorOr<MenuSpec> ParseMenuTemplate(std::span<const std::uint8_t> bytes);
