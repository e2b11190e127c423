// The entries of a response table (see ResponseTable.h), each with its handler's signature.
// Entries refer to TMyClass, the class whose table is being defined.
#pragma once

#include "platform/owl/Dispatchers.h"
#include "platform/owl/FrameworkMessages.h"
#include "platform/win32/controls/Button.h"
#include "platform/win32/controls/ComboBox.h"
#include "platform/win32/controls/ControlNotify.h"
#include "platform/win32/controls/Edit.h"
#include "platform/win32/controls/ListBox.h"
#include "platform/win32/controls/ListView.h"
#include "platform/win32/controls/ToolTips.h"
#include "platform/win32/controls/TreeView.h"
#include "platform/win32/controls/UpDown.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/UserTypes.h"

// The id of entries a control keeps for its own notifications (EV_..._AT_CHILD).
constexpr UINT kNotifyAtChildId = 0xFFFFFFFF;

#define RESPONSE_ENTRY_(msg, id, code, dispatcher) {(msg), static_cast<UINT>(id), static_cast<UINT>(code), dispatcher, nullptr}
#define RESPONSE_CRACK_(msg, cracker, method) RESPONSE_ENTRY_(msg, 0, 0, (&ResponseCrack::cracker<TMyClass, &TMyClass::method>))

// Any message, raw: LRESULT method(WPARAM, LPARAM).
#define EV_MESSAGE(msg, method) RESPONSE_CRACK_(msg, Raw, method)
// A registered message by name, numbered on first use: LRESULT method(WPARAM, LPARAM).
#define EV_REGISTERED(name, method)                                                                                    \
    {0, 0, 0, (&ResponseCrack::Raw<TMyClass, &TMyClass::method>), name}

// Commands from menus, accelerators and buttons (a button's click is its command).
#define EV_COMMAND(id, method) RESPONSE_ENTRY_(WM_COMMAND, id, 0, (&ResponseCrack::Void<TMyClass, &TMyClass::method>))
// void method(WPARAM id), for one handler of several commands.
#define EV_COMMAND_AND_ID(id, method)                                                                                  \
    RESPONSE_ENTRY_(WM_COMMAND, id, 0, (&ResponseCrack::CommandId<TMyClass, &TMyClass::method>))
// void method(TCommandEnabler&)
#define EV_COMMAND_ENABLE(id, method)                                                                                  \
    RESPONSE_ENTRY_(WM_COMMAND_ENABLE, id, 0, (&ResponseCrack::CommandEnable<TMyClass, &TMyClass::method>))

// A control's notification to its parent (WM_COMMAND with the control's id and code): void method().
// The control's own framework object is offered the notification first (EV_CHILD_NOTIFY_AT_CHILD
// in its table), then the parent's table; a click (code 0) that neither takes goes up the command
// chain as the command of the control's id.
#define EV_CHILD_NOTIFY(id, code, method)                                                                              \
    RESPONSE_ENTRY_(WM_COMMAND, id, code, (&ResponseCrack::Void<TMyClass, &TMyClass::method>))
// void method(WPARAM code), for one handler of several notifications of a control.
#define EV_CHILD_NOTIFY_AND_CODE(id, code, method)                                                                     \
    RESPONSE_ENTRY_(WM_COMMAND, id, code, (&ResponseCrack::Raw<TMyClass, &TMyClass::method>))
// In a control's own table: its WM_COMMAND notification `code`, before its parent sees it: void method().
#define EV_CHILD_NOTIFY_AT_CHILD(code, method)                                                                         \
    RESPONSE_ENTRY_(WM_COMMAND, kNotifyAtChildId, code, (&ResponseCrack::Void<TMyClass, &TMyClass::method>))
