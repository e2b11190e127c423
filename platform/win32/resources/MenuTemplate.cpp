/*
 * Converts between a tree of menu items and the flat bytes of a menu template. WriteItems and
 * ReadItems mirror each other: both recurse into a popup right after its text, and the end flag on
 * a level's last item is what brings the reader back up. ParseMenuTemplate checks the header
 * before it reads items and returns an error instead of a partial menu.
 */
#include "platform/win32/resources/MenuTemplate.h"

#include "platform/win32/resources/ResourceBytes.h"

namespace {

// Nesting deeper than this is a damaged template, not a menu a person could use.
constexpr int kMaxMenuDepth = 16;

void WriteItems(ResourceWriter& out, const std::vector<MenuItemSpec>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItemSpec& item = items[i];
        // The popup and end bits are worked out here from the tree and position, so a stray end
        // bit in the caller's flags cannot cut a level short.
        WORD flags = static_cast<WORD>(item.flags & ~(kMenuTemplatePopup | kMenuTemplateEnd));
        bool popup = !item.items.empty() || (item.flags & kMenuTemplatePopup);
        if (popup)
            flags |= kMenuTemplatePopup;
        if (i + 1 == items.size())
            flags |= kMenuTemplateEnd;
        out.Word(flags);
        // Popups have no id word. ReadItems relies on the popup flag to know whether one follows.
        if (!popup)
            out.Word(static_cast<WORD>(item.id));
        out.WideText(item.text);
        if (popup) {
            // An empty popup still needs one item to end its level.
            if (item.items.empty())
                WriteItems(out, {MenuItemSpec::Separator()});
            else
                WriteItems(out, item.items);
        }
    }
}

bool ReadItems(ResourceReader& in, std::vector<MenuItemSpec>& items, int depth) {
    // The top level is depth 0. The limit bounds the recursion when the bytes keep opening popups.
    if (depth > kMaxMenuDepth)
        return false;
    for (;;) {
        MenuItemSpec item;
        WORD flags = 0;
        if (!in.Word(flags))
            return false;
        if (!(flags & kMenuTemplatePopup)) {
            WORD id = 0;
            if (!in.Word(id))
                return false;
            item.id = id;
        }
        if (!in.WideText(item.text))
            return false;
        // The end bit describes position, not the item, so it is dropped; WriteItems sets it
        // afresh.
        item.flags = flags & ~kMenuTemplateEnd;
        if ((flags & kMenuTemplatePopup) && !ReadItems(in, item.items, depth + 1))
            return false;
        items.push_back(std::move(item));
        if (flags & kMenuTemplateEnd)
            return true;
    }
}

} // namespace

std::vector<std::uint8_t> BuildMenuTemplate(const MenuSpec& menu) {
    ResourceWriter out;
    out.Word(0); // version
    out.Word(0); // offset of the items after the header
    WriteItems(out, menu.items);
    return out.Release();
}

ErrorOr<MenuSpec> ParseMenuTemplate(std::span<const std::uint8_t> bytes) {
    ResourceReader in(bytes);
    WORD version = 0, offset = 0;
    if (!in.Word(version) || !in.Word(offset))
        return Error("menu template: shorter than its header");
    if (version != 0)
        return Error("menu template: version " + std::to_string(version) + " is not the standard layout");
    if (!in.Skip(offset))
        return Error("menu template: item offset " + std::to_string(offset) + " past the end");
    MenuSpec menu;
    // A menu without items is the 4 header bytes alone, as BuildMenuTemplate writes it, and
    // ReadItems would fail for want of a first item.
    if (in.Remaining() == 0)
        return menu;
    if (!ReadItems(in, menu.items, 0))
        return Error("menu template: items cut short or nested too deep at byte " + std::to_string(in.Offset()));
    return menu;
}
