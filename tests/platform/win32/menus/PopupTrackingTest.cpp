/*
 * Runs real popup menus through TrackPopupMenuEx and checks navigation, placement, messages and
 * the ways the loop ends. The call blocks until the menu closes, so a test hands over a script of
 * steps beforehand. Whenever the menu loop runs out of input it sends WM_ENTERIDLE to the owner
 * window, whose handler runs the next step, and that step injects input or inspects the open
 * popups. The handler also logs menu messages into the fixture, which the test reads once tracking
 * returns. A chosen command is posted, so it reaches the log only after PumpUntilIdle.
 */
#include "platform/win32/menus/PopupTracking.h"

#include "platform/win32/menus/PopupWindow.h"
#include "tests/support/WindowTest.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace {

// A character typed, in a list of keys.
constexpr int Char(char c) {
    // The bit 0x10000 lies above the virtual key codes, which fit in a byte, so both kinds share
    // one int: 'x' becomes 0x10078. The cast stops a negative char from filling the upper bits.
    return 0x10000 | static_cast<unsigned char>(c);
}

BOOL CALLBACK CollectPopup(HWND hwnd, LPARAM lParam) {
    // GetClassNameA cuts a longer name to 15 characters, so kPopupMenuClass must fit in that for
    // the comparison to match.
    char name[16];
    GetClassNameA(hwnd, name, sizeof name);
    // A popup that exists but is hidden does not count as open.
    if (std::strcmp(name, kPopupMenuClass) == 0 && IsWindowVisible(hwnd))
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    // FALSE would stop the enumeration at the first window and miss the rest of a cascade.
    return TRUE;
}

// Looks at the calling thread's top-level windows only, so it must run on the thread that tracks
// the menu. The callback runs before EnumThreadWindows returns, which is why a pointer to the
// local vector is enough.
std::vector<HWND> OpenPopups() {
    std::vector<HWND> popups;
    EnumThreadWindows(GetCurrentThreadId(), CollectPopup, reinterpret_cast<LPARAM>(&popups));
    return popups;
}

// Call it only for windows that OpenPopups found: the user data slot of another window class holds
// something else. Fetch the view afresh in each step, since a popup may have closed in between.
const PopupView* ViewOf(HWND popup) {
    return reinterpret_cast<const PopupView*>(GetWindowLongPtr(popup, GWLP_USERDATA));
}

