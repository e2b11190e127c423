#include "platform/owl/Application.h"
#include "platform/owl/Exceptions.h"
#include "platform/owl/FrameWindow.h"
#include "platform/display/Inject.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT CM_INNER = 201;
constexpr UINT CM_CLIENT = 202;
constexpr UINT CM_FRAME = 203;
constexpr UINT CM_APP = 204;
constexpr UINT CM_NOBODY = 205;
constexpr UINT CM_PANEL_CLOSED = 206;

std::vector<std::string> g_log;

// Three levels: TInnerBase answers WM_TIMER and CM_INNER, TInnerMiddle overrides WM_TIMER,
// TInner adds a registered message and leaves the other commands to the chain.
class TInnerBase : public TWindow {
public:
    using TWindow::TWindow;
    void EvTimer(UINT id) { g_log.push_back("base timer " + std::to_string(id)); }
    void EvKeyDown(UINT key, UINT, UINT) { g_log.push_back("base key " + std::to_string(key)); }
    void CmInner() { g_log.push_back("inner"); }
    DECLARE_RESPONSE_TABLE(TInnerBase);
};
DEFINE_RESPONSE_TABLE1(TInnerBase, TWindow)
EV_WM_TIMER,
EV_WM_KEYDOWN,
EV_COMMAND(CM_INNER, CmInner),
END_RESPONSE_TABLE;

class TInnerMiddle : public TInnerBase {
public:
    using TInnerBase::TInnerBase;
    void EvTimer(UINT id) { g_log.push_back("middle timer " + std::to_string(id)); }
    DECLARE_RESPONSE_TABLE(TInnerMiddle);
};
DEFINE_RESPONSE_TABLE1(TInnerMiddle, TInnerBase)
EV_WM_TIMER,
END_RESPONSE_TABLE;

class TInner : public TInnerMiddle {
public:
    using TInnerMiddle::TInnerMiddle;
    LRESULT EvNavigation(WPARAM wParam, LPARAM) {
        g_log.push_back("navigation " + std::to_string(wParam));
        return 1;
    }
    void CeFrame(TCommandEnabler& enabler) { enabler.Enable(false); }
    DECLARE_RESPONSE_TABLE(TInner);
};
DEFINE_RESPONSE_TABLE1(TInner, TInnerMiddle)
EV_REGISTERED("NAVIGATION SERVER MESSAGE", EvNavigation),
EV_COMMAND_ENABLE(CM_FRAME, CeFrame),
END_RESPONSE_TABLE;

class TClient : public TWindow {
public:
    using TWindow::TWindow;
    void CmClient() { g_log.push_back("client"); }
    DECLARE_RESPONSE_TABLE(TClient);
};
DEFINE_RESPONSE_TABLE1(TClient, TWindow)
EV_COMMAND(CM_CLIENT, CmClient),
END_RESPONSE_TABLE;

class TTestFrame : public TFrameWindow {
public:
    using TFrameWindow::TFrameWindow;
    void CmFrame() { g_log.push_back("frame"); }
    void CmInner() { g_log.push_back("frame's inner"); }
    DECLARE_RESPONSE_TABLE(TTestFrame);
};
DEFINE_RESPONSE_TABLE1(TTestFrame, TFrameWindow)
EV_COMMAND(CM_FRAME, CmFrame),
EV_COMMAND(CM_INNER, CmInner),
END_RESPONSE_TABLE;

class TTestApp : public TApplication {
public:
    TTestApp() : TApplication("Test") {}
    void CmApp() { g_log.push_back("app"); }
    DECLARE_RESPONSE_TABLE(TTestApp);
};
DEFINE_RESPONSE_TABLE1(TTestApp, TApplication)
EV_COMMAND(CM_APP, CmApp),
END_RESPONSE_TABLE;

// A frame with a client window holding one focused child of the three-level class.
struct ChainFixture {
    TestWindowSystem system;
    TTestApp app;
    TClient* client = new TClient(nullptr, "client");
    TTestFrame* frame = new TTestFrame(nullptr, "Frame", client);
    TInner* inner = new TInner(client, "inner");

