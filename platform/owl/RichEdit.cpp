/*
 * Feeds a rich edit control from a callback. ReadFromFile passes its file handle as the stream's
 * cookie and calls StreamIn; the control then calls ReadFileChunk from within that message until
 * the data ends or a read fails.
 */
#include "platform/owl/RichEdit.h"

#include "platform/win32/windows.h"

namespace {

DWORD CALLBACK ReadFileChunk(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    DWORD read = 0;
    const BOOL ok = ::ReadFile(reinterpret_cast<HANDLE>(cookie), buffer, static_cast<DWORD>(size), &read, nullptr);
    *done = static_cast<LONG>(read);
    // A non-zero result stops the stream and ends up in dwError, which ReadFromFile tests. The end
    // of the file is a successful read of 0 bytes, so it ends the stream without an error.
    return ok ? 0 : 1;
}

} // namespace

TRichEdit::TRichEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, TModule* module)
    : TEdit(parent, id, text, x, y, w, h, 0, true, module) {}

TRichEdit::TRichEdit(TWindow* parent, int resourceId, TModule* module) : TEdit(parent, resourceId, 0, module) {}

const char* TRichEdit::GetClassName() { return RICHEDIT_CLASS; }

void TRichEdit::SetupWindow() {
    TStatic::SetupWindow();
    // The limit counts the terminator but the message does not: a limit of 100 lets in 99
    // characters.
    if (GetTextLimit() > 0)
        SendMessage(EM_EXLIMITTEXT, 0, static_cast<LPARAM>(GetTextLimit() - 1));
}

LRESULT TRichEdit::StreamIn(UINT format, EDITSTREAM& stream) {
    return SendMessage(EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
}

bool TRichEdit::ReadFromFile(const char* fileName, UINT format) {
    HANDLE file = ::CreateFile(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(file), 0, &ReadFileChunk};
    // The reading happens during this call, so the handle must stay open until it returns.
    StreamIn(format, stream);
    ::CloseHandle(file);
    return stream.dwError == 0;
}

COLORREF TRichEdit::SetBkgndColor(COLORREF color) {
    // FALSE selects the given colour; a non-zero value would select the system's window colour
    // instead.
    return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, FALSE, static_cast<LPARAM>(color)));
}

void TRichEdit::GetSelection(int& startPos, int& endPos) const {
    CHARRANGE range{0, 0};
    SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    startPos = static_cast<int>(range.cpMin);
    endPos = static_cast<int>(range.cpMax);
}
