// The message properties dialog in a plain dialog zone: the tree's texts, the boxes of each
// selection, and switching messages and sounds off for everything or one kind.
#include "src/framework/MessageServerPropDlg.h"

#include "platform/owl/CheckBox.h"
#include "platform/owl/TreeWindow.h"
#include "platform/win32/resources/DialogTemplate.h"
#include "platform/win32/resources/ResourceTable.h"
#include "src/framework/PVDialogZone.h"
#include "tests/src/framework/LayoutFixture.h"
#include "tests/src/framework/MessageServerFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Owns the server, zone and dialog under test. The base is constructed before the members, so
// `server` can take the address of the inherited `system`.
struct PropertiesFixture : LayoutFixture {
    PropertiesFixture() {
        ResourceTable table;
        table.Dialog(TMessageServerPropDlg::kTemplateName, TMessageServerPropDlg::Template());
        InstallResources(nullptr, std::move(table));
        // Each returned id is the parent of the next level: -1 puts Voyage under the root, and the
        // unnamed class and WPApp hang below Voyage.
        voyage = server.server->RegisterClass(&voyageDesc, -1);
        const auto wpApp =
            MessageServerFixture::Desc("WPApp", "WP approached", TMessageServer::kBeep, 0, 0x30);
        wpKind = server.server->RegisterMessage(&wpApp, voyage);
        const auto unnamed = MessageServerFixture::Desc(nullptr, nullptr, 0);
        silentClass = server.server->RegisterClass(&unnamed, voyage);
        silentKind = server.Kind(silentClass, "Quiet", 0);
        // The dialog needs its zone at construction, and the zone gets the dialog and its side
        // before Create. Pumping then lets pending window messages finish before a test reads the
        // controls.
        zone = new TPVDialogZone(layout);
        dialog = new TMessageServerPropDlg(zone, server.server);
        zone->SetDialog(dialog);
        zone->SetSide(pvSideBottom);
        zone->Create();
        system.PumpUntilIdle();
    }
    // The dialog goes before the zone it was built on. Both go before `server`, since members are
    // destroyed only after this body has run.
    ~PropertiesFixture() {
        delete dialog;
        delete zone;
    }

    std::string TextOf(HTREEITEM item) {
        TTreeItem read;
        read.mask = TVIF_TEXT;
        read.SetHTreeItem(item);
        read.SetTextBuffer(256);
        dialog->Tree()->GetItem(read);
        return read.GetText() != nullptr ? read.GetText() : "";
    }
    // The items in pre-order with their texts, indented by depth.
    std::vector<std::string> Lines(HTREEITEM item = nullptr, int depth = 0) {
        std::vector<std::string> lines;
        for (item = item == nullptr ? dialog->Tree()->GetRoot() : item; item != nullptr;
             item = dialog->Tree()->GetNextSiblingItem(item)) {
            lines.push_back(std::string(depth, '.') + TextOf(item));
            // The test for a child also ends the recursion: a null passed down would start again
            // at the root and never finish.
            if (HTREEITEM child = dialog->Tree()->GetChildItem(item)) {
                auto below = Lines(child, depth + 1);
                lines.insert(lines.end(), below.begin(), below.end());
            }
        }
        return lines;
    }
    // Returns the first exact match in pre-order, or null. Kind texts begin with a space, which
    // the caller has to include.
    HTREEITEM Find(const std::string& text, HTREEITEM item = nullptr) {
        for (item = item == nullptr ? dialog->Tree()->GetRoot() : item; item != nullptr;
             item = dialog->Tree()->GetNextSiblingItem(item)) {
            if (TextOf(item) == text)
                return item;
            if (HTREEITEM child = dialog->Tree()->GetChildItem(item))
                if (HTREEITEM found = Find(text, child))
                    return found;
        }
        return nullptr;
    }
    // The cast is unchecked, so the id has to be that of a check box: 103 switches messages, 104
    // switches sounds.
    TCheckBox& Box(int id) { return *static_cast<TCheckBox*>(dialog->ChildWithId(id)); }
    void Click(int id) {
        const TRect rect = Box(id).GetWindowRect();
        // A real mouse click, 4 pixels in from the left edge at half height, so the dialog's own
        // handlers run. They are done when the pump returns.
        Inject::Click(rect.left + 4, (rect.top + rect.bottom) / 2);
        system.PumpUntilIdle();
    }
    struct TBoxes {
        bool messageChecked, messageEnabled, soundChecked, soundEnabled;
        bool operator==(const TBoxes&) const = default;
    };
    TBoxes Boxes() {
        return {Box(103).GetCheck() == BST_CHECKED, Box(103).IsWindowEnabled(),
                Box(104).GetCheck() == BST_CHECKED, Box(104).IsWindowEnabled()};
    }