    ChainFixture() {
        g_log.clear();
        frame->Attr.X = 10;
        frame->Attr.Y = 10;
        frame->Attr.W = 300;
        frame->Attr.H = 200;
        inner->Attr.W = 50;
        inner->Attr.H = 50;
        app.SetMainWindow(frame);
        frame->Create();
        inner->SetFocus();
    }
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0); }
};

} // namespace

TEST(FrameworkWindow, ChildrenAreCreatedWithTheirParent) {
    ChainFixture f;
    ASSERT_NE(f.client->GetHandle(), nullptr);
    ASSERT_NE(f.inner->GetHandle(), nullptr);
    EXPECT_EQ(::GetParent(f.inner->GetHandle()), f.client->GetHandle());
    EXPECT_EQ(TWindow::GetWindowPtr(f.inner->GetHandle()), f.inner);
    // The client window fills the frame's client area.
    EXPECT_EQ(f.client->GetClientRect(), f.frame->GetClientRect());
}

TEST(FrameworkWindow, MessagesFollowTheClassHierarchy) {
    ChainFixture f;
    f.inner->SendMessage(WM_TIMER, 3);
    f.inner->SendMessage(WM_KEYDOWN, 'A', 1);
    UINT navigation = RegisterWindowMessageA("NAVIGATION SERVER MESSAGE");
    EXPECT_EQ(f.inner->SendMessage(navigation, 2), 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"middle timer 3", "base key 65", "navigation 2"}));
}

TEST(FrameworkWindow, CommandsGoFromTheFocusUpToTheFrameAndTheApplication) {
    ChainFixture f;
    ASSERT_EQ(f.frame->GetCommandTarget(), f.inner->GetHandle());
    f.Command(CM_INNER);  // the focus window's own handler wins over the frame's
    f.Command(CM_CLIENT); // not handled by the focus: its parent
    f.Command(CM_FRAME);  // by neither: the frame
    f.Command(CM_APP);    // by no window: the application
    f.Command(CM_NOBODY);
    EXPECT_EQ(g_log, (std::vector<std::string>{"inner", "client", "frame", "app"}));

    // A command posted to the child itself climbs its parents the same way.
    g_log.clear();
    f.inner->PostMessage(WM_COMMAND, CM_FRAME, 0);
    f.system.PumpUntilIdle();
    EXPECT_EQ(g_log, std::vector<std::string>{"frame"});
}

TEST(FrameworkWindow, CommandEnablingAsksTheChainToo) {
    ChainFixture f;
    TCommandEnabler frameCommand(CM_FRAME);
    f.frame->SendMessage(WM_COMMAND_ENABLE, 0, reinterpret_cast<LPARAM>(&frameCommand));
    EXPECT_TRUE(frameCommand.WasHandled());
    EXPECT_FALSE(frameCommand.IsEnabled());
    TCommandEnabler other(CM_CLIENT);
    f.frame->SendMessage(WM_COMMAND_ENABLE, 0, reinterpret_cast<LPARAM>(&other));
    EXPECT_FALSE(other.WasHandled());
}

namespace {

class TLifeWindow : public TWindow {
public:
    using TWindow::TWindow;
    void SetupWindow() override {
        g_log.push_back("setup " + std::string(GetCaption()));
        TWindow::SetupWindow();
        if (failSetup)
            throw TXOwl("setup failed");
    }
    void CleanupWindow() override { g_log.push_back("cleanup " + std::string(GetCaption())); }
    void EvSize(UINT, const TSize& size) { g_log.push_back("size " + std::to_string(size.cx)); }
    bool failSetup = false;
    DECLARE_RESPONSE_TABLE(TLifeWindow);
};
DEFINE_RESPONSE_TABLE1(TLifeWindow, TWindow)
EV_WM_SIZE,
END_RESPONSE_TABLE;

} // namespace

