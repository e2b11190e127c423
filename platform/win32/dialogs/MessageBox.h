// Message boxes. A box may be asked for from any thread, with or without an owner, before any
// window exists (start-up failures are reported this way). A hook installed by tests (or by a
// presenter that shows boxes itself) sees each box and gives its answer; without one the box
// is a modal dialog on the screen (MessageBoxDialog.h) that returns 0 when it cannot be shown
// or a WM_QUIT ends it.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/win32/window/UserConstants.h"

#include <functional>
#include <string>

struct MessageBoxRecord {
    HWND owner = nullptr;
    std::string text;
    std::string caption; // "Error" when the caller gave none
    UINT style = 0;
    DWORD threadId = 0; // the thread that asked
};

// Answers a box with one of its buttons' ids (IDOK, IDYES...).
using MessageBoxHook = std::function<int(const MessageBoxRecord& box)>;
// Installs the hook (empty: none) and returns the previous one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// The buttons a style shows, in order, and the one it makes the default.
int MessageBoxButtons(UINT style, int ids[3]);
int MessageBoxDefaultButton(UINT style);

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

#define MessageBoxA MessageBox
