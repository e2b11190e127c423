/*
 * Keeps one chain of UI objects and lets its head run at most one command. Menu commands and the
 * activation message both end in SetActiveUIObj, which ends or discards what was active before.
 * During a suspension the command's number moves from the object to m_suspendedCommand, so the
 * object counts as idle until ResumeCommand moves it back.
 */
#include "src/framework/UIHandlerWindow.h"

#include "platform/owl/Window.h"
#include "src/framework/PvUIObj.h"

DEFINE_RESPONSE_TABLE1(TUIHandlerWindow, TEventHandler)
EV_MESSAGE(kActivateUIObjMessage, EvActivateUIObj),
END_RESPONSE_TABLE;

TUIHandlerWindow::TUIHandlerWindow(TWindow& window) : m_window(window) {}

TUIHandlerWindow::~TUIHandlerWindow() {
    if (m_active != nullptr && m_suspendedCommand < 0)
        m_active->EndCommand();
    m_active.reset();
}

bool TUIHandlerWindow::SetActiveUIObj(TPvUIObj* object, int command) {
    // A suspended object has Command -1; without resuming first, the comparison below would not
    // see that it already has this command.
    ResumeCommand();
    if (m_active != nullptr) {
        if (m_active.get() == object) {
            if (command == object->Command)
                return true;
            object->EndCommand();
        } else {
            m_active.reset();
        }
    }
    // The same object must not be passed to reset, which would delete it.
    if (m_active.get() != object)
        m_active.reset(object);
    if (object == nullptr)
        return false;
    // A refused command leaves the object active with Command -1, so the caller gets false but the
    // chain stays.
    object->Command = object->BeginCommand(command) ? command : -1;
    return object->Command > 0;
}

bool TUIHandlerWindow::RepeatCommand() {
    if (m_active == nullptr || m_active->Command <= 0)
        return false;
    m_active->RepeatCommand();
    return true;
}

void TUIHandlerWindow::SuspendCommand() {
    if (m_active == nullptr || m_active->Command <= 0)
        return;
    m_active->SuspendCommand();
    // Saved only after the object was told, so that it still finds its number in Command during
    // the call. The -1 then makes a second suspension return early instead of overwriting the
    // saved number.
    m_suspendedCommand = m_active->Command;
    m_active->Command = -1;
}

void TUIHandlerWindow::ResumeCommand() {
    if (m_suspendedCommand < 0)
        return;
    const int command = m_suspendedCommand;
    m_suspendedCommand = -1;
    if (m_active != nullptr) {
        m_active->Command = command;
        m_active->ResumeCommand();
    }
}

LRESULT TUIHandlerWindow::EvActivateUIObj(WPARAM wParam, LPARAM lParam) {
    SetActiveUIObj(reinterpret_cast<TPvUIObj*>(lParam), static_cast<int>(static_cast<DWORD>(wParam)));
    return 0;
}

LRESULT TUIHandlerWindow::EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) {
    TPvUIObj* owner = TPvUIObj::GetPopupOwner();
    TPvUIObj::SetPopupOwner(nullptr);
    // Control notifications, and the commands of a popup menu the window showed of its own.
    if (hWndCtl != nullptr || (owner != nullptr && owner != m_active.get()))
        return m_window.TWindow::EvCommand(id, hWndCtl, notifyCode);

    TPvUIObj* previous = nullptr;
    for (TPvUIObj* object = m_active.get(); object != nullptr; previous = object, object = object->Next.get()) {
        TEventInfo info(WM_COMMAND, id);
        if (!object->Find(info))
            continue;
        // Cuts the link before SetActiveUIObj deletes the old chain. With A, B, C and a command of
        // B, A is deleted while B becomes active and keeps C.
        if (previous != nullptr)
            static_cast<void>(previous->Next.release()); // the activation owns it; the others go
        if (SetActiveUIObj(object, static_cast<int>(id)))
            return object->Dispatch(info, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(notifyCode)));
        break;
    }
    return m_window.DefaultProcessing();
}
