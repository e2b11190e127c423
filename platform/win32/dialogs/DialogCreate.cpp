/*
 * Turns a dialog template into a window with its controls. The bytes come from a resource or from
 * memory, are parsed into a DialogSpec, and CreateDialogFromBytes does the rest for modal and
 * modeless dialogs alike. The font comes first, since its measured size gives the dialog units
 * that place the window and its items. The window is made next, then its DialogState, the
 * controls, the default button and WM_INITDIALOG. The procedure can destroy the dialog along the
 * way, so IsWindow is asked again after steps that run it.
 */
#include "platform/win32/dialogs/DialogCreate.h"

#include "platform/win32/dialogs/DialogNavigation.h"
#include "platform/win32/dialogs/DialogState.h"
#include "platform/win32/gdi/Fonts.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Mapping.h"
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/kernel/LastError.h"
#include "platform/win32/menus/Menus.h"
#include "platform/win32/resources/DialogTemplate.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/window/DialogConstants.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/NonClient.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowLifecycle.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {

// A template holds at most 65535 items of a few hundred bytes each.
constexpr std::size_t kLargestTemplateBytes = 64u << 20;

// The font of DS_SETFONT: the point size at 96 pixels per inch.
HFONT CreateTemplateFont(const DialogSpec& spec) {
    LOGFONTA lf{};
    // A negative height asks for the character height without internal leading. For 8 points,
    // MulDiv(8, 96, 72) rounds 10.67 to 11, so lfHeight is -11.
    lf.lfHeight = -MulDiv(spec.pointSize, 96, 72);
    lf.lfWeight = spec.extended && spec.weight ? spec.weight : FW_NORMAL;
    lf.lfItalic = spec.extended ? spec.italic : 0;
    lf.lfCharSet = spec.extended ? spec.charSet : DEFAULT_CHARSET;
    // The structure starts zeroed and the last byte is never written, so a longer face name is cut
    // but still terminated.
    std::strncpy(lf.lfFaceName, spec.faceName.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// An ordinal becomes its class name, or the "#number" form when DialogClassName knows none: 200
// would give "#200". An empty text gives the fallback.
std::string ClassOf(const ResourceOrdinalOrText& windowClass, const char* fallback) {
    if (windowClass.ordinal) {
        std::string name = DialogClassName(*windowClass.ordinal);
        return name.empty() ? "#" + std::to_string(*windowClass.ordinal) : name;
    }
    return windowClass.text.empty() ? fallback : windowClass.text;
}

// Where the dialog's window goes: the template's rectangle is its client area, in the
// parent's client coordinates for a child, the owner's for a popup (the screen with
// DS_ABSALIGN or without an owner); DS_CENTER centres it on the screen. Popups are kept on
// the screen where they fit.
RECT DialogWindowRect(const DialogSpec& spec, DWORD style, DWORD exStyle, HWND parent, int unitX, int unitY) {
    // Horizontal units are a quarter of the average width, vertical ones an eighth of the height.
    // With units of 6 by 13, x = 10 gives 15 pixels and y = 16 gives 26.
    RECT rect{MulDiv(spec.x, unitX, 4), MulDiv(spec.y, unitY, 8), 0, 0};
    rect.right = rect.left + MulDiv(spec.cx, unitX, 4);
    rect.bottom = rect.top + MulDiv(spec.cy, unitY, 8);
    // Grows the client rectangle by the frame and caption, so the sizes taken below are those of
    // the whole window.
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    if (style & WS_CHILD)
        return rect;
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    Screen& screen = Screen::Instance();
    if (spec.style & DS_CENTER) {
        rect.left = (screen.Width() - width) / 2;
        rect.top = (screen.Height() - height) / 2;
    } else if (parent && !(spec.style & DS_ABSALIGN)) {
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);
        rect.left += origin.x;
        rect.top += origin.y;
    }
    // The inner min pulls the window back from the right edge, the outer max from the left. On a
    // screen 640 wide, a window of 200 asked for at 700 lands at 440. One of 800 would get -160
    // and is put at 0, so its left edge stays visible.
    rect.left = std::max(0, std::min<int>(rect.left, screen.Width() - width));
    rect.top = std::max(0, std::min<int>(rect.top, screen.Height() - height));
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect;
}

bool CreateItems(HWND dialog, HINSTANCE instance, const DialogSpec& spec, int unitX, int unitY, HFONT font) {
    for (const DialogItemSpec& item : spec.items) {
        std::string className = ClassOf(item.windowClass, "STATIC");
        // A text given as an ordinal (an icon's or bitmap's resource) reaches the control as
        // MAKEINTRESOURCE in CREATESTRUCT's name.
        LPCSTR text = item.text.ordinal ? MAKEINTRESOURCE(*item.text.ordinal) : item.text.text.c_str();
        std::vector<std::uint8_t> creationData;
        if (!item.creationData.empty()) {
            // The control receives the data with its size word in front, as in the template.
            WORD size = static_cast<WORD>(item.creationData.size() + sizeof(WORD));
            // The size word counts itself: 6 bytes of data give a block of 8 bytes that starts
            // with 8.
            creationData.resize(sizeof(WORD));
            std::memcpy(creationData.data(), &size, sizeof size);
            creationData.insert(creationData.end(), item.creationData.begin(), item.creationData.end());
        }
        int x = MulDiv(item.x, unitX, 4), y = MulDiv(item.y, unitY, 8);
        int width = MulDiv(item.cx, unitX, 4), height = MulDiv(item.cy, unitY, 8);
        // Items are made children whatever the template says, and the menu parameter carries the
        // control id, as for any child window. WS_EX_NOPARENTNOTIFY spares the dialog a
        // WM_PARENTNOTIFY for each item created or destroyed.
        HWND control = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, className.c_str(), text,
                                       (item.style | WS_CHILD) & ~WS_POPUP, x, y, width, height, dialog,
                                       reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(item.id)), instance,
                                       creationData.empty() ? nullptr : creationData.data());
        // Creating a control can send messages to the dialog procedure, which may destroy the
        // dialog; no further item can be made then.
        if (!IsWindow(dialog))
            return false;
        if (!control) {
            // With DS_NOFAILCREATE a control that cannot be created is left out; otherwise it
            // fails the whole dialog.
            if (spec.style & DS_NOFAILCREATE)
                continue;
            return false;
        }
        if (font)
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return true;
}

