/*
 * Lays out a message box in pixels, converts the layout to dialog units, builds a template in
 * memory from it and runs that as a modal dialog. BoxProc works on a BoxContext that lives on the
 * stack of ShowMessageBoxDialog, which is sound because the modal call returns before that frame
 * ends. An answer that is not positive, such as a failure to create the dialog, comes out as 0.
 */
#include "platform/win32/dialogs/MessageBoxDialog.h"

#include "platform/win32/controls/Button.h"
#include "platform/win32/controls/Static.h"
#include "platform/win32/dialogs/Dialog.h"
#include "platform/win32/dialogs/DialogState.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/DrawText.h"
#include "platform/win32/gdi/Fonts.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Mapping.h"
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/gdi/Text.h"
#include "platform/win32/resources/DialogTemplate.h"
#include "platform/win32/sound/Sound.h"
#include "platform/win32/window/DialogConstants.h"
#include "platform/win32/window/Focus.h"
#include "platform/win32/window/Icons.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/Painting.h"
#include "platform/win32/window/SystemMetrics.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>
#include <cstring>

namespace {

// Size and face serve both the measuring font and the template. They must stay the same for both,
// or the measured text would not fit its control.
constexpr WORD kPointSize = 8;
constexpr char kFace[] = "MS Sans Serif";
// Sizes in pixels at the box's font.
constexpr int kMarginPx = 12;
constexpr int kIconGapPx = 12;
constexpr int kButtonWidthPx = 75;
constexpr int kButtonHeightPx = 23;
constexpr int kButtonGapPx = 6;

const char* ButtonText(int id) {
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    default: return "";
    }
}

LPCSTR IconOf(UINT style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

struct BoxContext {
    UINT style = 0;
    HICON icon = nullptr;
    RECT iconRect{}; // dialog units
    int defaultId = IDOK;
};

// The answer of Esc and the close box.
int CancelAnswer(UINT style) {
    int ids[3];
    int count = MessageBoxButtons(style, ids);
    if (std::find(ids, ids + count, IDCANCEL) != ids + count)
        return IDCANCEL;
    // A lone OK is also the answer of Esc. Yes/No and Abort/Retry/Ignore give 0, on which BoxProc
    // keeps the box open until a button is chosen.
    return count == 1 && ids[0] == IDOK ? IDOK : 0;
}

INT_PTR CALLBACK BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer, hence the test when painting.
    auto* context = reinterpret_cast<BoxContext*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        context = reinterpret_cast<BoxContext*>(lParam);
        SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(context->defaultId), 0);
        if (HWND button = GetDlgItem(dialog, context->defaultId))
            SetFocus(button);
        // FALSE tells the dialog manager that the focus is already placed; TRUE would let it
        // choose the control itself.
        return FALSE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        // Esc and the close box arrive as IDCANCEL just like a real Cancel button, so the id is
        // mapped to what this style allows.
        if (id == IDCANCEL)
            id = CancelAnswer(context->style);
        if (id)
            EndDialog(dialog, id);
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Begun and ended even without an icon: this validates the window, and otherwise WM_PAINT
        // would keep coming.
        HDC dc = BeginPaint(dialog, &ps);
        if (context && context->icon) {
            RECT at = context->iconRect;
            MapDialogRect(dialog, &at);
            DrawIcon(dc, at.left, at.top, context->icon);
        }
        EndPaint(dialog, &ps);
        return TRUE;
    }
    default: return FALSE;
    }
}

// A horizontal unit is a quarter of unitX, a vertical one an eighth of unitY. Both round up so
// that nothing comes out smaller than measured: 75 pixels at unitX 7 give (300 + 6) / 7 = 43
// units, about 75.25 pixels.
int PxToUnitsX(int px, int unitX) { return (px * 4 + unitX - 1) / unitX; }
int PxToUnitsY(int px, int unitY) { return (px * 8 + unitY - 1) / unitY; }

DialogItemSpec Control(const char* windowClass, const std::string& text, int id, DWORD style, int x, int y, int cx,
                       int cy) {
    DialogItemSpec item;
    item.style = style | WS_CHILD | WS_VISIBLE;
    // Positions and sizes are dialog units, narrowed to the 16-bit fields of a template.
    item.x = static_cast<short>(x);
    item.y = static_cast<short>(y);
    item.cx = static_cast<short>(cx);
    item.cy = static_cast<short>(cy);
    item.id = static_cast<DWORD>(id);
    item.windowClass.text = windowClass;
    item.text.text = text;
    return item;
}

} // namespace

