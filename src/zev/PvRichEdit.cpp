/*
 * Shows an object's description as read-only rich text and leaves mouse presses to the parent
 * window. The creation functions go from object to document to window, and the text is streamed in
 * last, because the control must exist to receive it.
 */
#include "src/zev/PvRichEdit.h"

#include "platform/win32/windows.h"
#include "src/zev/ObjectInfoDocument.h"
#include "src/zev/ObjectInfoStream.h"

DEFINE_RESPONSE_TABLE1(TPvRichEdit, TRichEdit)
EV_WM_LBUTTONDOWN, EV_WM_RBUTTONDOWN, END_RESPONSE_TABLE;

TPvRichEdit::TPvRichEdit(TWindow* parent, int x, int y, int w, int h, TModule* module)
    : TRichEdit(parent, -1, nullptr, x, y, w, h, module) {
    Attr.Style |= WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE |
                  ES_AUTOHSCROLL | ES_READONLY | ES_WANTRETURN;
}

TPvRichEdit::~TPvRichEdit() = default;

void TPvRichEdit::SetupWindow() {
    TRichEdit::SetupWindow();
    // The colour is set on the live control, so it has to follow the base class's setup.
    SetBkgndColor(GetSysColor(COLOR_3DFACE));
}

int TPvRichEdit::GetCurrentPosition() const {
    int start = 0, end = 0;
    GetSelection(start, end);
    return end;
}

void TPvRichEdit::EvLButtonDown(UINT, const TPoint& point) {
    // The base handler is not called, so a press neither moves the caret nor starts a selection.
    // The point is passed on in this view's coordinates, without key flags.
    if (TWindow* parent = GetParent())
        parent->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

void TPvRichEdit::EvRButtonDown(UINT, const TPoint& point) {
    if (TWindow* parent = GetParent())
        parent->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

TPvRichEdit* CreateObjectInfoView(const TGdbObject& object, TWindow* parent, const TRect& area) {
    return CreateObjectInfoView(BuildObjectInfoDocument(object), parent, area);
}

TPvRichEdit* CreateObjectInfoView(const std::string& document, TWindow* parent, const TRect& area) {
    // Tested before anything is allocated, so an empty description creates no window.
    if (document.empty())
        return nullptr;
    auto* view = new TPvRichEdit(parent, area.left, area.top, area.Width(), area.Height());
    view->Create();
    StreamRtfDocument(*view, document);
    return view;
}
