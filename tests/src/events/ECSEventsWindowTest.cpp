// The events window: the level buttons and their bitmaps, the message line and its click, the
// ordering of the list, the removal modes, idle expiry, the clients, the two layouts, and events
// added from several threads while the window's thread expires them.
#include "src/events/ECSEventsWindow.h"

#include "platform/owl/Button.h"
#include "platform/win32/windows.h"
#include "src/ZevResources.h"
#include "src/events/MessageStatic.h"
#include "tests/support/WindowTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The fixture tests open a TECSEventsWindow under a popup parent, change it through the fixture's
// helpers, and read back the current level, message text, button bitmaps and event counts. Open()
// must run first, because the helpers dereference the window it creates. Add(), Click() and Idle()
// pump messages before they return, so the checks see the window after its pending work. Time is
// stepped by hand through the window system, which makes blinking and expiry exact to the
// millisecond. The last test needs no window and checks how an event stores and copies its text.
constexpr std::uint32_t kAlarmWord = 1000;
// The top two bits of a level word select the level and the rest orders events within it: 1000 >>
// 30 is 0 (alarm), 0x400003E8 >> 30 is 1 (warning), 0x80000000 >> 30 is 2 (normal).
constexpr std::uint32_t kWarningWord = 0x400003E8;
constexpr std::uint32_t kNormalWord = 0x80000000;
// Both flags are on by default. Tests pass just one of them to get an event that stays off the
// line, or one that its owner's removal leaves in place.
constexpr std::uint32_t kShown = TECSEvent::kShowable | TECSEvent::kOwnerRemovable;

// The default lifetime of an hour outlasts the clock steps in these tests, so an event expires
// only where a test gives it a short life. No time is passed, which leaves the constructor's
// default in force.
TECSEvent Event(const char* text, std::uint32_t levelWord, std::uint32_t lifetimeS = 3600, std::int32_t type = 0x70,
                const void* owner = nullptr, std::uint32_t flags = kShown) {
    return TECSEvent(type, text, flags, levelWord, nullptr, lifetimeS, owner);
}

struct EventsFixture : ::testing::Test {
    // Declared first, so it exists before the windows are made and is destroyed after them:
    // members go in reverse order.
    TestWindowSystem windows{640, 480};
    TWindow parent{nullptr, "Events parent"};
    std::unique_ptr<TECSEventsWindow> events;

    EventsFixture() {
        InstallZevResources();
        parent.Attr.Style = WS_POPUP | WS_VISIBLE;
        parent.Attr.W = 640;
        parent.Attr.H = 480;
        parent.Create();
    }
    // The events window is a child of parent, so it is destroyed while the parent's window still
    // exists.
    ~EventsFixture() override { events.reset(); }

    // The height of 40 is only a request, since the window settles on the height of its layout;
    // the width is kept. A second call replaces the window, so a reference returned by an earlier
    // call must not be used again.
    TECSEventsWindow& Open(TECSEventsWindow::TLayout layout = TECSEventsWindow::TLayout::OneRow, int width = 300) {
        events = std::make_unique<TECSEventsWindow>(&parent, layout);
        events->Create();
        events->SetWindowPos(nullptr, 0, 0, width, 40, SWP_NOMOVE | SWP_NOZORDER);
        windows.PumpUntilIdle();
        return *events;
    }
    void Add(const TECSEvent& event) {
        events->AddEvent(event);
        windows.PumpUntilIdle();
    }
    // Clicks apart in time, so that two are never one double click.
    void Click(const TWindow& window) {
        windows.Advance(1000);
        const TRect rect = window.GetWindowRect();
        Inject::Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        windows.PumpUntilIdle();
    }
    // Expiry happens in the idle pass, so a test decides exactly at which clock value it is
    // checked.
    void Idle() {
        events->IdleAction(0);
        windows.PumpUntilIdle();
    }
    // The tests compare bitmap handles, not pixels: a button has to carry the very handle the
    // window returns for its level or for blank.
    HBITMAP Shown(int level) const { return events->GetButtonBitmap(level); }
    HBITMAP LevelBitmap(int level) const { return events->GetLevelBitmap(level); }
    HBITMAP Blank() const { return events->GetBlankBitmap(); }
};

