// A gadget showing one line of text, aligned left, centred or right in its inner rectangle. It
// asks for room for `numChars` average characters of its window's font (of its own font when it
// has one) and the font's line height. TTimeGadget shows the text a callback makes, asked again
// whenever its window has idle time; the window is repainted only when the text changes.
#pragma once

#include "platform/owl/Gadget.h"

#include <string>

class TTextGadget : public TGadget {
public:
    enum TAlign { Left, Center, Right };

    explicit TTextGadget(int id = 0, TBorderStyle borderStyle = Recessed, TAlign align = Left, unsigned numChars = 10,
                         const char* text = nullptr, HFONT font = nullptr);

    const char* GetText() const { return m_text.c_str(); }
    void SetText(const char* text);
    TAlign GetAlign() const { return m_align; }
    void SetAlign(TAlign align);
    void SetNumChars(unsigned numChars);
    unsigned GetNumChars() const { return m_numChars; }
    HFONT GetFont() const { return m_font; }

    void GetDesiredSize(TSize& size) override;
    void Paint(TDC& dc) override;

private:
    HFONT EffectiveFont() const;

    std::string m_text;
    TAlign m_align;
    unsigned m_numChars;
    HFONT m_font;
};

class TTimeGadget : public TTextGadget {
public:
    using TGetTimeFunc = void (*)(std::string& text);

    explicit TTimeGadget(TGetTimeFunc timeFunc = &TTimeGadget::GetSystemTime, int id = 0,
                         TBorderStyle borderStyle = Recessed, TAlign align = Center, unsigned numChars = 12,
                         const char* text = nullptr, HFONT font = nullptr);

    // The local time of day as HH:MM:SS.
    static void GetSystemTime(std::string& text);
    void CommandEnable() override;

protected:
    void Inserted() override { CommandEnable(); }

private:
    TGetTimeFunc m_timeFunc;
};
