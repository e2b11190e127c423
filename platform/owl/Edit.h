// An edit control. The text limit (characters including the terminator, 0 for the class's
// default) is given to the control when it is set up, so the user can type at most
// textLimit - 1 characters.
#pragma once

#include "platform/owl/Static.h"

class TEdit : public TStatic {
public:
    TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, UINT textLimit = 0,
          bool multiline = false, TModule* module = nullptr);
    TEdit(TWindow* parent, int resourceId, UINT textLimit = 0, TModule* module = nullptr);

    const char* GetClassName() override;
    void SetupWindow() override;

    // Changes the limit of the control too when it exists.
    void LimitText(UINT textLimit);
    // Empties the control.
    void Clear() override;
    // Replaces the selection (or inserts at the caret).
    void Insert(const char* text);
    bool SetSelection(int startPos, int endPos);
    virtual void GetSelection(int& startPos, int& endPos) const;
    // The caret's place: the end of the selection.
    virtual int GetCurrentPosition() const;
    bool IsModified() const;
    void ClearModify();
    void SetReadOnly(bool readOnly);
    int GetNumLines() const;
    // The characters of the line, -1 for the caret's line.
    int GetLineLength(int lineNumber) const;
    int GetLineIndex(int lineNumber) const;
    // Copies line `lineNumber` (from 0) with a terminator into the buffer of `size` characters;
    // false when the line does not exist or does not fit.
    bool GetLine(char* buffer, int size, int lineNumber) const;
};