// A client that counts what it is told.
struct Listener {
    // Atomic, so that no count is lost if OnEvent runs on several adding threads at once.
    std::atomic<int> told{0};
    void OnEvent(const TECSEvent&) { ++told; }
};

} // namespace

TEST_F(EventsFixture, AnAlarmThenAWarningLeaveTheAlarmCurrentAndBlinking) {
    TECSEventsWindow& w = Open();
    for (int level = 0; level < 3; ++level)
        EXPECT_EQ(Shown(level), Blank());
    EXPECT_TRUE(w.IsButtonPushed(TECSEvent::kAlarm)) << "alarm pushed from the start";

    Add(Event("Danger", kAlarmWord));
    Add(Event("Shallow water", kWarningWord));
    EXPECT_EQ(w.GetCurrentLevel(), TECSEvent::kAlarm);
    EXPECT_EQ(w.GetMessageText(), "Danger");
    EXPECT_TRUE(w.IsButtonPushed(TECSEvent::kAlarm));
    EXPECT_FALSE(w.IsButtonPushed(TECSEvent::kWarning));
    EXPECT_EQ(Shown(TECSEvent::kWarning), LevelBitmap(TECSEvent::kWarning));
    EXPECT_EQ(Shown(TECSEvent::kNormal), Blank());

    // The first sample is taken before a blink period has passed and one follows after each of
    // three periods, giving lit, blank, lit, blank. The warning has an event too but is not the
    // current level, so its bitmap must hold still.
    std::vector<HBITMAP> alarm{Shown(TECSEvent::kAlarm)};
    for (int tick = 0; tick < 3; ++tick) {
        windows.AdvanceAndPump(TECSEventsWindow::kBlinkPeriodMs, TECSEventsWindow::kBlinkPeriodMs);
        alarm.push_back(Shown(TECSEvent::kAlarm));
        EXPECT_EQ(Shown(TECSEvent::kWarning), LevelBitmap(TECSEvent::kWarning)) << "the warning does not blink";
    }
    const HBITMAP lit = LevelBitmap(TECSEvent::kAlarm);
    EXPECT_EQ(alarm, (std::vector<HBITMAP>{lit, Blank(), lit, Blank()}));
    // The last sample was dark; one more period lights the button again for the screenshot.
    windows.AdvanceAndPump(TECSEventsWindow::kBlinkPeriodMs, TECSEventsWindow::kBlinkPeriodMs);
    std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
    EXPECT_TRUE(windows.Screenshot(ZEV_SOURCE_DIR "/build/artefacts/events-window.png"));

    // Gone in the dark phase of the blinking, the next alarm still shows at once.
    windows.AdvanceAndPump(TECSEventsWindow::kBlinkPeriodMs, TECSEventsWindow::kBlinkPeriodMs);
    // The rest of the test means something only if the button is dark at this moment, so it stops
    // here otherwise.
    ASSERT_EQ(Shown(TECSEvent::kAlarm), Blank());
    Click(*w.GetMessageLine());
    EXPECT_EQ(w.GetEventCount(TECSEvent::kAlarm), 0);
    // No time passes between this event and the check, so the lit bitmap has to come from adding
    // the event and not from the next blink.
    Add(Event("Danger again", kAlarmWord));
    EXPECT_EQ(Shown(TECSEvent::kAlarm), lit);
}