#define EV_BN_CLICKED(id, method) EV_CHILD_NOTIFY(id, BN_CLICKED, method)
#define EV_BN_DOUBLECLICKED(id, method) EV_CHILD_NOTIFY(id, BN_DOUBLECLICKED, method)
#define EV_BN_SETFOCUS(id, method) EV_CHILD_NOTIFY(id, BN_SETFOCUS, method)
#define EV_BN_KILLFOCUS(id, method) EV_CHILD_NOTIFY(id, BN_KILLFOCUS, method)
#define EV_EN_CHANGE(id, method) EV_CHILD_NOTIFY(id, EN_CHANGE, method)
#define EV_EN_UPDATE(id, method) EV_CHILD_NOTIFY(id, EN_UPDATE, method)
#define EV_EN_SETFOCUS(id, method) EV_CHILD_NOTIFY(id, EN_SETFOCUS, method)
#define EV_EN_KILLFOCUS(id, method) EV_CHILD_NOTIFY(id, EN_KILLFOCUS, method)
#define EV_EN_MAXTEXT(id, method) EV_CHILD_NOTIFY(id, EN_MAXTEXT, method)
#define EV_LBN_SELCHANGE(id, method) EV_CHILD_NOTIFY(id, LBN_SELCHANGE, method)
#define EV_LBN_DBLCLK(id, method) EV_CHILD_NOTIFY(id, LBN_DBLCLK, method)
#define EV_LBN_SELCANCEL(id, method) EV_CHILD_NOTIFY(id, LBN_SELCANCEL, method)
#define EV_LBN_SETFOCUS(id, method) EV_CHILD_NOTIFY(id, LBN_SETFOCUS, method)
#define EV_LBN_KILLFOCUS(id, method) EV_CHILD_NOTIFY(id, LBN_KILLFOCUS, method)
#define EV_CBN_SELCHANGE(id, method) EV_CHILD_NOTIFY(id, CBN_SELCHANGE, method)
#define EV_CBN_DBLCLK(id, method) EV_CHILD_NOTIFY(id, CBN_DBLCLK, method)
#define EV_CBN_SETFOCUS(id, method) EV_CHILD_NOTIFY(id, CBN_SETFOCUS, method)
#define EV_CBN_KILLFOCUS(id, method) EV_CHILD_NOTIFY(id, CBN_KILLFOCUS, method)
#define EV_CBN_EDITCHANGE(id, method) EV_CHILD_NOTIFY(id, CBN_EDITCHANGE, method)
#define EV_CBN_EDITUPDATE(id, method) EV_CHILD_NOTIFY(id, CBN_EDITUPDATE, method)
#define EV_CBN_DROPDOWN(id, method) EV_CHILD_NOTIFY(id, CBN_DROPDOWN, method)
#define EV_CBN_CLOSEUP(id, method) EV_CHILD_NOTIFY(id, CBN_CLOSEUP, method)
#define EV_CBN_SELENDOK(id, method) EV_CHILD_NOTIFY(id, CBN_SELENDOK, method)
#define EV_CBN_SELENDCANCEL(id, method) EV_CHILD_NOTIFY(id, CBN_SELENDCANCEL, method)

// WM_NOTIFY from control `id` with `code`: method(Header&) or method(), Header the record the
// notification points to. As with WM_COMMAND, the control's own object sees it first
// (EV_NOTIFY_AT_CHILD), then the parent's table (these entries), then the parent's EvNotify
// default, which passes it on to the window class.
#define EV_NOTIFY_RECORD(id, code, Header, method)                                                                     \
    RESPONSE_ENTRY_(WM_NOTIFY, id, code, (&ResponseCrack::Notify<TMyClass, &TMyClass::method, Header>))
