// The "STATIC" class: labels, rectangles and frames, etched lines, bitmaps and icons (named by
// the creation text or set by STM_SETIMAGE / STM_SETICON, the control taking their size).
//
// Labels fill their area with the brush the parent answers WM_CTLCOLORSTATIC with and draw
// their text in the colour it set (grey when disabled), wrapped at words unless the style
// says otherwise, with '&' underlining the next letter unless SS_NOPREFIX. Rectangles and
// frames are drawn in the 3-D colours (SS_BLACK* in the dark shadow, SS_GRAY* in the shadow,
// SS_WHITE* in the highlight), so that they follow the colour scheme. SS_SUNKEN gives the
// control a static edge. A static without SS_NOTIFY lets the mouse through to what lies
// beneath; with it, clicks come to the parent as STN_CLICKED and STN_DBLCLK.
#include "platform/win32/controls/Static.h"

#include "platform/win32/controls/ControlImages.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/gdi/BmpFiles.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/DrawText.h"
#include "platform/win32/gdi/Edges.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/Rectangles.h"
#include "platform/win32/gdi/StockObjects.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/gdi/Text.h"
#include "platform/win32/window/Cursors.h"
#include "platform/win32/window/DefWindowProc.h"
#include "platform/win32/window/DialogConstants.h"
#include "platform/win32/window/Icons.h"
#include "platform/win32/window/Messages.h"
#include "platform/win32/window/Painting.h"
#include "platform/win32/window/UpdateRegion.h"
#include "platform/win32/window/UserConstants.h"
#include "platform/win32/window/UserTypes.h"
#include "platform/win32/window/WindowClass.h"
#include "platform/win32/window/WindowData.h"
#include "platform/win32/window/WindowPos.h"
#include "platform/win32/window/WindowTree.h"

#include <algorithm>
#include <string>

namespace {

struct StaticData {
    HFONT font = nullptr;
    HANDLE image = nullptr;
    UINT imageType = IMAGE_BITMAP;
    bool ownsImage = false; // loaded from the name the static was created with
};

StaticData* DataOf(HWND hwnd) { return reinterpret_cast<StaticData*>(GetWindowLongPtrA(hwnd, 0)); }

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

// Painted with the next WM_PAINT, after the parent's own (which may paint over the area).
void Repaint(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

void ReleaseImage(StaticData& data) {
    if (data.ownsImage && data.image)
        DeleteObject(data.image);
    data.image = nullptr;
    data.ownsImage = false;
}

// An image static takes its image's size, unless it centres it or keeps its own size.
void FitToImage(HWND hwnd, const StaticData& data) {
    if (StyleOf(hwnd) & (SS_CENTERIMAGE | SS_REALSIZECONTROL))
        return;
    SIZE size = data.imageType == IMAGE_ICON ? ControlIconSize(static_cast<HICON>(data.image))
                                             : ControlBitmapSize(static_cast<HBITMAP>(data.image));
    if (size.cx <= 0 || size.cy <= 0)
        return;
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    int frameW = (window.right - window.left) - client.right, frameH = (window.bottom - window.top) - client.bottom;
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx + frameW, size.cy + frameH,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT TextFormat(DWORD style) {
    UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    UINT ellipsis = 0;
    switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: ellipsis = DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: ellipsis = DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: ellipsis = DT_WORD_ELLIPSIS; break;
    default: break;
    }
    UINT lines = (style & SS_CENTERIMAGE) ? DT_SINGLELINE | DT_VCENTER : DT_WORDBREAK;
    if (ellipsis)
        lines = DT_SINGLELINE | ((style & SS_CENTERIMAGE) ? DT_VCENTER : 0);
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: return DT_CENTER | DT_EXPANDTABS | lines | prefix | ellipsis;
    case SS_RIGHT: return DT_RIGHT | DT_EXPANDTABS | lines | prefix | ellipsis;
    case SS_LEFTNOWORDWRAP: return DT_LEFT | DT_EXPANDTABS | prefix | ellipsis;
    case SS_SIMPLE: return DT_LEFT | DT_SINGLELINE | prefix;
    default: return DT_LEFT | DT_EXPANDTABS | lines | prefix | ellipsis;
    }
}

void PaintText(HWND hwnd, HDC hdc, const RECT& client, const StaticData& data, HBRUSH brush) {
    FillRect(hdc, &client, brush);
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    if (text.empty())
        return;
    HGDIOBJ oldFont = SelectObject(hdc, data.font ? static_cast<HGDIOBJ>(data.font) : GetStockObject(SYSTEM_FONT));
    SetBkMode(hdc, TRANSPARENT);
    if (!IsWindowEnabled(hwnd))
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    RECT r = client;
    const UINT format = TextFormat(StyleOf(hwnd));
    // One line of text in a static lower than its font's line would lose its descenders, drawn
    // from the top: the line's internal leading, blank above the capitals, gives way first.
    TEXTMETRICA metrics{};
    GetTextMetricsA(hdc, &metrics);
    const int overflow = metrics.tmHeight - (client.bottom - client.top);
    if (overflow > 0 && !(format & DT_VCENTER)) {
        RECT line{0, 0, client.right - client.left, 0};
        DrawTextA(hdc, text.c_str(), -1, &line, format | DT_CALCRECT);
        if (line.bottom <= metrics.tmHeight)
            r.top -= std::min<int>(overflow, metrics.tmInternalLeading);
    }
    DrawTextA(hdc, text.c_str(), -1, &r, format);
    SelectObject(hdc, oldFont);
}

int ShadeOf(DWORD type) {
    switch (type) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME: return COLOR_3DDKSHADOW;
    case SS_GRAYRECT:
    case SS_GRAYFRAME: return COLOR_3DSHADOW;
    default: return COLOR_3DHILIGHT;
    }
}

