// A small program built only on the framework, driven headless: a frame whose client is a layout
// of docked children (a caption bar of gadgets across the top, a side panel and a main pane),
// re-laid out when the frame is resized, a dialog docked at the bottom whose controls notify the
// frame, a modal dialog with its result, and a popup menu on the chart whose choice reaches the
// frame's handler, with screenshots kept under build/.
#include "platform/display/Inject.h"
#include "platform/owl/Application.h"
#include "platform/owl/CheckBox.h"
#include "platform/owl/Dialog.h"
#include "platform/owl/FrameWindow.h"
#include "platform/owl/GadgetWindow.h"
#include "platform/owl/GdiObject.h"
#include "platform/owl/LayoutWindow.h"
#include "platform/owl/Menu.h"
#include "platform/owl/TextGadget.h"
#include "tests/support/DialogItem.h"
#include "tests/support/WindowTest.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

void DemoTime(std::string& text) { text = "GMT: 12:34"; }

constexpr UINT CM_ZOOM_IN = 1060;
constexpr UINT CM_CENTRE_HERE = 1061;

// A pane of the layout; the right button opens the chart menu, whose choice goes to the main window.
class TPane : public TWindow {
public:
    TPane(TWindow* parent, const char* title, COLORREF colour) : TWindow(parent, title), m_colour(colour) {}
    void Paint(TDC& dc, bool, TRect&) override {
        TBrush brush(m_colour);
        dc.FillRect(GetClientRect(), brush);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(4, 4, GetCaption());
        ++paints;
    }
    void EvRButtonUp(UINT, const TPoint& point) {
        TPopupMenu menu;
        menu.AppendMenu(MF_STRING, CM_ZOOM_IN, "&Zoom in");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, CM_CENTRE_HERE, "&Centre here");
        TPoint screen = point;
        ::ClientToScreen(GetHandle(), &screen);
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen, 0,
                            GetApplication()->GetMainWindow()->GetHandle());
    }
    int paints = 0;
    DECLARE_RESPONSE_TABLE(TPane);

private:
    COLORREF m_colour;
};
DEFINE_RESPONSE_TABLE1(TPane, TWindow)
EV_WM_RBUTTONUP,
END_RESPONSE_TABLE;

class TDemoLayout : public TLayoutWindow {
public:
    TDemoLayout() : TLayoutWindow(nullptr, "Demo layout") {
        caption = new TGadgetWindow(this, TGadgetWindow::Horizontal);
        caption->SetMargins({2, 2, 2, 2});
        ownShip = new TTextGadget(1, TGadget::Recessed, TTextGadget::Left, 12, "Own ship");
        caption->Insert(*ownShip);
        caption->Insert(*new TSeparatorGadget(6));
        clock = new TTimeGadget(&DemoTime, 2, TGadget::Recessed, TTextGadget::Left, 12);
        caption->Insert(*clock);
        panel = new TPane(this, "Sensors", RGB(255, 255, 255));
        chart = new TPane(this, "Chart", RGB(0, 128, 128));

        TLayoutMetrics top;
        top.X.SameAs(lmParent, lmLeft);
        top.Y.SameAs(lmParent, lmTop);
        top.Width.SameAs(lmParent, lmWidth);
        top.Height.AsIs(lmHeight); // the gadget window's shrink-wrapped height
        SetChildLayoutMetrics(*caption, top);

        TLayoutMetrics side;
        side.X.SameAs(lmParent, lmLeft);
        side.Y.Below(caption);
        side.Width.Absolute(120);
        side.Height.Set(lmBottom, lmSameAs, lmParent, lmBottom);
        SetChildLayoutMetrics(*panel, side);

        TLayoutMetrics main;
        main.X.RightOf(panel, 4);
        main.Y.Below(caption);
        main.Width.Set(lmRight, lmSameAs, lmParent, lmRight);
        main.Height.Set(lmBottom, lmSameAs, lmParent, lmBottom);
        SetChildLayoutMetrics(*chart, main);
    }
    TGadgetWindow* caption;
    TTextGadget* ownShip;
    TTimeGadget* clock;
    TPane* panel;
    TPane* chart;
};

