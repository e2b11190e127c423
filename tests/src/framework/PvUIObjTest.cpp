/*
 * Checks the popup menus of UI objects and the handler window that owns the active object. Objects
 * and handler write to one shared log what happens to them, and the tests compare that log with an
 * expected list, so order counts as much as content. A menu choice reaches the handler as a
 * command, which makes the object holding it active and asks it to begin; only an accepted command
 * goes on to the object's response table. Commands may arrive through the message queue, so a test
 * pumps messages before it reads the log.
 */
#include "src/framework/PvUIObj.h"

#include "platform/display/Inject.h"
#include "platform/win32/kernel/HandleTable.h"
#include "platform/win32/resources/MenuTemplate.h"
#include "platform/win32/resources/ResourceTable.h"
#include "platform/win32/windows.h"
#include "src/framework/UIDefaultHandler.h"
#include "src/framework/UIHandlerWindow.h"
#include "tests/support/WindowTest.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Shared by the objects and the handler, so their entries interleave in call order. Tests clear it
// after their preparations, since activating and deleting objects writes to it too.
std::vector<std::string> g_log;

// Menus of three kinds of objects: two items, one item, two items.
constexpr int kMenuA = 100;
constexpr int kMenuB = 200;
constexpr int kMenuC = 400;

// The item ids differ from menu to menu, so an id in the log also tells whose menu it came from.
void InstallMenus() {
    MenuSpec a;
    a.items = {{"&Move", 101, 0, {}}, {"&Delete", 102, 0, {}}};
    MenuSpec b;
    b.items = {{"&Delete", 201, 0, {}}};
    MenuSpec c;
    c.items = {{"&Edit", 401, 0, {}}, {"&Remove", 402, 0, {}}};
    InstallResources(nullptr, std::move(ResourceTable().Menu(kMenuA, a).Menu(kMenuB, b).Menu(kMenuC, c)));
}

// An object that logs what is done to it and takes the commands it was told to take.
class TLoggedObj : public TPvUIObj {
public:
    // The accepted set decides only what BeginCommand answers; the response table of the derived
    // class is separate. An id can therefore be in the table and still be refused.
    TLoggedObj(int menu, const char* name, TWindow* handler, std::set<int> accepts)
        : TPvUIObj(menu, name, handler), m_accepts(std::move(accepts)) {}
    ~TLoggedObj() override { g_log.push_back(Name + " deleted"); }
    // Logs before it answers, so a refused command leaves a "begin" entry with no "got" after it.
    bool BeginCommand(int command) override {
        g_log.push_back(Name + " begin " + std::to_string(command));
        return m_accepts.count(command) != 0;
    }
    void EndCommand() override { g_log.push_back(Name + " end"); }
    // One target for several table entries: the macro passes the command id along, and the log
    // shows which entry was hit.
    void Got(WPARAM id) { g_log.push_back(Name + " got " + std::to_string(id)); }

private:
    std::set<int> m_accepts;
};

class TObjA : public TLoggedObj {
public:
    using TLoggedObj::TLoggedObj;
    DECLARE_RESPONSE_TABLE(TObjA);
};
DEFINE_RESPONSE_TABLE1(TObjA, TLoggedObj)
EV_COMMAND_AND_ID(101, Got), EV_COMMAND_AND_ID(102, Got), END_RESPONSE_TABLE;

class TObjB : public TLoggedObj {
public:
    using TLoggedObj::TLoggedObj;
    DECLARE_RESPONSE_TABLE(TObjB);
};
// Besides its menu item this table takes kPropertiesCommand, which the log shows as 6999, the
// command offered for an object that has no menu.
DEFINE_RESPONSE_TABLE1(TObjB, TLoggedObj)
EV_COMMAND_AND_ID(201, Got), EV_COMMAND_AND_ID(kPropertiesCommand, Got), END_RESPONSE_TABLE;

class TObjC : public TLoggedObj {
public:
    using TLoggedObj::TLoggedObj;
    DECLARE_RESPONSE_TABLE(TObjC);
};
DEFINE_RESPONSE_TABLE1(TObjC, TLoggedObj)
EV_COMMAND_AND_ID(401, Got), EV_COMMAND_AND_ID(402, Got), END_RESPONSE_TABLE;