TEST(FrameworkWindow, SetupRunsBeforeTheFirstSizeAndCleanupOnDestroy) {
    TestWindowSystem system;
    g_log.clear();
    auto* parent = new TLifeWindow(nullptr, "parent");
    parent->Attr.W = 100;
    parent->Attr.H = 100;
    parent->Attr.X = parent->Attr.Y = 0;
    auto* child = new TLifeWindow(parent, "child");
    child->Attr.W = 40;
    child->Attr.H = 40;
    parent->Create();
    ASSERT_GE(g_log.size(), 3u);
    EXPECT_EQ(g_log[0], "setup parent");
    EXPECT_EQ(g_log[1], "setup child");
    g_log.clear();
    parent->Destroy();
    EXPECT_EQ(g_log, (std::vector<std::string>{"cleanup parent", "cleanup child"}));
    EXPECT_EQ(parent->GetHandle(), nullptr);
    EXPECT_EQ(child->GetHandle(), nullptr);
    delete parent; // deletes the child object too
}

// Another thread reads a window's handle (to post to it, as a painter does) while the window's
// thread destroys the window: it reads the window's handle or none, never a torn one, and under
// the thread sanitizer nothing but the handle orders the two. Posts after the destruction fail.
TEST(FrameworkWindow, AnotherThreadReadsTheHandleWhileTheWindowIsDestroyed) {
    TestWindowSystem system;
    TWindow window(nullptr, "read elsewhere");
    window.Attr.X = window.Attr.Y = 0;
    window.Attr.W = window.Attr.H = 20;
    window.Create();
    const HWND hwnd = window.GetHandle();
    // Relaxed, so that these flags give no order of their own between the two threads.
    constexpr auto relaxed = std::memory_order_relaxed;
    std::atomic<bool> stop{false}, sawWindow{false}, sawNone{false}, sawOther{false};
    std::thread reader([&] {
        while (!stop.load(relaxed)) {
            const HWND seen = window.GetHandle();
            (seen == hwnd ? sawWindow : seen == nullptr ? sawNone : sawOther).store(true, relaxed);
        }
    });
    while (!sawWindow.load(relaxed))
        std::this_thread::yield();
    window.Destroy();
    while (!sawNone.load(relaxed))
        std::this_thread::yield();
    stop.store(true, relaxed);
    reader.join();
    EXPECT_FALSE(sawOther.load());
    EXPECT_FALSE(window.PostMessage(WM_NULL));
}

TEST(FrameworkWindow, AFailedSetupFailsCreate) {
    TestWindowSystem system;
    TLifeWindow window(nullptr, "broken");
    window.Attr.X = window.Attr.Y = 0;
    window.Attr.W = window.Attr.H = 50;
    window.failSetup = true;
    EXPECT_THROW(window.Create(), TXOwl);
    EXPECT_EQ(window.GetHandle(), nullptr);
}

namespace {

// A panel that tells its owner it closed; the owner deletes it from that notification.
class TPanel : public TWindow {
public:
    using TWindow::TWindow;
    void EvClose() {
        GetParent()->SendMessage(WM_COMMAND, CM_PANEL_CLOSED, 0);
        // The owner has deleted this object; nothing of it may be touched from here on.
    }
    DECLARE_RESPONSE_TABLE(TPanel);
};
DEFINE_RESPONSE_TABLE1(TPanel, TWindow)
EV_WM_CLOSE,
END_RESPONSE_TABLE;

class TOwner : public TWindow {
public:
    using TWindow::TWindow;
    TPanel* panel = nullptr;
    void CmPanelClosed() {
        delete panel;
        panel = nullptr;
    }
    DECLARE_RESPONSE_TABLE(TOwner);
};
DEFINE_RESPONSE_TABLE1(TOwner, TWindow)
EV_COMMAND(CM_PANEL_CLOSED, CmPanelClosed),
END_RESPONSE_TABLE;

} // namespace

