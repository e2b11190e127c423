#include "src/framework/DialogCorrectFont.h"

#include "platform/owl/Module.h"
#include "platform/win32/controls/ButtonPainting.h"
#include "platform/win32/windows.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// An extended template starts with version 1 and the signature 0xFFFF; its header fields sit
// 8 bytes further on than a standard template's.
constexpr std::uint32_t kExtendedTemplateStart = 0xFFFF0001;
constexpr std::size_t kExtendedHeaderSkip = 8;
constexpr std::size_t kHeaderXOffset = 10; // then y, cx, cy, signed 16 bits each
constexpr std::size_t kHeaderEnd = kHeaderXOffset + 4 * sizeof(std::int16_t);

struct TTemplateBox {
    int X, Y, CX, CY;
};

std::int16_t ReadInt16(const std::uint8_t* bytes) {
    std::int16_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The template's box in dialog units, or false when the template is too short to hold one.
bool ReadTemplateBox(const std::uint8_t* bytes, DWORD size, TTemplateBox& box) {
    std::uint32_t first = 0;
    if (size < sizeof first)
        return false;
    std::memcpy(&first, bytes, sizeof first);
    const std::size_t skip = first == kExtendedTemplateStart ? kExtendedHeaderSkip : 0;
    if (size < skip + kHeaderEnd)
        return false;
    const std::uint8_t* header = bytes + skip + kHeaderXOffset;
    box = {ReadInt16(header), ReadInt16(header + 2), ReadInt16(header + 4), ReadInt16(header + 6)};
    return true;
}

// Children from the last sibling back to the first.
std::vector<HWND> ChildrenLastToFirst(HWND dialog) {
    std::vector<HWND> children;
    HWND child = ::GetWindow(dialog, GW_CHILD);
    if (child == nullptr)
        return children;
    for (child = ::GetWindow(child, GW_HWNDLAST); child != nullptr && ::IsWindow(child);
         child = ::GetWindow(child, GW_HWNDPREV))
        children.push_back(child);
    return children;
}

HFONT SystemFont() {
    return static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
}

// A control's label as the control draws it: the text, whether it may wrap over lines, and the
// pixels of its window beside the label area (a push button's frame, a check box's mark, a
// border). False for controls that draw no label of their own.
struct TLabel {
    std::string Text;
    UINT Format = DT_SINGLELINE;
    int Allowance = 0;
    // The same across: the pixels of the window's height above and below the label area. A
    // group box draws its label over its frame, whatever its height: it has none (-1).
    int AllowanceY = 0;
    // A drop list shows one of its items in its field: the widest of them is the label.
    std::vector<std::string> Items;
};

bool IsClass(const char* className, const char* name) {
    for (; *className != '\0' && *name != '\0'; ++className, ++name)
        if (std::tolower(static_cast<unsigned char>(*className)) != std::tolower(static_cast<unsigned char>(*name)))
            return false;
    return *className == *name;
}

bool IsDropDownCombo(HWND control) {
    char className[32] = "";
    ::GetClassName(control, className, sizeof className);
    return IsClass(className, "COMBOBOX") && (::GetWindowLong(control, GWL_STYLE) & 0x3) != CBS_SIMPLE;
}

// A drop list's items, drawn by the list itself, against the width of its field's text area.
bool DropListLabelOf(HWND control, const RECT& client, TLabel& label) {
    const DWORD style = static_cast<DWORD>(::GetWindowLong(control, GWL_STYLE));
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if ((style & 0x3) != CBS_DROPDOWNLIST || (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) ||
        !::GetComboBoxInfo(control, &info))
        return false;
    label.Allowance += (client.right - client.left) - (info.rcItem.right - info.rcItem.left);
    label.Format = DT_SINGLELINE | DT_NOPREFIX;
    const auto count = static_cast<int>(::SendMessage(control, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto length = static_cast<int>(::SendMessage(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
        if (length <= 0)
            continue;
        std::string item(static_cast<std::size_t>(length) + 1, '\0');
        ::SendMessage(control, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<std::size_t>(length));
        label.Items.push_back(std::move(item));
    }
    return !label.Items.empty();
}

bool LabelOf(HWND control, TLabel& label) {
    char className[32] = "";
    ::GetClassName(control, className, sizeof className);
    const DWORD style = static_cast<DWORD>(::GetWindowLong(control, GWL_STYLE));
    RECT window{}, client{};
    ::GetWindowRect(control, &window);
    ::GetClientRect(control, &client);
    label.Allowance = (window.right - window.left) - (client.right - client.left);
    label.AllowanceY = (window.bottom - window.top) - (client.bottom - client.top);
    if (IsClass(className, "BUTTON")) {
        if (style & (BS_BITMAP | BS_ICON))
            return false;
        // A push button draws the default button's thicker frame once it is the default, as the
        // focus makes any push button of a dialog: its label has that much less room.
        const DWORD drawn =
            (style & BS_TYPEMASK) == BS_PUSHBUTTON ? (style & ~DWORD{BS_TYPEMASK}) | BS_DEFPUSHBUTTON : style;
        const RECT area = ButtonLabelArea(client, drawn);
        label.Allowance += (client.right - client.left) - (area.right - area.left);
        label.AllowanceY = (style & BS_TYPEMASK) == BS_GROUPBOX
                               ? -1
                               : label.AllowanceY + (client.bottom - client.top) - (area.bottom - area.top);
        label.Format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    } else if (IsClass(className, "STATIC")) {
        const DWORD type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP &&
            type != SS_SIMPLE)
            return false;
        // An ellipsis is the template's own answer to a text too long.
        if (style & SS_ELLIPSISMASK)
            return false;
        const bool wraps = type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE && !(style & SS_CENTERIMAGE);
        label.Format = (wraps ? DT_WORDBREAK : DT_SINGLELINE) | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
    } else if (IsClass(className, "COMBOBOX")) {
        return DropListLabelOf(control, client, label);
    } else {
        return false;
    }
    const int length = ::GetWindowTextLength(control);
    label.Text.assign(static_cast<std::size_t>(length) + 1, '\0');
    label.Text.resize(static_cast<std::size_t>(::GetWindowText(control, label.Text.data(), length + 1)));
    return !label.Text.empty();
}

// Sizes scale edge to edge (both edges counted, `size` is the pixels between them plus one), so
// that a one-pixel control stays one pixel: the new size along an axis whose client goes from
// `oldClient` to `newClient` pixels.
int ScaledSize(int size, int newClient, int oldClient) {
    return ::MulDiv(size, newClient + 1, oldClient + 1) - 1;
}

// The least client size along an axis whose scaling gives a child of edge-counted `size` at least
// `need` pixels (MulDiv rounds to nearest, so the quotient is taken upwards).
int LeastClientFor(int need, int size, int oldClient) {
    return static_cast<int>(((static_cast<long long>(need) + 1) * (oldClient + 1) + size - 1) / size - 1);
}

int TextWidth(HDC dc, const std::string& text, UINT format) {
    RECT r{0, 0, 0, 0};
    ::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, (format & DT_NOPREFIX) | DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left;
}

// The width the label needs in the DC's font: its one line, or, when it may wrap and its
// control is at least two lines high, its longest word.
int LabelWidth(HDC dc, const TLabel& label, bool severalLines) {
    if (!label.Items.empty()) {
        int widest = 0;
        for (const std::string& item : label.Items)
            widest = std::max(widest, TextWidth(dc, item, label.Format));
        return widest;
    }
    if (!(label.Format & DT_WORDBREAK) || !severalLines)
        return TextWidth(dc, label.Text, label.Format);
    int widest = 0;
    std::size_t start = 0;
    while (start < label.Text.size()) {
        std::size_t end = label.Text.find_first_of(" \t\r\n", start);
        if (end == std::string::npos)
            end = label.Text.size();
        if (end > start)
            widest = std::max(widest, TextWidth(dc, label.Text.substr(start, end - start), label.Format));
        start = end + 1;
    }
    return widest;
}

} // namespace

DEFINE_RESPONSE_TABLE1(TDialogCorrectFont, TDialog)
END_RESPONSE_TABLE;

TDialogCorrectFont::TDialogCorrectFont(TWindow* parent, TResId resId, TModule* module)
    : TDialog(parent, resId, module) {
    SetFont(static_cast<HFONT>(nullptr));
}

TDialogCorrectFont::TDialogCorrectFont(TWindow* parent, TResId resId, const TFont& font, TModule* module)
    : TDialog(parent, resId, module) {
    SetFont(&font);
}

TDialogCorrectFont::TDialogCorrectFont(TWindow* parent, TResId resId, const LOGFONT* logFont, TModule* module)
    : TDialog(parent, resId, module) {
    SetFont(logFont);
}

TDialogCorrectFont::TDialogCorrectFont(TWindow* parent, TResId resId, HFONT font, TModule* module)
    : TDialog(parent, resId, module) {
    SetFont(font);
}

TDialogCorrectFont::~TDialogCorrectFont() = default;

void TDialogCorrectFont::SetFont(const TFont* font) {
    Replace(font != nullptr ? std::make_unique<TFont>(*font) : std::make_unique<TFont>(SystemFont()));
}

void TDialogCorrectFont::SetFont(const LOGFONT* logFont) {
    Replace(logFont != nullptr ? std::make_unique<TFont>(*logFont) : std::make_unique<TFont>(SystemFont()));
}

void TDialogCorrectFont::SetFont(HFONT font) {
    Replace(std::make_unique<TFont>(font != nullptr ? font : SystemFont()));
}

void TDialogCorrectFont::Replace(std::unique_ptr<TFont> font) {
    std::unique_ptr<TFont> old = std::move(Font);
    Font = std::move(font);
    if (GetHandle() == nullptr || !::IsWindow(GetHandle()))
        return;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*Font)), TRUE);
    // The controls keep the font the set-up gave them: a font of the dialog's own stays until
    // the dialog goes.
    if (old != nullptr && old->IsOwned())
        m_retiredFonts.push_back(std::move(old));
}

