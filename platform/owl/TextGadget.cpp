/*
 * Measures and draws a line of text, using EffectiveFont for both so that the room asked for suits
 * the font drawn. The width comes from m_numChars and not from the text, so SetText needs only a
 * repaint, while SetNumChars has to tell the gadget window that the size changed. TTimeGadget
 * passes its callback's text to SetText each time CommandEnable runs.
 */
#include "platform/owl/TextGadget.h"

#include "platform/owl/GadgetWindow.h"
#include "platform/win32/windows.h"

#include <cstdio>

TTextGadget::TTextGadget(int id, TBorderStyle borderStyle, TAlign align, unsigned numChars, const char* text,
                         HFONT font)
    : TGadget(id, borderStyle), m_text(text != nullptr ? text : ""), m_align(align), m_numChars(numChars),
      m_font(font) {
    SetMargins({2, 2, 0, 0});
}

void TTextGadget::SetText(const char* text) {
    const std::string newText = text != nullptr ? text : "";
    if (newText == m_text)
        return;
    m_text = newText;
    Invalidate(true);
}

void TTextGadget::SetAlign(TAlign align) {
    m_align = align;
    Invalidate(true);
}

void TTextGadget::SetNumChars(unsigned numChars) {
    m_numChars = numChars;
    // Before the gadget has a window the count is only stored, and GetDesiredSize uses it later.
    if (GetGadgetWindow() != nullptr)
        GetGadgetWindow()->GadgetChangedSize(*this);
}

// The stock font is the last resort, so a gadget without a window can still be measured. A font
// given at construction is not deleted by this class and must outlive its use here.
HFONT TTextGadget::EffectiveFont() const {
    if (m_font != nullptr)
        return m_font;
    if (GetGadgetWindow() != nullptr)
        return GetGadgetWindow()->GetFont();
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void TTextGadget::GetDesiredSize(TSize& size) {
    TGadget::GetDesiredSize(size);
    TScreenDC dc;
    dc.SelectObject(EffectiveFont());
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // Adds to the size the base gave: 10 characters of average width 6 in a font 13 high add 60 by
    // 13.
    size.cx += static_cast<int>(m_numChars) * metrics.tmAveCharWidth;
    size.cy += metrics.tmHeight;
}

void TTextGadget::Paint(TDC& dc) {
    PaintBorder(dc);
    TRect inner;
    GetInnerRect(inner);
    dc.SelectObject(EffectiveFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(GetEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    const UINT align = m_align == Left ? DT_LEFT : m_align == Center ? DT_CENTER : DT_RIGHT;
    // DT_VCENTER works only together with DT_SINGLELINE.
    DrawTextA(dc, m_text.c_str(), static_cast<int>(m_text.size()), &inner, align | DT_VCENTER | DT_SINGLELINE);
}

TTimeGadget::TTimeGadget(TGetTimeFunc timeFunc, int id, TBorderStyle borderStyle, TAlign align, unsigned numChars,
                         const char* text, HFONT font)
    : TTextGadget(id, borderStyle, align, numChars, text, font), m_timeFunc(timeFunc) {}

void TTimeGadget::GetSystemTime(std::string& text) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
    text = buffer;
}

void TTimeGadget::CommandEnable() {
    if (m_timeFunc == nullptr)
        return;
    std::string text;
    m_timeFunc(text);
    SetText(text.c_str());
}
