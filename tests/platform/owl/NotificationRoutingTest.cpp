// Control notifications, WM_COMMAND and WM_NOTIFY: the control's own object first, then the
// parent's table, then (for clicks) the command chain.
#include "platform/owl/Application.h"
#include "platform/owl/FrameWindow.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kProbeId = 300;
constexpr int kPlainId = 301;
constexpr UINT kCodeOwn = 0u - 40u;    // the probe keeps it
constexpr UINT kCodeRecord = 0u - 41u; // the parent reads the record
constexpr UINT kCodeBare = 0u - 42u;   // the parent's handler takes nothing
constexpr UINT kCodeNobody = 0u - 43u;
constexpr WORD kEnOwn = 0x0300;    // a WM_COMMAND code the probe keeps
constexpr WORD kEnParent = 0x0301; // one its parent handles
constexpr UINT CM_PROBE = 300;     // the probe's id as a command: its click

std::vector<std::string> g_log;

// A record that starts with the header, as every control's does; laid out as NMUPDOWN, whose
// step is the second number.
struct TProbeNotify {
    NMHDR hdr;
    int value;
    int step;
};

class TProbe : public TWindow {
public:
    using TWindow::TWindow;
    LRESULT OwnNotify(NMHDR& header) {
        g_log.push_back("probe own " + std::to_string(header.idFrom));
        return 7;
    }
    void OwnCommand() { g_log.push_back("probe command code"); }
    DECLARE_RESPONSE_TABLE(TProbe);
};
DEFINE_RESPONSE_TABLE1(TProbe, TWindow)
EV_NOTIFY_AT_CHILD(kCodeOwn, OwnNotify),
EV_CHILD_NOTIFY_AT_CHILD(kEnOwn, OwnCommand),
END_RESPONSE_TABLE;

class TPanel : public TWindow {
public:
    using TWindow::TWindow;
    LRESULT RecordNotify(TProbeNotify& notify) {
        g_log.push_back("panel record " + std::to_string(notify.hdr.idFrom) + " " + std::to_string(notify.value));
        return notify.value * 2;
    }
    void BareNotify() { g_log.push_back("panel bare"); }
    void ParentOwnNotify() { g_log.push_back("panel saw own"); }
    void ParentCommandCode() { g_log.push_back("panel command code"); }
    void ParentOwnCommand() { g_log.push_back("panel saw own command"); }
    void DoubleClick() { g_log.push_back("panel double click"); }
    bool DeltaPos(NMUPDOWN& notify) {
        g_log.push_back("panel delta " + std::to_string(notify.iDelta));
        return notify.iDelta > 5; // refuses big steps
    }
    DECLARE_RESPONSE_TABLE(TPanel);
};
DEFINE_RESPONSE_TABLE1(TPanel, TWindow)
EV_NOTIFY_RECORD(kProbeId, kCodeRecord, TProbeNotify, RecordNotify),
EV_NOTIFY_RECORD(kPlainId, kCodeRecord, TProbeNotify, RecordNotify),
EV_NOTIFY(kProbeId, kCodeBare, BareNotify),
EV_NOTIFY(kProbeId, kCodeOwn, ParentOwnNotify),
EV_CHILD_NOTIFY(kProbeId, kEnParent, ParentCommandCode),
EV_CHILD_NOTIFY(kProbeId, kEnOwn, ParentOwnCommand),
EV_NM_DBLCLK(kPlainId, DoubleClick),
EV_UDN_DELTAPOS(kPlainId, DeltaPos),
END_RESPONSE_TABLE;

class TRoutingFrame : public TFrameWindow {
public:
    using TFrameWindow::TFrameWindow;
    void CmProbe() { g_log.push_back("frame click"); }
    DECLARE_RESPONSE_TABLE(TRoutingFrame);
};
DEFINE_RESPONSE_TABLE1(TRoutingFrame, TFrameWindow)
EV_COMMAND(CM_PROBE, CmProbe),
END_RESPONSE_TABLE;

// A frame whose client panel holds a framework child (the probe) and a plain control window.
struct RoutingFixture {
    TestWindowSystem system;
    TPanel* panel = new TPanel(nullptr, "panel");
    TRoutingFrame frame{nullptr, "Frame", panel};
    TProbe* probe = new TProbe(panel, "probe");
    HWND plain = nullptr;

