// The framework's message path: a message found in a base class's response table, a control's
// WM_NOTIFY routed to its parent's table, and a modal dialog from its template with five bound
// controls, made, set up and ended.
#include "platform/owl/CheckBox.h"
#include "platform/owl/Dialog.h"
#include "platform/owl/Edit.h"
#include "platform/owl/FrameWindow.h"
#include "tests/support/WindowTest.h"

#include <benchmark/benchmark.h>

namespace {

// Three window classes, each deriving from the last, spread their handlers over chained response
// tables, and messages sent to the most derived one measure the lookup. A timer message has to
// climb to the root class's table, while a notification from the child is matched in the first.
// The last benchmark runs a modal dialog that posts its own OK, so that it ends without a user.
constexpr int kChildId = 101;

class TBase : public TWindow {
public:
    using TWindow::TWindow;
    void EvTimer(UINT) { ++timers; }
    long timers = 0;
    DECLARE_RESPONSE_TABLE(TBase);
};
DEFINE_RESPONSE_TABLE1(TBase, TWindow)
EV_WM_TIMER,
END_RESPONSE_TABLE;

// Its empty handlers give the table entries that a timer message must be compared with and passed
// over on its way to TBase.
class TMiddle : public TBase {
public:
    using TBase::TBase;
    void EvKeyDown(UINT, UINT, UINT) {}
    void EvChar(UINT, UINT, UINT) {}
    DECLARE_RESPONSE_TABLE(TMiddle);
};
DEFINE_RESPONSE_TABLE1(TMiddle, TBase)
EV_WM_KEYDOWN,
EV_WM_CHAR,
END_RESPONSE_TABLE;

class TLeaf : public TMiddle {
public:
    using TMiddle::TMiddle;
    void EvSize(UINT, const TSize&) {}
    void OnDoubleClick(NMHDR&) { ++notifications; }
    long notifications = 0;
    DECLARE_RESPONSE_TABLE(TLeaf);
};
// The notification entry matches on both the child's id and the code, so kChildId must also be the
// id given to the child window.
DEFINE_RESPONSE_TABLE1(TLeaf, TMiddle)
EV_WM_SIZE,
EV_NM_DBLCLK(kChildId, OnDoubleClick),
END_RESPONSE_TABLE;

// Members are destroyed in reverse order, so the leaf window goes before the window system it
// lives in. The child belongs to its parent, which deletes it.
struct Windows {
    TestWindowSystem system;
    TLeaf leaf{nullptr, "leaf"};
    TWindow* child = new TWindow(&leaf, "child");
    Windows() {
        leaf.Attr.X = leaf.Attr.Y = 0;
        leaf.Attr.W = leaf.Attr.H = 200;
        child->Attr.Id = kChildId;
        child->Attr.W = child->Attr.H = 20;
        // Creating the parent creates its child windows as well, so the child's id and size must
        // be set before this.
        leaf.Create();
        system.PumpUntilIdle();
    }
};

void BM_MessageFoundInABaseTable(benchmark::State& state) {
    Windows w;
    for (auto _ : state)
        w.leaf.SendMessage(WM_TIMER, 1);
    benchmark::DoNotOptimize(w.leaf.timers);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MessageFoundInABaseTable);

void BM_NotificationToTheParentsTable(benchmark::State& state) {
    Windows w;
    // The code and id must agree with TLeaf's table entry, or the counter would stay at 0.
    NMHDR header{w.child->GetHandle(), kChildId, NM_DBLCLK};
    for (auto _ : state)
        w.leaf.SendMessage(WM_NOTIFY, kChildId, reinterpret_cast<LPARAM>(&header));
    benchmark::DoNotOptimize(w.leaf.notifications);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NotificationToTheParentsTable);

DialogItemSpec Item(const char* windowClass, int id, DWORD style, short y) {
    DialogItemSpec item;
    item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
    item.x = 4;
    item.y = y;
    item.cx = 100;
    item.cy = 12;
    item.id = static_cast<DWORD>(id);
    item.windowClass.text = windowClass;
    item.text.text = "Value";
    return item;
}

class TFiveControls : public TDialog {
public:
    // Each object is bound by id to a control of the template: 201 to 203 are the edits, 204 and
    // 205 the check boxes. The ids must match the items pushed in the benchmark below.
    explicit TFiveControls(TWindow* parent) : TDialog(parent, "FIVE") {
        for (int i = 0; i < 3; ++i)
            new TEdit(this, 201 + i, 16);
        new TCheckBox(this, 204);
        new TCheckBox(this, 205);
    }
    void SetupWindow() override {
        TDialog::SetupWindow();
        // Posted, not sent: the command waits in the queue until the modal loop runs, after the
        // set-up is complete.
        PostMessage(WM_COMMAND, IDOK);
    }
};

void BM_ModalDialogWithFiveBoundControls(benchmark::State& state) {
    TestWindowSystem system;
    DialogSpec dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT;
    dialog.cx = 120;
    dialog.cy = 100;
    dialog.caption = "Leg";
    dialog.pointSize = 8;
    dialog.faceName = "MS Sans Serif";
    for (int i = 0; i < 3; ++i)
        dialog.items.push_back(Item("EDIT", 201 + i, WS_BORDER, static_cast<short>(4 + 14 * i)));
    dialog.items.push_back(Item("BUTTON", 204, BS_AUTOCHECKBOX, 46));
    dialog.items.push_back(Item("BUTTON", 205, BS_AUTOCHECKBOX, 60));
    dialog.items.push_back(Item("BUTTON", IDOK, BS_DEFPUSHBUTTON, 80));
    // The template must be installed under the name that TFiveControls passes to its base, before
    // the first Execute.
    InstallResources(nullptr, std::move(ResourceTable().Dialog("FIVE", dialog)));
    TFrameWindow owner(nullptr, "owner");
    owner.Attr.X = owner.Attr.Y = 0;
    owner.Attr.W = owner.Attr.H = 400;
    owner.Create();
    // One dialog object serves all iterations; its constructor is not timed, but the window is
    // made anew by each Execute.
    TFiveControls five(&owner);
    for (auto _ : state)
        benchmark::DoNotOptimize(five.Execute());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ModalDialogWithFiveBoundControls);

} // namespace
