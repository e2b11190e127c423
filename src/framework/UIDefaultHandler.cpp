/*
 * Offers a menu or accelerator command to the popup owner's chain of UI objects, in order, until
 * one of them knows it.
 */
#include "src/framework/UIDefaultHandler.h"

#include "src/framework/PvUIObj.h"

TUIDefaultHandler::TUIDefaultHandler() : TWindow(nullptr, "UIHandleWindow") {
    Attr.Style = WS_POPUP;
    Attr.X = Attr.Y = Attr.W = Attr.H = 0;
    Create();
}

LRESULT TUIDefaultHandler::EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) {
    if (hWndCtl != nullptr)
        return TWindow::EvCommand(id, hWndCtl, notifyCode);
    TPvUIObj* owner = TPvUIObj::GetPopupOwner();
    // Cleared before the dispatch, so that an owner serves one command only. Without an owner the
    // loop is skipped and default processing answers.
    TPvUIObj::SetPopupOwner(nullptr);
    for (TPvUIObj* object = owner; object != nullptr; object = object->Next.get()) {
        TEventInfo info(WM_COMMAND, id);
        if (object->Find(info))
            return object->Dispatch(info, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(notifyCode)));
    }
    return DefaultProcessing();
}
