/*
 * Helpers without state of their own, called from the window procedures and set-up code of the
 * controls. The drawing and measuring ones borrow a device context, select what they need and put
 * the old object back before they return. Text colours are judged by the luminance of what the
 * device would really show. Scroll requests are only turned into a position; moving the bar and
 * redrawing are left to the caller.
 */
#include "platform/win32/controls/ControlSupport.h"

#include "platform/win32/controls/ScrollBar.h"
#include "platform/win32/gdi/Brushes.h"
#include "platform/win32/gdi/Colors.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Palettes.h"
#include "platform/win32/gdi/Rectangles.h"
#include "platform/win32/gdi/Text.h"
#include "platform/win32/window/Cursors.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>
#include <cctype>
#include <cmath>

void NotifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (!parent)
        return;
    // WM_COMMAND carries the id in the low word of wParam, so only the low 16 bits of GWLP_ID
    // reach the parent.
    auto id = static_cast<WORD>(GetWindowLongPtrA(control, GWLP_ID));
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

// For "A&&B &Copy" the pair at index 1 is stepped over as a whole and the later '&' gives 'c'. The
// loop stops one short of the end, so a trailing '&' counts for nothing.
char MnemonicOf(std::string_view label) {
    for (std::size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&')
            continue;
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(label[i + 1])));
    }
    return 0;
}

void FillSolidRect(HDC hdc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

namespace {

// The relative luminance of a colour (0 black to 1 white).
double Luminance(COLORREF colour) {
    // Undoes the sRGB curve, since luminance adds up only in linear light: channel 128 is 0.50 of
    // full scale but gives about 0.22.
    auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(colour)) + 0.7152 * linear(GetGValue(colour)) + 0.0722 * linear(GetBValue(colour));
}

// The contrast ratio of two luminances, from 1 (none) to 21 (black on white).
double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Below this ratio text is hard to read (a small font on a bridge, at night).
constexpr double kReadableContrast = 4.5;

} // namespace

// Mid grey text on a ground of RGB(128, 128, 128) has ratio 1 and is replaced: black gives 0.266 /
// 0.05 = 5.3, white 1.05 / 0.266 = 3.9, so black wins. A tie also goes to black.
COLORREF ReadableTextColour(HDC hdc, COLORREF text, COLORREF ground) {
    const COLORREF shownGround = GetNearestColor(hdc, ground);
    const COLORREF shownText = GetNearestColor(hdc, text);
    if (shownGround == CLR_INVALID || shownText == CLR_INVALID)
        return text;
    const double groundLuminance = Luminance(shownGround);
    if (ContrastRatio(Luminance(shownText), groundLuminance) >= kReadableContrast)
        return text;
    return ContrastRatio(0.0, groundLuminance) >= ContrastRatio(1.0, groundLuminance) ? RGB(0, 0, 0)
                                                                                       : RGB(255, 255, 255);
}

TEXTMETRICA FontMetricsOn(HWND hwnd, HFONT font) {
    HDC hdc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRICA metrics{};
    GetTextMetrics(hdc, &metrics);
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    return metrics;
}

int ScrollRequestPosition(HWND hwnd, int bar, int code, int position, int line, int page, int end) {
    switch (code) {
    case SB_LINEUP: return position - line;
    case SB_LINEDOWN: return position + line;
    case SB_PAGEUP: return position - page;
    case SB_PAGEDOWN: return position + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return end;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The track position comes from the scroll bar itself as a full int; the one packed into
        // the scroll message has only 16 bits.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        return GetScrollInfo(hwnd, bar, &info) ? info.nTrackPos : position;
    }
    default: return position;
    }
}

void RegisterControlClass(LPCSTR name, WNDPROC proc, UINT style, std::size_t extraBytes, LPCSTR cursor) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS | style;
    windowClass.lpfnWndProc = proc;
    // The system zeroes these bytes, which is why ControlObjectProc finds a null pointer until
    // WM_NCCREATE has stored the object.
    windowClass.cbWndExtra = static_cast<int>(extraBytes);
    windowClass.hCursor = LoadCursorA(nullptr, cursor);
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
}