// The map caption's kind of menu: a cascade three deep, a separator, a grayed item, an
// accelerator text and mnemonics.
class PopupTrackingTest : public ::testing::Test {
protected:
    // Builds the deepest menu first, because MF_POPUP takes the handle of a finished sub-menu in
    // place of a command id. By position the chart menu holds Centre on 0, Display 1, the
    // separator 2, Grayed 3 and Exit 4, and the tests use these indices.
    void SetUp() override {
        m_more = CreatePopupMenu();
        AppendMenu(m_more, MF_STRING, 2073, "&Full");
        AppendMenu(m_more, MF_STRING | MF_CHECKED, 2777, "&ARPA look");
        m_display = CreatePopupMenu();
        AppendMenu(m_display, MF_STRING, 2071, "&Base");
        AppendMenu(m_display, MF_STRING, 2072, "&Standard");
        AppendMenu(m_display, MF_POPUP, reinterpret_cast<UINT_PTR>(m_more), "&More");
        // Positions 0 to 1 form the radio group, and position 1 gets the mark.
        CheckMenuRadioItem(m_display, 0, 1, 1, MF_BYPOSITION);
        m_chart = CreatePopupMenu();
        AppendMenu(m_chart, MF_STRING, 2001, "&Centre on");
        AppendMenu(m_chart, MF_POPUP, reinterpret_cast<UINT_PTR>(m_display), "&Display");
        AppendMenu(m_chart, MF_SEPARATOR, 0, nullptr);
        AppendMenu(m_chart, MF_STRING | MF_GRAYED, 2003, "&Grayed");
        AppendMenu(m_chart, MF_STRING, 24310, "E&xit\tAlt+X");
        m_names = {{m_chart, "Chart"}, {m_display, "Display"}, {m_more, "More"}};
        // The owner covers the whole test screen, so a click that got past the menu would land on
        // it and be counted.
        m_owner = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 640, 480}, nullptr,
                                   [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
                                       return OnOwner(message, wParam, lParam);
                                   });
        SetFocus(m_owner);
        m_system.PumpUntilIdle();
    }
    // A popup left behind by any test fails here. Destroying the chart menu also destroys its
    // attached sub-menus, so they need no calls of their own.
    void TearDown() override {
        EXPECT_TRUE(OpenPopups().empty());
        DestroyMenu(m_chart);
    }

    // Merely records most messages and returns no value for them; WM_ENTERIDLE is the one it
    // answers itself.
    std::optional<LRESULT> OnOwner(UINT message, WPARAM wParam, LPARAM lParam) {
        // Looking up an unknown handle adds an empty name to the map, so a foreign menu shows in
        // the log as an entry without a name.
        auto name = [this](WPARAM menu) { return m_names[reinterpret_cast<HMENU>(menu)]; };
        switch (message) {
        case WM_ENTERMENULOOP:
            m_log.push_back("enter");
            break;
        case WM_EXITMENULOOP:
            m_log.push_back("exit");
            break;
        case WM_INITMENU:
            m_log.push_back("init " + name(wParam));
            break;
        case WM_INITMENUPOPUP:
            // The low word is the position of the item in the parent menu that opens this popup: 1
            // for Display, 2 for More, and 0 for the top menu.
            m_log.push_back("popup " + name(wParam) + " " + std::to_string(LOWORD(lParam)));
            // Runs while the popup is still being prepared, so items added here appear in it.
            if (m_onInitPopup)
                m_onInitPopup(reinterpret_cast<HMENU>(wParam));
            break;
        case WM_UNINITMENUPOPUP:
            m_log.push_back("unpopup " + name(wParam));
            break;
        case WM_COMMAND:
            m_log.push_back("command " + std::to_string(LOWORD(wParam)) + " " +
                            std::to_string(HIWORD(wParam)));
            break;
        case WM_MENUSELECT:
            // The low word is a command id for a plain item but a position for an item that opens
            // a sub-menu.
            m_selects.push_back({LOWORD(wParam), HIWORD(wParam), lParam});
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            ++m_ownerClicks;
            break;
        // The engine of the scripts: one step per idle, so input injected by a step has been
        // handled before the following step looks at the result.
        case WM_ENTERIDLE:
            EXPECT_EQ(wParam, MSGF_MENU);
            // The index moves on before the step runs, so an idle arriving during the step would
            // take the next step and not repeat this one.
            if (m_next < m_script.size()) {
                m_script[m_next++]();
            } else {
                // The menu is still open with nothing left to do. Ending it here keeps a failing
                // test from hanging, and the flag lets the test tell this from a menu that closed
                // by itself.
                m_scriptRanOut = true;
                EndMenu();
            }
            return 0;
        default:
            break;
        }
        return std::nullopt;
    }

    // Returns only when the menu has closed. Without TPM_RETURNCMD the result tells success; with
    // it, the result is the chosen command id, or 0 if nothing was chosen. The script and logs
    // start afresh on each call, but m_ownerClicks and m_onInitPopup keep their values.
    BOOL Track(std::vector<std::function<void()>> script, UINT flags = 0, POINT at = {100, 100},
               TPMPARAMS* params = nullptr) {
        m_script = std::move(script);
        m_next = 0;
        m_scriptRanOut = false;
        m_log.clear();
        m_selects.clear();
        return TrackPopupMenuEx(m_chart, flags, at.x, at.y, m_owner, params);
    }
    // One step a key: each is handled before the loop idles again.
    std::vector<std::function<void()>> Keys(const std::vector<int>& keys) {
        std::vector<std::function<void()>> steps;
        // The key is captured by value, because the steps run long after this loop variable is
        // gone.
        for (int key : keys)
            steps.push_back([key] {
                // A marked value goes in as typed text, cut back to its low byte; anything else is
                // pressed as a virtual key.
                if (key & 0x10000)
                    Inject::Text(std::string(1, static_cast<char>(key & 0xFF)));
                else
                    Inject::KeyPress(key);
            });
        return steps;
    }

    HWND PopupOf(HMENU menu) {
        for (HWND popup : OpenPopups())
            if (ViewOf(popup)->menu == menu)
                return popup;
        // Null means the menu has no visible popup, which tests use to show that a sub-menu is
        // still closed.
        return nullptr;
    }
    int Highlighted(HMENU menu) {
        HWND popup = PopupOf(menu);
        // -2 means not open, kept apart from the -1 of an open popup with nothing highlighted.
        return popup ? ViewOf(popup)->selected : -2;
    }
    // Gives the centre of a row in screen coordinates, ready for the mouse. Row rectangles count
    // from the window's top left corner: in a window at 100, a row from 0 to 80 has its centre at
    // 140. The index counts separators too.
    POINT ItemPoint(HMENU menu, int index) {
        HWND popup = PopupOf(menu);
        if (!popup) {
            // Records a failure without stopping, so the script goes on and the loop can still
            // end.
            ADD_FAILURE() << m_names[menu] << " is not open";
            return {0, 0};
        }
        RECT window;
        GetWindowRect(popup, &window);
        // at() throws on an index past the last row, where [] would read outside the vector.
        const RECT& row = ViewOf(popup)->layout.rows.at(static_cast<std::size_t>(index));
        return {window.left + (row.left + row.right) / 2, window.top + (row.top + row.bottom) / 2};
    }
    std::string LastLog() const { return m_log.empty() ? "" : m_log.back(); }

    // One WM_MENUSELECT as received; menu keeps the raw lParam, which is 0 in the message that
    // reports closing.
    struct Select {
        WORD item, flags;
        LPARAM menu;
    };
    // Declared first, so it is set up before the windows and menus that SetUp makes and outlives
    // the other members. Its size is the screen edge the placement tests count on.
    TestWindowSystem m_system{640, 480};
    HWND m_owner = nullptr;
    HMENU m_chart = nullptr, m_display = nullptr, m_more = nullptr;
    std::map<HMENU, std::string> m_names;
    std::vector<std::function<void()>> m_script;
    std::size_t m_next = 0;
    // Tests expect false, which proves that the last step closed the menu.
    bool m_scriptRanOut = false;
    std::vector<std::string> m_log;
    std::vector<Select> m_selects;
    std::function<void(HMENU)> m_onInitPopup;
    int m_ownerClicks = 0;
};

} // namespace

