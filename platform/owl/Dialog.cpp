/*
 * Runs dialog templates as window objects, modal through Execute or modeless through Create. Both
 * pass the object as the creation parameter; DialogFunction binds it to the window at
 * WM_INITDIALOG and finds it from the handle for later messages. HandleDialogMessage runs the
 * handlers and turns the outcome into the dialog manager's terms: FALSE for default processing,
 * otherwise the result. An exception during set-up is held in m_setupFailure until the dialog
 * manager has returned, then rethrown to the caller.
 */
#include "platform/owl/Dialog.h"

#include "platform/owl/Exceptions.h"
#include "platform/owl/Module.h"
#include "platform/win32/windows.h"

#include <string>

namespace {

// Messages whose answer is the dialog procedure's own return value rather than DWLP_MSGRESULT.
bool AnswersDirectly(UINT msg) {
    switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG: return true;
    default: return false;
    }
}

} // namespace

DEFINE_RESPONSE_TABLE1(TDialog, TWindow)
EV_WM_INITDIALOG,
EV_WM_CLOSE,
EV_COMMAND(IDOK, CmOk),
EV_COMMAND(IDCANCEL, CmCancel),
END_RESPONSE_TABLE;

TDialog::TDialog(TWindow* parent, TResId resId, TModule* module) : TWindow(parent, nullptr, module) {
    DialogAttr.Name = resId;
    // The template gives the styles; the object's own are those of a top-level window.
    Attr.Style = 0;
    EnableAutoCreate(false);
}

TDialog::~TDialog() {
    // A modal dialog deleted while its loop runs: the loop ends, and the window goes with the object.
    if (m_modal && GetHandle() != nullptr)
        ::EndDialog(GetHandle(), IDCANCEL);
}

// With no module the instance is null, which makes Windows look for the template in the program
// itself.
HINSTANCE TDialog::TemplateInstance() const { return GetModule() != nullptr ? GetModule()->GetInstance() : nullptr; }

void TDialog::ThrowCreationFailure(const char* how) const {
    const TResId& name = DialogAttr.Name;
    const std::string which = name.IsString() ? "\"" + name.Name() + "\"" : "#" + std::to_string(name.Id());
    throw TXOwl(std::string("Dialog ") + which + " cannot be " + how);
}

int TDialog::Execute() {
    if (GetHandle() != nullptr)
        throw TXOwl("Dialog is already open");
    HWND owner = GetParent() != nullptr ? GetParent()->GetHandle() : nullptr;
    // A handler may delete this object while the modal loop runs. The token outlives it and tells
    // whether members may still be touched after the call.
    const auto alive = AliveToken();
    m_modal = true;
    m_initialised = false;
    m_setupFailure = nullptr;
    const INT_PTR result = ::DialogBoxParamA(TemplateInstance(), DialogAttr.Name.Resource(), owner, &DialogFunction,
                                             reinterpret_cast<LPARAM>(this));
    if (!*alive)
        return static_cast<int>(result);
    m_modal = false;
    // Checked before the result: a failed set-up also ends the dialog with -1, but m_initialised
    // is already true by then, so the test below would let it pass as an ordinary result.
    if (m_setupFailure) {
        std::exception_ptr failure = m_setupFailure;
        m_setupFailure = nullptr;
        std::rethrow_exception(failure);
    }
    // A result of -1 is ambiguous, since Destroy(-1) yields it too. It means the dialog could not
    // be made only if WM_INITDIALOG never arrived.
    if (result == -1 && !m_initialised)
        ThrowCreationFailure("run");
    return static_cast<int>(result);
}

bool TDialog::Create() {
    if (GetHandle() != nullptr)
        return true;
    if (GetParent() != nullptr && GetParent()->GetHandle() == nullptr)
        throw TXOwl("Dialog creation failed: its parent has no window");
    HWND parent = GetParent() != nullptr ? GetParent()->GetHandle() : nullptr;
    m_modal = false;
    m_initialised = false;
    m_setupFailure = nullptr;
    HWND hwnd = ::CreateDialogParamA(TemplateInstance(), DialogAttr.Name.Resource(), parent, &DialogFunction,
                                     reinterpret_cast<LPARAM>(this));
    if (m_setupFailure) {
        std::exception_ptr failure = m_setupFailure;
        m_setupFailure = nullptr;
        // Only the modal path ends the dialog when set-up fails, so a modeless window may still
        // stand here. It is destroyed before the exception leaves.
        if (hwnd != nullptr && ::IsWindow(hwnd))
            ::DestroyWindow(hwnd);
        std::rethrow_exception(failure);
    }
    if (hwnd == nullptr)
        ThrowCreationFailure("created");
    return true;
}

void TDialog::Destroy(int retVal) {
    SetDestroyResult(retVal);
    if (GetHandle() == nullptr)
        return;
    // EndDialog makes the DialogBoxParamA call in Execute return retVal; DestroyWindow would not
    // pass it on. The modal window goes only after the current message has been handled.
    if (m_modal)
        ::EndDialog(GetHandle(), retVal);
    else
        ::DestroyWindow(GetHandle());
}

