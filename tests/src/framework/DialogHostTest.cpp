// The hosting of docked dialogs end to end: an owner toggles hosts on the layout; each way a
// dialog ends tells the owner, whose handler deletes the host from inside the dialog's own
// handler; a second open of a kind replaces the first; a dialog that cannot be made.
#include "src/framework/DialogHost.h"

#include "platform/display/Inject.h"
#include "platform/owl/Exceptions.h"
#include "src/framework/DialogTemplateItem.h"
#include "src/framework/DockedDlg.h"
#include "tests/src/framework/LayoutFixture.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The tests follow one loop: TOwner::Toggle makes a TTestDialog, whose maker callback builds a
// TTestDlg inside a zone of the layout, and when that dialog ends its notify id reaches the owner
// as a command. The owner's handler counts it and toggles the same kind off, which deletes the
// host and with it the dialog and the zone. HostFixture supplies the layout, font and templates,
// and has to destroy the owner before the layout goes. Alive tokens, taken while the objects still
// exist, show afterwards what was really deleted.
constexpr int kTemplateId = 7300;
constexpr int kPopupTemplateId = 7301;
// Indexed by kind. The values must match the EV_COMMAND entries of TOwner's response table, or a
// closing dialog would not reach its handler.
constexpr UINT kNotifyIds[2] = {1055, 2004};

void InstallDockedTemplate() {
    DialogSpec dialog = TemplateDialog(WS_CHILD | WS_VISIBLE, 200, 40);
    dialog.items = {TemplateItem("BUTTON", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 140, 4, 50, 14),
                    TemplateItem("BUTTON", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 140, 22, 50, 14)};
    ResourceTable table;
    table.Dialog(kTemplateId, dialog);
    // The same buttons under a second id, but as a popup without WS_CHILD: the kind of template
    // that a host must refuse.
    dialog.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    table.Dialog(kPopupTemplateId, dialog);
    InstallResources(nullptr, std::move(table));
}

class TTestDlg : public TPVDockedDlg {
public:
    TTestDlg(TWindow* parent, int templateId, HFONT font, TWindow* owner, UINT notifyId)
        : TPVDockedDlg(parent, templateId, font, owner, notifyId) {}
    // How many closes to refuse before the base class decides again; each refusal uses one up.
    int vetoes = 0;
    bool CanClose() override {
        if (vetoes > 0) {
            --vetoes;
            return false;
        }
        return TPVDockedDlg::CanClose();
    }
};

// What the dialog's construction does: succeed, or throw.
enum class TMaking { Works, Throws, PopupTemplate };

// The maker captures the constructor's parameters by reference, so it may run only during
// construction. The test of the failing dialog relies on that: a throw from the maker leaves the
// owner's slot null, because the new host was never assigned.
class TTestDialog : public TPVDialogHost<TTestDlg> {
public:
    TTestDialog(TPVLayout* layout, HFONT font, TWindow* owner, UINT notifyId, TMaking making,
                const char* failureText)
        : TPVDialogHost(layout, failureText, [&](TWindow* zone) {
              // A plain string is thrown, as the host does itself. A non-null failure text
              // replaces it; with a null one this string reaches the caller.
              if (making == TMaking::Throws)
                  throw "Dialog resources are missing";
              return new TTestDlg(zone, making == TMaking::PopupTemplate ? kPopupTemplateId : kTemplateId,
                                  font, owner, notifyId);
          }) {}
};

// The owner keeps one host per kind and toggles it, as the desktop and its caption bar do.
class TOwner : public TWindow {
public:
    TOwner(TPVLayout* layout, HFONT font) : TWindow(nullptr, "Owner"), m_layout(layout), m_font(font) {}
    ~TOwner() override {
        // The loop variable refers into the array, so its address minus the array's start gives
        // back the kind, 0 and then 1.
        for (TTestDialog*& host : hosts)
            Toggle(static_cast<int>(&host - hosts), false);
    }

    // Closes whatever the kind has open and, if asked, opens a new host in its place, so a kind
    // has at most one host at a time.
    void Toggle(int kind, bool open, TMaking making = TMaking::Works,
                const char* failureText = kCannotCreateDialogWindow) {
        delete hosts[kind];
        // Cleared before the new host is made: if its constructor throws, the slot is null and not
        // a pointer to the deleted host, and a later Toggle or the destructor deletes nothing
        // twice.
        hosts[kind] = nullptr;
        if (!open)
            return;
        // Stored before Create() runs, so a host whose creation throws is still owned here and
        // goes at the next Toggle.
        hosts[kind] = new TTestDialog(m_layout, m_font, this, kNotifyIds[kind], making, failureText);
        hosts[kind]->Create();
    }
    void CmFirstClosed() {
        ++notifications[0];
        // Deletes the host whose dialog sent this command, so nothing here may touch that host
        // afterwards.
        Toggle(0, false);
    }
    void CmSecondClosed() {
        ++notifications[1];
        Toggle(1, false);
    }

