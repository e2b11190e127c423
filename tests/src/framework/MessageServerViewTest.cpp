// The message viewer in a plain dialog zone: the combo box and tree texts, keeping current at
// idle, "Lock" and "Refresh", the 61-second rebuild, and an indicator click selecting a class.
#include "src/framework/MessageServerView.h"

#include "platform/owl/CheckBox.h"
#include "platform/owl/ComboBox.h"
#include "platform/owl/TreeWindow.h"
#include "platform/win32/resources/DialogTemplate.h"
#include "platform/win32/resources/ResourceTable.h"
#include "src/FontLoader.h"
#include "src/framework/MessageLine.h"
#include "src/framework/PVDialogZone.h"
#include "tests/src/framework/LayoutFixture.h"
#include "tests/src/framework/MessageServerFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// Fills the server before a viewer exists. Opening is a separate step, so a test can also begin
// without a viewer and have it opened by a callback.
struct ViewerFixture : LayoutFixture {
    ViewerFixture() {
        // 10:20:00 is 37200 s, or 37,200,000,000 microseconds, which does not fit 32 bits; the LL
        // keeps the product in 64. The fixed time makes the listed lines predictable.
        system.Clock().SetUtcMicroseconds((10 * 3600LL + 20 * 60) * 1000000); // 10:20:00
        ResourceTable table;
        table.Dialog(TMessageServer::TView::kTemplateName, TMessageServer::TView::Template());
        InstallResources(nullptr, std::move(table));
        const auto voyageDesc = MessageServerFixture::Desc(nullptr, "Voyage", 0);
        voyage = server.server->RegisterClass(&voyageDesc, -1);
        const auto wpApp =
            MessageServerFixture::Desc("WPApp", "WP approached", TMessageServer::kOwnLifetime, 30);
        wpKind = server.server->RegisterMessage(&wpApp, voyage);
        const auto unnamed = MessageServerFixture::Desc(nullptr, nullptr, 0);
        sub = server.server->RegisterClass(&unnamed, voyage);
        bareKind = server.server->RegisterMessage(&unnamed, sub);
        server.server->Post(wpKind, 0, "WP 2", 0);
        // A null text on a kind without names gives the line "<unnamed>", the same as its class
        // shows.
        server.server->Post(bareKind, 0, nullptr, 0);
    }
    // Runs while `server` still exists, so the viewer never outlives the server it was given.
    ~ViewerFixture() { Close(); }
    void Open() {
        zone = new TPVDialogZone(layout);
        viewer = new TMessageServer::TView(zone, server.server);
        zone->SetDialog(viewer);
        zone->SetSide(pvSideBottom);
        zone->Create();
        system.PumpUntilIdle();
    }
    // The viewer goes before its zone. Clearing the pointers makes a second call harmless and
    // shows that no viewer is open.
    void Close() {
        delete viewer;
        delete zone;
        viewer = nullptr;
        zone = nullptr;
    }
    // Pumps first so that pending messages don't mix with the idle step, and again so that what
    // this step sets off is finished on return.
    void Idle() {
        system.PumpUntilIdle();
        viewer->IdleAction(0);
        system.PumpUntilIdle();
    }
    Strings Combo() {
        Strings texts;
        for (int i = 0; i < viewer->Combo()->GetCount(); ++i)
            texts.push_back(viewer->Combo()->GetString(i));
        return texts;
    }
    Strings Lines(HTREEITEM item = nullptr, int depth = 0) {
        Strings lines;
        TTreeWindow* tree = viewer->Tree();
        for (item = item == nullptr ? tree->GetRoot() : item; item != nullptr;
             item = tree->GetNextSiblingItem(item)) {
            TTreeItem read;
            read.mask = TVIF_TEXT;
            read.SetHTreeItem(item);
            // Room for the longest test line: a 33-character prefix and 2000 characters make 2033.
            // Any shortening a test sees is therefore the viewer's, not this buffer's.
            read.SetTextBuffer(2048);
            tree->GetItem(read);
            lines.push_back(std::string(depth, '.') + read.GetText());
            if (HTREEITEM child = tree->GetChildItem(item)) {
                Strings below = Lines(child, depth + 1);
                lines.insert(lines.end(), below.begin(), below.end());
            }
        }
        return lines;
    }
    TCheckBox& Lock() { return *static_cast<TCheckBox*>(viewer->ChildWithId(104)); }

    MessageServerFixture server{&system};
    int voyage = 0, wpKind = 0, sub = 0, bareKind = 0;
    TPVDialogZone* zone = nullptr;
    TMessageServer::TView* viewer = nullptr;
};

// The docker callback captures nothing and reaches the running test's fixture through this
// pointer.
ViewerFixture* s_fixture = nullptr;

} // namespace

TEST(MessageServerView, ListsTheClassesAndTheirMessages) {
    ViewerFixture f;
    f.Open();
    EXPECT_EQ(f.Combo(), (Strings{"All classes", " Autopilot", " Voyage", "  <unnamed>"}));
    const std::string wp = " 10:20:00 (WPApp) WP approached: WP 2";
    // With "All classes" selected the root has no line of its own. ".<unnamed>" is the subclass
    // and "..<unnamed>" its message; subclasses come before the class's own messages.
    EXPECT_EQ(f.Lines(), (Strings{"Autopilot", "Voyage", ".<unnamed>", "..<unnamed>", "." + wp}));
    TMessageServer::TClass* voyage = f.server.server->GetRoot()->FindClassRef(f.voyage);
    ASSERT_TRUE(f.viewer->SelectClass(voyage));
    // FindClassRef hands out a counted reference, which the caller gives back once the selection
    // is made.
    voyage->Release();
    // The selected class has no line either, so its contents move up one level.
    EXPECT_EQ(f.Lines(), (Strings{"<unnamed>", ".<unnamed>", wp}));

    // A 2000-character received text is cut at the line's buffer.
    f.server.server->Post(f.wpKind, 0, std::string(2000, 'x').c_str(), 0);
    f.Idle();
    const Strings lines = f.Lines();
    ASSERT_EQ(lines.size(), 4u);
    // One character of the buffer is left for the terminating zero.
    EXPECT_EQ(lines[3].size(), kMessageLineSize - 1);
    std::filesystem::create_directories("build/artefacts");
    EXPECT_TRUE(f.system.Screenshot("build/artefacts/message-viewer.png"));
}

