// Message boxes. A box may be asked for from any thread, with or without an owner, before any
// window exists (start-up failures are reported this way). A hook installed by tests (or by a
// presenter that shows boxes itself) sees each box and gives its answer; without one the box
// is a modal dialog on the screen (MessageBoxDialog.h) that returns 0 when it cannot be shown
// or a WM_QUIT ends it.
#pragma once

#include "platform/win32/WinTypes.h"

#include <functional>
#include <string>

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr UINT MB_TOPMOST = 0x40000;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFMASK = 0x0F00;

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