// The tree of a menu as one line: items by text and id, sub-menus in brackets.
std::string Dump(HMENU menu) {
    std::string out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // Starts empty for items that have no text, such as separators.
        char text[64] = "";
        // Addressed by position, because separators and items that open a sub-menu have no command
        // id to look them up by.
        GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (!out.empty())
            out += " | ";
        // Must come before the separator test: for an item with a sub-menu GetMenuState returns
        // the number of sub-items in its high byte, and eight of them would set the bit of
        // MF_SEPARATOR (0x800).
        if (HMENU sub = GetSubMenu(menu, i))
            out += std::string(text) + " > [" + Dump(sub) + "]";
        else if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)
            out += "---";
        else
            out += std::string(text) + " " + std::to_string(GetMenuItemID(menu, i));
    }
    return out;
}

// A handler window as the map caption will be one: a window with the handler mixed in. It logs
// the commands it receives and the first menu shown, and runs a script while the menu waits.
class THandler : public TWindow, public TUIHandlerWindow {
public:
    // TWindow is the first base and so is already constructed when the second one receives a
    // reference to it.
    THandler() : TWindow(nullptr, "handler"), TUIHandlerWindow(static_cast<TWindow&>(*this)) {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.X = Attr.Y = 0;
        Attr.W = 640;
        Attr.H = 480;
    }
    // The entry is written before the command is passed on, so "command 402" stands ahead of the
    // deletions and the begin that it causes.
    LRESULT EvCommand(UINT id, HWND control, UINT code) override {
        g_log.push_back("command " + std::to_string(id));
        return TUIHandlerWindow::EvCommand(id, control, code);
    }
    // The message comes again for a sub-menu that opens. Only the first is logged, as Dump has by
    // then written the whole tree below it.
    LRESULT EvInitMenuPopup(WPARAM menu, LPARAM) {
        if (!m_menuShown)
            g_log.push_back("shown " + Dump(reinterpret_cast<HMENU>(menu)));
        m_menuShown = true;
        return DefaultProcessing();
    }
    // Sent while the menu waits with no input left. One script step runs per message; once the
    // script is used up the menu is closed, so a menu left open by its keys cannot block the test.
    LRESULT EvEnterIdle(WPARAM, LPARAM) {
        if (m_next < script.size())
            script[m_next++]();
        else
            EndMenu();
        return 0;
    }
    std::vector<std::function<void()>> script;
    // Arms the log for the next menu; without it a second menu shown by the same handler would
    // leave no "shown" entry.
    void ExpectMenu() { m_menuShown = false; }

    DECLARE_RESPONSE_TABLE(THandler);

private:
    bool m_menuShown = false;
    std::size_t m_next = 0;
};
DEFINE_RESPONSE_TABLE2(THandler, TWindow, TUIHandlerWindow)
EV_MESSAGE(WM_INITMENUPOPUP, EvInitMenuPopup), EV_MESSAGE(WM_ENTERIDLE, EvEnterIdle), END_RESPONSE_TABLE;

class UIObjects : public ::testing::Test {
public:
    // The focus goes to the handler so that injected keys have a window to go to, and pumping
    // drains the messages of creation before a test starts.
    void SetUp() override {
        g_log.clear();
        InstallMenus();
        handler = std::make_unique<THandler>();
        handler->Create();
        SetFocus(handler->GetHandle());
        system.PumpUntilIdle();
    }
    // Destroying the handler deletes its active chain, and only then can the menu count be back at
    // its starting value. A test may already have reset the handler; a second reset does nothing.
    void TearDown() override {
        handler.reset();
        EXPECT_EQ(TPvUIObj::SharedHandler(), nullptr);
        EXPECT_EQ(HandleTable::LiveCount(HandleKind::Menu), menusBefore) << "a menu copy was left";
    }
    // The chain A (two items), B (no menu or one item), C (two items), active without command.
    void ActivateChain(int menuB, std::set<int> acceptsC = {402}) {
        // The handler owns the first object once it is activated, and each object owns its Next,
        // so deleting A takes the rest of the chain along. A accepts no command, B accepts 201 and
        // 6999, and C accepts what the caller passes.
        auto* a = new TObjA(kMenuA, "A", handler.get(), {});
        a->Next = std::make_unique<TObjB>(menuB, "B", handler.get(), std::set<int>{201, 6999});
        a->Next->Next = std::make_unique<TObjC>(kMenuC, "C", handler.get(), std::move(acceptsC));
        handler->SetActiveUIObj(a, -1);
    }
    // Keys are queued first because ShowPopupMenu returns only when the menu has closed. The
    // result is kept before pumping, since the chosen command may delete the object that showed
    // the menu. False means that no menu appeared.
    bool Show(const std::vector<int>& keys) {
        for (int key : keys)
            Inject::KeyPress(key);
        handler->ExpectMenu();
        const bool shown = handler->GetActiveUIObj()->ShowPopupMenu(TRect(100, 100, 111, 111), 0);
        system.PumpUntilIdle();
        return shown;
    }

