/*
 * Builds the popup menu of a chain of UI objects, shows it, and sends commands to the chain's
 * handler window. A right click leads to ShowPopupMenu, which records the object as popup owner,
 * asks the objects of the chain in turn for their menus, nests these and tracks the outermost.
 * Objects made without a handler share one hidden handler window, whose lifetime follows a plain
 * static count without locking.
 */
#include "src/framework/PvUIObj.h"

#include "platform/owl/Window.h"
#include "platform/win32/windows.h"
#include "src/framework/UIDefaultHandler.h"

#include <vector>

TPvUIObj* TPvUIObj::s_popupOwner = nullptr;
TUIDefaultHandler* TPvUIObj::s_sharedHandler = nullptr;
int TPvUIObj::s_sharedHandlerUsers = 0;

DEFINE_RESPONSE_TABLE1(TPvUIObj, TEventHandler)
EV_WM_RBUTTONDOWN,
EV_COMMAND(kPropertiesCommand, OnProperties),
END_RESPONSE_TABLE;

namespace {
// Menus come from the program's own resources.
std::unique_ptr<TMenu> LoadObjectMenu(int menuId) {
    if (menuId == 0)
        return nullptr;
    return std::make_unique<TMenu>(GetModuleHandle(nullptr), TResId(menuId));
}
} // namespace

TPvUIObj::TPvUIObj(int menuId, const char* name, TWindow* handler, THandlerChoice choice)
    : Name(name != nullptr ? name : ""), Menu(LoadObjectMenu(menuId)), Handler(handler) {
    if (Handler == nullptr && choice == THandlerChoice::SharedWhenNone) {
        if (s_sharedHandler == nullptr)
            s_sharedHandler = new TUIDefaultHandler;
        // One count for each object that relies on the shared handler: the destructor that brings
        // it to 0 deletes the handler, and a later object creates a new one.
        ++s_sharedHandlerUsers;
        m_usesSharedHandler = true;
        Handler = s_sharedHandler;
    }
}

// Derived objects end their own running command in their destructors: this one can only call
// its own (empty) EndCommand by now.
TPvUIObj::~TPvUIObj() {
    if (s_popupOwner == this)
        s_popupOwner = nullptr;
    // The rest of the chain goes first, so its objects give up their counts on the shared handler
    // before this one does.
    Next.reset();
    Menu.reset();
    if (m_usesSharedHandler && --s_sharedHandlerUsers == 0) {
        delete s_sharedHandler;
        s_sharedHandler = nullptr;
    }
}

void TPvUIObj::SendCommand(UINT command) const {
    // With lParam 0 the message has the form of a menu choice, so commands sent here and picked in
    // a popup arrive alike.
    if (Handler != nullptr && Handler->GetHandle() != nullptr)
        ::SendMessage(Handler->GetHandle(), WM_COMMAND, command, 0);
}

std::unique_ptr<TPopupMenu> TPvUIObj::GetPopupMenu() {
    if (Menu == nullptr) {
        if (!IsCascaded()) {
            SendCommand(kPropertiesCommand);
            return nullptr;
        }
        auto menu = std::make_unique<TPopupMenu>();
        menu->AppendMenu(MF_STRING, kPropertiesCommand, "Properties");
        return menu;
    }
    if (Menu->GetMenuItemCount() == 1 && !IsCascaded()) {
        SendCommand(Menu->GetMenuItemID(0));
        return nullptr;
    }
    // ShowPopupMenu appends cascaded menus to the result and destroys it afterwards, so it gets a
    // TPopupMenu object separate from Menu.
    return std::make_unique<TPopupMenu>(*Menu);
}

bool TPvUIObj::BeginCommand(int) { return false; }

void TPvUIObj::RepeatCommand() {
    if (Command > 0)
        SendCommand(static_cast<UINT>(Command));
}

bool TPvUIObj::ShowPopupMenu(const TRect& area, int placement) {
    if (Handler == nullptr)
        return true;
    // This has to precede GetPopupMenu, which may already send a command that the shared handler
    // directs by the popup owner.
    SetPopupOwner(this);
    // Read before the menu is asked for: sending a command may delete this object.
    const HWND owner = Handler->GetHandle();
    std::unique_ptr<TPopupMenu> first = GetPopupMenu();
    // Null means that a command may have run and deleted this object, so not even Next may be read
    // any more.
    if (first == nullptr)
        return false;

    // Each further menu goes inside the previous one, after a separator, under its object's name.
    std::vector<std::unique_ptr<TPopupMenu>> nested;
    TPopupMenu* into = first.get();
    for (TPvUIObj* object = Next.get(); object != nullptr; object = object->Next.get()) {
        object->m_cascaded = true;
        std::unique_ptr<TPopupMenu> menu = object->GetPopupMenu();
        object->m_cascaded = false;
        if (menu == nullptr)
            continue;
        // For a chain A, B, C, the menu of B goes into that of A and the menu of C into that of B.
        // If B gives none, C goes into A's.
        into->AppendMenu(MF_SEPARATOR);
        into->AppendMenu(MF_POPUP, reinterpret_cast<TMenuItem>(menu->GetHandle()), object->Name.c_str());
        into = menu.get();
        nested.push_back(std::move(menu));
    }

    TPoint point;
    TPMPARAMS params{};
    UINT flags = 0;
    GetPopupPlacement(point, area, placement, params, flags);
    const BOOL shown = TrackPopupMenuEx(first->GetHandle(), flags, point.x, point.y, owner, &params);
    // The first menu takes the cascaded ones with it; their own handles are stale by then.
    first.reset();
    nested.clear();
    return shown != FALSE;
}

void TPvUIObj::GetPopupPlacement(TPoint& point, const TRect& area, int placement, TPMPARAMS& params,
                                 UINT& flags) {
    params.cbSize = sizeof params;
    params.rcExclude = area;
    switch (placement) {
    case 1:
        // The half is rounded up: an area from 10 to 21 gives x = (10 + 21 + 1) / 2 = 16.
        point = TPoint((area.left + area.right + 1) / 2, area.top + 1);
        flags = TPM_CENTERALIGN | TPM_VERTICAL;
        break;
    case 2:
        point = TPoint((area.left + area.right + 1) / 2, area.bottom + 1);
        flags = TPM_CENTERALIGN | TPM_VERTICAL;
        break;
    case 3:
    case 5:
    case 7:
        point = TPoint(area.left + 1, area.top + 1);
        flags = TPM_RIGHTALIGN;
        break;
    default:
        point = TPoint(area.right + 1, area.top + 1);
        flags = TPM_LEFTALIGN | TPM_TOPALIGN;
        break;
    }
}

bool TPvUIObj::ExecuteLastMenuItem() {
    if (Menu == nullptr || Menu->GetMenuItemCount() < 2)
        return false;
    SendCommand(Menu->GetMenuItemID(Menu->GetMenuItemCount() - 1));
    return true;
}

void TPvUIObj::EvRButtonDown(UINT, const TPoint&) {
    // The click position plays no part: the menu opens beside the top right corner of the
    // handler's whole window.
    if (Handler != nullptr)
        ShowPopupMenu(Handler->GetWindowRect(), 0);
}