TRect RectInParent(const TWindow& child) {
    TRect rect = child.GetWindowRect();
    TPoint origin = rect.TopLeft();
    ::ScreenToClient(child.GetParent()->GetHandle(), &origin);
    return TRect(origin, rect.Size());
}

} // namespace

TEST(FrameworkDemo, DockedLayoutFollowsTheFrameAndIsShown) {
    TestWindowSystem system(640, 480);
    TApplication app("Demo");
    auto* layout = new TDemoLayout;
    auto* frame = new TFrameWindow(nullptr, "Framework demo", layout);
    frame->Attr.X = 20;
    frame->Attr.Y = 20;
    frame->Attr.W = 500;
    frame->Attr.H = 360;
    app.SetMainWindow(frame);
    frame->Create();
    system.PumpUntilIdle();

    const int captionHeight = layout->caption->GetClientRect().Height();
    EXPECT_GT(captionHeight, 4);
    EXPECT_EQ(RectInParent(*layout->caption).Width(), layout->GetClientRect().Width());
    EXPECT_EQ(RectInParent(*layout->panel), TRect(0, captionHeight, 120, layout->GetClientRect().bottom));
    EXPECT_EQ(RectInParent(*layout->chart).left, 124);
    EXPECT_GT(layout->chart->paints, 0);

    // The caption's gadgets side by side in one row, the window as tall as they want, and the
    // time gadget's text from its callback once the application is idle.
    const TRect ownShip = layout->ownShip->GetBounds();
    const TRect clock = layout->clock->GetBounds();
    EXPECT_LT(ownShip.right, clock.left);
    EXPECT_EQ(ownShip.top, clock.top);
    EXPECT_EQ(ownShip.Height(), clock.Height());
    TSize wanted;
    layout->caption->GetDesiredSize(wanted);
    EXPECT_EQ(wanted.cy, captionHeight);
    app.IdleAction(0);
    EXPECT_STREQ(layout->clock->GetText(), "GMT: 12:34");

    // A bigger frame: the layout follows, the panel keeps its width, the chart takes the rest.
    frame->MoveWindow(10, 10, 600, 440, true);
    system.PumpUntilIdle();
    const TRect client = layout->GetClientRect();
    EXPECT_EQ(client.Size(), frame->GetClientRect().Size());
    EXPECT_EQ(RectInParent(*layout->chart), TRect(124, captionHeight, client.right, client.bottom));
    EXPECT_EQ(RectInParent(*layout->caption).Width(), client.Width());

    std::filesystem::create_directories("build/artefacts");
    EXPECT_TRUE(system.Screenshot("build/artefacts/owl-demo.png"));
}