// The first push button with the default style becomes the dialog's default.
void FindDefaultButton(HWND dialog, DialogState& state) {
    // Each child is asked through WM_GETDLGCODE, so a control class of the program's own can be
    // the default too. If none answers, defaultId is left as it was.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
            state.defaultId = GetDlgCtrlID(child);
            return;
        }
}

} // namespace

void RegisterDialogClass() {
    // The extra bytes hold the DWLP_ slots that DefDlgProcA reads and writes. No background brush
    // is set, because DefDlgProcA asks for one at WM_ERASEBKGND.
    WNDCLASSA wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = nullptr;
    wc.lpszClassName = WC_DIALOG;
    RegisterClassA(&wc);
}

// An empty span stands for a resource that was not found or not loaded; CreateDialogFromBytes
// turns it into ERROR_RESOURCE_NAME_NOT_FOUND.
std::span<const std::uint8_t> DialogResourceBytes(HINSTANCE instance, LPCSTR templateName) {
    HRSRC resource = FindResource(instance, templateName, RT_DIALOG);
    if (!resource)
        return {};
    auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, resource)));
    if (!bytes)
        return {};
    return {bytes, SizeofResource(instance, resource)};
}

std::span<const std::uint8_t> DialogMemoryBytes(LPCDLGTEMPLATEA dialogTemplate) {
    if (!dialogTemplate)
        return {};
    // The caller gives only a pointer, so the span's length is the upper limit, not the template's
    // own size.
    return {reinterpret_cast<const std::uint8_t*>(dialogTemplate), kLargestTemplateBytes};
}