// A warning alone becomes current; an alarm after it takes over.
TEST_F(EventsFixture, TheMostSevereLevelWithEventsIsShown) {
    TECSEventsWindow& w = Open();
    // The first three events rise in severity, levels 2, 1 and 0, and the line follows each. The
    // fourth drops back to level 1 and must leave the alarm's text alone.
    Add(Event("Check the log", kNormalWord));
    EXPECT_EQ(w.GetCurrentLevel(), TECSEvent::kNormal);
    EXPECT_EQ(w.GetMessageText(), "Check the log");
    Add(Event("Shallow water", kWarningWord));
    EXPECT_EQ(w.GetCurrentLevel(), TECSEvent::kWarning);
    EXPECT_TRUE(w.IsButtonPushed(TECSEvent::kWarning));
    EXPECT_FALSE(w.IsButtonPushed(TECSEvent::kNormal));
    Add(Event("Danger", kAlarmWord));
    EXPECT_EQ(w.GetCurrentLevel(), TECSEvent::kAlarm);
    EXPECT_EQ(w.GetMessageText(), "Danger");
    Add(Event("More shallow water", kWarningWord));
    EXPECT_EQ(w.GetMessageText(), "Danger") << "a less severe event does not take the line";
}

// Ascending level words, the newest first among equal ones; a click on the line removes the
// shown event and shows the next of its level.
TEST_F(EventsFixture, ClickingTheLineRemovesTheShownEventAndShowsTheNextOfItsLevel) {
    TECSEventsWindow& w = Open();
    // All four words are small, so their top bits are 0 and every event is an alarm. Sorted, the
    // list is 2 (never shown), 3 (newest), 3 (older), 5 (later word).
    Add(Event("later word", 5));
    Add(Event("older", 3));
    Add(Event("newest", 3));
    // Its word sorts ahead of the others, so the window has to step over it each time it looks for
    // the first event to show.
    Add(Event("never shown", 2, 3600, 0x70, nullptr, TECSEvent::kOwnerRemovable));
    // The text before any click counts as the first entry, so three clicks give four entries, the
    // last one empty.
    std::vector<std::string> shown{w.GetMessageText()};
    for (int click = 0; click < 3; ++click) {
        Click(*w.GetMessageLine());
        shown.push_back(w.GetMessageText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"newest", "older", "later word", ""}));
    EXPECT_EQ(w.GetEventCount(TECSEvent::kAlarm), 1) << "the event that may not be shown stays";
    Click(*w.GetMessageLine());
    EXPECT_EQ(w.GetEventCount(TECSEvent::kAlarm), 1) << "nothing shown: nothing removed";
}

// The warning without text has the lower word and comes first in its level, so the button has to
// pass it although its flags allow showing. A level with no events can still be chosen: its button
// is pushed and the line goes empty.
TEST_F(EventsFixture, ALevelButtonShowsItsFirstShowableEvent) {
    TECSEventsWindow& w = Open();
    Add(Event("Danger", kAlarmWord));
    Add(Event("", kWarningWord));
    Add(Event("Shallow water", kWarningWord + 1));
    Click(*w.GetLevelButton(TECSEvent::kWarning));
    EXPECT_EQ(w.GetCurrentLevel(), TECSEvent::kWarning);
    EXPECT_EQ(w.GetMessageText(), "Shallow water") << "an event without text is skipped";
    EXPECT_TRUE(w.IsButtonPushed(TECSEvent::kWarning));
    EXPECT_FALSE(w.IsButtonPushed(TECSEvent::kAlarm));
    Click(*w.GetLevelButton(TECSEvent::kNormal));
    EXPECT_EQ(w.GetMessageText(), "");
    EXPECT_TRUE(w.IsButtonPushed(TECSEvent::kNormal));
}