void Paint(HWND hwnd, StaticData& data) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    DWORD style = StyleOf(hwnd);
    DWORD type = style & SS_TYPEMASK;
    switch (type) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: FillRect(hdc, &client, GetSysColorBrush(ShadeOf(type))); break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: FrameRect(hdc, &client, GetSysColorBrush(ShadeOf(type))); break;
    case SS_ETCHEDFRAME: DrawEdge(hdc, &client, EDGE_ETCHED, BF_RECT); break;
    case SS_ETCHEDHORZ: DrawEdge(hdc, &client, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: DrawEdge(hdc, &client, EDGE_ETCHED, BF_LEFT); break;
    case SS_BITMAP:
    case SS_ICON: {
        HBRUSH brush = ControlBrush(hwnd, hdc, WM_CTLCOLORSTATIC);
        FillRect(hdc, &client, brush);
        UINT align = (style & SS_CENTERIMAGE) ? DT_CENTER | DT_VCENTER : DT_LEFT | DT_TOP;
        if (type == SS_BITMAP && data.imageType == IMAGE_BITMAP) {
            ImageLook look = IsWindowEnabled(hwnd) ? ImageLook::Normal : ImageLook::Disabled;
            DrawControlBitmap(hdc, static_cast<HBITMAP>(data.image), client, align, look);
        } else if (type == SS_ICON && data.imageType == IMAGE_ICON) {
            DrawControlIcon(hdc, static_cast<HICON>(data.image), client, align);
        }
        break;
    }
    case SS_OWNERDRAW:
    case SS_USERITEM:
    case SS_ENHMETAFILE: FillRect(hdc, &client, ControlBrush(hwnd, hdc, WM_CTLCOLORSTATIC)); break;
    default: PaintText(hwnd, hdc, client, data, ControlBrush(hwnd, hdc, WM_CTLCOLORSTATIC)); break;
    }
    EndPaint(hwnd, &ps);
}

LRESULT SetImage(HWND hwnd, StaticData& data, WPARAM type, HANDLE image) {
    if (type != IMAGE_BITMAP && type != IMAGE_ICON)
        return 0;
    HANDLE previous = data.ownsImage ? nullptr : data.image;
    ReleaseImage(data);
    data.image = image;
    data.imageType = static_cast<UINT>(type);
    FitToImage(hwnd, data);
    Repaint(hwnd);
    return reinterpret_cast<LRESULT>(previous);
}

void Notify(HWND hwnd, WORD code) {
    if (StyleOf(hwnd) & SS_NOTIFY)
        NotifyParent(hwnd, code);
}

LRESULT OnMessage(HWND hwnd, StaticData& data, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        // An image static's creation text names its bitmap or icon in the program's resources.
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        DWORD type = StyleOf(hwnd) & SS_TYPEMASK;
        if ((type == SS_BITMAP || type == SS_ICON) && cs && cs->lpszName &&
            (IS_INTRESOURCE(cs->lpszName) || cs->lpszName[0])) {
            if (type == SS_BITMAP) {
                data.image = LoadBitmap(cs->hInstance, cs->lpszName);
                data.ownsImage = data.image != nullptr;
            } else {
                data.image = LoadIconA(cs->hInstance, cs->lpszName); // shared: never destroyed here
                data.imageType = IMAGE_ICON;
            }
            FitToImage(hwnd, data);
        }
        return 0;
    }
    case WM_PAINT: Paint(hwnd, data); return 0;
    case WM_ERASEBKGND: return 1; // painting covers what it must
    case WM_NCHITTEST: return (StyleOf(hwnd) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(hwnd, message, wParam, lParam);
        Repaint(hwnd);
        return result;
    }
    case WM_ENABLE:
        Repaint(hwnd);
        Notify(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
        return 0;
    case WM_SETFONT:
        data.font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            Repaint(hwnd);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(data.font);
    case WM_LBUTTONDOWN: Notify(hwnd, STN_CLICKED); return 0;
    case WM_LBUTTONDBLCLK: Notify(hwnd, STN_DBLCLK); return 0;
    case STM_SETIMAGE: return SetImage(hwnd, data, wParam, reinterpret_cast<HANDLE>(lParam));
    case STM_GETIMAGE: return wParam == data.imageType ? reinterpret_cast<LRESULT>(data.image) : 0;
    case STM_SETICON: return SetImage(hwnd, data, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam));
    case STM_GETICON: return data.imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(data.image) : 0;
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new StaticData));
        if (StyleOf(hwnd) & SS_SUNKEN)
            SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_STATICEDGE));
    }
    StaticData* data = DataOf(hwnd);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, 0, 0);
        if (data)
            ReleaseImage(*data);
        delete data;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (!data)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    return OnMessage(hwnd, *data, message, wParam, lParam);
}

} // namespace

void RegisterStaticClass() {
    RegisterControlClass("STATIC", StaticProc, CS_PARENTDC, sizeof(StaticData*));
}