    TestWindowSystem system;
    // Initialised after the window system and before SetUp creates the handler, so the count is a
    // baseline without any of the test's menus.
    std::size_t menusBefore = HandleTable::LiveCount(HandleKind::Menu);
    std::unique_ptr<THandler> handler;
};

} // namespace

// Each row activates an object or chain, plays its keys and compares the log. In the last two rows
// Up wraps to the last item, "B"; Right opens it on Properties; Down skips the separator to "C";
// Right opens it on Edit; Down reaches Remove, and Return sends 402.
TEST_F(UIObjects, PopupMenusOfChainsSendOnlyWhatTheUserChose) {
    struct Row {
        const char* name;
        std::function<void(UIObjects&)> activate;
        std::vector<int> keys;
        bool shown;
        std::vector<std::string> log;
        const char* active; // name of the active object afterwards
    };
    // What a chain with a menu-less B looks like: the next object hangs as a sub-menu behind a
    // separator, and B shows Properties in place of items of its own.
    const std::string cascade =
        "shown &Move 101 | &Delete 102 | --- | B > [Properties 6999 | --- | C > [&Edit 401 | &Remove 402]]";
    const std::vector<Row> rows = {
        {"no menu: 6999 at once",
         [](UIObjects& t) { t.handler->SetActiveUIObj(new TObjB(0, "B", t.handler.get(), {6999}), -1); },
         {},
         false,
         {"command 6999", "B end", "B begin 6999", "B got 6999"},
         "B"},
        {"one item: that item at once",
         [](UIObjects& t) { t.handler->SetActiveUIObj(new TObjB(kMenuB, "B", t.handler.get(), {201}), -1); },
         {},
         false,
         {"command 201", "B end", "B begin 201", "B got 201"},
         "B"},
        // A chained object without a menu offers its command instead of sending it while the
        // menu is built: nothing at all runs when the user cancels.
        {"chain with a menu-less object, cancelled",
         [](UIObjects& t) { t.ActivateChain(0); },
         {VK_ESCAPE},
         true,
         {cascade},
         "A"},
        // The same with a one-item object: were its item sent while building, its handler's
        // activation would delete A, whose popup is still being built.
        {"chain with a one-item object, cancelled",
         [](UIObjects& t) { t.ActivateChain(kMenuB); },
         {VK_ESCAPE},
         true,
         {"shown &Move 101 | &Delete 102 | --- | B > [&Delete 201 | --- | C > [&Edit 401 | &Remove 402]]"},
         "A"},
        {"a command only C holds, accepted",
         [](UIObjects& t) { t.ActivateChain(0); },
         {VK_UP, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN},
         true,
         {cascade, "command 402", "A deleted", "B deleted", "C begin 402", "C got 402"},
         "C"},
        {"a command only C holds, refused",
         [](UIObjects& t) { t.ActivateChain(0, {}); },
         {VK_UP, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN},
         true,
         {cascade, "command 402", "A deleted", "B deleted", "C begin 402"},
         "C"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.activate(*this);
        // Drops what the activation logged, and the deletions from the end of the previous row.
        g_log.clear();
        EXPECT_EQ(Show(row.keys), row.shown);
        EXPECT_EQ(g_log, row.log);
        ASSERT_NE(handler->GetActiveUIObj(), nullptr);
        EXPECT_EQ(handler->GetActiveUIObj()->Name, row.active);
        // Deletes the chain, so the next row starts with no active object.
        handler->SetActiveUIObj(nullptr, -1);
    }
}

// The handler owns the object, so the raw pointer may be used only until the posted message near
// the end deletes it.
TEST_F(UIObjects, ActivationKeepsOrEndsCommandsAsTheHandlerIsTold) {
    auto* c = new TObjC(kMenuC, "C", handler.get(), {401, 402});
    EXPECT_TRUE(handler->SetActiveUIObj(c, 401));
    EXPECT_EQ(c->Command, 401);

    g_log.clear();
    EXPECT_TRUE(handler->SetActiveUIObj(c, 401)) << "the same object with its own command";
    EXPECT_TRUE(g_log.empty());

    // A different command on the same object ends the old one before it begins the new one.
    EXPECT_TRUE(handler->SetActiveUIObj(c, 402));
    EXPECT_EQ(g_log, (std::vector<std::string>{"C end", "C begin 402"}));

    // The map window's left click repeats the command; near the edge it is held.
    g_log.clear();
    // Repeating goes through the handler's EvCommand, but the object already has 402, so it gets
    // the command without another end and begin.
    EXPECT_TRUE(handler->RepeatCommand());
    // Suspending moves 402 from the object to the handler, and resuming puts it back. Neither
    // calls EndCommand or BeginCommand, which is why the log below holds only the repeat.
    handler->SuspendCommand();
    EXPECT_EQ(handler->GetSuspendedCommand(), 402);
    EXPECT_EQ(c->Command, -1);
    EXPECT_FALSE(handler->RepeatCommand());
    handler->ResumeCommand();
    EXPECT_EQ(c->Command, 402);
    EXPECT_EQ(g_log, (std::vector<std::string>{"command 402", "C got 402"}));

    // Objects end their interaction by posting (-1, 0): the chain goes.
    g_log.clear();
    // 0xFFFFFFFF is the command -1 as an unsigned message parameter, and 0 stands for no object.
    // The deletion happens when the message is pumped, not inside the post.
    handler->PostMessage(kActivateUIObjMessage, 0xFFFFFFFF, 0);
    system.PumpUntilIdle();
    EXPECT_EQ(handler->GetActiveUIObj(), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"C deleted"}));
}