    RoutingFixture() {
        g_log.clear();
        frame.Attr.X = frame.Attr.Y = 0;
        frame.Attr.W = 300;
        frame.Attr.H = 200;
        probe->Attr.Id = kProbeId;
        probe->Attr.W = probe->Attr.H = 20;
        frame.Create();
        plain = CreateWindowExA(0, TestWindowClass(), "plain", WS_CHILD | WS_VISIBLE, 40, 0, 20, 20,
                                panel->GetHandle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPlainId)), nullptr,
                                nullptr);
    }
    LRESULT Notify(HWND from, int id, UINT code, int value = 0) {
        TProbeNotify notify{{from, static_cast<UINT_PTR>(id), code}, value, value};
        return ::SendMessageA(panel->GetHandle(), WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&notify));
    }
    void Command(HWND from, int id, WORD code) {
        ::SendMessageA(panel->GetHandle(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code),
                       reinterpret_cast<LPARAM>(from));
    }
};

} // namespace

TEST(NotificationRouting, WmNotifyGoesToTheControlFirstThenToItsParentsTable) {
    struct Case {
        const char* name;
        bool fromProbe;
        UINT code;
        int value;
        LRESULT result;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"the probe's own code stays with it", true, kCodeOwn, 0, 7, {"probe own 300"}},
        {"a record reaches the parent cracked", true, kCodeRecord, 21, 42, {"panel record 300 21"}},
        {"a bare handler ignores the record", true, kCodeBare, 0, 0, {"panel bare"}},
        {"a plain control goes to the parent", false, kCodeRecord, 5, 10, {"panel record 301 5"}},
        {"nobody's code is the class's to answer", true, kCodeNobody, 0, 0, {}},
        {"a named notification", false, NM_DBLCLK, 0, 0, {"panel double click"}},
        {"a small step is let through", false, UDN_DELTAPOS, 1, 0, {"panel delta 1"}},
        {"a big step is refused", false, UDN_DELTAPOS, 6, 1, {"panel delta 6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoutingFixture f;
        HWND from = c.fromProbe ? f.probe->GetHandle() : f.plain;
        const int id = c.fromProbe ? kProbeId : kPlainId;
        EXPECT_EQ(f.Notify(from, id, c.code, c.value), c.result);
        EXPECT_EQ(g_log, c.log);
    }
}

TEST(NotificationRouting, CommandNotificationsGoToTheControlThenTheParentThenTheCommandChain) {
    RoutingFixture f;
    HWND probe = f.probe->GetHandle();
    f.Command(probe, kProbeId, kEnOwn);     // the probe's own entry wins over the parent's
    f.Command(probe, kProbeId, kEnParent);  // the parent's table
    f.Command(probe, kProbeId, 0);          // a click (code 0) neither takes: the frame's command
    f.Command(probe, kProbeId, 0x0302);     // a code nobody handles goes no further
    EXPECT_EQ(g_log, (std::vector<std::string>{"probe command code", "panel command code", "frame click"}));
}

namespace {

// A window that reads every notification itself, as some dialogs do.
class TOverridingPanel : public TPanel {
public:
    using TPanel::TPanel;
    LRESULT EvNotify(UINT id, NMHDR& header) override {
        g_log.push_back("override " + std::to_string(id) + " from " + (header.hwndFrom != nullptr ? "a control" : "none"));
        return TPanel::EvNotify(id, header);
    }
};

} // namespace

TEST(NotificationRouting, AnOverriddenEvNotifySeesTheHeaderBeforeTheTable) {
    TestWindowSystem system;
    g_log.clear();
    TOverridingPanel panel(nullptr, "panel");
    panel.Attr.X = panel.Attr.Y = 0;
    panel.Attr.W = panel.Attr.H = 100;
    panel.Create();
    HWND child = CreateTestWindow(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, panel.GetHandle());
    TProbeNotify notify{{child, kPlainId, kCodeRecord}, 4, 0};
    EXPECT_EQ(panel.SendMessage(WM_NOTIFY, kPlainId, reinterpret_cast<LPARAM>(&notify)), 8);
    EXPECT_EQ(g_log, (std::vector<std::string>{"override 301 from a control", "panel record 301 4"}));
    // A WM_NOTIFY without a record is no notification: the class answers it.
    EXPECT_EQ(panel.SendMessage(WM_NOTIFY, kPlainId, 0), 0);
    EXPECT_EQ(g_log.size(), 2u);
}
