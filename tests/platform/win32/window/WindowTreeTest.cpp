/*
 * Checks the window tree: parent, owner and sibling links, the order of destruction, bad handles,
 * clamped sizes, window classes, subclassing and finding a window by point. The tests create
 * windows through CreateTestWindow, whose optional handler sees each message first and returns
 * nullopt to leave it to the default handling. A last test makes thousands of pseudo-random calls
 * on live and dead handles and then checks that each surviving window still has a live root.
 */
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

namespace {

struct WindowTreeTest : ::testing::Test {
    TestWindowSystem system;
};

TEST_F(WindowTreeTest, ChildrenKeepCreationOrderAndRelationsHold) {
    HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    HWND a = CreateTestWindow(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, parent);
    HWND b = CreateTestWindow(WS_CHILD | WS_VISIBLE, {20, 0, 30, 10}, parent);
    HWND c = CreateTestWindow(WS_CHILD | WS_VISIBLE, {40, 0, 50, 10}, parent);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), a);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetParent(b), parent);
    EXPECT_TRUE(IsChild(parent, c));
    EXPECT_FALSE(IsChild(a, b));
    HWND owned = CreateTestWindow(WS_POPUP, {0, 0, 10, 10}, a);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent); // the owner is always a top-level window
    EXPECT_EQ(GetParent(owned), parent);
    EXPECT_FALSE(IsChild(parent, owned));
    std::vector<HWND> seen;
    // A lambda that captures nothing converts to the plain callback pointer, so the vector travels
    // through the LPARAM. Returning TRUE keeps the enumeration going.
    EnumChildWindows(parent, [](HWND hwnd, LPARAM l) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(l)->push_back(hwnd);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&seen));
    // The owned popup is missing from the list because ownership does not make it a child.
    EXPECT_EQ(seen, (std::vector<HWND>{a, b, c}));
}

TEST_F(WindowTreeTest, DestroyGoesParentDestroyFirstChildrenNcDestroyFirst) {
    std::vector<std::pair<char, UINT>> log;
    auto recorder = [&](char name) {
        // The name is copied because the handler outlives the call that made it; the log is shared
        // by reference so that the order across all four windows is kept.
        return [&log, name](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_DESTROY || message == WM_NCDESTROY)
                log.emplace_back(name, message);
            return std::nullopt;
        };
    };
    HWND parent = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr, recorder('P'));
    HWND child = CreateTestWindow(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, parent, recorder('C'));
    HWND grandchild = CreateTestWindow(WS_CHILD | WS_VISIBLE, {0, 0, 5, 5}, child, recorder('G'));
    HWND owned = CreateTestWindow(WS_POPUP, {0, 0, 10, 10}, parent, recorder('O'));
    ASSERT_TRUE(DestroyWindow(parent));
    // Owned windows go first and completely. WM_DESTROY then travels down from the parent, while
    // its children still exist, and WM_NCDESTROY comes back up from the innermost child, so a
    // parent is the last to go.
    std::vector<std::pair<char, UINT>> expected{{'O', WM_DESTROY}, {'O', WM_NCDESTROY}, {'P', WM_DESTROY},
                                                {'C', WM_DESTROY}, {'G', WM_DESTROY},   {'G', WM_NCDESTROY},
                                                {'C', WM_NCDESTROY}, {'P', WM_NCDESTROY}};
    EXPECT_EQ(log, expected);
    for (HWND hwnd : {parent, child, grandchild, owned}) {
        EXPECT_FALSE(IsWindow(hwnd));
    }
}