// Suspending leaves the object's Command at -1, so the destructor finds nothing to end in the
// second half and only deletes the object.
TEST_F(UIObjects, TheHandlersDestructorEndsARunningCommandButNotASuspendedOne) {
    handler->SetActiveUIObj(new TObjC(kMenuC, "C", handler.get(), {401}), 401);
    g_log.clear();
    handler.reset();
    EXPECT_EQ(g_log, (std::vector<std::string>{"C end", "C deleted"}));

    handler = std::make_unique<THandler>();
    handler->Create();
    handler->SetActiveUIObj(new TObjC(kMenuC, "C", handler.get(), {401}), 401);
    handler->SuspendCommand();
    g_log.clear();
    handler.reset();
    EXPECT_EQ(g_log, (std::vector<std::string>{"C deleted"}));
}

TEST_F(UIObjects, ObjectsWithoutAHandlerShareTheHiddenOneWhichHandsCommandsToTheirTable) {
    // No handler window takes ownership here, as the object is not activated; the test deletes it
    // itself.
    auto* vessel = new TObjB(0, "Own vessel", nullptr, {});
    ASSERT_NE(TPvUIObj::SharedHandler(), nullptr);
    EXPECT_EQ(vessel->Handler, TPvUIObj::SharedHandler());
    char title[32] = "";
    GetWindowTextA(TPvUIObj::SharedHandler()->GetHandle(), title, sizeof title);
    EXPECT_STREQ(title, "UIHandleWindow");
    auto* second = new TObjB(0, "second", nullptr, {});
    EXPECT_EQ(second->Handler, vessel->Handler);

    // No activation: the command goes straight to the object's table.
    EXPECT_FALSE(vessel->ShowPopupMenu(TRect(10, 10, 21, 21), 0));
    EXPECT_EQ(g_log, (std::vector<std::string>{"Own vessel got 6999"}));
    EXPECT_EQ(TPvUIObj::GetPopupOwner(), nullptr);

    // A menu shown, its object gone before the chosen command arrives: the command finds nobody.
    auto* chart = new TObjA(kMenuA, "Chart object", nullptr, {});
    // Sets by hand the state of a menu on display, so that the object can be deleted before its
    // command comes.
    TPvUIObj::SetPopupOwner(chart);
    delete chart;
    g_log.clear();
    EXPECT_EQ(TPvUIObj::GetPopupOwner(), nullptr);
    g_log.clear();
    TPvUIObj::SharedHandler()->PostMessage(WM_COMMAND, 101, 0);
    system.PumpUntilIdle();
    EXPECT_TRUE(g_log.empty());

    // The hidden window lives as long as an object uses it: the chart object is gone already, this
    // leaves one user, and deleting the second one destroys the window.
    delete vessel;
    EXPECT_NE(TPvUIObj::SharedHandler(), nullptr) << "still used by the second object";
    delete second;
    EXPECT_EQ(TPvUIObj::SharedHandler(), nullptr);
}