HWND CreateDialogFromBytes(HINSTANCE instance, std::span<const std::uint8_t> bytes, HWND parent, DLGPROC proc,
                           LPARAM initParam, DialogMode mode) {
    if (bytes.empty()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    auto parsed = ParseDialogTemplate(bytes);
    if (parsed.IsError()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const DialogSpec spec = std::move(parsed.Value());
    if ((spec.style & WS_CHILD) && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }

    HFONT font = nullptr;
    if (spec.style & DS_SETFONT)
        font = CreateTemplateFont(spec);
    int unitX = 0, unitY = 0;
    MeasureDialogFont(font, unitX, unitY);

    // Visibility is held back so that the window does not appear before its controls exist and
    // WM_INITDIALOG has run.
    DWORD style = spec.style & ~WS_VISIBLE;
    DWORD exStyle = spec.exStyle;
    if (spec.style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    // DS_CONTROL makes the dialog a child to be embedded in another: it loses its caption and
    // popup styles, and WS_EX_CONTROLPARENT lets Tab navigation reach its controls.
    if (spec.style & DS_CONTROL) {
        style = (style & ~(WS_CAPTION | WS_SYSMENU | WS_POPUP)) | WS_CHILD;
        exStyle |= WS_EX_CONTROLPARENT;
    }
    // A popup dialog's owner is a top-level window.
    HWND owner = parent;
    if (!(style & WS_CHILD) && owner)
        owner = GetAncestor(owner, GA_ROOT);
    RECT rect = DialogWindowRect(spec, style, exStyle, owner, unitX, unitY);
    std::string className = ClassOf(spec.windowClass, WC_DIALOG);
    // A popup's menu bar from the module's menu resource of the template's name.
    HMENU menu = nullptr;
    if (!(style & WS_CHILD) && !spec.menu.IsEmpty()) {
        // The "#number" form names a resource by its ordinal: 5 becomes "#5".
        std::string menuName = spec.menu.ordinal ? "#" + std::to_string(*spec.menu.ordinal) : spec.menu.text;
        menu = LoadMenu(instance, menuName.c_str());
    }
    HWND dialog = CreateWindowExA(exStyle, className.c_str(), spec.caption.c_str(), style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, owner, menu, instance, nullptr);
    // Without a window nothing else owns the menu or the font, so both are released here.
    // Afterwards the menu goes with the window and the font with the state.
    if (!dialog) {
        if (menu)
            DestroyMenu(menu);
        if (font)
            DeleteObject(font);
        return nullptr;
    }
    auto state = AddDialogState(dialog);
    state->font = font;
    // Kept apart from font, which a later WM_SETFONT replaces, so that WM_NCDESTROY still knows
    // which one to delete.
    state->templateFont = font;
    state->baseUnitX = unitX;
    state->baseUnitY = unitY;
    state->modal = mode == DialogMode::Modal;
    // From here on the dialog procedure gets the messages. It is set before WM_SETFONT and the
    // controls, so the procedure sees what those send to the dialog, all before WM_INITDIALOG.
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));

    if (font)
        SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!CreateItems(dialog, instance, spec, unitX, unitY, font)) {
        // Destroying the window also frees the state and the template font, through WM_NCDESTROY
        // in DefDlgProcA. The error is set afterwards so that the destruction cannot overwrite it.
        if (IsWindow(dialog))
            DestroyWindow(dialog);
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    FindDefaultButton(dialog, *state);

    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // The procedure's return arrives unchanged, since WM_INITDIALOG is one of the messages
    // answered directly. Non-zero accepts the proposed first control; zero leaves the focus as the
    // procedure set it.
    if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam) && IsWindow(dialog)) {
        // The procedure may have moved the focus or destroyed the control meanwhile.
        if (first && IsWindow(first))
            SetDialogFocus(dialog, first);
    }
    // A dialog destroyed during WM_INITDIALOG counts as not created; for a modal one
    // RunModalDialog then returns -1.
    if (!IsWindow(dialog))
        return nullptr;
    // A modal dialog is left hidden here, because RunModalDialog shows it after disabling the
    // owner, whether or not the template has WS_VISIBLE.
    if ((spec.style & WS_VISIBLE) && mode == DialogMode::Modeless)
        ShowWindow(dialog, SW_SHOW);
    return dialog;
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam) {
    return CreateDialogFromBytes(instance, DialogResourceBytes(instance, templateName), parent, proc, initParam,
                                 DialogMode::Modeless);
}

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM initParam) {
    return CreateDialogFromBytes(instance, DialogMemoryBytes(dialogTemplate), parent, proc, initParam,
                                 DialogMode::Modeless);
}

LONG GetDialogBaseUnits() {
    // Measured once, at the first call, and kept. An average width of 6 and a height of 13 give 13
    // * 65536 + 6 = 851974.
    static const LONG s_units = [] {
        int x = 0, y = 0;
        MeasureDialogFont(nullptr, x, y);
        return static_cast<LONG>(MAKELONG(x, y));
    }();
    return s_units;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    auto state = FindDialogState(dialog);
    if (!state || !rect) {
        SetLastError(state ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Uses the units measured at creation, which a later WM_SETFONT does not change. With units of
    // 6 by 13, the rectangle (4, 8, 40, 80) becomes (6, 13, 60, 130).
    rect->left = MulDiv(rect->left, state->baseUnitX, 4);
    rect->right = MulDiv(rect->right, state->baseUnitX, 4);
    rect->top = MulDiv(rect->top, state->baseUnitY, 8);
    rect->bottom = MulDiv(rect->bottom, state->baseUnitY, 8);
    return TRUE;
}