TEST_F(WindowTreeTest, StaleAndForgedHandlesFailCleanly) {
    HWND window = CreateTestWindow(WS_POPUP, {0, 0, 10, 10});
    DestroyWindow(window);
    // Three kinds of bad handle are tried: one that was valid until its window was destroyed, an
    // arbitrary value and a negative one.
    HWND forged = reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x12345678));
    for (HWND bad : {window, forged, reinterpret_cast<HWND>(static_cast<LONG_PTR>(-7))}) {
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(bad));
        RECT r{1, 2, 3, 4};
        POINT pt{1, 1};
        // Cleared first, so that the error read below must have been set by the calls on this
        // handle.
        SetLastError(0);
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_FALSE(GetWindowRect(bad, &r));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_FALSE(GetClientRect(bad, &r));
        EXPECT_FALSE(ClientToScreen(bad, &pt));
        EXPECT_EQ(SendMessageA(bad, WM_USER, 0, 0), 0);
        EXPECT_FALSE(PostMessageA(bad, WM_USER, 0, 0));
        EXPECT_FALSE(SetWindowPos(bad, nullptr, 0, 0, 1, 1, 0));
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_FALSE(InvalidateRect(bad, nullptr, TRUE));
        EXPECT_EQ(SetTimer(bad, 1, 10, nullptr), 0u);
        EXPECT_EQ(GetWindowLongPtrA(bad, GWL_STYLE), 0);
        EXPECT_EQ(SetWindowLongPtrA(bad, GWLP_USERDATA, 5), 0);
        EXPECT_EQ(GetWindowTextLengthA(bad), 0);
        EXPECT_EQ(GetParent(bad), nullptr);
        EXPECT_EQ(GetWindow(bad, GW_CHILD), nullptr);
        EXPECT_EQ(SetFocus(bad), nullptr);
        EXPECT_EQ(SetCapture(bad), nullptr);
        EXPECT_FALSE(EnableWindow(bad, FALSE));
        // A bad parent makes the creation fail instead of giving a child without a parent.
        EXPECT_EQ(CreateTestWindow(WS_CHILD, {0, 0, 1, 1}, bad), nullptr);
        MSG msg{bad, WM_PAINT, 0, 0, 0, {}};
        EXPECT_EQ(DispatchMessageA(&msg), 0);
    }
    // Also shows that the refused creations left no window entry behind.
    EXPECT_EQ(HandleTable::LiveCount(HandleKind::Window), 1u); // only the desktop
}

TEST_F(WindowTreeTest, AbsurdSizesAndCoordinatesAreClamped) {
    // The rectangle holds edges, not a size. Both horizontal edges lie far outside the signed
    // 16-bit range, to which the window must be held.
    HWND window = CreateTestWindow(WS_POPUP | WS_VISIBLE | WS_CAPTION, {-100000, -5, 2000000000, 40});
    ASSERT_NE(window, nullptr);
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, -32768);
    EXPECT_LE(r.right, 32767);
    ASSERT_TRUE(SetWindowPos(window, nullptr, 5, 5, -50, -50, SWP_NOZORDER));
    GetWindowRect(window, &r);
    // A negative size becomes zero, not an inverted rectangle.
    EXPECT_EQ(r.right - r.left, 0);
    GetClientRect(window, &r);
    // The caption needs more room than there is, yet the client area stops at zero and does not
    // turn negative.
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);
    system.PumpUntilIdle();
}

TEST_F(WindowTreeTest, ClassesAreCaseInsensitiveAndGuardedWhileInUse) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "ZevTreeTestClass";
    ASSERT_NE(RegisterClassA(&wc), 0);
    // Differs from the registered name in case only, so it must collide with it.
    wc.lpszClassName = "zevtreetestclass";
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    HWND window = CreateWindowExA(0, "ZEVTREETESTCLASS", "t", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    char name[64];
    // The answer counts the 16 characters without the terminator, and the name comes back as
    // registered, not as spelled in the creation call.
    EXPECT_EQ(GetClassNameA(window, name, sizeof name), 16);
    EXPECT_STREQ(name, "ZevTreeTestClass");
    // Refused while a window of the class exists; the same call succeeds once that window is
    // destroyed.
    EXPECT_FALSE(UnregisterClassA("ZevTreeTestClass", nullptr));
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassA("ZevTreeTestClass", nullptr));
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

LRESULT CALLBACK Doubling(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Global because a window procedure has no room for extra state. It must hold the replaced
// procedure before the window receives its next message, since Doubling forwards everything to it.
WNDPROC s_previous = nullptr;
LRESULT CALLBACK Doubling(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER)
        return 2 * CallWindowProcA(s_previous, hwnd, message, wParam, lParam);
    return CallWindowProcA(s_previous, hwnd, message, wParam, lParam);
}

TEST_F(WindowTreeTest, SubclassingChainsToTheOriginalProcedure) {
    HWND window = CreateTestWindow(WS_POPUP, {0, 0, 10, 10}, nullptr,
                                   [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                       if (message == WM_USER)
                                           return 21;
                                       return std::nullopt;
                                   });
    s_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Doubling)));
    // The inner handler answers 21 and Doubling returns 2 * 21 = 42, so both procedures ran.
    EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 42);
    // The text messages pass through Doubling unchanged and still reach the default handling.
    SetWindowTextA(window, "Pelvant ZEV");
    char text[32];
    EXPECT_EQ(GetWindowTextA(window, text, sizeof text), 11);
    EXPECT_STREQ(text, "Pelvant ZEV");
    // A buffer of 4 holds three characters and the terminator, and the answer counts only the
    // characters copied.
    EXPECT_EQ(GetWindowTextA(window, text, 4), 3);
    EXPECT_STREQ(text, "Pel");
    SetWindowLongPtrA(window, GWLP_USERDATA, 1234);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), 1234);
}