void TDialogCorrectFont::SetupWindow() {
    Rescale();
    TDialog::SetupWindow();
}

void TDialogCorrectFont::Rescale() {
    HWND dialog = GetHandle();
    HINSTANCE instance = GetModule() != nullptr ? GetModule()->GetInstance() : nullptr;
    HRSRC resource = ::FindResource(instance, GetResId().Resource(), RT_DIALOG);
    if (resource == nullptr)
        return;
    HGLOBAL loaded = ::LoadResource(instance, resource);
    if (loaded == nullptr)
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(::LockResource(loaded));
    TTemplateBox box{};
    if (bytes == nullptr || !ReadTemplateBox(bytes, ::SizeofResource(instance, resource), box))
        return;

    TEXTMETRIC metrics{};
    {
        HDC dc = ::GetDC(dialog);
        HGDIOBJ previous = ::SelectObject(dc, static_cast<HFONT>(*Font));
        ::GetTextMetrics(dc, &metrics);
        ::SelectObject(dc, previous);
        ::ReleaseDC(dialog, dc);
    }
    const int unitY = metrics.tmHeight;
    const int unitX =
        metrics.tmAveCharWidth == metrics.tmMaxCharWidth ? 2 * metrics.tmMaxCharWidth : metrics.tmHeight;
    const std::vector<HWND> children = ChildrenLastToFirst(dialog);

    const TRect window = GetWindowRect();
    TRect client = GetClientRect();
    const int oldCW = client.right - client.left;
    const int oldCH = client.bottom - client.top;
    POINT clientOrigin{client.left, client.top};
    ::ClientToScreen(dialog, &clientOrigin);

    // Integer division truncates toward zero, as the template position -9 with unit 4 gives -4.
    const int newCH = FittedClientHeight(children, box.CY * unitY / 8, oldCH, metrics.tmHeight);
    const int newCW = FittedClientWidth(children, box.CX * unitX / 8, oldCW, newCH, oldCH, metrics.tmHeight);
    const int frameW = window.Width() - oldCW;
    const int frameH = window.Height() - oldCH;

    const WPARAM font = reinterpret_cast<WPARAM>(static_cast<HFONT>(*Font));
    ::SendMessage(dialog, WM_SETFONT, font, TRUE);
    for (HWND child : children)
        if (::IsWindow(child))
            ::SendMessage(child, WM_SETFONT, font, TRUE);

    // The template position is where the new client area goes.
    const int left = box.X * unitX / 8 - (clientOrigin.x - window.left);
    const int top = box.Y * unitY / 8 - (clientOrigin.y - window.top);
    ::SetWindowPos(dialog, nullptr, left, top, newCW + frameW, newCH + frameH, SWP_NOZORDER | SWP_NOACTIVATE);

    for (HWND child : children) {
        if (!::IsWindow(child))
            continue;
        RECT rect{};
        ::GetWindowRect(child, &rect);
        // A drop-down combo box is as tall as its field; its dropped list scales with it.
        if (RECT dropped{}; IsDropDownCombo(child) &&
                            ::SendMessage(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)))
            rect.bottom = dropped.bottom;
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        const int x = ::MulDiv(rect.left, newCW, oldCW);
        const int y = ::MulDiv(rect.top, newCH, oldCH);
        int w = rect.right - rect.left + 1;
        int h = rect.bottom - rect.top + 1;
        if (w > 1)
            w = ScaledSize(w, newCW, oldCW);
        if (h > 1)
            h = ScaledSize(h, newCH, oldCH);
        ::SetWindowPos(child, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int TDialogCorrectFont::FittedClientWidth(const std::vector<HWND>& children, int newCW, int oldCW, int newCH,
                                          int oldCH, int lineHeight) const {
    if (oldCW <= 0 || oldCH <= 0)
        return newCW;
    HDC dc = ::GetDC(GetHandle());
    HGDIOBJ previous = ::SelectObject(dc, static_cast<HFONT>(*Font));
    int fitted = newCW;
    for (HWND child : children) {
        TLabel label;
        if (!::IsWindow(child) || !LabelOf(child, label))
            continue;
        RECT rect{};
        ::GetWindowRect(child, &rect);
        // Sizes scale as Rescale scales them: edge to edge, both edges counted.
        const int w = rect.right - rect.left + 1;
        const int h = rect.bottom - rect.top + 1;
        if (w <= 1)
            continue;
        const int newH = ScaledSize(h, newCH, oldCH);
        // Two pixels to spare keep the label's last column clear of a neighbouring frame.
        constexpr int kClearancePx = 2;
        const int need =
            LabelWidth(dc, label, newH - label.Allowance >= 2 * lineHeight) + label.Allowance + kClearancePx;
        fitted = std::max(fitted, LeastClientFor(need, w, oldCW));
    }
    ::SelectObject(dc, previous);
    ::ReleaseDC(GetHandle(), dc);
    // Past the screen's width a label would be out of sight all the same.
    return std::max(newCW, std::min(fitted, ::GetSystemMetrics(SM_CXSCREEN)));
}

int TDialogCorrectFont::FittedClientHeight(const std::vector<HWND>& children, int newCH, int oldCH,
                                           int lineHeight) const {
    if (oldCH <= 0)
        return newCH;
    int fitted = newCH;
    for (HWND child : children) {
        TLabel label;
        // A drop list keeps its field's height itself.
        if (!::IsWindow(child) || !LabelOf(child, label) || !label.Items.empty() || label.AllowanceY < 0)
            continue;
        RECT rect{};
        ::GetWindowRect(child, &rect);
        // Sizes scale as Rescale scales them: edge to edge, both edges counted.
        const int h = rect.bottom - rect.top + 1;
        if (h <= 1)
            continue;
        // A label that may wrap and has room for two lines needs no more than its lines.
        const int newH = ScaledSize(h, newCH, oldCH);
        if ((label.Format & DT_WORDBREAK) && newH - label.AllowanceY >= 2 * lineHeight)
            continue;
        const int need = lineHeight + label.AllowanceY;
        fitted = std::max(fitted, LeastClientFor(need, h, oldCH));
    }
    // Past the screen's height a row would be out of sight all the same.
    return std::max(newCH, std::min(fitted, ::GetSystemMetrics(SM_CYSCREEN)));
}

void TDialogCorrectFont::EvSize(UINT, const TSize&) {
    DefaultProcessing();
}

void TDialogCorrectFont::EvSetFont(HFONT, bool) {
    DefaultProcessing();
}