// The keys walk to Display, open it with its first item highlighted, go two down to More, open
// that, and go two down again from Full to the item added on opening, which has id 1044.
TEST_F(PopupTrackingTest, KeysOpenACascadeThreeDeepAndTheChoiceIsPostedAfterTheLoop) {
    // The owner edits a sub-menu as it opens: the popup shows the item added.
    m_onInitPopup = [this](HMENU menu) {
        // The hook is called for each popup that opens; without this test the item would land in
        // all three menus.
        if (menu == m_more)
            AppendMenu(m_more, MF_STRING, 1044, "&Night");
    };
    BOOL result =
        Track(Keys({VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN}));
    EXPECT_TRUE(result);
    EXPECT_FALSE(m_scriptRanOut);
    // Popups close in the reverse order of opening, child before parent. No command entry is there
    // yet, as WM_COMMAND is still waiting in the queue.
    EXPECT_EQ(m_log, (std::vector<std::string>{"enter", "init Chart", "popup Chart 0", "popup Display 1",
                                               "popup More 2", "unpopup More", "unpopup Display",
                                               "unpopup Chart", "exit"}));
    // Each highlight was told, the popup items by position; the last select says "closed".
    ASSERT_GE(m_selects.size(), 3u);
    EXPECT_EQ(m_selects[0].item, 2001);
    EXPECT_EQ(m_selects[1].item, 1);
    EXPECT_TRUE(m_selects[1].flags & MF_POPUP);
    EXPECT_EQ(m_selects.back().flags, 0xFFFF);
    EXPECT_EQ(m_selects.back().menu, 0);
    m_system.PumpUntilIdle();
    EXPECT_EQ(LastLog(), "command 1044 0");
    // The loop captures the mouse while it runs and must give it back.
    EXPECT_EQ(GetCapture(), nullptr);
}