TEST_F(WindowTreeTest, WindowFromPointFindsTheDeepestShownEnabledWindow) {
    // Child rectangles are relative to the parent's client area. On screen child covers 110..210,
    // inner 120..160 and hidden 170..200 both ways, and disabled covers x 100..150, y 250..290. So
    // (170, 170) falls through hidden to child, and (110, 260) through disabled to top.
    HWND top = CreateTestWindow(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
    HWND child = CreateTestWindow(WS_CHILD | WS_VISIBLE, {10, 10, 110, 110}, top);
    HWND inner = CreateTestWindow(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, child);
    HWND hidden = CreateTestWindow(WS_CHILD, {60, 60, 90, 90}, child);
    HWND disabled = CreateTestWindow(WS_CHILD | WS_VISIBLE | WS_DISABLED, {0, 150, 50, 190}, top);
    struct Row {
        POINT pt;
        HWND expected;
    } rows[] = {
        {{125, 125}, inner}, {{170, 170}, child}, {{175, 175}, child}, {{105, 105}, top},
        {{110, 260}, top},   {{50, 50}, GetDesktopWindow()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.pt.x << "," << row.pt.y);
        EXPECT_EQ(WindowFromPoint(row.pt), row.expected);
    }
    (void)hidden;
    (void)disabled;
    // This call takes client coordinates and looks at direct children only: the point also lies in
    // inner, but child is the answer.
    EXPECT_EQ(ChildWindowFromPoint(top, {20, 20}), child);
    // Inside top but over none of its children gives top itself; a point outside top gives null.
    EXPECT_EQ(ChildWindowFromPoint(top, {190, 190}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, {500, 500}), nullptr);
}

} // namespace

namespace {

// Random calls on a mix of live, destroyed and forged handles, with absurd arguments: the
// window manager must neither crash nor leak (the sanitizers watch), and the tree stays whole.
TEST(WindowTreeFuzz, RandomCallsOnLiveAndStaleHandles) {
    TestWindowSystem system(320, 240);
    // A fixed seed makes a failing run repeatable.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after very few steps, so they are dropped before
        // the remainders are taken.
        return seed >> 8;
    };
    std::vector<HWND> handles{nullptr, reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x4444))};
    // Handles stay in the list after their window is destroyed, so later rounds pick more and more
    // stale ones.
    auto pick = [&] { return handles[next() % handles.size()]; };
    // Covers -35000..34999, a little beyond the signed 16-bit range at both ends.
    auto coordinate = [&] { return static_cast<int>(next() % 70000) - 35000; };
    for (int i = 0; i < 3000; ++i) {
        switch (next() % 10) {
        case 0:
        case 1: {
            HWND parent = pick();
            DWORD style = (next() & 1) ? WS_CHILD | WS_VISIBLE | WS_BORDER : WS_POPUP | WS_VISIBLE | WS_CAPTION;
            // Creation may fail when the parent picked is dead or forged; only real windows join
            // the list.
            if (HWND w = CreateTestWindow(style, {coordinate(), coordinate(), coordinate(), coordinate()}, parent))
                handles.push_back(w);
            break;
        }
        case 2: DestroyWindow(pick()); break;
        // The second handle serves as the insert-after window, so it too may be stale or unrelated
        // to the first.
        case 3: SetWindowPos(pick(), pick(), coordinate(), coordinate(), coordinate(), coordinate(), next() & 0x7FF); break;
        case 4: ShowWindow(pick(), static_cast<int>(next() % 12)); break;
        case 5: {
            RECT r{coordinate(), coordinate(), coordinate(), coordinate()};
            InvalidateRect(pick(), &r, next() & 1);
            break;
        }
        case 6: PostMessageA(pick(), WM_USER + next() % 4, next(), next()); break;
        case 7: SetTimer(pick(), next() % 4, next() % 100, nullptr); break;
        // May ask to put a window under itself or under its own descendant, which must not turn
        // the tree into a loop.
        case 8: SetParent(pick(), pick()); break;
        // Lets the posted messages and the timers set above run in the middle of the sequence.
        case 9: system.AdvanceAndPump(next() % 50, 25); break;
        }
    }
    system.PumpUntilIdle();
    for (HWND hwnd : handles)
        if (IsWindow(hwnd) && hwnd != GetDesktopWindow()) {
            // Follows the parent links up to the top, so a link left pointing at a destroyed
            // window would show here.
            HWND top = GetAncestor(hwnd, GA_ROOT);
            EXPECT_TRUE(IsWindow(top));
        }
}

} // namespace
