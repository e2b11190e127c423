// A dialog: a window made by the dialog manager from a dialog template of the dialog's module,
// run modally by Execute (which returns the result it ended with) or modelessly by Create.
//
// The dialog manager hands every message to the framework's dialog procedure, which gives it
// to the object's response table; what the table does not take goes back to the dialog manager
// (default buttons, navigation, WM_CLOSE turned into IDCANCEL). WM_INITDIALOG calls
// SetupWindow, which binds the framework's objects of the template's controls (the alias
// constructors of TControl) and creates any other child objects; a derived class's SetupWindow
// calls TDialog::SetupWindow first and may then use its controls.
//
// Ending: CmOk (IDOK) is CloseWindow(IDOK), so CanClose may refuse it; CmCancel (IDCANCEL)
// is Destroy(IDCANCEL). Destroy ends a modal dialog's loop with the result, or destroys a
// modeless dialog's window. A modeless dialog's keyboard navigation runs through the
// application's ProcessAppMsg, which offers each message to PreProcessMsg of the window it is
// for and of its parents.
//
// Dialogs are not created with their parent's children: they are made when the program asks.
// The object may be deleted from one of its own handlers (a dialog whose owner deletes it on
// its closing notification): nothing of it is touched afterwards.
#pragma once

#include "platform/owl/ResId.h"
#include "platform/owl/Window.h"
#include "platform/win32/WinTypes.h"
#include "platform/win32/dialogs/Dialog.h"
#include "platform/win32/dialogs/DialogItems.h"

#include <exception>

struct TDialogAttr {
    TResId Name;
    LPARAM Param = 0;
};

class TDialog : public TWindow {
public:
    TDialog(TWindow* parent, TResId resId, TModule* module = nullptr);
    ~TDialog() override;

    TDialogAttr DialogAttr;
    const TResId& GetResId() const { return DialogAttr.Name; }
    bool IsModal() const { return m_modal; }

    // Runs the dialog modally over its parent's window; returns what it ended with. Throws
    // TXOwl when the template cannot be made into a dialog, and rethrows what SetupWindow threw.
    virtual int Execute();
    // Makes the modeless dialog (shown when its template says WS_VISIBLE); throws as Execute.
    bool Create() override;
    void Destroy(int retVal = 0) override;
    bool PreProcessMsg(MSG& msg) override;
    LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The dialog's items by id.
    HWND GetDlgItem(int childId) const;
    LRESULT SendDlgItemMessage(int childId, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SetDlgItemText(int childId, const char* text) const;
    UINT GetDlgItemText(int childId, char* text, int size) const;
    void SetDlgItemInt(int childId, UINT value, bool isSigned = true) const;
    UINT GetDlgItemInt(int childId, bool* translated = nullptr, bool isSigned = true) const;

    bool EvInitDialog(HWND hWndFocus);
    void EvClose();
    void CmOk();
    void CmCancel();

    DECLARE_RESPONSE_TABLE(TDialog);

protected:
    static INT_PTR CALLBACK DialogFunction(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    INT_PTR HandleDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    HINSTANCE TemplateInstance() const;
    [[noreturn]] void ThrowCreationFailure(const char* how) const;

    bool m_modal = false;
    bool m_initialised = false; // WM_INITDIALOG reached the object
    bool m_defaulted = false;   // the message being handled went to DefWindowProc
    std::exception_ptr m_setupFailure;
};
