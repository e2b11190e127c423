// Dialogs from templates of the module's resources: modal with their result, modeless with the
// application's navigation, bound controls, failures, and dialogs deleted from their own handlers.
#include "platform/owl/Dialog.h"

#include "platform/display/Inject.h"
#include "platform/owl/Application.h"
#include "platform/owl/CheckBox.h"
#include "platform/owl/Exceptions.h"
#include "platform/owl/FrameWindow.h"
#include "platform/owl/RichEdit.h"
#include "tests/support/DialogItem.h"
#include "tests/support/WindowTest.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kDialogId = 6002;
// The first item gets a framework object bound to it; the second stays a bare window and serves as
// the next tab stop.
constexpr int kFirstItem = 101;
constexpr int kSecondItem = 102;
constexpr UINT CM_DIALOG_CLOSED = 1054;
constexpr UINT CM_LOCAL = 300;

// Shared by the dialogs and their owners to record the order of events; the tests clear it before
// they make a window.
std::vector<std::string> g_log;

DialogItemSpec Item(int id, short x) {
    DialogItemSpec item;
    item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    item.x = x;
    item.y = 4;
    item.cx = 60;
    item.cy = 14;
    item.id = static_cast<DWORD>(id);
    item.windowClass.text = RICHEDIT_CLASS;
    // The tests look for this text after binding: item 101 in the log proves that the control is
    // the template's window.
    item.text.text = "item " + std::to_string(id);
    return item;
}

// DS_SETFONT announces that the template carries a font, so it goes with the point size and face
// name below. The two items span 4 to 64 and 80 to 140 of the 160 units across.
DialogSpec Template(DWORD style) {
    DialogSpec dialog;
    dialog.style = style | DS_SETFONT;
    dialog.x = 10;
    dialog.y = 10;
    dialog.cx = 160;
    dialog.cy = 60;
    dialog.caption = "Details";
    dialog.pointSize = 8;
    dialog.faceName = "MS Sans Serif";
    dialog.items = {Item(kFirstItem, 4), Item(kSecondItem, 80)};
    return dialog;
}

// The same layout is installed twice, as a popup under a number for the modal tests and as a
// visible child under a name for the modeless ones.
void InstallTemplates() {
    ResourceTable table;
    table.Dialog(kDialogId, Template(WS_POPUP | WS_CAPTION | DS_MODALFRAME));
    table.Dialog("MODELESS", Template(WS_CHILD | WS_VISIBLE));
    InstallResources(nullptr, std::move(table));
}

// A dialog with one bound control; what it does once set up is the test's.
class TTestDialog : public TDialog {
public:
    // The control is constructed with an id alone, which makes it an alias for the template's
    // item. It has no window until the dialog is set up.
    TTestDialog(TWindow* parent, TResId resId) : TDialog(parent, resId), edit(new TRichEdit(this, kFirstItem)) {}
    TRichEdit* edit;
    // Runs at the end of set-up, when the control is bound; it may post messages or throw.
    std::function<void(TTestDialog&)> onSetup;
    int vetoes = 0; // CanClose refusals left
    int canCloseCalls = 0;

    void SetupWindow() override {
        // The base class binds the controls, so the handle and the text can be read after this
        // call and not before.
        TDialog::SetupWindow();
        g_log.push_back(std::string("setup, bound ") +
                        (edit->GetHandle() != nullptr && edit->GetHandle() == GetDlgItem(kFirstItem) ? "yes" : "no") +
                        ", text " + edit->GetText());
        if (onSetup)
            onSetup(*this);
    }
    void CleanupWindow() override { g_log.push_back("cleanup"); }
    // Counts the times the dialog is asked and refuses while vetoes are left. With one veto and
    // two OKs posted, the first OK is refused, the second goes through and the count is 2.
    bool CanClose() override {
        ++canCloseCalls;
        if (vetoes > 0) {
            --vetoes;
            return false;
        }
        return TDialog::CanClose();
    }
    // Posted messages wait in the queue until a message loop runs, so a command posted during
    // set-up is handled after set-up is over.
    void Post(UINT msg, WPARAM wParam = 0) { PostMessage(msg, wParam); }
    void CmLocal() { g_log.push_back("local"); }
    DECLARE_RESPONSE_TABLE(TTestDialog);
};
DEFINE_RESPONSE_TABLE1(TTestDialog, TDialog)
EV_COMMAND(CM_LOCAL, CmLocal),
END_RESPONSE_TABLE;