TEST_F(UIObjects, PlacementCodesPutTheMenuBesideOrBelowTheExcludedArea) {
    // Lives on the stack, so it must not be activated: the handler would delete it.
    TObjA object(kMenuA, "A", handler.get(), {});
    struct Row {
        int code;
        TPoint point;
        UINT flags;
    };
    // For the area from 100 to 111 the points lie one pixel on: right edge 111 gives 112, bottom
    // 111 gives 112, left 100 gives 101, and the middle (100 + 111) / 2 = 105 gives 106. Code 8
    // places like code 0.
    const Row rows[] = {
        {0, {112, 101}, 0},
        {1, {106, 101}, TPM_CENTERALIGN | TPM_VERTICAL},
        {2, {106, 112}, TPM_CENTERALIGN | TPM_VERTICAL},
        {3, {101, 101}, TPM_RIGHTALIGN},
        {8, {112, 101}, 0},
    };
    for (const Row& row : rows) {
        TPoint point;
        TPMPARAMS params{};
        // A value no row expects, so a call that left the flags unwritten would fail even where 0
        // is right.
        UINT flags = 99;
        object.GetPopupPlacement(point, TRect(100, 100, 111, 111), row.code, params, flags);
        EXPECT_EQ(point, row.point) << row.code;
        EXPECT_EQ(flags, row.flags) << row.code;
        // The size field takes 4 bytes and the rectangle 16.
        EXPECT_EQ(params.cbSize, 20u);
        EXPECT_EQ(TRect(params.rcExclude), TRect(100, 100, 111, 111));
    }
}

TEST_F(UIObjects, AThreeLevelCascadeIsOpenedAndChosenWithKeys) {
    ActivateChain(kMenuB, {401});
    bool shot = false;
    // The second step runs at the next idle message, when the four keys have been used and all
    // three levels are open for the picture. The last Right has selected Edit, so Return sends
    // 401.
    handler->script = {
        [] {
            for (int key : {VK_UP, VK_RIGHT, VK_DOWN, VK_RIGHT})
                Inject::KeyPress(key);
        },
        [&] {
            std::filesystem::create_directories("build/artefacts");
            shot = system.Screenshot("build/artefacts/ui-cascade.png");
            Inject::KeyPress(VK_RETURN);
        },
    };
    g_log.clear();
    EXPECT_TRUE(handler->GetActiveUIObj()->ShowPopupMenu(TRect(100, 100, 111, 111), 0));
    system.PumpUntilIdle();
    EXPECT_TRUE(shot);
    EXPECT_EQ(g_log, (std::vector<std::string>{
                         "shown &Move 101 | &Delete 102 | --- | B > [&Delete 201 | --- | C > [&Edit 401 | &Remove 402]]",
                         "command 401", "A deleted", "B deleted", "C begin 401", "C got 401"}));
}
