#include "platform/owl/Menu.h"

#include "platform/owl/Exceptions.h"
#include "platform/owl/Module.h"
#include "platform/owl/Window.h"
#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/resources/MenuTemplate.h"
#include "platform/win32/resources/ResourceTable.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The tree of a menu as text, one line per item: state, id, text; sub-menus indented.
std::string Dump(const TMenu& menu, int depth = 0) {
    std::string out;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        char text[64] = "";
        menu.GetMenuString(static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') +
               std::to_string(menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & 0xFF) + " " +
               std::to_string(static_cast<int>(menu.GetMenuItemID(i))) + " " + text + "\n";
        if (HMENU sub = menu.GetSubMenu(i))
            out += Dump(TMenu(sub), depth + 1);
    }
    return out;
}

MenuSpec RouteMenu() {
    MenuSpec spec;
    spec.items = {{"&Append", 6201, 0, {}},
                  {"&Show", 0, MF_POPUP, {{"&Legs", 6211, MF_CHECKED, {}}, {"&Names", 6212, 0, {}}}},
                  MenuItemSpec::Separator(),
                  {"Properties...", 6999, MF_GRAYED, {}}};
    return spec;
}

class TMenuTest : public ::testing::Test {
protected:
    void SetUp() override { InstallResources(nullptr, std::move(ResourceTable().Menu(6200, RouteMenu()))); }
    void TearDown() override { EXPECT_EQ(HandleTable::LiveCount(HandleKind::Menu), m_menusBefore); }
    TestWindowSystem m_system;
    std::size_t m_menusBefore = HandleTable::LiveCount(HandleKind::Menu);
};

// A window whose response table takes one menu command.
class TRouteWindow : public TWindow {
public:
    using TWindow::TWindow;
    void CmShowNames() { ++namesShown; }
    int namesShown = 0;
    DECLARE_RESPONSE_TABLE(TRouteWindow);
};
DEFINE_RESPONSE_TABLE1(TRouteWindow, TWindow)
EV_COMMAND(6212, CmShowNames), END_RESPONSE_TABLE;

} // namespace

TEST_F(TMenuTest, ACopyIsDeepAndIndependentOfTheOriginal) {
    TMenu original(GetModuleHandle(nullptr), TResId(6200));
    const std::string before = Dump(original);
    auto copy = std::make_unique<TPopupMenu>(original);
    EXPECT_EQ(Dump(*copy), before);
    EXPECT_NE(copy->GetSubMenu(1), original.GetSubMenu(1)) << "the sub-menu is copied, not shared";

    // Editing the copy, its sub-menu included, leaves the original as it was.
    copy->CheckMenuItem(6212, MF_CHECKED);
    copy->EnableMenuItem(6999, MF_ENABLED);
    copy->DeleteMenu(6201, MF_BYCOMMAND);
    copy->ModifyMenu(6211, MF_BYCOMMAND | MF_STRING, 6213, "&Times");
    EXPECT_EQ(Dump(original), before);

    // And the copy outlives the original's sub-menus.
    TMenu second(original);
    EXPECT_EQ(Dump(second), before);
    original.DeleteMenu(1, MF_BYPOSITION);
    EXPECT_EQ(copy->GetMenuState(6213, MF_BYCOMMAND), 0u);
    EXPECT_EQ(Dump(second), before);
}

TEST_F(TMenuTest, OwnedMenusAreDestroyedAndBorrowedOnesKept) {
    HMENU handle = CreatePopupMenu();
    { TMenu borrowed(handle); }
    EXPECT_TRUE(IsMenu(handle));
    { TMenu owner(handle, TMenu::TAutoDelete::AutoDelete); }
    EXPECT_FALSE(IsMenu(handle));
    EXPECT_THROW(TMenu(GetModuleHandle(nullptr), TResId(6201)), TXOwl);

    TModule program("zev");
    HMENU loaded = program.LoadMenu(6200);
    EXPECT_EQ(GetMenuItemCount(loaded), 4);
    EXPECT_TRUE(DestroyMenu(loaded));
    EXPECT_EQ(program.LoadMenu(6201), nullptr);
}

TEST_F(TMenuTest, ACascadeOfCopiesIsTrackedAndItsChoiceReachesTheWindowsTable) {
    auto* window = new TRouteWindow(nullptr, "route");
    window->Attr.Style = WS_POPUP | WS_VISIBLE;
    window->Attr.W = 200;
    window->Attr.H = 200;
    window->Create();
    TMenu route(GetModuleHandle(nullptr), TResId(6200));
    // As chained chart objects build it: the first menu, a separator, the next one cascading.
    auto first = std::make_unique<TPopupMenu>(route);
    auto next = std::make_unique<TPopupMenu>(route);
    first->AppendMenu(MF_SEPARATOR);
    ASSERT_TRUE(first->AppendMenu(MF_POPUP, reinterpret_cast<TMenuItem>(next->GetHandle()), "Route"));
    ASSERT_EQ(first->GetMenuItemCount(), 6);

    // Keys queued ahead are read by the menu's loop: the last item, into its sub-menu, down
    // to the second sub-menu's names item.
    for (int key : {VK_UP, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN})
        Inject::KeyPress(key);
    SetFocus(window->GetHandle());
    EXPECT_TRUE(first->TrackPopupMenu(TPM_LEFTALIGN, TPoint(20, 20), 0, window->GetHandle()));
    EXPECT_EQ(window->namesShown, 0) << "the command is posted, not sent";
    m_system.PumpUntilIdle();
    EXPECT_EQ(window->namesShown, 1);

    // Deleting both copies: the first destroys the one cascading from it; the second's
    // handle is stale by then and refused, harmlessly.
    first.reset();
    next.reset();
    delete window;
}
