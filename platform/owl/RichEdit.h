// A rich edit control (the class "RICHEDIT" of the rich edit library, which the program loads
// at start-up): an edit whose text is streamed in as rich text or plain text, on a background
// colour of its own.
#pragma once

#include "platform/owl/Edit.h"
#include "platform/win32/controls/RichEdit.h"

class TRichEdit : public TEdit {
public:
    TRichEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, TModule* module = nullptr);
    TRichEdit(TWindow* parent, int resourceId, TModule* module = nullptr);

    const char* GetClassName() override;
    void SetupWindow() override;

    // Replaces the text by what the stream's callback gives (SF_RTF or SF_TEXT); the
    // characters read.
    LRESULT StreamIn(UINT format, EDITSTREAM& stream);
    // Replaces the text by a file's (a path of the system); false when it cannot be read.
    bool ReadFromFile(const char* fileName, UINT format = SF_RTF);
    // The previous background colour.
    COLORREF SetBkgndColor(COLORREF color);
    void GetSelection(int& startPos, int& endPos) const override;
};
