// The hidden window that handles the commands of UI objects made without a handler window (the
// own vessel's, the chart objects'). It exists while at least one such object does. A menu or
// accelerator command goes straight to the first object of the popup owner's chain whose table
// holds it, without activation; control notifications take the window's ordinary way.
#pragma once

#include "platform/owl/Window.h"

class TUIDefaultHandler : public TWindow {
public:
    // Creates its window at once: a popup without parent, of no size.
    TUIDefaultHandler();

    LRESULT EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
};
