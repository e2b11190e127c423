// The "BUTTON" class: what its styles do with the mouse, the Space key and the BM_* messages.
//
// A press (left button or Space) pushes the button; the release inside it, or of Space, clicks
// it: automatic check boxes turn their check, automatic radio buttons check themselves and
// uncheck the other radio buttons of their group (the siblings from the one with WS_GROUP
// before it up to the next WS_GROUP), and BN_CLICKED goes to the parent last, since the parent
// may destroy the button when it hears of it. Moving the mouse off the button while it is held
// lets it spring back without a click. Group boxes take no input at all.
#include "platform/win32/controls/Button.h"

#include "platform/win32/controls/ButtonPainting.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/gdi/BmpFiles.h"
#include "platform/win32/window/Cursors.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/DialogConstants.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Input.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/Painting.h"
#include "platform/win32/window/RectFunctions.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

#include <optional>
#include <string>

namespace {

struct ButtonData {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    bool mouseHeld = false; // the left button went down on it and it holds the capture
    bool spaceHeld = false;
    HFONT font = nullptr;
    HANDLE image = nullptr;
    UINT imageType = IMAGE_BITMAP;
};

ButtonData* DataOf(HWND hwnd) { return reinterpret_cast<ButtonData*>(GetWindowLongPtrA(hwnd, 0)); }

DWORD TypeOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK; }


bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsCheckable(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE || IsRadio(type);
}
bool HasNotify(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY) != 0; }

