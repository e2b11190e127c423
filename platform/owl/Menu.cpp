/*
 * Forwards menu operations to the Win32 functions of the same names, and builds deep copies of
 * menus. The :: prefix is needed in the members, because the plain name would find the member
 * itself. Copying is a recursion: DeepCopy walks the items, CopyItem copies one, and for an item
 * with a sub-menu it calls DeepCopy again on a new popup. ShouldDelete decides whether the
 * destructor destroys the handle, so a menu must have just one owner, be it a TMenu or the menu it
 * is attached to.
 */
#include "platform/owl/Menu.h"

#include "platform/owl/Exceptions.h"
#include "platform/owl/Geometry.h"
#include "platform/owl/Module.h"
#include "platform/win32/kernel/LastError.h"

#include <algorithm>
#include <string>

namespace {

// Copies one item, with a new copy of the sub-menu it opens.
bool CopyItem(HMENU destination, HMENU source, int position) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING;
    // The first query has no text buffer and only yields the length in cch, without the
    // terminator. The second fetches the text: for "File" cch comes back as 4, and 5 is passed in
    // so the terminator fits.
    if (!GetMenuItemInfo(source, static_cast<UINT>(position), TRUE, &info))
        return false;
    std::string text(info.cch, '\0');
    info.dwTypeData = text.data();
    info.cch = static_cast<UINT>(text.size() + 1);
    if (!GetMenuItemInfo(source, static_cast<UINT>(position), TRUE, &info))
        return false;
    HMENU subMenu = nullptr;
    if (info.hSubMenu) {
        subMenu = CreatePopupMenu();
        // Must not delete: the handle is to belong to the inserted item, and an owning wrapper
        // would destroy it at the end of this block.
        TMenu copy(subMenu, TMenu::TAutoDelete::NoAutoDelete);
        TMenu::DeepCopy(copy, TMenu(info.hSubMenu));
        // Replaces the source's handle, so that the two menus don't share a sub-menu that
        // destroying either would take away.
        info.hSubMenu = subMenu;
    }
    info.dwTypeData = text.data();
    if (!InsertMenuItem(destination, static_cast<UINT>(GetMenuItemCount(destination)), TRUE, &info)) {
        // The new sub-menu was not attached to anything, so it has to be destroyed here or it
        // would leak.
        if (subMenu)
            DestroyMenu(subMenu);
        return false;
    }
    return true;
}

} // namespace

// The module's side of menus lives with them, so that TModule needs nothing of the menu API.
HMENU TModule::LoadMenu(TResId id) const {
    return ::LoadMenu(GetInstance(), id);
}

TMenu::TMenu(TAutoDelete autoDelete)
    : Handle(CreateMenu()), ShouldDelete(autoDelete == TAutoDelete::AutoDelete) {}

TMenu::TMenu(HMENU handle, TAutoDelete autoDelete)
    : Handle(handle), ShouldDelete(autoDelete == TAutoDelete::AutoDelete) {}

// By default the copy owns its new handle even when the original only borrows one.
TMenu::TMenu(const TMenu& original, TAutoDelete autoDelete)
    : Handle(CreateMenu()), ShouldDelete(autoDelete == TAutoDelete::AutoDelete) {
    DeepCopy(*this, original);
}

TMenu::TMenu(HINSTANCE instance, TResId resId) : Handle(::LoadMenu(instance, resId)), ShouldDelete(true) {
    // The destructor doesn't run after a throw here, but with a null handle there is nothing to
    // release.
    if (!Handle)
        throw TXOwl("Menu resource " + (resId.IsString() ? resId.Name() : std::to_string(resId.Id())) +
                    " not found in module");
}

TMenu::~TMenu() {
    if (ShouldDelete && Handle)
        ::DestroyMenu(Handle);
}

bool TMenu::AppendMenu(UINT flags, TMenuItem newItem, LPCSTR newString) {
    return ::AppendMenu(Handle, flags, newItem, newString) != FALSE;
}

bool TMenu::InsertMenu(UINT item, UINT flags, TMenuItem newItem, LPCSTR newString) {
    return ::InsertMenu(Handle, item, flags, newItem, newString) != FALSE;
}

bool TMenu::ModifyMenu(UINT item, UINT flags, TMenuItem newItem, LPCSTR newString) {
    return ::ModifyMenu(Handle, item, flags, newItem, newString) != FALSE;
}

// Detaches a sub-menu without destroying it, leaving the handle to the caller; DeleteMenu destroys
// the sub-menu along with the item.
bool TMenu::RemoveMenu(UINT item, UINT flags) {
    return ::RemoveMenu(Handle, item, flags) != FALSE;
}
bool TMenu::DeleteMenu(UINT item, UINT flags) {
    return ::DeleteMenu(Handle, item, flags) != FALSE;
}
UINT TMenu::EnableMenuItem(UINT item, UINT enable) {
    return ::EnableMenuItem(Handle, item, enable);
}
UINT TMenu::CheckMenuItem(UINT item, UINT check) {
    return ::CheckMenuItem(Handle, item, check);
}

bool TMenu::CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags) {
    return ::CheckMenuRadioItem(Handle, first, last, check, flags) != FALSE;
}

int TMenu::GetMenuItemCount() const {
    return ::GetMenuItemCount(Handle);
}
UINT TMenu::GetMenuItemID(int position) const {
    return ::GetMenuItemID(Handle, position);
}
// The handle still belongs to this menu, so wrap it without AutoDelete. It is null when the item
// opens no sub-menu.
HMENU TMenu::GetSubMenu(int position) const {
    return ::GetSubMenu(Handle, position);
}

int TMenu::GetMenuString(UINT item, LPSTR text, int count, UINT flags) const {
    return ::GetMenuString(Handle, item, text, count, flags);
}

UINT TMenu::GetMenuState(UINT item, UINT flags) const {
    return ::GetMenuState(Handle, item, flags);
}

void TMenu::DeepCopy(TMenu& destination, const TMenu& source, int offset, int count) {
    // Read once before the loop, so appending a menu to itself ends. An invalid source gives -1
    // and nothing is copied.
    int total = source.GetMenuItemCount();
    // Of 5 items, offset 2 and count 2 copy positions 2 and 3; a count of 9 stops at the last
    // item.
    int end = count < 0 ? total : std::min(total, offset + count);
    for (int position = std::max(offset, 0); position < end; ++position)
        CopyItem(destination, source, position);
}

TPopupMenu::TPopupMenu(TAutoDelete autoDelete) : TMenu(CreatePopupMenu(), autoDelete) {}

TPopupMenu::TPopupMenu(HMENU handle, TAutoDelete autoDelete) : TMenu(handle, autoDelete) {}

// Starts from CreatePopupMenu because a menu bar's handle can't be tracked; this is how a loaded
// bar's items become a context menu.
TPopupMenu::TPopupMenu(const TMenu& menu, TAutoDelete autoDelete) : TMenu(CreatePopupMenu(), autoDelete) {
    DeepCopy(*this, menu);
}

int TPopupMenu::TrackPopupMenu(UINT flags, int x, int y, int reserved, HWND window, const TRect* rect) {
    return ::TrackPopupMenu(Handle, flags, x, y, reserved, window, rect);
}

int TPopupMenu::TrackPopupMenu(UINT flags, const TPoint& point, int reserved, HWND window,
                               const TRect* rect) {
    return TrackPopupMenu(flags, point.x, point.y, reserved, window, rect);
}
