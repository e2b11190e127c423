// Menus of the framework: TMenu wraps one HMENU, owned (destroyed with the object, and with it
// its sub-menus) or borrowed; TPopupMenu is a popup menu that can be tracked.
//
// A copy is deep: the copy constructor and the popup copy of a menu build a new menu with new
// sub-menus, so the copy can be edited (checked, items removed, cascaded into another menu)
// without touching the original. A menu appended as a popup item to another belongs to that
// menu from then on; destroying the owner of a TMenu that was appended is harmless (the handle
// is stale by then and DestroyMenu refuses it).
#pragma once

#include "platform/owl/ResId.h"
#include "platform/win32/WinTypes.h"
#include "platform/win32/menus/Menus.h"
#include "platform/win32/menus/PopupTracking.h"

class TPoint;
class TRect;

// A command id, or a sub-menu's handle with MF_POPUP.
using TMenuItem = UINT_PTR;

class TMenu {
public:
    enum class TAutoDelete { NoAutoDelete, AutoDelete };

    // A new, empty menu bar.
    explicit TMenu(TAutoDelete autoDelete = TAutoDelete::AutoDelete);
    explicit TMenu(HMENU handle, TAutoDelete autoDelete = TAutoDelete::NoAutoDelete);
    TMenu(const TMenu& original, TAutoDelete autoDelete = TAutoDelete::AutoDelete);
    // Loaded from the module's menu resource; throws TXOwl when there is none.
    TMenu(HINSTANCE instance, TResId resId);
    virtual ~TMenu();
    TMenu& operator=(const TMenu&) = delete;

    HMENU GetHandle() const { return Handle; }
    operator HMENU() const { return Handle; }
    bool IsOK() const { return IsMenu(Handle) != FALSE; }

    bool AppendMenu(UINT flags, TMenuItem newItem = static_cast<TMenuItem>(-1), LPCSTR newString = nullptr);
    bool InsertMenu(UINT item, UINT flags, TMenuItem newItem = static_cast<TMenuItem>(-1),
                    LPCSTR newString = nullptr);
    bool ModifyMenu(UINT item, UINT flags, TMenuItem newItem = static_cast<TMenuItem>(-1),
                    LPCSTR newString = nullptr);
    bool RemoveMenu(UINT item, UINT flags);
    bool DeleteMenu(UINT item, UINT flags);
    UINT EnableMenuItem(UINT item, UINT enable);
    UINT CheckMenuItem(UINT item, UINT check);
    bool CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags);

    int GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    HMENU GetSubMenu(int position) const;
    int GetMenuString(UINT item, LPSTR text, int count, UINT flags) const;
    UINT GetMenuState(UINT item, UINT flags) const;

    // Appends copies of `source`'s items (from `offset`, `count` of them or all, sub-menus
    // copied too) to `destination`.
    static void DeepCopy(TMenu& destination, const TMenu& source, int offset = 0, int count = -1);

protected:
    HMENU Handle;
    bool ShouldDelete;
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TAutoDelete autoDelete = TAutoDelete::AutoDelete);
    explicit TPopupMenu(HMENU handle, TAutoDelete autoDelete = TAutoDelete::NoAutoDelete);
    // A popup menu holding copies of `menu`'s items (a loaded menu bar's, typically).
    explicit TPopupMenu(const TMenu& menu, TAutoDelete autoDelete = TAutoDelete::AutoDelete);
    TPopupMenu(const TPopupMenu& original) : TPopupMenu(static_cast<const TMenu&>(original)) {}

    // Runs the menu's loop; the choice arrives at `window` as WM_COMMAND (TrackPopupMenu).
    int TrackPopupMenu(UINT flags, int x, int y, int reserved, HWND window, const TRect* rect = nullptr);
    int TrackPopupMenu(UINT flags, const TPoint& point, int reserved, HWND window,
                       const TRect* rect = nullptr);
};