// Painted with the next WM_PAINT, after the parent's own (which may paint over the area). A
// group box leaves its inside to the parent, which repaints it too, so no old label stays.
void Repaint(HWND hwnd) {
    if (TypeOf(hwnd) != BS_GROUPBOX) {
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    RECT r;
    GetWindowRect(hwnd, &r);
    HWND parent = GetParent(hwnd);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    if (parent)
        InvalidateRect(parent, &r, TRUE);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void SetPushed(HWND hwnd, ButtonData& data, bool pushed) {
    if (data.pushed == pushed)
        return;
    data.pushed = pushed;
    Repaint(hwnd);
}

// The siblings of a radio button in its group: from the nearest WS_GROUP at or before it up
// to the next WS_GROUP.
void UncheckGroupSiblings(HWND hwnd) {
    HWND first = hwnd;
    while (!(GetWindowLongA(first, GWL_STYLE) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous)
            break;
        first = previous;
    }
    for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w != first && (GetWindowLongA(w, GWL_STYLE) & WS_GROUP))
            break;
        if (w != hwnd && (SendMessageA(w, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            SendMessageA(w, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void Click(HWND hwnd) {
    switch (TypeOf(hwnd)) {
    case BS_AUTOCHECKBOX:
        SendMessageA(hwnd, BM_SETCHECK, DataOf(hwnd)->check ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        SendMessageA(hwnd, BM_SETCHECK, (DataOf(hwnd)->check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroupSiblings(hwnd);
        break;
    default: break;
    }
    NotifyParent(hwnd, BN_CLICKED);
}

void SetCheck(HWND hwnd, ButtonData& data, WPARAM value) {
    DWORD type = TypeOf(hwnd);
    if (!IsCheckable(type))
        return;
    UINT check = static_cast<UINT>(value) & 3;
    if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)
        check = BST_CHECKED;
    if (check > BST_INDETERMINATE)
        check = BST_CHECKED;
    // The checked radio button of a group is the one Tab stops at.
    if (IsRadio(type)) {
        LONG style = GetWindowLongA(hwnd, GWL_STYLE);
        LONG wanted = check ? (style | static_cast<LONG>(WS_TABSTOP)) : (style & ~static_cast<LONG>(WS_TABSTOP));
        if (wanted != style)
            SetWindowLongA(hwnd, GWL_STYLE, wanted);
    }
    if (data.check == check)
        return;
    data.check = check;
    Repaint(hwnd);
}

void Paint(HWND hwnd, ButtonData& data) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    auto style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    DWORD type = style & BS_TYPEMASK;
    bool pushLike = !IsCheckable(type) || (style & BS_PUSHLIKE);
    HBRUSH brush = ControlBrush(hwnd, hdc, pushLike && type != BS_GROUPBOX ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    ButtonLook look;
    look.style = style;
    look.check = data.check;
    look.pushed = data.pushed;
    look.focused = data.focused;
    look.enabled = IsWindowEnabled(hwnd) != FALSE;
    look.font = data.font;
    look.bitmap = data.imageType == IMAGE_BITMAP ? static_cast<HBITMAP>(data.image) : nullptr;
    look.icon = data.imageType == IMAGE_ICON ? static_cast<HICON>(data.image) : nullptr;
    look.text = text;
    PaintButton(hdc, client, look, brush);
    EndPaint(hwnd, &ps);
}

LRESULT DialogCode(HWND hwnd) {
    DWORD type = TypeOf(hwnd);
    if (type == BS_GROUPBOX)
        return DLGC_STATIC;
    if (IsRadio(type))
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (type == BS_DEFPUSHBUTTON)
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (type == BS_PUSHBUTTON || type == BS_PUSHBOX || type == BS_USERBUTTON || type == BS_OWNERDRAW)
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    return DLGC_BUTTON;
}

bool InsideClient(HWND hwnd, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, pt) != FALSE;
}

void OnKillFocus(HWND hwnd, ButtonData& data) {
    data.focused = false;
    data.spaceHeld = false;
    if (data.mouseHeld && GetCapture() == hwnd)
        ReleaseCapture();
    data.pushed = false;
    Repaint(hwnd);
    if (HasNotify(hwnd))
        NotifyParent(hwnd, BN_KILLFOCUS);
}

void OnButtonDown(HWND hwnd, ButtonData& data) {
    SetFocus(hwnd);
    if (!IsWindow(hwnd))
        return; // its parent destroyed it on the focus change
    SetCapture(hwnd);
    data.mouseHeld = true;
    SetPushed(hwnd, data, true);
}

void OnButtonUp(HWND hwnd, ButtonData& data, LPARAM lParam) {
    if (!data.mouseHeld)
        return;
    bool click = data.pushed && InsideClient(hwnd, lParam);
    data.mouseHeld = false;
    ReleaseCapture();
    SetPushed(hwnd, data, false);
    if (click)
        Click(hwnd);
}

// Space presses the button while held and clicks it when released.
void OnSpace(HWND hwnd, ButtonData& data, bool down, bool group) {
    if (down && !group && !data.mouseHeld) {
        data.spaceHeld = true;
        SetPushed(hwnd, data, true);
    } else if (!down && data.spaceHeld) {
        data.spaceHeld = false;
        SetPushed(hwnd, data, false);
        Click(hwnd);
    }
}

// The BM_* messages; none for another message.
std::optional<LRESULT> OnButtonMessage(HWND hwnd, ButtonData& data, UINT message, WPARAM wParam, LPARAM lParam,
                                       bool group) {
    switch (message) {
    case BM_GETCHECK: return data.check;
    case BM_SETCHECK: SetCheck(hwnd, data, wParam); return 0;
    case BM_GETSTATE:
        return data.check | (data.pushed ? BST_PUSHED : 0) | (data.focused ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPushed(hwnd, data, wParam != 0); return 0;
    case BM_SETSTYLE: {
        LONG style = GetWindowLongA(hwnd, GWL_STYLE);
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>((static_cast<DWORD>(style) & 0xFFFF0000u) | (wParam & 0xFFFFu)));
        if (LOWORD(lParam))
            Repaint(hwnd);
        return 0;
    }
    case BM_CLICK:
        if (group || !IsWindowEnabled(hwnd))
            return 0;
        SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        if (IsWindow(hwnd))
            SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
        return 0;
    case BM_SETIMAGE: {
        if (wParam != IMAGE_BITMAP && wParam != IMAGE_ICON)
            return 0;
        HANDLE previous = data.image;
        data.image = reinterpret_cast<HANDLE>(lParam);
        data.imageType = static_cast<UINT>(wParam);
        Repaint(hwnd);
        return reinterpret_cast<LRESULT>(previous);
    }
    case BM_GETIMAGE: return wParam == data.imageType ? reinterpret_cast<LRESULT>(data.image) : 0;
    default: return std::nullopt;
    }
}

LRESULT OnMessage(HWND hwnd, ButtonData& data, UINT message, WPARAM wParam, LPARAM lParam) {
    bool group = TypeOf(hwnd) == BS_GROUPBOX;
    switch (message) {
    case WM_PAINT: Paint(hwnd, data); return 0;
    case WM_ERASEBKGND: return 1; // painting covers what it must
    case WM_NCHITTEST:
        if (group)
            return HTTRANSPARENT; // clicks go through to what the box frames
        break;
    case WM_GETDLGCODE: return DialogCode(hwnd);
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
        Repaint(hwnd);
        return result;
    }
    case WM_ENABLE: Repaint(hwnd); return 0;
    case WM_SETFONT:
        data.font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            Repaint(hwnd);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(data.font);
    case WM_SETFOCUS:
        data.focused = true;
        Repaint(hwnd);
        if (HasNotify(hwnd))
            NotifyParent(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS: OnKillFocus(hwnd, data); return 0;
    case WM_LBUTTONDBLCLK:
        if (HasNotify(hwnd) || IsRadio(TypeOf(hwnd))) {
            NotifyParent(hwnd, BN_DBLCLK);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (!group)
            OnButtonDown(hwnd, data);
        return 0;
    case WM_MOUSEMOVE:
        if (data.mouseHeld)
            SetPushed(hwnd, data, InsideClient(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: OnButtonUp(hwnd, data, lParam); return 0;
    case WM_CAPTURECHANGED:
        if (data.mouseHeld && reinterpret_cast<HWND>(lParam) != hwnd) {
            data.mouseHeld = false;
            SetPushed(hwnd, data, false);
        }
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (wParam == static_cast<WPARAM>(VK_SPACE))
            OnSpace(hwnd, data, message == WM_KEYDOWN, group);
        return 0;
    case WM_CHAR: return 0;
    default:
        if (auto result = OnButtonMessage(hwnd, data, message, wParam, lParam, group))
            return *result;
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new ButtonData));
    ButtonData* data = DataOf(hwnd);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, 0, 0);
        delete data;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (!data)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return OnMessage(hwnd, *data, message, wParam, lParam);
}

} // namespace

void RegisterButtonClass() {
    RegisterControlClass("BUTTON", ButtonProc, CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, sizeof(ButtonData*));
}
