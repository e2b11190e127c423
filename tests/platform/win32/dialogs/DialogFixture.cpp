/*
 * Gives the dialog tests controls whose behaviour is known, a template with fixed defaults and a
 * message pump that cannot run forever. The window procedures tell the dialog manager through
 * WM_GETDLGCODE which keys they want, and note fonts and selections in the map behind
 * ControlRecords. RegisterDialogTestClasses has to run before a dialog is created from a template
 * that names these classes.
 */
#include "tests/platform/win32/dialogs/DialogFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kEditSetSelection = 0x00B1;

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Read anew for each message, because BM_SETSTYLE can turn a plain push button into the
    // default one and back.
    DWORD type = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK;
    switch (message) {
    case WM_GETDLGCODE:
        // The dialog manager tells the default push button from the others by these codes, which
        // decides where Enter goes and which button has to lose the default look.
        switch (type) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
        }
    case WM_SETFONT: ControlRecords()[hwnd].font = reinterpret_cast<HFONT>(wParam); return 0;
    case BM_SETSTYLE: SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(wParam)); return 0;
    // The check state lives in the window's user data, which is zero in a new window, so buttons
    // start unchecked.
    case BM_GETCHECK: return GetWindowLongPtrA(hwnd, GWLP_USERDATA);
    case BM_SETCHECK: SetWindowLongPtrA(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam)); return 0;
    case BM_CLICK:
        if (type == BS_AUTORADIOBUTTON) {
            HWND parent = GetParent(hwnd);
            // The walk goes round the group and ends when it comes back to this button, or when no
            // item is found. The others are cleared before this one is checked.
            for (HWND other = GetNextDlgGroupItem(parent, hwnd, FALSE); other && other != hwnd;
                 other = GetNextDlgGroupItem(parent, other, FALSE))
                SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
            SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        } else if (type == BS_AUTOCHECKBOX) {
            SendMessageA(hwnd, BM_SETCHECK, SendMessageA(hwnd, BM_GETCHECK, 0, 0) ? BST_UNCHECKED : BST_CHECKED, 0);
        }
        // Sent after the check state has changed, so a parent that asks for it while handling
        // BN_CLICKED gets the new state.
        SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                     reinterpret_cast<LPARAM>(hwnd));
        return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFONT: ControlRecords()[hwnd].font = reinterpret_cast<HFONT>(wParam); return 0;
    case kEditSetSelection:
        // Counts only a selection of the whole text, from 0 to -1. Other ranges are accepted and
        // ignored.
        if (wParam == 0 && lParam == -1)
            ++ControlRecords()[hwnd].selections;
        return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK LabelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETFONT: ControlRecords()[hwnd].font = reinterpret_cast<HFONT>(wParam); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void Register(LPCSTR name, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    RegisterClassA(&wc);
}

} // namespace

void RegisterDialogTestClasses() {
    // The static initialiser runs once per process, so each fixture may call this without
    // registering the classes again.
    static bool s_done = [] {
        Register("ZevTestButton", ButtonProc);
        Register("ZevTestEdit", EditProc);
        Register("ZevTestLabel", LabelProc);
        return true;
    }();
    (void)s_done;
}

std::map<HWND, ControlRecord>& ControlRecords() {
    // Never deleted, so the map stays usable by window procedures that run late in the process.
    // Entries are not erased when a window goes, so a test that counts should reset its entry
    // first.
    static auto* records = new std::map<HWND, ControlRecord>;
    return *records;
}

void PumpDialog(HWND dialog, int limit) {
    MSG msg;
    int count = 0;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Counts every message, so a dialog that keeps posting to itself fails the test and does
        // not hang it.
        if (++count > limit) {
            ADD_FAILURE() << "the queue never became idle";
            return;
        }
        // Checked on each turn because handling a message may destroy the dialog. A message that
        // IsDialogMessageA has taken must not be dispatched a second time.
        if (IsWindow(dialog) && IsDialogMessageA(dialog, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

DialogSpec SampleDialog(std::vector<DialogItemSpec> items, DWORD style) {
    DialogSpec spec;
    // Added whatever style the caller passes, because the point size and face name are part of a
    // template only with DS_SETFONT.
    spec.style = style | DS_SETFONT;
    spec.x = 10;
    spec.y = 10;
    spec.cx = 200;
    spec.cy = 100;
    spec.caption = "Way point";
    spec.pointSize = 8;
    spec.faceName = "MS Sans Serif";
    spec.items = std::move(items);
    return spec;
}