// A row passes when its keys close the menu and give the expected id. Four times Down visits 0, 1,
// 3 and 4, stepping over the separator. The grayed item can be highlighted, but Enter leaves the
// menu open, so that row still needs Esc.
TEST_F(PopupTrackingTest, KeyboardNavigation) {
    struct Row {
        const char* name;
        std::vector<int> keys;
        // 0 stands for a menu closed without a choice.
        UINT expected;
    };
    const Row rows[] = {
        {"Down highlights the first item", {VK_DOWN, VK_RETURN}, 2001},
        {"Up wraps to the last", {VK_UP, VK_RETURN}, 24310},
        {"Down skips the separator", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 24310},
        {"Down wraps to the first", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 2001},
        {"a grayed item is not chosen", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE}, 0},
        {"Esc cancels", {VK_ESCAPE}, 0},
        {"Alt cancels", {VK_MENU}, 0},
        {"Left closes only the sub-menu", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN}, 2001},
        {"Esc closes only the sub-menu",
         {VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_DOWN, VK_DOWN, VK_RETURN},
         24310},
        {"Enter opens a sub-menu at its first item", {VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN}, 2071},
        {"a mnemonic chooses", {Char('x')}, 24310},
        {"mnemonics open sub-menus", {Char('D'), Char('m'), Char('a')}, 2777},
        {"a grayed mnemonic does nothing", {Char('g'), VK_ESCAPE}, 0},
        {"an unknown letter does nothing", {Char('q'), VK_DOWN, VK_RETURN}, 2001},
    };
    for (const Row& row : rows) {
        UINT result = static_cast<UINT>(Track(Keys(row.keys), TPM_RETURNCMD));
        EXPECT_EQ(result, row.expected) << row.name;
        // Catches a row whose last key failed to close the menu, which a result of 0 alone would
        // not show.
        EXPECT_FALSE(m_scriptRanOut) << row.name;
        EXPECT_TRUE(OpenPopups().empty()) << row.name;
        m_system.PumpUntilIdle();
        // rfind with position 0 returns 0 only if the text starts with "command". An entry such as
        // "exit" gives npos and passes.
        EXPECT_NE(LastLog().rfind("command", 0), 0u) << row.name << ": TPM_RETURNCMD posts no command";
    }
}