    TTestDialog* hosts[2] = {};
    int notifications[2] = {};

    DECLARE_RESPONSE_TABLE(TOwner);

private:
    TPVLayout* m_layout;
    HFONT m_font;
};
DEFINE_RESPONSE_TABLE1(TOwner, TWindow)
EV_COMMAND(1055, CmFirstClosed), EV_COMMAND(2004, CmSecondClosed), END_RESPONSE_TABLE;

struct HostFixture : LayoutFixture {
    HostFixture() {
        // Hosts find their dialogs by template id, so the templates have to be installed before a
        // test opens one.
        InstallDockedTemplate();
        LOGFONT logFont{};
        // A negative height asks for the height of the characters, without the internal leading
        // that a positive one includes.
        logFont.lfHeight = -16;
        logFont.lfWeight = FW_BOLD;
        std::strcpy(logFont.lfFaceName, "Arial");
        font = std::make_unique<TFont>(logFont);
        owner = std::make_unique<TOwner>(layout, *font);
    }
    // The owner still has hosts docked in the layout, and the layout belongs to the base class,
    // which is destroyed after this body.
    ~HostFixture() { owner.reset(); }

    // Zone list 2 is the bottom edge, where the hosts dock.
    int BottomZones() const { return static_cast<int>(layout->GetZones(2).Count()); }
    TRect ClientZone() const { return LayoutRect(*layout->GetClientZone()); }
    // Valid only while the kind is open, since it goes through the host without a null check.
    HWND Item(int kind, int id) const { return owner->hosts[kind]->GetHostedDialog()->GetDlgItem(id); }

    std::unique_ptr<TFont> font;
    std::unique_ptr<TOwner> owner;
};

// The click is injected at the control's centre in screen coordinates, so it takes the path of
// real mouse input; callers then pump until it has been handled.
void ClickOn(HWND control) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    Inject::Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

} // namespace