#define EV_NOTIFY(id, code, method) EV_NOTIFY_RECORD(id, code, NMHDR, method)
// In a control's own table: its WM_NOTIFY `code`, before its parent sees it.
#define EV_NOTIFY_AT_CHILD(code, method) EV_NOTIFY_RECORD(kNotifyAtChildId, code, NMHDR, method)
#define EV_NM_CLICK(id, method) EV_NOTIFY(id, NM_CLICK, method)
#define EV_NM_DBLCLK(id, method) EV_NOTIFY(id, NM_DBLCLK, method)
#define EV_NM_RCLICK(id, method) EV_NOTIFY(id, NM_RCLICK, method)
#define EV_NM_RDBLCLK(id, method) EV_NOTIFY(id, NM_RDBLCLK, method)
#define EV_NM_SETFOCUS(id, method) EV_NOTIFY(id, NM_SETFOCUS, method)
#define EV_NM_KILLFOCUS(id, method) EV_NOTIFY(id, NM_KILLFOCUS, method)
// List views: method(NMLISTVIEW&), method(NMLVDISPINFO&), method(NMLVKEYDOWN&).
#define EV_LVN_ITEMCHANGED(id, method) EV_NOTIFY_RECORD(id, LVN_ITEMCHANGED, NMLISTVIEW, method)
#define EV_LVN_ITEMCHANGING(id, method) EV_NOTIFY_RECORD(id, LVN_ITEMCHANGING, NMLISTVIEW, method)
#define EV_LVN_COLUMNCLICK(id, method) EV_NOTIFY_RECORD(id, LVN_COLUMNCLICK, NMLISTVIEW, method)
#define EV_LVN_DELETEITEM(id, method) EV_NOTIFY_RECORD(id, LVN_DELETEITEM, NMLISTVIEW, method)
#define EV_LVN_DELETEALLITEMS(id, method) EV_NOTIFY_RECORD(id, LVN_DELETEALLITEMS, NMLISTVIEW, method)
#define EV_LVN_INSERTITEM(id, method) EV_NOTIFY_RECORD(id, LVN_INSERTITEM, NMLISTVIEW, method)
#define EV_LVN_GETDISPINFO(id, method) EV_NOTIFY_RECORD(id, LVN_GETDISPINFO, NMLVDISPINFO, method)
#define EV_LVN_KEYDOWN(id, method) EV_NOTIFY_RECORD(id, LVN_KEYDOWN, NMLVKEYDOWN, method)
// Tree views: method(NMTREEVIEW&), method(NMTVDISPINFO&).
#define EV_TVN_SELCHANGING(id, method) EV_NOTIFY_RECORD(id, TVN_SELCHANGING, NMTREEVIEW, method)
#define EV_TVN_SELCHANGED(id, method) EV_NOTIFY_RECORD(id, TVN_SELCHANGED, NMTREEVIEW, method)
#define EV_TVN_ITEMEXPANDING(id, method) EV_NOTIFY_RECORD(id, TVN_ITEMEXPANDING, NMTREEVIEW, method)
#define EV_TVN_ITEMEXPANDED(id, method) EV_NOTIFY_RECORD(id, TVN_ITEMEXPANDED, NMTREEVIEW, method)
#define EV_TVN_DELETEITEM(id, method) EV_NOTIFY_RECORD(id, TVN_DELETEITEM, NMTREEVIEW, method)
#define EV_TVN_GETDISPINFO(id, method) EV_NOTIFY_RECORD(id, TVN_GETDISPINFO, NMTVDISPINFO, method)
#define EV_TVN_KEYDOWN(id, method) EV_NOTIFY_RECORD(id, TVN_KEYDOWN, NMTVKEYDOWN, method)
// Up-down controls: the answer of method(NMUPDOWN&) non-zero refuses the change.
#define EV_UDN_DELTAPOS(id, method) EV_NOTIFY_RECORD(id, UDN_DELTAPOS, NMUPDOWN, method)
// Tooltips, from the tool with `id`: method(NMTTDISPINFO&) for the text, method() or
// method(NMHDR&) for show and pop.
#define EV_TTN_NEEDTEXT(id, method) EV_NOTIFY_RECORD(id, TTN_NEEDTEXT, NMTTDISPINFO, method)
#define EV_TTN_SHOW(id, method) EV_NOTIFY(id, TTN_SHOW, method)
#define EV_TTN_POP(id, method) EV_NOTIFY(id, TTN_POP, method)

