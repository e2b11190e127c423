// Handing a chart object's description to a rich edit control: the stream-in callback that
// gives the document out in the control's chunks, and FillObjectRichEdit, with which a
// dialog shows the description of a chart object in a control of its own.
#pragma once

#include "platform/win32/controls/RichEdit.h"

#include <string>

class TGdbObject;
class TRichEdit;

// The cookie of RtfStreamInCallback: the document (null gives nothing) and how much of it has
// been handed out.
struct TRtfStreamSource {
    const std::string* Document = nullptr;
    size_t Position = 0;
};

// Copies the next piece of the document, at most size bytes, reports the count (0 at the end)
// and always answers 0.
DWORD CALLBACK RtfStreamInCallback(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done);

// Replaces the control's content with the document as rich text and repaints it with erasing.
void StreamRtfDocument(HWND edit, const std::string& document);
void StreamRtfDocument(TRichEdit& edit, const std::string& document);

// Writes the description of the object into the caller's control, replacing what it showed;
// the object stays the caller's.
void FillObjectRichEdit(const TGdbObject* object, HWND edit);
void FillObjectRichEdit(const TGdbObject* object, TRichEdit& edit);