// Each way of ending runs on a fresh fixture and must have the same result: one notification, host
// and dialog gone, and the client zone back to the full 1280 x 1024.
TEST(DialogHost, EveryEndOfTheDialogTellsTheOwnerWhichDeletesTheHost) {
    struct Case {
        const char* name;
        std::function<void(HostFixture&)> end;
    };
    const Case cases[] = {
        {"OK", [](HostFixture& f) { ClickOn(f.Item(0, IDOK)); }},
        {"Cancel", [](HostFixture& f) { ClickOn(f.Item(0, IDCANCEL)); }},
        {"WM_CLOSE", [](HostFixture& f) { f.owner->hosts[0]->GetHostedDialog()->PostMessage(WM_CLOSE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostFixture fixture;
        fixture.owner->Toggle(0, true);
        fixture.system.PumpUntilIdle();
        ASSERT_NE(fixture.owner->hosts[0], nullptr);
        TTestDialog& host = *fixture.owner->hosts[0];
        const TRect dialog = host.GetHostedDialog()->GetWindowRect();
        // Docked at the bottom, as thick as the dialog is high with the zone's own frame, so that
        // the frame hides none of it; the dialog at the zone's top-left.
        EXPECT_EQ(fixture.BottomZones(), 1);
        // What the zone's window has beyond its client area. If the dialog is 80 high and the
        // frame 6, the zone is 86 thick and starts at 1024 - 86 = 938, and the client zone ends
        // there.
        const int frame = host.GetWindowRect().Height() - host.GetClientRect().Height();
        EXPECT_GT(frame, 0);
        EXPECT_EQ(LayoutRect(host), TRect(0, 1024 - dialog.Height() - frame, 1280, 1024));
        POINT corner{0, 0};
        ::ClientToScreen(host.GetHandle(), &corner);
        EXPECT_EQ(dialog.TopLeft(), TPoint(corner.x, corner.y));
        EXPECT_EQ(fixture.ClientZone(), TRect(0, 0, 1280, 1024 - dialog.Height() - frame));

        // Taken now because ending the dialog deletes both objects; after that the host reference
        // is dangling and only the tokens may be read.
        const auto hostAlive = host.AliveToken();
        const auto dialogAlive = host.GetHostedDialog()->AliveToken();
        c.end(fixture);
        fixture.system.PumpUntilIdle();
        EXPECT_EQ(fixture.owner->notifications[0], 1);
        EXPECT_EQ(fixture.owner->hosts[0], nullptr);
        EXPECT_FALSE(*hostAlive);
        EXPECT_FALSE(*dialogAlive);
        EXPECT_EQ(fixture.BottomZones(), 0);
        EXPECT_EQ(fixture.ClientZone(), TRect(0, 0, 1280, 1024));
    }
}

TEST(DialogHost, ARefusedOkKeepsTheDialogDocked) {
    HostFixture fixture;
    fixture.owner->Toggle(0, true);
    // The first OK uses up this one veto, so CanClose() returns false and the owner hears nothing.
    // The second finds the count at 0, passes to the base class and closes.
    fixture.owner->hosts[0]->GetHostedDialog()->vetoes = 1;
    ClickOn(fixture.Item(0, IDOK));
    fixture.system.PumpUntilIdle();
    EXPECT_EQ(fixture.owner->notifications[0], 0);
    ASSERT_NE(fixture.owner->hosts[0], nullptr);
    EXPECT_EQ(fixture.BottomZones(), 1);
    ClickOn(fixture.Item(0, IDOK));
    fixture.system.PumpUntilIdle();
    EXPECT_EQ(fixture.owner->notifications[0], 1);
    EXPECT_EQ(fixture.BottomZones(), 0);
}

TEST(DialogHost, ASecondOpenOfAKindReplacesTheFirstAtTheBottomEdge) {
    HostFixture fixture;
    fixture.owner->Toggle(0, true);
    fixture.owner->Toggle(1, true);
    const auto firstAlive = fixture.owner->hosts[0]->AliveToken();
    // Both kinds use the same template and font, so one height serves for both. If it is 90, the
    // newest ends at 1024 and the other at 934.
    const int height = LayoutRect(*fixture.owner->hosts[1]).Height();
    EXPECT_EQ(fixture.BottomZones(), 2);
    EXPECT_EQ(LayoutRect(*fixture.owner->hosts[1]).bottom, 1024) << "the newest at the edge";
    EXPECT_EQ(LayoutRect(*fixture.owner->hosts[0]).bottom, 1024 - height) << "the earlier one above it";

    // Kind 0 is deleted and docked anew, so it takes the edge and kind 1 moves up above it: the
    // order is that of opening, not of kind.
    fixture.owner->Toggle(0, true);
    fixture.system.PumpUntilIdle();
    EXPECT_FALSE(*firstAlive);
    EXPECT_EQ(fixture.BottomZones(), 2);
    EXPECT_EQ(LayoutRect(*fixture.owner->hosts[0]).bottom, 1024);
    EXPECT_EQ(LayoutRect(*fixture.owner->hosts[1]).bottom, 1024 - height);
    EXPECT_EQ(fixture.owner->notifications[0], 0) << "a replaced dialog does not end by itself";
}

TEST(DialogHost, AHostWhoseDialogCannotBeMadeThrowsItsText) {
    struct Case {
        const char* name;
        const char* failureText;
        std::string thrown;
    };
    const Case cases[] = {
        {"the hosts' text", kCannotCreateDialogWindow, "Cannot create dialog window"},
        {"the autopilot's text", kUnableToCreateDialogWindow, "Unable to create dialog window"},
        {"the dialog's own exception", nullptr, "Dialog resources are missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostFixture fixture;
        // Counted before the attempt, so a zone left behind by the failed construction would show
        // as one child too many.
        const auto children = fixture.layout->NumChildren();
        std::string thrown;
        try {
            // The exception passes through Toggle uncaught, and only a string is caught here;
            // another type would fail the test.
            fixture.owner->Toggle(0, true, TMaking::Throws, c.failureText);
        } catch (const char* text) {
            thrown = text;
        }
        EXPECT_EQ(thrown, c.thrown);
        EXPECT_EQ(fixture.owner->hosts[0], nullptr);
        EXPECT_EQ(fixture.BottomZones(), 0);
        EXPECT_EQ(fixture.layout->NumChildren(), children) << "the zone went with the failed host";
    }
}

TEST(DialogHost, ADialogWhoseTemplateIsNoChildWindowIsRefusedAtCreation) {
    HostFixture fixture;
    // Here construction succeeds and creation fails, so unlike a throwing maker this leaves a host
    // in the owner's slot, though with no zone docked.
    EXPECT_THROW(fixture.owner->Toggle(0, true, TMaking::PopupTemplate), TXOwl);
    EXPECT_EQ(fixture.BottomZones(), 0) << "nothing docked";
    fixture.owner->Toggle(0, false); // the owner's next toggle deletes what it kept
    EXPECT_EQ(fixture.owner->hosts[0], nullptr);
}