// Window messages with their cracked handlers.
#define EV_WM_PAINT RESPONSE_CRACK_(WM_PAINT, Void, EvPaint)
#define EV_WM_CLOSE RESPONSE_CRACK_(WM_CLOSE, Void, EvClose)
#define EV_WM_DESTROY RESPONSE_CRACK_(WM_DESTROY, Void, EvDestroy)
#define EV_WM_CANCELMODE RESPONSE_CRACK_(WM_CANCELMODE, Void, EvCancelMode)
#define EV_WM_SYSCOLORCHANGE RESPONSE_CRACK_(WM_SYSCOLORCHANGE, Void, EvSysColorChange)
#define EV_WM_QUERYNEWPALETTE RESPONSE_CRACK_(WM_QUERYNEWPALETTE, Void, EvQueryNewPalette)
#define EV_WM_SIZE RESPONSE_CRACK_(WM_SIZE, Size, EvSize)
#define EV_WM_MOVE RESPONSE_CRACK_(WM_MOVE, Point, EvMove)
#define EV_WM_LBUTTONDOWN RESPONSE_CRACK_(WM_LBUTTONDOWN, Mouse, EvLButtonDown)
#define EV_WM_LBUTTONUP RESPONSE_CRACK_(WM_LBUTTONUP, Mouse, EvLButtonUp)
#define EV_WM_LBUTTONDBLCLK RESPONSE_CRACK_(WM_LBUTTONDBLCLK, Mouse, EvLButtonDblClk)
#define EV_WM_RBUTTONDOWN RESPONSE_CRACK_(WM_RBUTTONDOWN, Mouse, EvRButtonDown)
#define EV_WM_RBUTTONUP RESPONSE_CRACK_(WM_RBUTTONUP, Mouse, EvRButtonUp)
#define EV_WM_RBUTTONDBLCLK RESPONSE_CRACK_(WM_RBUTTONDBLCLK, Mouse, EvRButtonDblClk)
#define EV_WM_MBUTTONDOWN RESPONSE_CRACK_(WM_MBUTTONDOWN, Mouse, EvMButtonDown)
#define EV_WM_MBUTTONUP RESPONSE_CRACK_(WM_MBUTTONUP, Mouse, EvMButtonUp)
#define EV_WM_MOUSEMOVE RESPONSE_CRACK_(WM_MOUSEMOVE, Mouse, EvMouseMove)
#define EV_WM_MOUSEWHEEL RESPONSE_CRACK_(WM_MOUSEWHEEL, MouseWheel, EvMouseWheel)
#define EV_WM_KEYDOWN RESPONSE_CRACK_(WM_KEYDOWN, Key, EvKeyDown)
#define EV_WM_KEYUP RESPONSE_CRACK_(WM_KEYUP, Key, EvKeyUp)
#define EV_WM_CHAR RESPONSE_CRACK_(WM_CHAR, Key, EvChar)
#define EV_WM_SYSKEYDOWN RESPONSE_CRACK_(WM_SYSKEYDOWN, Key, EvSysKeyDown)
#define EV_WM_TIMER RESPONSE_CRACK_(WM_TIMER, Uint, EvTimer)
#define EV_WM_SETFONT RESPONSE_CRACK_(WM_SETFONT, SetFont, EvSetFont)
#define EV_WM_NCHITTEST RESPONSE_CRACK_(WM_NCHITTEST, Point, EvNCHitTest)
#define EV_WM_WINDOWPOSCHANGING                                                                                        \
    RESPONSE_ENTRY_(WM_WINDOWPOSCHANGING, 0, 0,                                                                        \
                    (&ResponseCrack::RecordL<TMyClass, &TMyClass::EvWindowPosChanging, WINDOWPOS>))
#define EV_WM_WINDOWPOSCHANGED                                                                                         \
    RESPONSE_ENTRY_(WM_WINDOWPOSCHANGED, 0, 0,                                                                         \
                    (&ResponseCrack::RecordL<TMyClass, &TMyClass::EvWindowPosChanged, WINDOWPOS>))
