/*
 * Opens real message boxes with the hook cleared and answers them with injected keys. Ask posts
 * WM_APP to the owner and then blocks in MessageBoxA; the owner's handler runs inside the box's
 * modal loop, records what it sees in the fixture's driver and queues the keys that end the box.
 * Handler and test meet through a thread-local pointer, so this works for a box on the test's own
 * thread. The last test opens its box on another thread and finds it by class and caption instead.
 */
#include "tests/platform/win32/dialogs/DialogFixture.h"

#include "platform/display/Screenshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

struct Key {
    int vk;
    bool shift = false;
    bool alt = false;
};

// Drives a box from inside its own modal loop: a message posted before the box is asked for
// arrives once the loop runs; the handler paints what is pending, looks at the box and
// queues the keys.
struct Driver {
    std::vector<Key> keys;
    std::string screenshot;
    std::vector<std::string> buttons; // texts of the box's buttons, in order
    int defaultId = 0;
    RECT boxRect{};
    HWND box = nullptr;
};
// Null outside a fixture's lifetime and on other threads, which makes the handler pass WM_APP on.
thread_local Driver* t_driver = nullptr;

// Filters on WM_PAINT so that other messages stay queued for the box's own loop. It ends once
// dispatching has left no window with an area to repaint.
void PaintPending() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageA(&msg);
}

