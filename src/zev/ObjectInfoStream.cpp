/*
 * Feeds a finished description to a rich edit control, which pulls the text through a callback
 * instead of taking it whole. StreamRtfDocument ties a cookie to the document, and the callback
 * moves the cookie's position on until nothing is left.
 */
#include "src/zev/ObjectInfoStream.h"

#include "platform/owl/RichEdit.h"
#include "platform/win32/windows.h"
#include "src/zev/ObjectInfoDocument.h"

#include <algorithm>
#include <cstring>

DWORD CALLBACK RtfStreamInCallback(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    auto* source = reinterpret_cast<TRtfStreamSource*>(cookie);
    size_t count = 0;
    if (source && source->Document && size > 0) {
        const std::string& document = *source->Document;
        // The position is capped at the size so the unsigned subtraction cannot wrap. Requests of
        // 4096 bytes on a 10000 byte document give 4096, 4096, 1808 and then 0, which ends the
        // stream.
        count = std::min(static_cast<size_t>(size), document.size() - std::min(source->Position, document.size()));
        std::memcpy(buffer, document.data() + source->Position, count);
        source->Position += count;
    }
    *done = static_cast<LONG>(count);
    return 0;
}

void StreamRtfDocument(HWND edit, const std::string& document) {
    if (!edit)
        return;
    // A local is enough for the cookie, as EM_STREAMIN returns only after the streaming is over.
    TRtfStreamSource source{&document, 0};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, RtfStreamInCallback};
    ::SendMessageA(edit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    ::InvalidateRect(edit, nullptr, TRUE);
}

void StreamRtfDocument(TRichEdit& edit, const std::string& document) {
    StreamRtfDocument(edit.GetHandle(), document);
}

void FillObjectRichEdit(const TGdbObject* object, HWND edit) {
    if (!object)
        return;
    const std::string document = BuildObjectInfoDocument(*object);
    // An empty description leaves the control's old content in place, as a null object does.
    if (!document.empty())
        StreamRtfDocument(edit, document);
}

void FillObjectRichEdit(const TGdbObject* object, TRichEdit& edit) {
    FillObjectRichEdit(object, edit.GetHandle());
}