bool TDialog::PreProcessMsg(MSG& msg) {
    // The window's own pre-processing comes first, before IsDialogMessageA can take keys such as
    // Tab, Enter and Escape for navigation.
    if (TWindow::PreProcessMsg(msg))
        return true;
    // A modal dialog's own loop does its navigation.
    return !m_modal && GetHandle() != nullptr && ::IsDialogMessageA(GetHandle(), &msg) != FALSE;
}

LRESULT TDialog::DefWindowProc(UINT, WPARAM, LPARAM) {
    // The dialog manager does the default once the dialog procedure answers FALSE.
    m_defaulted = true;
    return 0;
}

INT_PTR CALLBACK TDialog::DialogFunction(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TDialog* dialog = nullptr;
    if (msg == WM_INITDIALOG) {
        dialog = reinterpret_cast<TDialog*>(lParam);
        if (dialog == nullptr)
            return FALSE;
        // Binding must come before the message is handled, since the handlers and SetupWindow work
        // through GetHandle.
        dialog->Bind(hwnd);
        dialog->m_initialised = true;
    } else {
        dialog = dynamic_cast<TDialog*>(GetWindowPtr(hwnd));
        // Messages before WM_INITDIALOG (the template's font) are the dialog manager's.
        if (dialog == nullptr)
            return FALSE;
    }
    return dialog->HandleDialogMessage(msg, wParam, lParam);
}

INT_PTR TDialog::HandleDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    const auto alive = AliveToken();
    // Kept in a local because the object may be deleted or lose its window before the handle is
    // used again below.
    HWND hwnd = GetHandle();
    // Messages nest: a handler that sends another message to its own dialog re-enters here. If the
    // outer message has already asked for the default and the inner one is fully handled,
    // restoring the saved true keeps the inner call from turning the outer answer into TRUE.
    const bool outerDefaulted = m_defaulted;
    m_defaulted = false;
    LRESULT result = 0;
    if (msg == WM_INITDIALOG) {
        try {
            result = HandleMessage(msg, wParam, lParam);
        } catch (...) {
            // Execute and Create rethrow it once the dialog manager has returned.
            if (!*alive)
                throw;
            // Storing the exception needs a live object; if the handler deleted it, the exception
            // is passed on instead.
            m_setupFailure = std::current_exception();
            if (m_modal)
                ::EndDialog(hwnd, -1);
            m_defaulted = outerDefaulted;
            return FALSE;
        }
    } else {
        result = HandleMessage(msg, wParam, lParam);
    }
    if (!*alive)
        return TRUE; // deleted by a handler: its window is gone too
    const bool defaulted = m_defaulted;
    m_defaulted = outerDefaulted;
    if (defaulted)
        return FALSE;
    if (AnswersDirectly(msg))
        return static_cast<INT_PTR>(result);
    // A handler can destroy the window and keep the object, as CmCancel does for a modeless
    // dialog, so there may be no window left to store the result in.
    if (::IsWindow(hwnd))
        SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
    return TRUE;
}

bool TDialog::EvInitDialog(HWND) {
    SetupWindow();
    return true; // the dialog manager gives the focus to the first tab stop
}

// The dialog manager's default for WM_CLOSE issues IDCANCEL, so closing the window ends up in
// CmCancel unless a Cancel button is disabled.
void TDialog::EvClose() { DefaultProcessing(); }

void TDialog::CmOk() { CloseWindow(IDOK); }

// Goes straight to Destroy, so cancelling a modal dialog makes Execute return IDCANCEL.
void TDialog::CmCancel() { Destroy(IDCANCEL); }

HWND TDialog::GetDlgItem(int childId) const { return ::GetDlgItem(GetHandle(), childId); }

LRESULT TDialog::SendDlgItemMessage(int childId, UINT msg, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessageA(GetHandle(), childId, msg, wParam, lParam);
}

void TDialog::SetDlgItemText(int childId, const char* text) const { ::SetDlgItemTextA(GetHandle(), childId, text); }

UINT TDialog::GetDlgItemText(int childId, char* text, int size) const {
    // The size includes the terminator; longer text is cut to fit.
    return ::GetDlgItemTextA(GetHandle(), childId, text, size);
}

void TDialog::SetDlgItemInt(int childId, UINT value, bool isSigned) const {
    ::SetDlgItemInt(GetHandle(), childId, value, isSigned);
}

// A return of 0 may be a real 0 or a field that holds no number; pass translated to tell them
// apart.
UINT TDialog::GetDlgItemInt(int childId, bool* translated, bool isSigned) const {
    BOOL ok = FALSE;
    const UINT value = ::GetDlgItemInt(GetHandle(), childId, &ok, isSigned);
    if (translated != nullptr)
        *translated = ok != FALSE;
    return value;
}
