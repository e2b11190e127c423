/*
 * Applies the text limit to a copy of the text before it reaches the window, and reads the text
 * back from the window itself.
 */
#include "platform/owl/Static.h"

#include "platform/win32/windows.h"

TStatic::TStatic(TWindow* parent, int id, const char* title, int x, int y, int w, int h, UINT textLimit,
                 TModule* module)
    : TControl(parent, id, title, x, y, w, h, module), m_textLimit(textLimit) {
    Attr.Style = (Attr.Style | SS_LEFT) & ~static_cast<DWORD>(WS_TABSTOP);
}

TStatic::TStatic(TWindow* parent, int resourceId, UINT textLimit, TModule* module)
    : TControl(parent, resourceId, module), m_textLimit(textLimit) {}

const char* TStatic::GetClassName() { return "STATIC"; }

std::string TStatic::GetText() const {
    // The extra byte takes the terminator, and the resize then keeps only the characters copied:
    // "Hello" needs 6 bytes and ends as 5.
    std::string text(static_cast<std::size_t>(GetTextLen()) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetText(text.data(), static_cast<int>(text.size()))));
    return text;
}

void TStatic::SetText(const char* text) {
    std::string value = text != nullptr ? text : "";
    // With a limit of 5, "Hello" has no room for its terminator and is cut to "Hell".
    if (m_textLimit > 0 && value.size() >= m_textLimit)
        value.resize(m_textLimit - 1);
    SetCaption(value.c_str());
}

void TStatic::Clear() { SetText(""); }