std::optional<LRESULT> DriverHandler(HWND, UINT message, WPARAM, LPARAM) {
    if (message != WM_APP || !t_driver)
        return std::nullopt;
    Driver& d = *t_driver;
    d.box = GetActiveWindow();
    // WM_PAINT ranks below posted messages, so without this the screenshot could show a box not
    // yet painted.
    PaintPending();
    GetWindowRect(d.box, &d.boxRect);
    for (HWND child = GetWindow(d.box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16], text[32];
        GetClassNameA(child, name, sizeof name);
        GetWindowTextA(child, text, sizeof text);
        if (std::string(name) == "BUTTON") {
            d.buttons.push_back(text);
            // The button type is a number within the style, not a flag, so it is masked out and
            // compared whole.
            if ((GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                d.defaultId = GetDlgCtrlID(child);
        }
    }
    if (!d.screenshot.empty()) {
        std::filesystem::create_directories("build/artefacts");
        EXPECT_TRUE(WriteScreenshot(d.screenshot).HasValue());
    }
    // Comes last because the box handles the keys after this handler returns, and an answering key
    // destroys it.
    for (const Key& key : d.keys)
        Inject::KeyPress(key.vk, key.shift, false, key.alt);
    return 0;
}

// Members are built in declaration order, so the window system exists before the owner window is
// created. The destructor clears the shared pointer before the driver it points to goes away.
struct MessageBoxDialogTest : ::testing::Test {
    TestWindowSystem system{640, 480};
    HWND owner = CreateTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {20, 20, 620, 460}, nullptr, DriverHandler);
    Driver driver;
    MessageBoxDialogTest() {
        SetMessageBoxHook(nullptr);
        t_driver = &driver;
        system.PumpUntilIdle();
    }
    ~MessageBoxDialogTest() override { t_driver = nullptr; }
    // The post must come first, since MessageBoxA returns only when the box is answered. A key
    // list without an answering key would leave it waiting.
    int Ask(UINT style, const char* text = "Save the route?", const char* caption = "Route") {
        PostMessageA(owner, WM_APP, 0, 0);
        return MessageBoxA(owner, text, caption, style);
    }
};

TEST_F(MessageBoxDialogTest, KeysAnswerWithTheStylesButtons) {
    using K = Key;
    // The default is read before any key arrives, so the Tab row expects IDRETRY as default
    // although the answer is IDCANCEL. The MB_YESNO row needs 'Y' after Esc, because Esc leaves
    // that box open.
    struct Case {
        const char* what;
        UINT style;
        std::vector<K> keys;
        int answer;
        std::vector<std::string> buttons;
        int defaultId;
    } cases[] = {
        {"Enter takes the default", MB_OKCANCEL, {K{VK_RETURN}}, IDOK, {"OK", "Cancel"}, IDOK},
        {"Esc cancels", MB_OKCANCEL, {K{VK_ESCAPE}}, IDCANCEL, {"OK", "Cancel"}, IDOK},
        {"Esc on a lone OK is OK", MB_OK, {K{VK_ESCAPE}}, IDOK, {"OK"}, IDOK},
        {"the second default", MB_YESNO | MB_DEFBUTTON2, {K{VK_RETURN}}, IDNO, {"&Yes", "&No"}, IDNO},
        {"a default the box lacks is its first", MB_OK | MB_DEFBUTTON3, {K{VK_RETURN}}, IDOK, {"OK"}, IDOK},
        {"Esc without Cancel does nothing", MB_YESNO, {K{VK_ESCAPE}, K{'Y'}}, IDYES, {"&Yes", "&No"}, IDYES},
        {"Alt+mnemonic", MB_YESNOCANCEL, {K{'N', false, true}}, IDNO, {"&Yes", "&No", "Cancel"}, IDYES},
        {"the third default", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {K{VK_RETURN}}, IDIGNORE,
         {"&Abort", "&Retry", "&Ignore"}, IDIGNORE},
        {"Tab then Enter", MB_RETRYCANCEL, {K{VK_TAB}, K{VK_RETURN}}, IDCANCEL, {"&Retry", "Cancel"}, IDRETRY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The handler appends to the button list, so each case starts from an empty driver.
        // Assigning in place keeps the shared pointer valid.
        driver = Driver{};
        driver.keys = c.keys;
        EXPECT_EQ(Ask(c.style), c.answer);
        EXPECT_EQ(driver.buttons, c.buttons);
        EXPECT_EQ(driver.defaultId, c.defaultId);
        EXPECT_FALSE(IsWindow(driver.box));
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetActiveWindow(), owner);
    }
}

TEST_F(MessageBoxDialogTest, TheBoxShowsItsIconAndWrappedTextAndBeeps) {
    ClearRecordedSounds();
    driver.keys = {Key{VK_RETURN}};
    driver.screenshot = "build/artefacts/message-box.png";
    const char* text = "The route \"Channel approach\" crosses a danger: the leg from WP 3 to WP 4 passes "
                       "within 0.2 NM of a wreck. Check the leg & keep the route?";
    EXPECT_EQ(Ask(MB_OKCANCEL | MB_ICONEXCLAMATION, text, "Leg check"), IDOK);
    int width = driver.boxRect.right - driver.boxRect.left;
    // A third of 640 is 213, so the limit is 333 pixels: the text column plus 120 for what
    // surrounds it.
    EXPECT_LE(width, 640 / 3 + 120) << "the text wraps to a third of the screen";
    EXPECT_GT(driver.boxRect.bottom - driver.boxRect.top, 110) << "several lines of text";
    // In the middle of the screen.
    EXPECT_NEAR((driver.boxRect.left + driver.boxRect.right) / 2, 320, 2);
    auto sounds = RecordedSounds();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back().beepType, MB_ICONEXCLAMATION);
}

TEST_F(MessageBoxDialogTest, BoxWithoutOwnerFromAnotherThreadBeforeAnyWindow) {
    DestroyWindow(owner);
    int answer = 0;
    std::atomic<bool> answered{false};
    // The answer is a plain int: it is read after the join, which orders the write before the
    // read. The loops poll the atomic flag instead.
    std::thread asker([&] {
        answer = MessageBoxA(nullptr, "Error creating logbook", "Initialization...", MB_OK);
        answered = true;
    });
    HWND box = nullptr;
    // Waits at most 500 times 10 ms, about five seconds.
    for (int i = 0; i < 500 && !box; ++i) {
        box = FindWindowA("#32770", "Initialization...");
        if (!box)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
    // Answer as a user would. A key pressed while the box is still taking the focus goes to no
    // window, so the user presses again until the box has gone.
    for (int i = 0; i < 500 && !answered; ++i) {
        // The foreground window is known across threads, whereas GetActiveWindow would look at the
        // calling thread's windows.
        if (GetForegroundWindow() == box)
            Inject::KeyPress(VK_RETURN);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    asker.join();
    EXPECT_EQ(answer, IDOK);
}

} // namespace