TEST_F(EventsFixture, AnEventExpiresAtTheFirstIdlePassAfterItsLifetime) {
    TECSEventsWindow& w = Open();
    Add(Event("Danger", kAlarmWord, 10));
    Add(Event("Still there", kAlarmWord + 1, 60));
    // One millisecond short of the 10 s lifetime, so both events stay. The next step of 1 ms
    // reaches 10 000 exactly, which already counts as expired.
    windows.Advance(9999);
    Idle();
    EXPECT_EQ(w.GetEventCount(TECSEvent::kAlarm), 2);
    windows.Advance(1);
    Idle();
    EXPECT_EQ(w.GetEventCount(TECSEvent::kAlarm), 1);
    EXPECT_EQ(w.GetMessageText(), "Still there") << "the expired event was shown: the next one is";
    // Together with the 10 000 ms before, this makes 60 000, exactly the second event's 60 s
    // lifetime.
    windows.Advance(50'000);
    Idle();
    EXPECT_EQ(w.GetEventCount(TECSEvent::kAlarm), 0);
    EXPECT_EQ(w.GetMessageText(), "");
    EXPECT_EQ(Shown(TECSEvent::kAlarm), Blank());
}

TEST_F(EventsFixture, RemovalTakesTheOwnersRemovableEventsOrEveryEventOfAType) {
    TECSEventsWindow& w = Open();
    // Owners are told apart by address; the values of these two variables play no part.
    int ownerA = 0, ownerB = 0;
    Add(Event("A1", kAlarmWord, 3600, 1, &ownerA));
    Add(Event("A2", kAlarmWord, 3600, 2, &ownerA));
    Add(Event("A fixed", kAlarmWord, 3600, 1, &ownerA, TECSEvent::kShowable));
    Add(Event("B", kWarningWord, 3600, 1, &ownerB));
    // A pattern, not an event to show. Its empty text, level word 0 and flags 0 differ from A1's
    // and A1 is still removed, so in this mode owner and type decide, together with the removable
    // flag of the listed event.
    const TECSEvent ofA(1, nullptr, 0, 0, nullptr, 0, &ownerA, 1);
    w.RemoveEvents(&ofA, TECSEventsWindow::kByType);
    windows.PumpUntilIdle();
    EXPECT_EQ(w.GetEventCount(TECSEvent::kAlarm), 2) << "A2 (other type) and the fixed one stay";
    EXPECT_EQ(w.GetEventCount(TECSEvent::kWarning), 1) << "B has another owner";

    // This call looks at neither owner nor removable flag: "A fixed" and B both go, and A2 stays
    // because its type is 2.
    w.RemoveEventsOfType(1);
    windows.PumpUntilIdle();
    EXPECT_EQ(w.GetEventCount(TECSEvent::kAlarm), 1);
    EXPECT_EQ(w.GetMessageText(), "A2");
    EXPECT_EQ(w.GetEventCount(TECSEvent::kWarning), 0);
    EXPECT_EQ(Shown(TECSEvent::kWarning), Blank());
}

TEST_F(EventsFixture, ClientsAreToldOfEventsInTheirRangesOnce) {
    TECSEventsWindow& w = Open();
    Listener warnings, all;
    // The first pair of numbers is the range of types, the second the range of level words. The
    // extra parentheses stop the comma between the template arguments from splitting the macro's
    // argument.
    EXPECT_TRUE((w.AddClient<Listener, &Listener::OnEvent>(&warnings, 0, 200, kWarningWord, kWarningWord + 10)));
    EXPECT_FALSE((w.AddClient<Listener, &Listener::OnEvent>(&warnings, 0, 200, kWarningWord, kWarningWord + 10)))
        << "an identical client is listed once";
    EXPECT_TRUE((w.AddClient<Listener, &Listener::OnEvent>(&all, INT32_MIN, INT32_MAX, 0, UINT32_MAX)));
    // For the warnings client, 1000 lies below its words, kWarningWord + 10 is the upper bound and
    // still inside, and type 201 is one past its types. It is told once, the unrestricted client
    // three times.
    Add(Event("Danger", kAlarmWord));
    Add(Event("Shallow water", kWarningWord + 10));
    Add(Event("Other type", kWarningWord, 3600, 201));
    EXPECT_EQ(warnings.told, 1);
    EXPECT_EQ(all.told, 3);
    TECSEventsClient found;
    // Both clients cover type 5 with this word; the one added first is expected.
    ASSERT_TRUE(w.FindClient(5, kWarningWord, found));
    EXPECT_EQ(found.object, &warnings);
    EXPECT_TRUE(w.RemoveClient(found));
    EXPECT_FALSE(w.RemoveClient(found));
    // This event would fit the removed client's ranges, so an unchanged count shows that the
    // removal took effect.
    Add(Event("Shallow water", kWarningWord));
    EXPECT_EQ(warnings.told, 1);
}

// One row: three buttons h x h then the line; two rows: the buttons spread over the first row,
// the line the whole width of the second. The window takes the height of its layout.
TEST_F(EventsFixture, OneAndTwoRowLayouts) {
    for (auto layout : {TECSEventsWindow::TLayout::OneRow, TECSEventsWindow::TLayout::TwoRows}) {
        const bool oneRow = layout == TECSEventsWindow::TLayout::OneRow;
        SCOPED_TRACE(oneRow ? "one row" : "two rows");
        TECSEventsWindow& w = Open(layout, 300);
        const TRect client = w.GetClientRect();
        const TRect line = w.GetMessageLine()->GetWindowRect();
        // Every expected position is worked out from the measured line height, so the test does
        // not depend on the size of the font.
        const int h = line.Height();
        ASSERT_GT(h, 0);
        // One row has a gap of 2 above and below it. Two rows have three such gaps: above, between
        // and below.
        EXPECT_EQ(client.Height(), oneRow ? h + 4 : 2 * h + 6);
        std::vector<int> lefts;
        for (int level = 0; level < 3; ++level) {
            const TRect button = w.GetLevelButton(level)->GetWindowRect();
            // Window rectangles are in screen coordinates while the layout is in client
            // coordinates, so each corner is converted before comparing.
            POINT topLeft{button.left, button.top};
            ::ScreenToClient(w.GetHandle(), &topLeft);
            lefts.push_back(topLeft.x);
            EXPECT_EQ(w.GetLevelButton(level)->GetWindowRect().Width(), h);
        }
        POINT lineAt{line.left, line.top};
        ::ScreenToClient(w.GetHandle(), &lineAt);
        if (oneRow) {
            // Gaps of 2 separate the parts. With h = 20 the buttons start at 2, 24 and 46 and the
            // line at 68, from where it runs to the right edge.
            EXPECT_EQ(lefts, (std::vector<int>{2, h + 4, 2 * h + 6}));
            EXPECT_EQ(lineAt.x, 3 * h + 8);
            EXPECT_EQ(line.Width(), client.Width() - (3 * h + 8));
        } else {
            // The width left over by three buttons is split into four equal gaps. With a client
            // width of 300 and h = 20, gx is 60 and the buttons start at 60, 140 and 220; gy is 2
            // and the line starts at y = 24.
            const int gx = (client.Width() - 3 * h) / 4, gy = (2 * h + 6 - 2 * h) / 3;
            EXPECT_EQ(lefts, (std::vector<int>{gx, 2 * gx + h, 3 * gx + 2 * h}));
            EXPECT_EQ(lineAt.x, 0);
            EXPECT_EQ(lineAt.y, 2 * gy + h);
            EXPECT_EQ(line.Width(), client.Width());
        }
    }
}

// Four threads add events while the window's thread expires them at every idle pass: adding
// never waits for the window's thread, so nothing deadlocks, and every count comes out right.
TEST_F(EventsFixture, EventsAddedFromFourThreadsDuringIdleExpiryNeverDeadlock) {
    TECSEventsWindow& w = Open();
    Listener all;
    w.AddClient<Listener, &Listener::OnEvent>(&all, INT32_MIN, INT32_MAX, 0, UINT32_MAX);
    constexpr int kThreads = 4, kEach = 300;
    std::atomic<int> finished{0};
    std::vector<std::thread> adders;
    for (int t = 0; t < kThreads; ++t)
        adders.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Every other event lives a second, the rest an hour.
                const std::uint32_t word = static_cast<std::uint32_t>(t) << 30 | static_cast<std::uint32_t>(i);
                // Thread t puts its number into the level bits, so threads 0 to 3 fill levels 0 to
                // 3, and i orders the events within a level. The temporary string lives until this
                // statement ends, so the event has to keep its own copy of the text.
                w.AddEvent(Event(("event " + std::to_string(i)).c_str(), word, i % 2 ? 1 : 3600));
            }
            ++finished;
        });
    // Measured on the real clock, not the window system's, so a deadlock among the adders ends as
    // a failed check after two minutes instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (finished.load() < kThreads && std::chrono::steady_clock::now() < deadline) {
        // At 100 ms a pass, a one-second event is due after ten passes, so expiry can run while
        // the threads are still adding.
        windows.Advance(100);
        Idle();
    }
    ASSERT_EQ(finished.load(), kThreads) << "an adding thread is stuck";
    for (std::thread& adder : adders)
        adder.join();
    // Longer than the one-second lifetime, so even a short-lived event added just before its
    // thread finished is gone after this pass.
    windows.Advance(2000);
    Idle();
    EXPECT_EQ(all.told, kThreads * kEach);
    // Threads 2 and 3 both add normal events (level 3 counts as 2).
    EXPECT_EQ(w.GetEventCount(TECSEvent::kAlarm), kEach / 2);
    // Of a thread's 300 events the 150 with odd i have expired, leaving 150 per thread.
    EXPECT_EQ(w.GetEventCount(TECSEvent::kWarning), kEach / 2);
    EXPECT_EQ(w.GetEventCount(TECSEvent::kNormal), kEach);
    EXPECT_EQ(w.GetCurrentLevel(), TECSEvent::kAlarm);
    // Thread 0 with i = 0 gives word 0, the lowest of all, and an even i lives an hour, so this
    // event is first and still there.
    EXPECT_EQ(w.GetMessageText(), "event 0");
}

