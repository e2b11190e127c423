/*
 * Wraps the Windows EDIT control, turning each call into an edit message to its window. The text
 * limit is kept in the base class, counts the terminator, and reaches the control in SetupWindow
 * or, once a window exists, through LimitText. Line reading builds on itself: GetLine asks
 * GetLineLength, which asks GetLineIndex.
 */
#include "platform/owl/Edit.h"

#include "platform/win32/windows.h"

#include <cstring>

TEdit::TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, UINT textLimit, bool multiline,
             TModule* module)
    : TStatic(parent, id, text, x, y, w, h, textLimit, module) {
    Attr.Style |= WS_TABSTOP | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL;
    if (multiline)
        Attr.Style |= ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
}

// Adds no styles, since the control made from the dialog template already has its own.
TEdit::TEdit(TWindow* parent, int resourceId, UINT textLimit, TModule* module)
    : TStatic(parent, resourceId, textLimit, module) {}

const char* TEdit::GetClassName() { return "EDIT"; }

void TEdit::SetupWindow() {
    TStatic::SetupWindow();
    // With limit 0 nothing is sent and the control keeps its default; 11 allows 10 typed
    // characters.
    if (GetTextLimit() > 0)
        SendMessage(EM_LIMITTEXT, GetTextLimit() - 1);
}

void TEdit::LimitText(UINT textLimit) {
    SetTextLimit(textLimit);
    if (GetHandle() != nullptr)
        SendMessage(EM_LIMITTEXT, textLimit > 0 ? textLimit - 1 : 0);
}

void TEdit::Clear() { SetCaption(""); }

// TRUE makes the replacement undoable; null text deletes the selection.
void TEdit::Insert(const char* text) { SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text != nullptr ? text : "")); }

bool TEdit::SetSelection(int startPos, int endPos) {
    SendMessage(EM_SETSEL, static_cast<WPARAM>(startPos), endPos);
    return GetHandle() != nullptr;
}

void TEdit::GetSelection(int& startPos, int& endPos) const {
    DWORD start = 0;
    DWORD end = 0;
    // The pointers receive full 32-bit positions, while the message's return value packs them into
    // 16 bits each.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    startPos = static_cast<int>(start);
    endPos = static_cast<int>(end);
}

int TEdit::GetCurrentPosition() const {
    int start = 0;
    int end = 0;
    GetSelection(start, end);
    return end;
}

bool TEdit::IsModified() const { return SendMessage(EM_GETMODIFY) != 0; }

void TEdit::ClearModify() { SendMessage(EM_SETMODIFY, FALSE); }

void TEdit::SetReadOnly(bool readOnly) { SendMessage(EM_SETREADONLY, readOnly ? TRUE : FALSE); }

int TEdit::GetNumLines() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }

int TEdit::GetLineIndex(int lineNumber) const {
    return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(lineNumber)));
}

int TEdit::GetLineLength(int lineNumber) const {
    // EM_LINELENGTH takes a character index of the line.
    const int index = lineNumber < 0 ? -1 : GetLineIndex(lineNumber);
    // EM_LINELENGTH would read an index of -1 as a question about the selected lines, so a missing
    // line stops here.
    if (lineNumber >= 0 && index < 0)
        return -1;
    return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(index)));
}

bool TEdit::GetLine(char* buffer, int size, int lineNumber) const {
    if (buffer == nullptr || size <= 0 || lineNumber < 0)
        return false;
    const int length = GetLineLength(lineNumber);
    // Leaves room for the terminator: size 10 takes at most 9 characters.
    if (length < 0 || length >= size)
        return false;
    // EM_GETLINE reads the buffer's size from its first WORD and writes no terminator.
    if (size >= 2) {
        // Capped because 65536 would wrap to 0 in a WORD.
        const WORD capacity = static_cast<WORD>(size > 0xFFFF ? 0xFFFF : size);
        std::memcpy(buffer, &capacity, sizeof capacity);
    }
    const int copied =
        length == 0 ? 0 : static_cast<int>(SendMessage(EM_GETLINE, static_cast<WPARAM>(lineNumber), reinterpret_cast<LPARAM>(buffer)));
    // On this failure the buffer has already been overwritten.
    if (copied != length)
        return false;
    buffer[copied] = '\0';
    return true;
}