// Time moves only as the steps call Advance, so the opening delay can be checked to the
// millisecond.
TEST_F(PopupTrackingTest, TheMouseOpensSubMenusAfterTheDelayAndChoosesOnRelease) {
    // The screenshot taken in a later step needs this directory.
    std::filesystem::create_directories("build/artefacts");
    BOOL result = Track({
        [this] { Inject::MouseMove(ItemPoint(m_chart, 1).x, ItemPoint(m_chart, 1).y); },
        [this] {
            EXPECT_EQ(Highlighted(m_chart), 1);
            EXPECT_EQ(PopupOf(m_display), nullptr);
            // One millisecond short of the delay; the step after next adds the last one, so the
            // sub-menu must open at exactly kCascadeDelayMs.
            m_system.Advance(kCascadeDelayMs - 1);
        },
        [this] {
            EXPECT_EQ(PopupOf(m_display), nullptr) << "opened before the delay";
            m_system.Advance(1);
        },
        [this] {
            // ASSERT leaves only this step, not the test: the remaining steps still run.
            ASSERT_NE(PopupOf(m_display), nullptr);
            EXPECT_EQ(Highlighted(m_display), -1) << "opened by the mouse: nothing highlighted yet";
            POINT more = ItemPoint(m_display, 2);
            Inject::MouseMove(more.x, more.y);
        },
        [this] { m_system.Advance(kCascadeDelayMs); },
        [this] {
            ASSERT_NE(PopupOf(m_more), nullptr);
            POINT arpa = ItemPoint(m_more, 1);
            Inject::MouseMove(arpa.x, arpa.y);
        },
        [this] {
            // Taken now because all three popups are open, before the click below closes them.
            EXPECT_TRUE(m_system.Screenshot("build/artefacts/menu-cascade.png"));
            // Each sub-menu lies beside its parent, level with the item that opened it.
            RECT chart, display, more;
            GetWindowRect(PopupOf(m_chart), &chart);
            GetWindowRect(PopupOf(m_display), &display);
            GetWindowRect(PopupOf(m_more), &more);
            EXPECT_EQ(display.left, chart.right - kSubMenuOverlap);
            EXPECT_EQ(more.left, display.right - kSubMenuOverlap);
            // The top of the sub-menu lies above the middle of the item that opened it.
            EXPECT_LT(display.top, ItemPoint(m_chart, 1).y);
            POINT arpa = ItemPoint(m_more, 1);
            Inject::Click(arpa.x, arpa.y);
        },
    });
    EXPECT_TRUE(result);
    EXPECT_FALSE(m_scriptRanOut);
    ASSERT_FALSE(m_selects.empty());
    // The flag tells a highlight made by the mouse from one made by a key.
    EXPECT_TRUE(m_selects.front().flags & MF_MOUSESELECT);
    m_system.PumpUntilIdle();
    EXPECT_EQ(LastLog(), "command 2777 0");
    // The menu takes every click for itself, including the release that chooses.
    EXPECT_EQ(m_ownerClicks, 0);
}

TEST_F(PopupTrackingTest, ClicksOnGrayedItemsAndSeparatorsDoNothingAndAClickOutsideCancelsUnseen) {
    BOOL result = Track({
        [this] { Inject::Click(ItemPoint(m_chart, 3).x, ItemPoint(m_chart, 3).y); },
        [this] { Inject::Click(ItemPoint(m_chart, 2).x, ItemPoint(m_chart, 2).y); },
        [this] {
            // Reaching this step with the popup open shows that neither earlier click closed it.
            EXPECT_NE(PopupOf(m_chart), nullptr);
            // Far from the popup, which opens at (100, 100), yet inside the owner.
            Inject::Click(600, 400);
        },
    });
    // Closing without a choice still counts as success when TPM_RETURNCMD is not given.
    EXPECT_TRUE(result);
    EXPECT_FALSE(m_scriptRanOut);
    m_system.PumpUntilIdle();
    // With the queue emptied, exit is still the last entry, so no command was posted.
    EXPECT_EQ(LastLog(), "exit");
    EXPECT_EQ(m_ownerClicks, 0) << "the click that closed the menu reached the window under it";
}

// With TPM_LEFTBUTTON the right click does nothing, the script runs out and EndMenu closes the
// menu with 0. That is why m_scriptRanOut is not checked here.
TEST_F(PopupTrackingTest, TheRightButtonChoosesOnlyWithTpmRightButton) {
    for (UINT button : {TPM_LEFTBUTTON, TPM_RIGHTBUTTON}) {
        UINT result = static_cast<UINT>(Track({[this] {
                                                  POINT centre = ItemPoint(m_chart, 0);
                                                  Inject::MouseMove(centre.x, centre.y);
                                                  Inject::MouseDown(MouseButton::Right);
                                                  Inject::MouseUp(MouseButton::Right);
                                              }},
                                              TPM_RETURNCMD | button));
        EXPECT_EQ(result, button == TPM_RIGHTBUTTON ? 2001u : 0u) << button;
    }
}