// At the application's small font the rescale sized the dialog before it placed the controls:
// the size handler fitted the tree where the template's units had put it, and the rescale then
// shrank that tree again, to two rows; and the combo box's field came out lower than its font,
// its text cut and crossed by the focus frame.
TEST(MessageServerView, AtTheSmallFontTheTreeFillsTheDialogAndTheFieldHoldsItsText) {
    // The font is loaded before the dialog is built. The inner block destroys the dialog before
    // FreeFonts, so no window still uses the font when it goes.
    LoadFont(SMALL_FONT, nullptr);
    ASSERT_NE(GetSmallFont(), nullptr);
    {
        ViewerFixture f;
        f.Open();
        const HWND dialog = f.viewer->GetHandle();
        RECT tree = f.viewer->Tree()->GetWindowRect();
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&tree), 2);
        RECT client{};
        ::GetClientRect(dialog, &client);
        EXPECT_GT(tree.left, 0);
        // The left gap serves as the measure: the same margin has to remain on the right and at
        // the bottom.
        EXPECT_EQ(client.right - tree.right, tree.left);
        EXPECT_EQ(client.bottom - tree.bottom, tree.left);

        TEXTMETRIC metrics{};
        const HDC dc = ::GetDC(dialog);
        // The metrics are those of the font selected into the DC. The previous font goes back in
        // before the DC is released.
        const HGDIOBJ old = ::SelectObject(dc, GetSmallFont());
        ::GetTextMetrics(dc, &metrics);
        ::SelectObject(dc, old);
        ::ReleaseDC(dialog, dc);
        const RECT combo = f.viewer->Combo()->GetWindowRect();
        EXPECT_GT(combo.bottom - combo.top, metrics.tmHeight);
        EXPECT_TRUE(f.system.Screenshot("build/artefacts/message-viewer-small-font.png"));
    }
    FreeFonts();
}

TEST(MessageServerView, KeepsCurrentAtIdleUnlessLocked) {
    ViewerFixture f;
    f.Open();
    TMessageServer::TClass* voyage = f.server.server->GetRoot()->FindClassRef(f.voyage);
    ASSERT_TRUE(f.viewer->SelectClass(voyage));
    voyage->Release();
    f.server.server->Post(f.wpKind, 0, "WP 3", 0);
    f.Idle();
    EXPECT_EQ(f.Lines().back(), " 10:20:00 (WPApp) WP approached: WP 3");

    f.Lock().Check();
    // 31 s exceeds WPApp's lifetime of 30, so the server drops both messages while the locked
    // viewer still shows its four lines.
    f.system.Advance(31 * 1000); // both WPApp messages expire
    f.server.server->ExpireMessages();
    f.Idle();
    EXPECT_EQ(f.Lines().size(), 4u) << "locked: nothing changes";

    // Sent, not posted, so the rebuild is complete on return. The unnamed message remains, having
    // no short lifetime of its own.
    f.viewer->SendMessage(WM_COMMAND, 103, 0); // "Refresh" unlocks and rebuilds
    EXPECT_NE(f.Lock().GetCheck(), BST_CHECKED);
    EXPECT_EQ(f.Lines(), (Strings{"<unnamed>", ".<unnamed>"}));

    // A class registered later appears at the rebuild 61 s on, the selection kept.
    const auto late = MessageServerFixture::Desc(nullptr, "Late", 0);
    f.server.server->RegisterClass(&late, f.voyage);
    // Ordinary idle updates bring new messages but not new classes, so the combo box still has
    // four entries.
    f.Idle();
    EXPECT_EQ(f.Combo().size(), 4u);
    f.system.Advance(61 * 1000);
    f.Idle();
    EXPECT_EQ(f.Combo(), (Strings{"All classes", " Autopilot", " Voyage", "  <unnamed>", "  Late"}));
    // Index 2 is still Voyage, counting from "All classes" at 0.
    EXPECT_EQ(f.viewer->Combo()->GetSelIndex(), 2);
    EXPECT_EQ(f.Lines(), (Strings{"<unnamed>", ".<unnamed>", "Late"}));
}

TEST(MessageServerView, AnIndicatorClickSelectsItsClassInTheViewer) {
    ViewerFixture f;
    s_fixture = &f;
    // The first click has no viewer to select in, so the callback opens one.
    f.server.server->SetDockers(
        [](TMessageServer&, TMessageServer::TClass* cls) {
            if (s_fixture->viewer == nullptr)
                s_fixture->Open();
            s_fixture->viewer->SelectClass(cls);
        },
        nullptr);
    const int index = f.server.server->AttachIndicator(f.voyage, false, -1);
    // An indicator's command id is 100 plus its index; sending it stands in for the click.
    f.server.server->SendMessage(WM_COMMAND, static_cast<WPARAM>(100 + index), 0);
    ASSERT_NE(f.viewer, nullptr);
    EXPECT_EQ(f.viewer->Combo()->GetSelIndex(), 2);
    // Cleared before `f` is destroyed, so the static pointer is not left dangling.
    s_fixture = nullptr;
}