TEST(ECSEvent, ShortTextsLiveInTheEventLongOnesOnTheHeapAndCopiesAreDeep) {
    const std::string longText(200, 'x');
    // With its terminating zero this text just fills the inline buffer; the case one character
    // longer needs the heap.
    const std::string edge(TECSEvent::kInlineTextSize - 1, 'e');
    const GeoPoint where{12, 34};
    for (const std::string& text : {std::string("short"), edge, std::string(TECSEvent::kInlineTextSize, 'f'), longText}) {
        SCOPED_TRACE(text.size());
        auto event = std::make_unique<TECSEvent>(7, text.c_str(), 0x55, kWarningWord, &where, 10, nullptr, 99);
        TECSEvent copy(*event);
        // The original goes before the copy is read, so a copy that shared its buffer would point
        // at freed memory.
        event.reset();
        EXPECT_EQ(std::string(copy.Text()), text) << "the copy owns its text";
        // Starts with a text of its own, so the assignment has to replace existing contents and
        // not merely fill an empty event.
        TECSEvent assigned(0, "old", 0, 0, nullptr, 0, nullptr, 1);
        assigned = copy;
        EXPECT_EQ(std::string(assigned.Text()), text);
        EXPECT_EQ(assigned.Level(), TECSEvent::kWarning);
        EXPECT_TRUE(assigned.HasPosition());
        EXPECT_EQ(assigned.time, 99u);
    }
    const TECSEvent empty(0, "", 0, 0xC0000000, nullptr, 0, nullptr, 1);
    // An empty text is reported as a null pointer, not as "", so callers must test for null before
    // using it as a string.
    EXPECT_EQ(empty.Text(), nullptr);
    EXPECT_FALSE(empty.HasPosition());
    EXPECT_EQ(empty.Level(), TECSEvent::kNormal) << "level 3 counts as normal";
}