// The order matters: the window system comes up first, the templates are installed before a dialog
// asks for them, and the owner has a window by the time a test makes its dialog.
struct DialogFixture {
    TestWindowSystem system;
    TFrameWindow owner{nullptr, "Owner"};
    DialogFixture() {
        g_log.clear();
        InstallTemplates();
        owner.Attr.X = owner.Attr.Y = 0;
        owner.Attr.W = 400;
        owner.Attr.H = 300;
        owner.Create();
    }
};

} // namespace

TEST(FrameworkDialog, AModalDialogEndsWithTheResultOfOkOrCancel) {
    // The messages to post, how many times CanClose refuses, and the expected result and number of
    // CanClose calls.
    struct Case {
        const char* name;
        std::vector<std::pair<UINT, WPARAM>> posted;
        int vetoes;
        int result;
        int canCloseCalls;
    };
    const Case cases[] = {
        {"OK", {{WM_COMMAND, IDOK}}, 0, IDOK, 1},
        {"Cancel does not ask", {{WM_COMMAND, IDCANCEL}}, 0, IDCANCEL, 0},
        {"a refused OK, then OK", {{WM_COMMAND, IDOK}, {WM_COMMAND, IDOK}}, 1, IDOK, 2},
        {"a refused OK, then Cancel", {{WM_COMMAND, IDOK}, {WM_COMMAND, IDCANCEL}}, 1, IDCANCEL, 1},
        {"closing is cancelling", {{WM_CLOSE, 0}}, 0, IDCANCEL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        TTestDialog dialog(&f.owner, kDialogId);
        dialog.vetoes = c.vetoes;
        // The whole input has to be queued here, because Execute does not return to the test until
        // the dialog has ended.
        dialog.onSetup = [&](TTestDialog& d) {
            for (auto [msg, wParam] : c.posted)
                d.Post(msg, wParam);
        };
        EXPECT_EQ(dialog.Execute(), c.result);
        EXPECT_EQ(dialog.canCloseCalls, c.canCloseCalls);
        // One set-up and one cleanup, even when an OK was refused in between: a refusal leaves the
        // same window open.
        EXPECT_EQ(g_log, (std::vector<std::string>{"setup, bound yes, text item 101", "cleanup"}));
        // The objects outlive their windows and must not keep a stale handle.
        EXPECT_EQ(dialog.GetHandle(), nullptr);
        EXPECT_EQ(dialog.edit->GetHandle(), nullptr);
        EXPECT_TRUE(::IsWindowEnabled(f.owner.GetHandle())); // the owner is given back
    }
}

// Both runs log the text item 101 although the first one changed it: the second run makes new
// windows from the template and binds the same control object to them.
TEST(FrameworkDialog, AModalDialogRunsAgainWithItsControlsBoundAfresh) {
    DialogFixture f;
    TTestDialog dialog(&f.owner, kDialogId);
    dialog.onSetup = [](TTestDialog& d) {
        d.edit->SetText("changed");
        d.Post(WM_COMMAND, CM_LOCAL); // the dialog's own command
        d.Post(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(g_log, (std::vector<std::string>{"setup, bound yes, text item 101", "local", "cleanup",
                                               "setup, bound yes, text item 101", "local", "cleanup"}));
}

// Covers a template that is not there and an exception thrown during set-up, for modal and
// modeless dialogs alike. The dialogs are declared after the fixture, so they are destroyed before
// their owner.
TEST(FrameworkDialog, FailuresToMakeADialogAreThrown) {
    DialogFixture f;
    TTestDialog missing(&f.owner, 4242);
    EXPECT_THROW(missing.Execute(), TXOwl);
    EXPECT_THROW(missing.Create(), TXOwl);

    TTestDialog failing(&f.owner, kDialogId);
    failing.onSetup = [](TTestDialog&) { throw std::runtime_error("set-up failed"); };
    // The exception passes through Execute with its own type, and the modal state must be undone
    // on the way: no window left and the owner enabled again.
    EXPECT_THROW(failing.Execute(), std::runtime_error);
    EXPECT_EQ(failing.GetHandle(), nullptr);
    EXPECT_TRUE(::IsWindowEnabled(f.owner.GetHandle()));

    TTestDialog failingModeless(&f.owner, "MODELESS");
    failingModeless.onSetup = [](TTestDialog&) { throw std::runtime_error("set-up failed"); };
    EXPECT_THROW(failingModeless.Create(), std::runtime_error);
    EXPECT_EQ(failingModeless.GetHandle(), nullptr);
    // The modeless template is a child window, so a half-made dialog left behind would show up
    // here as a child of the owner.
    EXPECT_EQ(::GetWindow(f.owner.GetHandle(), GW_CHILD), nullptr);
}

namespace {

class TNavigationApp : public TApplication {
public:
    TNavigationApp() : TApplication("Dialogs") {}
};

} // namespace

// Messages are handed straight to ProcessAppMsg, without a running loop. True means that the
// message was used up by the dialog's navigation, false that it should be dispatched as usual.
TEST(FrameworkDialog, AModelessDialogNavigatesThroughTheApplicationsLoop) {
    DialogFixture f;
    TNavigationApp app;
    auto* dialog = new TTestDialog(&f.owner, "MODELESS");
    dialog->Create();
    ASSERT_NE(dialog->GetHandle(), nullptr);
    EXPECT_EQ(::GetParent(dialog->GetHandle()), f.owner.GetHandle());
    HWND first = dialog->GetDlgItem(kFirstItem);
    HWND second = dialog->GetDlgItem(kSecondItem);
    ::SetFocus(first);

    // Tab in the first item is the dialog's: the focus goes to the next tab stop.
    MSG tab{first, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_TRUE(app.ProcessAppMsg(tab));
    EXPECT_EQ(::GetFocus(), second);
    // A message for the owner is nobody's to pre-process.
    MSG other{f.owner.GetHandle(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(app.ProcessAppMsg(other));

    // Cancelling a modeless dialog destroys its window but not the object, which whoever made it
    // still has to delete.
    dialog->CmCancel();
    EXPECT_EQ(dialog->GetHandle(), nullptr);
    EXPECT_EQ(g_log.back(), "cleanup");
    delete dialog;
}

namespace {

// An owner that deletes its modeless dialog when the dialog tells it that it ended.
class TDialogOwner : public TFrameWindow {
public:
    using TFrameWindow::TFrameWindow;
    TDialog* dialog = nullptr;
    // Runs while the dialog's own handler is still on the call stack. The pointer is cleared so
    // that the test can see that the deletion took place.
    void CmDialogClosed() {
        g_log.push_back("owner deletes");
        delete dialog;
        dialog = nullptr;
    }
    DECLARE_RESPONSE_TABLE(TDialogOwner);
};
DEFINE_RESPONSE_TABLE1(TDialogOwner, TFrameWindow)
EV_COMMAND(CM_DIALOG_CLOSED, CmDialogClosed),
END_RESPONSE_TABLE;

// Ends as the system's docked dialogs do: closes itself, then tells its owner by a direct call,
// touching nothing of itself afterwards.
class TNotifyingDialog : public TTestDialog {
public:
    TNotifyingDialog(TDialogOwner* owner, TResId resId) : TTestDialog(owner, resId), m_owner(owner) {}
    void CmCancel() {
        Destroy(IDCANCEL);
        // HandleMessage calls the owner directly, so the dialog is already deleted when it
        // returns; m_owner is read before that, while the object still exists.
        m_owner->HandleMessage(WM_COMMAND, CM_DIALOG_CLOSED, 0);
    }
    // Here the window is still open when the object goes, so the deletion has to take the window
    // and its items with it.
    void CmOk() {
        m_owner->HandleMessage(WM_COMMAND, CM_DIALOG_CLOSED, 0); // deleted before it closed itself
    }
    DECLARE_RESPONSE_TABLE(TNotifyingDialog);

private:
    TDialogOwner* m_owner;
};
DEFINE_RESPONSE_TABLE1(TNotifyingDialog, TTestDialog)
EV_COMMAND(IDCANCEL, CmCancel),
EV_COMMAND(IDOK, CmOk),
END_RESPONSE_TABLE;

} // namespace

TEST(FrameworkDialog, AnOwnerMayDeleteItsDialogFromTheDialogsOwnHandler) {
    // IDCANCEL destroys the window and then the object; IDOK deletes the object with its window
    // still open. Both must end in the same state.
    for (UINT command : {static_cast<UINT>(IDCANCEL), static_cast<UINT>(IDOK)}) {
        SCOPED_TRACE(command == IDOK ? "deleted while open" : "deleted once closed");
        TestWindowSystem system;
        g_log.clear();
        InstallTemplates();
        TDialogOwner owner(nullptr, "Owner");
        owner.Attr.X = owner.Attr.Y = 0;
        owner.Attr.W = owner.Attr.H = 300;
        owner.Create();
        owner.dialog = new TNotifyingDialog(&owner, "MODELESS");
        owner.dialog->Create();
        // Both handles are kept now because the dialog object cannot be asked for them afterwards.
        HWND hwnd = owner.dialog->GetHandle();
        HWND item = ::GetDlgItem(hwnd, kFirstItem);
        ::PostMessageA(hwnd, WM_COMMAND, command, 0);
        system.PumpUntilIdle();
        EXPECT_EQ(owner.dialog, nullptr);
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_FALSE(::IsWindow(item));
        // Nothing is logged after the deletion; in the IDOK case this shows that CleanupWindow was
        // not called on the deleted dialog.
        EXPECT_EQ(g_log.back(), "owner deletes");
    }
}

namespace {

class TSelfDeletingDialog : public TTestDialog {
public:
    using TTestDialog::TTestDialog;
    // Takes the place of the base dialog's handler for CM_LOCAL. After the delete no member may be
    // touched, here or in the code that called the handler.
    void CmDeleteMe() {
        g_log.push_back("deleting itself");
        delete this;
    }
    DECLARE_RESPONSE_TABLE(TSelfDeletingDialog);
};
DEFINE_RESPONSE_TABLE1(TSelfDeletingDialog, TTestDialog)
EV_COMMAND(CM_LOCAL, CmDeleteMe),
END_RESPONSE_TABLE;

} // namespace

TEST(FrameworkDialog, AModalDialogMayBeDeletedFromItsOwnHandler) {
    DialogFixture f;
    auto* dialog = new TSelfDeletingDialog(&f.owner, kDialogId);
    dialog->onSetup = [](TTestDialog& d) { d.Post(WM_COMMAND, CM_LOCAL); };
    // Taken while the dialog exists; the token can still be read after the deletion and then holds
    // false.
    const auto alive = dialog->AliveToken();
    dialog->Execute(); // returns once the loop sees its window gone; `dialog` is deleted by then
    EXPECT_FALSE(*alive);
    // A deleted object is not called back while its window goes.
    EXPECT_EQ(g_log, (std::vector<std::string>{"setup, bound yes, text item 101", "deleting itself"}));
    EXPECT_TRUE(::IsWindowEnabled(f.owner.GetHandle()));
    // The dialog has also left its owner's list of children, so the owner holds no pointer to a
    // deleted object.
    EXPECT_EQ(f.owner.NumChildren(), 0u);
}

namespace {

constexpr int kEditId = 201;
constexpr int kBoxId = 202;
constexpr int kDeleteId = 203;
// A private message that a dialog posts to itself to go on once its loop is running.
constexpr UINT WM_GO = WM_USER + 1;

// The dialog is visible from the start, since the tests work it with mouse clicks at screen
// positions.
void InstallControlsTemplate() {
    DialogSpec dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT;
    dialog.x = 20;
    dialog.y = 20;
    dialog.cx = 180;
    dialog.cy = 80;
    dialog.caption = "Leg";
    dialog.pointSize = 8;
    dialog.faceName = "MS Sans Serif";
    dialog.items = {
        DialogItem("EDIT", "", kEditId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 4, 100, 12),
        DialogItem("BUTTON", "On", kBoxId, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 22, 60, 10),
        DialogItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 60, 40, 14),
        DialogItem("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 50, 60, 40, 14),
        DialogItem("BUTTON", "Delete", kDeleteId, BS_PUSHBUTTON | WS_TABSTOP, 96, 60, 40, 14),
    };
    InstallResources(nullptr, std::move(ResourceTable().Dialog("LEG", dialog)));
}

// GetWindowRect gives screen coordinates, which are what the injected click takes. The control
// must be visible and its centre uncovered, or the click goes to another window.
void ClickOn(HWND control) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    Inject::Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// Bound edit and check box; once shown, the user ticks the box off, types and presses OK.
class TLegDialog : public TDialog {
public:
    // The edit's limit of 8 counts the terminating zero, which leaves room for 7 characters.
    explicit TLegDialog(TWindow* parent)
        : TDialog(parent, "LEG"), edit(new TEdit(this, kEditId, 8)), box(new TCheckBox(this, kBoxId)) {}
    TEdit* edit;
    TCheckBox* box;
    std::string label;
    // No check state has the value 99, so finding it after the dialog has ended would mean that
    // CanClose did not run.
    UINT checked = 99;
    std::function<void()> user;

    void SetupWindow() override {
        TDialog::SetupWindow();
        edit->SetText("Leg");
        box->Check();
        // Posted, not sent: the user's part starts from the message loop after set-up has
        // finished, not in the middle of it.
        PostMessage(WM_GO);
    }
    LRESULT EvGo(WPARAM, LPARAM) {
        // The test of self-deletion sets no user function, so an empty one is allowed.
        if (user)
            user();
        return 0;
    }
    // Copies the values out while the controls still have windows; by the time Execute returns
    // these are gone.
    bool CanClose() override {
        label = edit->GetText();
        checked = box->GetCheck();
        return TDialog::CanClose();
    }
    void CmDelete() { delete this; }
    DECLARE_RESPONSE_TABLE(TLegDialog);
};
DEFINE_RESPONSE_TABLE1(TLegDialog, TDialog)
EV_MESSAGE(WM_GO, EvGo),
EV_BN_CLICKED(kDeleteId, CmDelete),
END_RESPONSE_TABLE;

} // namespace

TEST(FrameworkDialog, TheUserWorksTheBoundControlsOfAModalDialogAndPressesOk) {
    DialogFixture f;
    InstallControlsTemplate();
    TLegDialog dialog(&f.owner);
    dialog.user = [&] {
        // Set-up checked the box, so one click leaves it unchecked.
        ClickOn(dialog.box->GetHandle());
        ClickOn(dialog.edit->GetHandle());
        // The click puts the caret wherever the mouse was; End moves it behind Leg, so that the
        // typed text is appended.
        Inject::KeyPress(VK_END);
        Inject::Text(" one two"); // the limit of 8 keeps 7 characters
        ClickOn(dialog.GetDlgItem(IDOK));
    };
    EXPECT_EQ(dialog.Execute(), IDOK);
    // Leg and the first four typed characters make 7; the rest, starting with the second space, is
    // refused.
    EXPECT_EQ(dialog.label, "Leg one");
    EXPECT_EQ(dialog.checked, static_cast<UINT>(TCheckBox::BF_UNCHECKED));
}

// The click's notice reaches the dialog while the button is still handling the mouse message, so
// the delete destroys the button's window beneath its own code. That code must cope with its
// window being gone on return.
TEST(FrameworkDialog, ADialogMayDeleteItselfFromAButtonsClick) {
    DialogFixture f;
    InstallControlsTemplate();
    auto* dialog = new TLegDialog(&f.owner);
    dialog->Create();
    HWND hwnd = dialog->GetHandle();
    HWND button = dialog->GetDlgItem(kDeleteId);
    const auto alive = dialog->AliveToken();
    // Lets the dialog appear and handle its own posted message before the mouse is used.
    f.system.PumpUntilIdle();
    ClickOn(button);
    f.system.PumpUntilIdle();
    EXPECT_FALSE(*alive);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_FALSE(::IsWindow(button));
    EXPECT_EQ(f.owner.NumChildren(), 0u);
}
