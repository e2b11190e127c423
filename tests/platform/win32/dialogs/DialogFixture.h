// Dialog tests: small stand-in controls that answer WM_GETDLGCODE, the button messages and
// record what the dialog manager sends them, and a pump that passes every message through
// IsDialogMessage as a program's loop does for a modeless dialog.
#pragma once

#include "tests/support/DialogItem.h"
#include "tests/support/WindowTest.h"

#include <map>
#include <string>
#include <vector>

// "ZevTestButton": push, check and radio types by BS_* as BUTTON has them; BM_CLICK notifies
// BN_CLICKED and an auto radio checks itself and clears its group. "ZevTestEdit": wants
// characters and arrows, selects on EM_SETSEL. "ZevTestLabel": a static label.
void RegisterDialogTestClasses();

struct ControlRecord {
    HFONT font = nullptr;
    int selections = 0; // EM_SETSEL(0, -1) received
};
// What each test control has received, by window.
std::map<HWND, ControlRecord>& ControlRecords();

// Pumps the calling thread's queue until idle, passing messages through IsDialogMessage.
void PumpDialog(HWND dialog, int limit = 10000);

// Builds a template (standard layout) with DS_SETFONT "MS Sans Serif" 8 pt.
DialogSpec SampleDialog(std::vector<DialogItemSpec> items,
                        DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