TEST(FrameworkWindow, OwnerMayDeleteAWindowFromItsOwnCloseNotification) {
    TestWindowSystem system;
    TOwner owner(nullptr, "owner");
    owner.Attr.X = owner.Attr.Y = 0;
    owner.Attr.W = owner.Attr.H = 200;
    owner.panel = new TPanel(&owner, "panel");
    owner.panel->Attr.W = owner.panel->Attr.H = 50;
    owner.Create();
    HWND panelHwnd = owner.panel->GetHandle();
    ASSERT_NE(panelHwnd, nullptr);
    ::PostMessageA(panelHwnd, WM_CLOSE, 0, 0);
    system.PumpUntilIdle();
    EXPECT_EQ(owner.panel, nullptr);
    EXPECT_FALSE(::IsWindow(panelHwnd));
    EXPECT_EQ(owner.NumChildren(), 0u);
}

namespace {

class TIdleApp : public TApplication {
public:
    TIdleApp() : TApplication("Idle") {}
    std::vector<long> idleCounts;
    bool vetoOnce = false;
    void InitMainWindow() override {
        auto* frame = new TFrameWindow(nullptr, "Main");
        frame->Attr.X = frame->Attr.Y = 0;
        frame->Attr.W = frame->Attr.H = 100;
        SetMainWindow(frame);
    }
    bool IdleAction(long idleCount) override {
        idleCounts.push_back(idleCount);
        if (idleCounts.size() == 1) {
            GetMainWindow()->PostMessage(WM_NULL); // a message: the count starts again
            return true;
        }
        if (idleCount < 2)
            return true;
        GetMainWindow()->PostMessage(WM_CLOSE);
        return false;
    }
    bool CanClose() override {
        if (vetoOnce) {
            vetoOnce = false;
            return false;
        }
        return TApplication::CanClose();
    }
};

} // namespace

TEST(FrameworkApplication, IdleActionRunsWhileTheQueueIsEmptyUntilItDeclines) {
    TestWindowSystem system;
    TIdleApp app;
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.idleCounts, (std::vector<long>{0, 0, 1, 2}));
    EXPECT_EQ(app.GetMainWindow()->GetHandle(), nullptr);
}

TEST(FrameworkApplication, CanCloseMayRefuseTheFirstClose) {
    TestWindowSystem system;
    TIdleApp app;
    app.vetoOnce = true;
    EXPECT_EQ(app.Run(), 0);
    // The first close was refused, so idle time came again before the second one.
    EXPECT_EQ(app.idleCounts, (std::vector<long>{0, 0, 1, 2, 0, 1, 2}));
}

TEST(FrameworkWindow, ItsCursorShowsOverTheClientAreaOnly) {
    TestWindowSystem system;
    TFrameWindow frame(nullptr, "Cursor");
    frame.Attr.X = frame.Attr.Y = 100;
    frame.Attr.W = frame.Attr.H = 200;
    frame.Create();
    ASSERT_TRUE(frame.SetCursor(nullptr, IDC_CROSS));
    const TRect client = frame.GetClientRect();
    POINT inside{client.left + 50, client.top + 50};
    ::ClientToScreen(frame.GetHandle(), &inside);
    Inject::MouseMove(inside.x, inside.y);
    system.PumpUntilIdle();
    EXPECT_EQ(::GetCursor(), LoadCursorA(nullptr, IDC_CROSS));

    // Over the frame's left border the window system's sizing cursor shows instead.
    const TRect window = frame.GetWindowRect();
    Inject::MouseMove(window.left, window.top + 100);
    system.PumpUntilIdle();
    EXPECT_EQ(::GetCursor(), LoadCursorA(nullptr, IDC_SIZEWE));

    // A cursor that cannot be loaded keeps the one there is; a null id gives the class's back.
    EXPECT_FALSE(frame.SetCursor(nullptr, 4242));
    EXPECT_EQ(frame.GetCursor(), LoadCursorA(nullptr, IDC_CROSS));
    ASSERT_TRUE(frame.SetCursor(nullptr, TResId()));
    Inject::MouseMove(inside.x, inside.y);
    system.PumpUntilIdle();
    EXPECT_EQ(::GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
}