namespace {

constexpr UINT CM_ZONE_CLOSED = 1054;
constexpr UINT CM_ZONE_CHECKED = 1055;
constexpr int kZoneCheck = 1200;
constexpr UINT WM_SHOWN = WM_USER + 7;

// Every item of the demo's dialogs is a tab stop.
DialogItemSpec DemoItem(const char* windowClass, const char* text, int id, DWORD style, short x, short y, short cx,
                        short cy) {
    return DialogItem(windowClass, text, id, WS_TABSTOP | style, x, y, cx, cy);
}

void InstallDemoDialogs() {
    DialogSpec zone;
    zone.style = WS_CHILD | WS_VISIBLE | DS_SETFONT;
    zone.cx = 200;
    zone.cy = 24;
    zone.pointSize = 8;
    zone.faceName = "MS Sans Serif";
    zone.items = {DemoItem("BUTTON", "Task switched on", kZoneCheck, BS_AUTOCHECKBOX, 4, 6, 90, 10),
                  DemoItem("BUTTON", "Done", IDCANCEL, BS_PUSHBUTTON, 150, 4, 40, 14)};
    DialogSpec ask;
    ask.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT;
    ask.x = 60;
    ask.y = 40;
    ask.cx = 120;
    ask.cy = 40;
    ask.caption = "End voyage";
    ask.pointSize = 8;
    ask.faceName = "MS Sans Serif";
    ask.items = {DemoItem("STATIC", "End the voyage?", -1, SS_LEFT, 6, 6, 100, 10),
                 DemoItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON, 6, 22, 40, 14),
                 DemoItem("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON, 60, 22, 40, 14)};
    InstallResources(nullptr, std::move(ResourceTable().Dialog("ZONE", zone).Dialog("ASK", ask)));
}

void ClickCentre(HWND control) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    Inject::Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// A docked modeless dialog: it tells its owner of its check box and of its end by direct calls.
class TZoneDialog : public TDialog {
public:
    TZoneDialog(TWindow* parent, TWindow* owner) : TDialog(parent, "ZONE"), m_owner(owner), box(new TCheckBox(this, kZoneCheck)) {}
    void OnCheck() { m_owner->HandleMessage(WM_COMMAND, CM_ZONE_CHECKED, 0); }
    void CmCancel() {
        Destroy(IDCANCEL);
        m_owner->HandleMessage(WM_COMMAND, CM_ZONE_CLOSED, 0);
    }
    DECLARE_RESPONSE_TABLE(TZoneDialog);

private:
    TWindow* m_owner;

public:
    TCheckBox* box;
};
DEFINE_RESPONSE_TABLE1(TZoneDialog, TDialog)
EV_BN_CLICKED(kZoneCheck, OnCheck),
EV_COMMAND(IDCANCEL, CmCancel),
END_RESPONSE_TABLE;

// Once shown, keeps a screenshot of the frame with both dialogs and presses OK.
class TAskDialog : public TDialog {
public:
    TAskDialog(TWindow* parent, TestWindowSystem& system) : TDialog(parent, "ASK"), m_system(system) {}
    void SetupWindow() override {
        TDialog::SetupWindow();
        PostMessage(WM_SHOWN);
    }
    LRESULT EvShown(WPARAM, LPARAM) {
        ::RedrawWindow(GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        std::filesystem::create_directories("build/artefacts");
        shot = m_system.Screenshot("build/artefacts/owl-demo-dialogs.png");
        ClickCentre(GetDlgItem(IDOK));
        return 0;
    }
    bool shot = false;
    DECLARE_RESPONSE_TABLE(TAskDialog);

private:
    TestWindowSystem& m_system;
};
DEFINE_RESPONSE_TABLE1(TAskDialog, TDialog)
EV_MESSAGE(WM_SHOWN, EvShown),
END_RESPONSE_TABLE;

class TDemoFrame : public TFrameWindow {
public:
    TDemoFrame(TDemoLayout* layout) : TFrameWindow(nullptr, "Framework demo", layout), m_layout(layout) {}
    void OpenZone() {
        zone = new TZoneDialog(m_layout, this);
        zone->Create();
        TLayoutMetrics bottom;
        bottom.X.SameAs(lmParent, lmLeft);
        bottom.Width.SameAs(lmParent, lmWidth);
        bottom.Height.AsIs(lmHeight);
        bottom.Y.Set(lmBottom, lmSameAs, lmParent, lmBottom);
        m_layout->SetChildLayoutMetrics(*zone, bottom);
        EndPanesAt(zone);
    }
    // The side panel and the chart pane reach down to `bottomWindow`, or to the bottom.
    void EndPanesAt(TWindow* bottomWindow) {
        for (TWindow* pane : {static_cast<TWindow*>(m_layout->panel), static_cast<TWindow*>(m_layout->chart)}) {
            TLayoutMetrics metrics;
            m_layout->GetChildLayoutMetrics(*pane, metrics);
            if (bottomWindow != nullptr)
                metrics.Height.Above(bottomWindow);
            else
                metrics.Height.Set(lmBottom, lmSameAs, lmParent, lmBottom);
            m_layout->SetChildLayoutMetrics(*pane, metrics);
        }
        m_layout->Layout();
    }
    void CmZoneChecked() { log.push_back("checked " + std::to_string(zone->box->GetCheck())); }
    void CmZoneClosed() {
        log.push_back("zone closed");
        m_layout->RemoveChildLayoutMetrics(*zone);
        delete zone;
        zone = nullptr;
        EndPanesAt(nullptr);
    }
    void CmZoomIn() { log.push_back("zoom in"); }
    void CmCentreHere() { log.push_back("centre here"); }
    // The popup menu's loop waits for the user.
    LRESULT EvEnterIdle(WPARAM source, LPARAM) {
        if (source == MSGF_MENU && onMenuIdle)
            std::exchange(onMenuIdle, nullptr)();
        return 0;
    }
    TZoneDialog* zone = nullptr;
    std::vector<std::string> log;
    std::function<void()> onMenuIdle;
    DECLARE_RESPONSE_TABLE(TDemoFrame);

private:
    TDemoLayout* m_layout;
};
DEFINE_RESPONSE_TABLE1(TDemoFrame, TFrameWindow)
EV_COMMAND(CM_ZONE_CHECKED, CmZoneChecked),
EV_COMMAND(CM_ZONE_CLOSED, CmZoneClosed),
EV_COMMAND(CM_ZOOM_IN, CmZoomIn),
EV_COMMAND(CM_CENTRE_HERE, CmCentreHere),
EV_MESSAGE(WM_ENTERIDLE, EvEnterIdle),
END_RESPONSE_TABLE;

} // namespace

TEST(FrameworkDemo, ADockedDialogNotifiesTheFrameAndAModalOneReturnsItsResult) {
    TestWindowSystem system(640, 480);
    InstallDemoDialogs();
    TApplication app("Demo");
    auto* layout = new TDemoLayout;
    auto* frame = new TDemoFrame(layout);
    frame->Attr.X = 20;
    frame->Attr.Y = 20;
    frame->Attr.W = 500;
    frame->Attr.H = 360;
    app.SetMainWindow(frame);
    frame->Create();
    frame->OpenZone();
    system.PumpUntilIdle();

    // Docked at the bottom across the whole width; the chart pane keeps its place above it.
    const TRect zoneRect = RectInParent(*frame->zone);
    EXPECT_EQ(zoneRect.bottom, layout->GetClientRect().bottom);
    EXPECT_EQ(zoneRect.Width(), layout->GetClientRect().Width());
    EXPECT_EQ(RectInParent(*layout->chart).bottom, zoneRect.top);

    ClickCentre(frame->zone->box->GetHandle());
    system.PumpUntilIdle();
    TAskDialog ask(frame, system);
    EXPECT_EQ(ask.Execute(), IDOK);
    EXPECT_TRUE(ask.shot);

    ClickCentre(frame->zone->GetDlgItem(IDCANCEL));
    system.PumpUntilIdle();
    EXPECT_EQ(frame->zone, nullptr);
    EXPECT_EQ(frame->log, (std::vector<std::string>{"checked 1", "zone closed"}));
    EXPECT_EQ(RectInParent(*layout->chart).bottom, layout->GetClientRect().bottom);
}

TEST(FrameworkDemo, ThePopupMenuOfTheChartPaneSendsItsChoiceToTheFrame) {
    TestWindowSystem system(640, 480);
    TApplication app("Demo");
    auto* layout = new TDemoLayout;
    auto* frame = new TDemoFrame(layout);
    frame->Attr.X = 20;
    frame->Attr.Y = 20;
    frame->Attr.W = 500;
    frame->Attr.H = 360;
    app.SetMainWindow(frame);
    frame->Create();
    system.PumpUntilIdle();

    // Once the menu is up, keep a picture of it and choose an item by its mnemonic.
    bool shot = false;
    frame->onMenuIdle = [&] {
        std::filesystem::create_directories("build/artefacts");
        shot = system.Screenshot("build/artefacts/owl-demo-menu.png");
        Inject::KeyPress('C');
    };
    const TPoint onChart = layout->chart->GetWindowRect().TopLeft() + TSize(60, 40);
    Inject::MouseMove(onChart.x, onChart.y);
    Inject::MouseDown(MouseButton::Right);
    Inject::MouseUp(MouseButton::Right);
    system.PumpUntilIdle();
    EXPECT_TRUE(shot);
    EXPECT_EQ(frame->log, (std::vector<std::string>{"centre here"}));

    // Again, down to the first item with the keys, Enter.
    frame->onMenuIdle = [] {
        Inject::KeyPress(VK_DOWN);
        Inject::KeyPress(VK_RETURN);
    };
    Inject::MouseDown(MouseButton::Right);
    Inject::MouseUp(MouseButton::Right);
    system.PumpUntilIdle();
    EXPECT_EQ(frame->log, (std::vector<std::string>{"centre here", "zoom in"}));
}
