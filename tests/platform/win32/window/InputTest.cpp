/*
 * Feeds mouse and key input into a test window system and checks which window gets which message,
 * in what order and with what parameters. A MessageSpy is attached first, Inject queues the input,
 * PumpUntilIdle delivers it, and then the spy's record is examined. Messages sent directly, such
 * as those for focus, capture and activation, are checked without a pump. Hooks, accelerators,
 * palette and system colour changes and hit tests that pass through a window are covered too.
 */
#include "platform/win32/gdi/Screen.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

namespace {

// Rectangles are left, top, right, bottom: the frame covers 300 x 200 of the 400 x 300 screen, and
// the child's place counts from the frame's client area. The pump in the constructor clears the
// messages of creation, so that a spy made later starts with an idle queue.
struct InputTest : ::testing::Test {
    TestWindowSystem system{400, 300};
    HWND frame = CreateTestWindow(WS_POPUP | WS_VISIBLE | WS_CAPTION, {10, 10, 310, 210});
    HWND child = CreateTestWindow(WS_CHILD | WS_VISIBLE, {20, 20, 120, 120}, frame);
    InputTest() { system.PumpUntilIdle(); }
};

TEST_F(InputTest, MouseGoesToTheWindowUnderItInClientCoordinates) {
    MessageSpy spy(child), frameSpy(frame);
    POINT origin{0, 0};
    // The caption pushes the client area down by an amount the test does not assume, so the click
    // position is worked out from the child's origin.
    ClientToScreen(child, &origin);
    Inject::Click(origin.x + 5, origin.y + 7);
    system.PumpUntilIdle();
    auto ids = spy.Ids({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP});
    EXPECT_EQ(ids, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    for (const auto& m : spy.Messages())
        if (m.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(GET_X_LPARAM(m.lParam), 5);
            EXPECT_EQ(GET_Y_LPARAM(m.lParam), 7);
            EXPECT_TRUE(m.wParam & MK_LBUTTON);
        }
    // On the caption the frame gets non-client messages with the hit code.
    Inject::Click(100, 15);
    system.PumpUntilIdle();
    bool sawCaption = false;
    for (const auto& m : frameSpy.Messages())
        if (m.message == WM_NCLBUTTONDOWN && m.wParam == static_cast<WPARAM>(HTCAPTION))
            sawCaption = true;
    EXPECT_TRUE(sawCaption);
}

TEST_F(InputTest, AbsurdInputIsClampedOrIgnored) {
    MessageSpy spy(child);
    SetFocus(child);
    // Each coordinate is clamped alone: x to 0, and y to 299, the last of 300 rows.
    Inject::MouseMove(-100000, 2000000000);
    POINT pt;
    GetCursorPos(&pt);
    EXPECT_EQ(pt.x, 0);
    EXPECT_EQ(pt.y, 299);
    for (int vk : {0, -5, 255, 300, 100000})
        Inject::KeyPress(vk);
    QueueMouseButton(static_cast<MouseButton>(7), true);
    Inject::Wheel(1 << 30);
    system.PumpUntilIdle();
    // The child has the focus, so a key that was wrongly accepted would show up here.
    for (const auto& m : spy.Messages()) {
        if (m.message == WM_KEYDOWN) {
            ADD_FAILURE() << "a key outside 1..254 arrived: " << m.wParam;
        }
    }
    EXPECT_EQ(GetKeyState(0), 0);
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyleTimeAndPlace) {
    MessageSpy spy(child);
    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    Inject::Click(origin.x + 5, origin.y + 5);
    // Pumping waits until after the third click, so the gaps are those of the injected times: 100
    // ms and one pixel still pair up, 1000 ms does not.
    system.Advance(100);
    Inject::Click(origin.x + 6, origin.y + 5);
    system.Advance(1000);
    Inject::Click(origin.x + 6, origin.y + 5);
    system.PumpUntilIdle();
    EXPECT_EQ(spy.Ids({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(InputTest, CaptureTakesTheMouseWherevertItIs) {
    MessageSpy spy(child);
    SetCapture(child);
    EXPECT_EQ(GetCapture(), child);
    Inject::MouseMove(350, 250); // outside every window
    system.PumpUntilIdle();
    ASSERT_EQ(spy.Count(WM_MOUSEMOVE), 1);
    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    // At (350, 250) the pointer is beyond the frame, which ends at (310, 210), so the child gets
    // the move through the capture alone. The coordinates still count from the child's client
    // origin.
    for (const auto& m : spy.Messages())
        if (m.message == WM_MOUSEMOVE) {
            EXPECT_EQ(GET_X_LPARAM(m.lParam), 350 - origin.x);
        }
    ReleaseCapture();
    EXPECT_EQ(spy.Count(WM_CAPTURECHANGED), 1);
    EXPECT_EQ(GetCapture(), nullptr);
    spy.Clear();
    Inject::MouseMove(360, 260);
    system.PumpUntilIdle();
    EXPECT_EQ(spy.Count(WM_MOUSEMOVE), 0);
    // Destroying the capture window releases the capture.
    SetCapture(child);
    DestroyWindow(child);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, FocusMovesWithKillAndSetFocusAndKeysFollowIt) {
    HWND other = CreateTestWindow(WS_CHILD | WS_VISIBLE, {150, 20, 250, 120}, frame);
    MessageSpy a(child), b(other);
    SetFocus(child);
    EXPECT_EQ(GetFocus(), child);
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(a.Count(WM_SETFOCUS), 1);
    SetFocus(other);
    EXPECT_EQ(a.Count(WM_KILLFOCUS), 1);
    for (const auto& m : a.Messages())
        if (m.message == WM_KILLFOCUS) {
            EXPECT_EQ(reinterpret_cast<HWND>(m.wParam), other);
        }
    Inject::KeyPress('A');
    system.PumpUntilIdle();
    // WM_CHAR comes between down and up because translating the key down puts it ahead of the key
    // up still queued. Without Shift the letter is lower case.
    EXPECT_EQ(b.Ids({WM_KEYDOWN, WM_CHAR, WM_KEYUP}), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    for (const auto& m : b.Messages())
        if (m.message == WM_CHAR) {
            EXPECT_EQ(m.wParam, static_cast<WPARAM>('a'));
        }
    // Disabling the focus window takes the focus away; hiding a window takes it to the parent.
    EnableWindow(other, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    SetFocus(child);
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(GetFocus(), frame);
}

TEST_F(InputTest, KeyDataCarriesTheClassicBitsAndAltMakesSystemKeys) {
    MessageSpy spy(child);
    SetFocus(child);
    Inject::KeyDown(VK_UP);
    Inject::KeyDown(VK_UP); // auto-repeat
    Inject::KeyUp(VK_UP);
    Inject::KeyPress('X', false, false, true);
    system.PumpUntilIdle();
    std::vector<SpiedMessage> keys;
    // WM_CHAR lies numerically between WM_KEYDOWN and WM_SYSKEYUP and would shift the indices used
    // below.
    for (const auto& m : spy.Messages())
        if (m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP && m.message != WM_CHAR && m.message != WM_SYSCHAR)
            keys.push_back(m);
    ASSERT_GE(keys.size(), 5u);
    // Bits 0 to 15 hold the repeat count, bit 29 Alt, bit 30 whether the key was down before, and
    // bit 31 the release. Cutting the signed LPARAM to 32 unsigned bits keeps sign extension out
    // of the comparisons.
    auto bits = [](LPARAM l) { return static_cast<DWORD>(l); };
    EXPECT_EQ(keys[0].message, WM_KEYDOWN);
    EXPECT_EQ(bits(keys[0].lParam) & 0xC000FFFFu, 1u); // count 1, was up, going down
    EXPECT_EQ(bits(keys[1].lParam) & (1u << 30), 1u << 30); // was already down
    EXPECT_EQ(keys[2].message, WM_KEYUP);
    EXPECT_EQ(bits(keys[2].lParam) & 0xC0000000u, 0xC0000000u);
    bool altX = false;
    for (const auto& k : keys)
        if (k.message == WM_SYSKEYDOWN && k.wParam == 'X')
            altX = (bits(k.lParam) & (1u << 29)) != 0;
    EXPECT_TRUE(altX);
}

// A hook procedure gets no context pointer, so its record and its handle are globals. The record
// has to be cleared before a test relies on it.
std::vector<std::pair<int, LPARAM>> s_hookCalls;
HHOOK s_hook = nullptr;

LRESULT CALLBACK KeyHook(int code, WPARAM vk, LPARAM data) {
    s_hookCalls.emplace_back(code, data);
    if (code == HC_ACTION && vk == VK_F1)
        return 1; // swallow F1
    return CallNextHookEx(s_hook, code, vk, data);
}

TEST_F(InputTest, KeyboardHookSeesKeysAndCanSwallowThem) {
    s_hookCalls.clear();
    s_hook = SetWindowsHookExA(WH_KEYBOARD, KeyHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(s_hook, nullptr);
    MessageSpy spy(child);
    SetFocus(child);
    Inject::KeyPress(VK_F1);
    Inject::KeyPress(VK_LEFT);
    system.PumpUntilIdle();
    // Two keys, each down and up, give four calls; the swallowed F1 counts because KeyHook records
    // before it decides.
    EXPECT_EQ(s_hookCalls.size(), 4u);
    std::vector<WPARAM> reached;
    for (const auto& m : spy.Messages())
        if (m.message == WM_KEYDOWN)
            reached.push_back(m.wParam);
    EXPECT_EQ(reached, (std::vector<WPARAM>{static_cast<WPARAM>(VK_LEFT)}));
    // Up transitions have bit 31 set: a hook can tell them apart.
    EXPECT_EQ(static_cast<DWORD>(s_hookCalls[1].second) >> 31, 1u);
    EXPECT_TRUE(UnhookWindowsHookEx(s_hook));
    EXPECT_FALSE(UnhookWindowsHookEx(s_hook));
    s_hookCalls.clear();
    Inject::KeyPress(VK_F1);
    system.PumpUntilIdle();
    EXPECT_TRUE(s_hookCalls.empty());
}

TEST_F(InputTest, AcceleratorsSendCommands) {
    // The modifiers in an entry have to match exactly: Shift+F5 misses the F5 entry, and a plain A
    // misses the one with FALT.
    ACCEL table[] = {{FVIRTKEY, VK_F4, 291}, {FVIRTKEY, VK_F5, 292}, {FVIRTKEY | FALT, 'A', 999},
                     {FVIRTKEY | FCONTROL, 'Z', 5}};
    HACCEL accel = CreateAcceleratorTableA(table, 4);
    ASSERT_NE(accel, nullptr);
    std::vector<WPARAM> commands;
    SetTestHandler(frame, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_COMMAND)
            commands.push_back(wParam);
        return std::nullopt;
    });
    SetFocus(child);
    // PumpUntilIdle is not given the table, so this loop consults it. A message that
    // TranslateAcceleratorA has turned into a command must not be dispatched as a key too.
    auto pump = [&] {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!TranslateAcceleratorA(frame, accel, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
    };
    Inject::KeyPress(VK_F4);
    Inject::KeyPress(VK_F5, true); // Shift+F5 is not F5
    Inject::KeyPress('A', false, false, true);
    Inject::KeyPress('Z', false, true);
    Inject::KeyPress('A');
    pump();
    // The low word is the command; 1 in the high word marks an accelerator as its source. 292 is
    // absent because F5 came with Shift.
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(291, 1), MAKEWPARAM(999, 1), MAKEWPARAM(5, 1)}));
    ACCEL copy[4];
    // Without a buffer the call returns the number of entries, 4. With room for two it copies the
    // first two, so copy[1] is the F5 entry.
    EXPECT_EQ(CopyAcceleratorTableA(accel, nullptr, 0), 4);
    EXPECT_EQ(CopyAcceleratorTableA(accel, copy, 2), 2);
    EXPECT_EQ(copy[1].cmd, 292);
    EXPECT_TRUE(DestroyAcceleratorTable(accel));
    EXPECT_FALSE(DestroyAcceleratorTable(accel));
    MSG msg{frame, WM_KEYDOWN, VK_F4, 0, 0, {}};
    EXPECT_EQ(TranslateAcceleratorA(frame, accel, &msg), 0);
}

TEST_F(InputTest, ActivationSendsPaletteAndActivateMessagesInOrder) {
    // Created hidden, so that both spies are in place before ShowWindow activates it.
    HWND second = CreateTestWindow(WS_POPUP, {0, 0, 50, 50});
    MessageSpy oldSpy(frame), newSpy(second);
    ShowWindow(second, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetForegroundWindow(), second);
    EXPECT_EQ(newSpy.Ids({WM_QUERYNEWPALETTE, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}),
              (std::vector<UINT>{WM_QUERYNEWPALETTE, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(oldSpy.Ids({WM_NCACTIVATE, WM_ACTIVATE}), (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE}));
    // Destroying the active window activates the next one.
    DestroyWindow(second);
    EXPECT_EQ(GetActiveWindow(), frame);
    // A click on an inactive window activates it.
    HWND third = CreateTestWindow(WS_POPUP | WS_VISIBLE, {320, 220, 390, 290});
    EXPECT_EQ(GetActiveWindow(), third);
    // (50, 50) is inside the frame and clear of the third window, which starts at (320, 220).
    Inject::Click(50, 50);
    system.PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), frame);
}

TEST_F(InputTest, PaletteChangedReachesEveryTopLevelWindowWithTheCause) {
    HWND second = CreateTestWindow(WS_POPUP, {0, 0, 50, 50});
    MessageSpy a(frame), b(second), c(child);
    // second is hidden and is the cause itself, yet it is told like the frame; the child is not
    // top-level and hears nothing.
    SendPaletteChanged(second);
    for (MessageSpy* spy : {&a, &b}) {
        auto messages = spy->Messages();
        ASSERT_EQ(spy->Count(WM_PALETTECHANGED), 1);
        for (const auto& m : messages)
            if (m.message == WM_PALETTECHANGED) {
                EXPECT_EQ(reinterpret_cast<HWND>(m.wParam), second);
            }
    }
    EXPECT_EQ(c.Count(WM_PALETTECHANGED), 0);
}

} // namespace

namespace {

TEST(PaletteMessages, ARealisationThatChangesTheSystemPaletteTellsEveryTopLevelWindow) {
    TestWindowSystem system(200, 150);
    HWND realiser = CreateTestWindow(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND other = CreateTestWindow(WS_POPUP | WS_VISIBLE, {100, 0, 200, 100});
    MessageSpy a(realiser), b(other);
    // LOGPALETTE declares an array of one entry, so a struct with the same head and two entries is
    // passed in its place. PC_NOCOLLAPSE asks for entries of their own instead of a match with
    // existing colours, so realising the palette changes the system palette.
    struct {
        WORD version, count;
        PALETTEENTRY entries[2];
    } logical{0x300, 2, {{1, 2, 3, PC_NOCOLLAPSE}, {4, 5, 6, PC_NOCOLLAPSE}}};
    HPALETTE palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical));
    ASSERT_NE(palette, nullptr);
    HDC hdc = GetDC(realiser);
    HPALETTE old = SelectPalette(hdc, palette, FALSE);
    EXPECT_GT(RealizePalette(hdc), 0u);
    SelectPalette(hdc, old, FALSE);
    ReleaseDC(realiser, hdc);
    DeleteObject(palette);
    for (MessageSpy* spy : {&a, &b}) {
        ASSERT_EQ(spy->Count(WM_PALETTECHANGED), 1);
        for (const auto& m : spy->Messages())
            if (m.message == WM_PALETTECHANGED) {
                EXPECT_EQ(reinterpret_cast<HWND>(m.wParam), realiser);
            }
    }
}

TEST(SystemColours, ChangingThemRepaintsEveryWindow) {
    TestWindowSystem system(200, 150);
    HWND w = CreateTestWindow(WS_POPUP | WS_VISIBLE | WS_CAPTION, {0, 0, 100, 100});
    // The first paints are drained here, so the counts of 1 below belong to SetSysColors.
    system.PumpUntilIdle();
    MessageSpy spy(w);
    INT index = COLOR_WINDOW;
    COLORREF colour = RGB(0, 0, 255);
    SetSysColors(1, &index, &colour);
    system.PumpUntilIdle();
    EXPECT_EQ(spy.Count(WM_SYSCOLORCHANGE), 1);
    EXPECT_EQ(spy.Count(WM_PAINT), 1);
    EXPECT_EQ(spy.Count(WM_NCPAINT), 1);
    POINT inside{10, 10};
    ClientToScreen(w, &inside);
    auto rgb = Screen::Instance().Palette()[static_cast<std::size_t>(system.PixelAt(inside.x, inside.y))];
    EXPECT_EQ(rgb.peBlue, 255);
    // White has full blue too; red 0 tells blue apart from it.
    EXPECT_EQ(rgb.peRed, 0);
    ResetSysColors();
}

} // namespace

TEST_F(InputTest, ATransparentWindowLetsClicksThroughToTheWindowsBeneathIt) {
    // A group box over the check box it frames: the box comes first, so it lies on top.
    HWND box = CreateTestWindow(WS_CHILD | WS_VISIBLE, {0, 0, 200, 150}, frame,
                                [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                    if (message == WM_NCHITTEST)
                                        return HTTRANSPARENT;
                                    return std::nullopt;
                                });
    // A new child goes below its siblings, so the box has to be raised to cover the child.
    SetWindowPos(box, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // In frame coordinates inner covers (30, 30) to (60, 60), under the box. The second point,
    // (190, 140), is in the box as well but beyond the child, which ends at 120.
    HWND inner = CreateTestWindow(WS_CHILD | WS_VISIBLE, {10, 10, 40, 40}, child);
    MessageSpy boxSpy(box), childSpy(child), innerSpy(inner), frameSpy(frame);
    POINT onInner{15, 15};
    ClientToScreen(inner, &onInner);
    Inject::Click(onInner.x, onInner.y);
    POINT onBoxOnly{190, 140};
    ClientToScreen(frame, &onBoxOnly);
    Inject::Click(onBoxOnly.x, onBoxOnly.y);
    system.PumpUntilIdle();
    EXPECT_EQ(innerSpy.Count(WM_LBUTTONDOWN), 1); // the deepest window beneath, in its sibling
    EXPECT_EQ(childSpy.Count(WM_LBUTTONDOWN), 0);
    EXPECT_EQ(frameSpy.Count(WM_LBUTTONDOWN), 1); // nothing beneath: the parent
    EXPECT_EQ(boxSpy.Count(WM_LBUTTONDOWN), 0);
}
