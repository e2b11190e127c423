// Chart UI objects: what the user picks on the chart with the right button (a way point, a leg,
// a mariner object, the own vessel...) while the interaction lasts. An object has a name, an
// optional popup menu with a response table for its commands, and hooks for commands that take
// the mouse (placing or moving a point). Objects picked at one place are chained behind the first
// one: its popup menu shows the first object's menu with the menus of the others cascading from
// it, each nested in the previous one under the object's name.
//
// Commands reach objects through their handler window: a TUIHandlerWindow (the map caption) that
// activates the object holding the chosen command, or, for objects made without one, the shared
// hidden TUIDefaultHandler, which hands the command to the chain of the object whose popup was
// shown last (the popup owner).
//
// Objects are deleted by their handler while one of their own calls may still run (a command
// sent while the popup menu is being built): after a call that sends a command the object
// touches nothing of itself.
#pragma once

#include "platform/owl/Geometry.h"
#include "platform/owl/Menu.h"
#include "platform/owl/ResponseTable.h"

#include <cstdint>
#include <memory>
#include <string>

class TWindow;
class TUIDefaultHandler;

// Sent to a handler window: wParam the command (0xFFFFFFFF for none), lParam the object to
// activate, or 0 to end and delete the active chain.
constexpr UINT kActivateUIObjMessage = WM_USER + 100;
// "Properties": the command of an object without a menu.
constexpr UINT kPropertiesCommand = 6999;

class TPvUIObj : public virtual TEventHandler {
public:
    enum class THandlerChoice { GivenOnly, SharedWhenNone };

    // menuId 0: no menu. Without a handler and with SharedWhenNone (every object of the system),
    // the object uses the shared hidden handler. Throws TXOwl when the menu resource is missing.
    TPvUIObj(int menuId, const char* name, TWindow* handler,
             THandlerChoice choice = THandlerChoice::SharedWhenNone);
    ~TPvUIObj() override;
    TPvUIObj(const TPvUIObj&) = delete;
    TPvUIObj& operator=(const TPvUIObj&) = delete;

    std::string Name;
    std::unique_ptr<TPvUIObj> Next; // the rest of the chain
    std::unique_ptr<TMenu> Menu;
    std::uint32_t State = 0; // the derived class's own
    int Command = -1;        // the running command, -1 when none
    TWindow* Handler;        // not owned

    // The menu to show, the caller's. The first object of a shown chain sends its only command
    // at once instead (6999 without a menu, the one item of a one-item menu) and returns null,
    // after which it may have been deleted. A chained object never sends: it offers its one
    // command as a one-item menu, so that nothing runs unless the user chooses it.
    virtual std::unique_ptr<TPopupMenu> GetPopupMenu();
    virtual void SuspendCommand() {}
    virtual void ResumeCommand() {}
    // Whether the object takes the command; its handler then makes it the running one.
    virtual bool BeginCommand(int command);
    virtual void EndCommand() {}
    virtual void RepeatCommand();
    // Shows the popup menu of the chain at `area` (screen coordinates), placed by `placement`
    // (GetPopupPlacement); the choice arrives at the handler window as WM_COMMAND. True without a
    // handler (nothing shown); false when there was no menu to show.
    virtual bool ShowPopupMenu(const TRect& area, int placement);
    // Codes 0, 4, 6, 8 (and any other): beside the area's top right; 1 and 2: centred on the
    // area's top, resp. below its bottom; 3, 5, 7: left of its top left. The area is excluded.
    virtual void GetPopupPlacement(TPoint& point, const TRect& area, int placement, TPMPARAMS& params,
                                   UINT& flags);
    virtual bool ExecuteLastMenuItem();
    virtual void SpareHook() {}
    // The cursor in the map window's centre-origin, y-up pixels while a command runs.
    virtual void TrackCursor(const TPoint&) {}
    virtual void CreateInfoWindow(TWindow*, const TRect&) {}

    void EvRButtonDown(UINT modKeys, const TPoint& point);
    void OnProperties() {}

    // The object whose popup menu was shown last; cleared when it goes.
    static TPvUIObj* GetPopupOwner() { return s_popupOwner; }
    static void SetPopupOwner(TPvUIObj* object) { s_popupOwner = object; }
    static TUIDefaultHandler* SharedHandler() { return s_sharedHandler; }

    DECLARE_RESPONSE_TABLE(TPvUIObj);

protected:
    // True while the object's menu is asked for as part of another object's cascade.
    bool IsCascaded() const { return m_cascaded; }
    // Sends a command to the handler, synchronously.
    void SendCommand(UINT command) const;

private:
    bool m_cascaded = false;
    bool m_usesSharedHandler = false;

    static TPvUIObj* s_popupOwner;
    static TUIDefaultHandler* s_sharedHandler;
    static int s_sharedHandlerUsers;
};