    MessageServerFixture server{&system};
    TMessageServer::TMessageDescriptor voyageDesc = MessageServerFixture::Desc(nullptr, "Voyage", 2u << 30);
    int voyage = 0, wpKind = 0, silentClass = 0, silentKind = 0;
    TPVDialogZone* zone = nullptr;
    TMessageServerPropDlg* dialog = nullptr;
};

} // namespace

TEST(MessageServerPropDlg, ListsClassesWithTheirKinds) {
    PropertiesFixture f;
    // Subclasses come before kinds: "<unnamed>" precedes WPApp although WPApp was registered
    // first.
    EXPECT_EQ(f.Lines(), (std::vector<std::string>{
                             "All classes", ".Autopilot", ".. (APOut) Autopilot output failed", ".Voyage",
                             "..<unnamed>", "... (Quiet) Quiet", ".. (WPApp) WP approached"}));
    EXPECT_EQ(f.dialog->SelectedClass(), f.server.server->GetRoot());
    EXPECT_EQ(f.Boxes(), (PropertiesFixture::TBoxes{true, true, true, true}));
    std::filesystem::create_directories("build/artefacts");
    EXPECT_TRUE(f.system.Screenshot("build/artefacts/message-properties.png"));
}

TEST(MessageServerPropDlg, AllClassesWithMessagesOffDropsEveryPostAndSound) {
    PropertiesFixture f;
    // A checked box means "on", so this click clears the check and sets kMessageOff on the root.
    f.Click(103); // "Message on" of "All classes"
    EXPECT_NE(f.server.server->GetRoot()->Flags() & TMessageServer::kMessageOff, 0u);
    ClearRecordedSounds();
    f.server.server->Post(f.wpKind, 0, "dropped", 0);
    EXPECT_TRUE(f.server.Texts(f.voyage).empty());
    EXPECT_TRUE(RecordedSounds().empty());

    // Below it, every kind shows both boxes as the ancestor decides them.
    f.dialog->Tree()->SelectItem(f.Find(" (WPApp) WP approached"));
    EXPECT_EQ(f.Boxes(), (PropertiesFixture::TBoxes{false, false, true, true}));

    // The boxes act on the selected item, so the root has to be selected again before the second
    // click can lift the block.
    f.dialog->Tree()->SelectItem(f.dialog->Tree()->GetRoot());
    f.Click(103);
    f.server.server->Post(f.wpKind, 0, "kept", 0);
    EXPECT_EQ(f.server.Texts(f.voyage), std::vector<std::string>{"kept"});
    // The list was cleared before both posts, so the one sound belongs to "kept".
    EXPECT_EQ(RecordedSounds().size(), 1u);
}

TEST(MessageServerPropDlg, TheBoxesOfAKind) {
    PropertiesFixture f;
    // A kind without a sound has nothing to switch.
    f.dialog->Tree()->SelectItem(f.Find(" (Quiet) Quiet"));
    // The sound box stays checked but is disabled, because Quiet has no beep flag.
    EXPECT_EQ(f.Boxes(), (PropertiesFixture::TBoxes{true, true, true, false}));
    // Sound off on one kind: stored, without beep.
    f.dialog->Tree()->SelectItem(f.Find(" (WPApp) WP approached"));
    f.Click(104);
    ClearRecordedSounds();
    f.server.server->Post(f.wpKind, 0, "silent", 0);
    EXPECT_EQ(f.server.Texts(f.voyage), std::vector<std::string>{"silent"});
    EXPECT_TRUE(RecordedSounds().empty());
    // A class with messages and sound off: its kinds show both boxes empty and disabled.
    f.dialog->Tree()->SelectItem(f.Find("<unnamed>"));
    f.Click(103);
    f.Click(104);
    f.dialog->Tree()->SelectItem(f.Find(" (Quiet) Quiet"));
    // Quiet's sound box was checked before; the parent's switch now overrides that.
    EXPECT_EQ(f.Boxes(), (PropertiesFixture::TBoxes{false, false, false, false}));
}