TEST_F(PopupTrackingTest, TheLoopEndsWhenItsWorldGoes) {
    struct Row {
        const char* name;
        std::function<void()> step;
    };
    const Row rows[] = {
        {"WM_QUIT", [] { PostQuitMessage(3); }},
        {"EndMenu", [] { EXPECT_TRUE(EndMenu()); }},
        {"the menu destroyed", [this] { DestroyMenu(m_chart); }},
        {"the owner destroyed", [this] { DestroyWindow(m_owner); }},
    };
    for (const Row& row : rows) {
        Track({[] { Inject::KeyPress(VK_RIGHT); }, row.step}, 0, {100, 100});
        EXPECT_FALSE(m_scriptRanOut) << row.name;
        EXPECT_TRUE(OpenPopups().empty()) << row.name;
        EXPECT_EQ(GetCapture(), nullptr) << row.name;
    }
    // The filter takes out WM_QUIT alone; its wParam must still be the 3 given to PostQuitMessage.
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        << "WM_QUIT is posted again for the outer loop";
    EXPECT_EQ(msg.wParam, 3u);
    // The menu was destroyed by a step, so this keeps TearDown from passing on its old handle.
    m_chart = nullptr;
}

TEST_F(PopupTrackingTest, RefusesBadCallsAndASecondMenu) {
    // Creating and destroying a menu gives a handle that was once valid and no longer is.
    HMENU stale = CreatePopupMenu();
    DestroyMenu(stale);
    EXPECT_FALSE(TrackPopupMenuEx(stale, 0, 10, 10, m_owner, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_FALSE(TrackPopupMenuEx(m_chart, 0, 10, 10, reinterpret_cast<HWND>(0x4242), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // The first field is the size of the structure; 12 is not sizeof(TPMPARAMS), so the call must
    // refuse it.
    TPMPARAMS params{12, {}};
    EXPECT_FALSE(TrackPopupMenuEx(m_chart, 0, 10, 10, m_owner, &params));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // With no menu open there is nothing to end.
    EXPECT_FALSE(EndMenu());

    // The step runs inside the first menu's loop, so the second call is a nested one. It must fail
    // and leave the first menu open, which then needs Esc to close.
    Track({[this] {
        EXPECT_FALSE(TrackPopupMenuEx(m_display, 0, 10, 10, m_owner, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_POPUP_ALREADY_ACTIVE);
        Inject::KeyPress(VK_ESCAPE);
    }});
    EXPECT_FALSE(m_scriptRanOut);
}

TEST_F(PopupTrackingTest, ThePopupKeepsClearOfTheExcludedArea) {
    // A chart object's placement below a pick square: the menu's top centre just under it.
    TPMPARAMS params{sizeof(TPMPARAMS), {100, 100, 111, 111}};
    // Filled by a step while the popup is open; after Track returns there is no window left to
    // measure.
    RECT placed{};
    Track({[this, &placed] {
              GetWindowRect(PopupOf(m_chart), &placed);
              Inject::KeyPress(VK_ESCAPE);
          }},
          TPM_CENTERALIGN | TPM_VERTICAL, {106, 112}, &params);
    // The point is already one pixel below the area, which ends at 111, so the popup stays where
    // it was asked for.
    EXPECT_EQ(placed.top, 112);
    EXPECT_EQ(placed.left, 106 - (placed.right - placed.left) / 2);
    // The same near the bottom edge: above the area, whole on the screen.
    params.rcExclude = {100, 460, 111, 471};
    Track({[this, &placed] {
              GetWindowRect(PopupOf(m_chart), &placed);
              Inject::KeyPress(VK_ESCAPE);
          }},
          TPM_CENTERALIGN | TPM_VERTICAL, {106, 472}, &params);
    // Only 8 pixels remain below the point at 472, so the popup goes above and ends where the area
    // begins.
    EXPECT_EQ(placed.bottom, 460);
    EXPECT_GE(placed.top, 0);
}

// Tries 4 corners with 5 alignments, 20 cascades in all. The point lies so near the edges that the
// excluded square touches them: for (634, 474) it is 629 to 640 across and 469 to 480 down.
TEST_F(PopupTrackingTest, ACascadeNearEachScreenEdgeStaysOnTheScreenClearOfTheArea) {
    const POINT corners[] = {{5, 5}, {634, 5}, {5, 474}, {634, 474}};
    const UINT alignments[] = {TPM_LEFTALIGN, TPM_CENTERALIGN | TPM_VERTICAL, TPM_RIGHTALIGN, TPM_BOTTOMALIGN,
                               TPM_VCENTERALIGN | TPM_VERTICAL};
    auto overlaps = [](const RECT& a, const RECT& b) {
        // Rectangles that only touch do not overlap, since right and bottom are exclusive: one
        // ending at 100 and one starting at 100 pass.
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    for (POINT corner : corners)
        for (UINT flags : alignments) {
            const std::string name = "at " + std::to_string(corner.x) + "," + std::to_string(corner.y) +
                                     " flags " + std::to_string(flags);
            TPMPARAMS params{sizeof(TPMPARAMS), {corner.x - 5, corner.y - 5, corner.x + 6, corner.y + 6}};
            // Opens all three menus and stops on the second item of the last, so the Enter sent by
            // the final step chooses 2777.
            std::vector<std::function<void()>> steps =
                Keys({VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN});
            // Capturing by reference works because Track runs this step before the iteration ends.
            steps.push_back([&] {
                RECT rects[3];
                HMENU menus[3] = {m_chart, m_display, m_more};
                for (int i = 0; i < 3; ++i) {
                    // A missing popup leaves the step before Enter is sent, so the script runs out
                    // and that check fails as well.
                    ASSERT_NE(PopupOf(menus[i]), nullptr) << name;
                    GetWindowRect(PopupOf(menus[i]), &rects[i]);
                    EXPECT_TRUE(rects[i].left >= 0 && rects[i].top >= 0 && rects[i].right <= 640 &&
                                rects[i].bottom <= 480)
                        << name << ": popup " << i << " leaves the screen";
                }
                // Only the first popup has to keep clear of the area; a sub-menu may cover it.
                EXPECT_FALSE(overlaps(rects[0], params.rcExclude)) << name;
                // Starts at 1 because each sub-menu is compared with its parent. Either side will
                // do, as the one that fits depends on the corner.
                for (int i = 1; i < 3; ++i)
                    EXPECT_TRUE(rects[i].left == rects[i - 1].right - kSubMenuOverlap ||
                                rects[i].right == rects[i - 1].left + kSubMenuOverlap)
                        << name << ": sub-menu " << i << " is not beside its parent";
                Inject::KeyPress(VK_RETURN);
            });
            EXPECT_TRUE(Track(std::move(steps), flags, corner, &params)) << name;
            EXPECT_FALSE(m_scriptRanOut) << name;
            m_system.PumpUntilIdle();
            EXPECT_EQ(LastLog(), "command 2777 0") << name;
        }
}

TEST_F(PopupTrackingTest, AChildWindowOwnsTheMenuAsTheMapCaptionDoes) {
    // Holds a 0 for each idle and the id of each command, and so doubles as the step counter of
    // the handler below.
    std::vector<UINT> childMessages;
    HWND caption = CreateTestWindow(
        WS_CHILD | WS_VISIBLE, {400, 0, 640, 30}, m_owner,
        [&childMessages](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_COMMAND)
                childMessages.push_back(LOWORD(wParam));
            if (message == WM_ENTERIDLE) {
                // The list is empty at the first idle, which presses Down; the second idle presses
                // Enter. This gives 0, 0 and then 2001 once the posted command arrives.
                Inject::KeyPress(childMessages.empty() ? VK_DOWN : VK_RETURN);
                childMessages.push_back(0);
                return 0;
            }
            return std::nullopt;
        });
    EXPECT_TRUE(TrackPopupMenuEx(m_chart, 0, 410, 30, caption, nullptr));
    m_system.PumpUntilIdle();
    EXPECT_EQ(childMessages, (std::vector<UINT>{0, 0, 2001}));

    // Destroying the child owner ends the menu; its popups, which the top-level window owns,
    // go with the loop.
    SetTestHandler(caption, [caption](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_ENTERIDLE) {
            DestroyWindow(caption);
            return 0;
        }
        return std::nullopt;
    });
    // Still TRUE although the owner vanished during the loop: the menu was shown and then closed.
    EXPECT_TRUE(TrackPopupMenuEx(m_chart, 0, 410, 30, caption, nullptr));
    EXPECT_FALSE(IsWindow(caption));
    EXPECT_TRUE(OpenPopups().empty());
}