#define EV_WM_GETMINMAXINFO                                                                                            \
    RESPONSE_ENTRY_(WM_GETMINMAXINFO, 0, 0, (&ResponseCrack::RecordL<TMyClass, &TMyClass::EvGetMinMaxInfo, MINMAXINFO>))
#define EV_WM_CREATE                                                                                                   \
    RESPONSE_ENTRY_(WM_CREATE, 0, 0, (&ResponseCrack::RecordL<TMyClass, &TMyClass::EvCreate, CREATESTRUCT>))
#define EV_WM_VSCROLL RESPONSE_CRACK_(WM_VSCROLL, Scroll, EvVScroll)
#define EV_WM_HSCROLL RESPONSE_CRACK_(WM_HSCROLL, Scroll, EvHScroll)
#define EV_WM_INITDIALOG RESPONSE_CRACK_(WM_INITDIALOG, HwndW, EvInitDialog)
#define EV_WM_PALETTECHANGED RESPONSE_CRACK_(WM_PALETTECHANGED, HwndW, EvPaletteChanged)
#define EV_WM_PALETTEISCHANGING RESPONSE_CRACK_(WM_PALETTEISCHANGING, HwndW, EvPaletteIsChanging)
#define EV_WM_SETFOCUS RESPONSE_CRACK_(WM_SETFOCUS, HwndW, EvSetFocus)
#define EV_WM_KILLFOCUS RESPONSE_CRACK_(WM_KILLFOCUS, HwndW, EvKillFocus)
#define EV_WM_CAPTURECHANGED RESPONSE_CRACK_(WM_CAPTURECHANGED, HwndL, EvCaptureChanged)
#define EV_WM_ERASEBKGND RESPONSE_CRACK_(WM_ERASEBKGND, Hdc, EvEraseBkgnd)
#define EV_WM_SETCURSOR RESPONSE_CRACK_(WM_SETCURSOR, SetCursor, EvSetCursor)
#define EV_WM_ACTIVATE RESPONSE_CRACK_(WM_ACTIVATE, Activate, EvActivate)
#define EV_WM_SHOWWINDOW RESPONSE_CRACK_(WM_SHOWWINDOW, ShowWindow, EvShowWindow)
#define EV_WM_SYSCOMMAND RESPONSE_CRACK_(WM_SYSCOMMAND, SysCommand, EvSysCommand)
#define EV_WM_CONTEXTMENU RESPONSE_CRACK_(WM_CONTEXTMENU, ContextMenu, EvContextMenu)
#define EV_WM_MENUSELECT RESPONSE_CRACK_(WM_MENUSELECT, MenuSelect, EvMenuSelect)
#define EV_WM_INITMENUPOPUP RESPONSE_CRACK_(WM_INITMENUPOPUP, InitMenuPopup, EvInitMenuPopup)
#define EV_WM_GETDLGCODE RESPONSE_CRACK_(WM_GETDLGCODE, DlgCode, EvGetDlgCode)
// HBRUSH EvCtlColor(HDC, HWND child, uint ctlType) for every WM_CTLCOLOR* message.
#define EV_CTLCOLOR_ENTRY_(offset)                                                                                     \
    RESPONSE_ENTRY_(WM_CTLCOLORMSGBOX + (offset), 0, 0, (&ResponseCrack::CtlColor<TMyClass, &TMyClass::EvCtlColor, offset>))
#define EV_WM_CTLCOLOR                                                                                                 \
    EV_CTLCOLOR_ENTRY_(0), EV_CTLCOLOR_ENTRY_(1), EV_CTLCOLOR_ENTRY_(2), EV_CTLCOLOR_ENTRY_(3),                        \
        EV_CTLCOLOR_ENTRY_(4), EV_CTLCOLOR_ENTRY_(5), EV_CTLCOLOR_ENTRY_(6)
