// A static text control. The text limit (characters including the terminator, 0 for none)
// bounds what SetText puts into the control, as the edit control's limit bounds what is typed.
#pragma once

#include "platform/owl/Control.h"

#include <string>

class TStatic : public TControl {
public:
    TStatic(TWindow* parent, int id, const char* title, int x, int y, int w, int h, UINT textLimit = 0,
            TModule* module = nullptr);
    TStatic(TWindow* parent, int resourceId, UINT textLimit = 0, TModule* module = nullptr);

    const char* GetClassName() override;

    UINT GetTextLimit() const { return m_textLimit; }
    void SetTextLimit(UINT textLimit) { m_textLimit = textLimit; }
    int GetText(char* buffer, int size) const { return GetWindowText(buffer, size); }
    // The whole text.
    std::string GetText() const;
    int GetTextLen() const { return GetWindowTextLength(); }
    // Cut to the text limit.
    void SetText(const char* text);
    virtual void Clear();

private:
    UINT m_textLimit;
};