int ShowMessageBoxDialog(const MessageBoxRecord& box) {
    BoxContext context;
    context.style = box.style;
    context.defaultId = MessageBoxDefaultButton(box.style);
    if (LPCSTR icon = IconOf(box.style))
        context.icon = LoadIconA(nullptr, icon);

    // Measure in the box's font: the text wrapped to a third of the screen, the caption whole.
    LOGFONTA lf{};
    // 8 points at 96 dots per inch round to 11 pixels; the minus sign asks for character height,
    // not cell height.
    lf.lfHeight = -MulDiv(kPointSize, 96, 72);
    lf.lfWeight = FW_NORMAL;
    std::strncpy(lf.lfFaceName, kFace, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirect(&lf);
    int unitX = 0, unitY = 0;
    MeasureDialogFont(font, unitX, unitY);
    Screen& screen = Screen::Instance();
    // Narrow screens still get 200 pixels: a width of 480 would give only 160.
    int maxTextPx = std::max(200, screen.Width() / 3);
    RECT text{0, 0, maxTextPx, 0};
    SIZE caption{};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    // DT_CALCRECT draws nothing and only updates the rectangle. DT_NOPREFIX matches the
    // SS_NOPREFIX of the text control, so an '&' is measured as it is shown.
    DrawText(dc, box.text.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    GetTextExtentPoint32(dc, box.caption.c_str(), static_cast<int>(box.caption.size()), &caption);
    // The font must be out of the device context before it is deleted. The dialog makes its own
    // from the template.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);

    int ids[3];
    int buttons = MessageBoxButtons(box.style, ids);
    int iconPx = context.icon ? GetSystemMetrics(SM_CXICON) : 0;
    // With a 32-pixel icon the text starts at 12 + 32 + 12 = 56, without one at 12.
    int textLeftPx = kMarginPx + (iconPx ? iconPx + kIconGapPx : 0);
    // Empty text still gets a control one pixel wide and one line high.
    int textWidthPx = std::max<int>(text.right, 1), textHeightPx = std::max<int>(text.bottom, unitY);
    int rowPx = buttons * kButtonWidthPx + (buttons - 1) * kButtonGapPx;
    // The client takes the widest of text, button row and caption. Three buttons need 3 * 75 + 2 *
    // 6 = 237 pixels plus both margins.
    int clientWidthPx = std::max({textLeftPx + textWidthPx + kMarginPx, rowPx + 2 * kMarginPx,
                                  static_cast<int>(caption.cx) + 60});
    int bodyPx = std::max(iconPx, textHeightPx);
    int buttonTopPx = kMarginPx + bodyPx + kMarginPx;
    int clientHeightPx = buttonTopPx + kButtonHeightPx + kMarginPx;

    DialogSpec spec;
    spec.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
    if (box.style & (MB_SYSTEMMODAL | MB_TOPMOST))
        spec.exStyle = WS_EX_TOPMOST;
    spec.cx = static_cast<short>(PxToUnitsX(clientWidthPx, unitX));
    spec.cy = static_cast<short>(PxToUnitsY(clientHeightPx, unitY));
    spec.caption = box.caption;
    spec.pointSize = kPointSize;
    spec.faceName = kFace;
    // The text sits level with the middle of the icon when it is shorter.
    int textTopPx = kMarginPx + (iconPx > textHeightPx ? (iconPx - textHeightPx) / 2 : 0);
    spec.items.push_back(Control("STATIC", box.text, 0xFFFF, SS_LEFT | SS_NOPREFIX, PxToUnitsX(textLeftPx, unitX),
                                 PxToUnitsY(textTopPx, unitY), PxToUnitsX(textWidthPx, unitX),
                                 PxToUnitsY(textHeightPx, unitY)));
    int x = (clientWidthPx - rowPx) / 2;
    for (int i = 0; i < buttons; ++i) {
        // Only the first button opens a group. The text comes before it and no group follows, so
        // the arrow keys cycle through exactly the buttons.
        DWORD style = WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                      (ids[i] == context.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        spec.items.push_back(Control("BUTTON", ButtonText(ids[i]), ids[i], style, PxToUnitsX(x, unitX),
                                     PxToUnitsY(buttonTopPx, unitY), PxToUnitsX(kButtonWidthPx, unitX),
                                     PxToUnitsY(kButtonHeightPx, unitY)));
        // Kept in pixels and converted per button, so rounding does not add up along the row.
        x += kButtonWidthPx + kButtonGapPx;
    }
    // Only the corner matters, as DrawIcon takes no size; BoxProc maps it back to pixels when
    // painting.
    context.iconRect = {PxToUnitsX(kMarginPx, unitX), PxToUnitsY(kMarginPx, unitY), 0, 0};

    std::vector<std::uint8_t> bytes = BuildDialogTemplate(spec);
    MessageBeep(box.style & MB_ICONMASK);
    // The template bytes and the context are locals, so this must stay a modal call: a modeless
    // dialog would outlive them.
    INT_PTR answer = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), box.owner,
                                             BoxProc, reinterpret_cast<LPARAM>(&context));
    return answer > 0 ? static_cast<int>(answer) : 0;
}
