/*
 * Turns a left click on a static control into a WM_COMMAND for its parent.
 */
#include "src/events/MessageStatic.h"

#include "platform/owl/EventEntries.h"
#include "platform/win32/windows.h"

DEFINE_RESPONSE_TABLE1(TMessageStatic, TStatic)
EV_WM_NCHITTEST, EV_WM_LBUTTONDOWN, END_RESPONSE_TABLE;

TMessageStatic::TMessageStatic(TWindow* parent, int id, const char* title, int x, int y, int w, int h,
                               UINT textLimit, TModule* module)
    : TStatic(parent, id, title, x, y, w, h, textLimit, module) {}

UINT TMessageStatic::EvNCHitTest(const TPoint&) {
    // A static without SS_NOTIFY answers HTTRANSPARENT by default, and the click would then go to
    // the window beneath.
    return HTCLIENT;
}

void TMessageStatic::EvLButtonDown(UINT, const TPoint&) {
    // Posted, not sent, so the parent handles the command after this handler has returned.
    if (GetParent() != nullptr)
        ::PostMessageA(GetParent()->GetHandle(), WM_COMMAND, static_cast<WPARAM>(Attr.Id),
                       reinterpret_cast<LPARAM>(GetHandle()));
}
