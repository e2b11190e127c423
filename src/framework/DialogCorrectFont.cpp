#include "src/framework/DialogCorrectFont.h"

#include "platform/owl/Module.h"
#include "platform/win32/windows.h"

#include <cstdint>
#include <cstring>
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

    const TRect window = GetWindowRect();
    TRect client = GetClientRect();
    const int oldCW = client.right - client.left;
    const int oldCH = client.bottom - client.top;
    POINT clientOrigin{client.left, client.top};
    ::ClientToScreen(dialog, &clientOrigin);

    // Integer division truncates toward zero, as the template position -9 with unit 4 gives -4.
    const int newCW = box.CX * unitX / 8;
    const int newCH = box.CY * unitY / 8;
    const int frameW = window.Width() - oldCW;
    const int frameH = window.Height() - oldCH;

    const WPARAM font = reinterpret_cast<WPARAM>(static_cast<HFONT>(*Font));
    const std::vector<HWND> children = ChildrenLastToFirst(dialog);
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
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        const int x = ::MulDiv(rect.left, newCW, oldCW);
        const int y = ::MulDiv(rect.top, newCH, oldCH);
        // Sizes scale edge to edge (both edges counted), so a one-pixel control stays one pixel.
        int w = rect.right - rect.left + 1;
        int h = rect.bottom - rect.top + 1;
        if (w > 1)
            w = ::MulDiv(w, newCW + 1, oldCW + 1) - 1;
        if (h > 1)
            h = ::MulDiv(h, newCH + 1, oldCH + 1) - 1;
        ::SetWindowPos(child, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TDialogCorrectFont::EvSize(UINT, const TSize&) {
    DefaultProcessing();
}

void TDialogCorrectFont::EvSetFont(HFONT, bool) {
    DefaultProcessing();
}
