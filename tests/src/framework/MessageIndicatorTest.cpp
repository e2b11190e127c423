// The indicator block: its layout, what an indicator shows as messages come and go (the label,
// the level's colour on screen), its clicks, and a screenshot of its four looks.
#include "tests/src/framework/MessageServerFixture.h"

#include "platform/display/Inject.h"
#include "src/PaletteManager.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Palette indices expected on an indicator's face for levels 0, 1 and 2, in this order. They hold
// only while the palette that the fixture loads is in place.
constexpr int kRed = 249;
constexpr int kDarkYellow = 3;
constexpr int kDarkGreen = 2;
constexpr std::uint32_t Level(int level) {
    return static_cast<std::uint32_t>(level) << TMessageServer::kLevelShift;
}

// The base class is built first, so the window system and server exist when the palette is set up.
// On the way out DonePalette runs before the base deletes the windows.
struct IndicatorFixture : MessageServerFixture {
    IndicatorFixture() {
        InitPalette(ZEV_SOURCE_DIR "/data");
        system.PumpUntilIdle();
    }
    ~IndicatorFixture() { DonePalette(); }

    TMessageServer::TIndicator& Indicator(int index) { return *server->GetIndicator(index); }
    // Pumps, then gives every window its idle call as the application's loop does.
    void Idle() {
        system.PumpUntilIdle();
        top->IdleAction(0);
        // Handles what the idle call itself has queued, such as repaints, so that pixels read
        // afterwards are current.
        system.PumpUntilIdle();
    }
    // The palette index inside the indicator's face, clear of its centred label.
    int Face(int index) {
        const TRect rect = Indicator(index).GetWindowRect();
        return system.PixelAt(rect.left + 4, (rect.top + rect.bottom) / 2);
    }
    std::string Text(int index) {
        char text[256] = {};
        Indicator(index).GetWindowText(text, sizeof text);
        return text;
    }
};

// The hooks given to SetDockers capture nothing and report through these variables. They outlive a
// test, so the test that uses them resets them first.
TMessageServer* s_clickedServer = nullptr;
TMessageServer::TClass* s_clickedClass = nullptr;
int s_propertiesAsked = 0;

} // namespace

// Four columns of 50 after a left margin of 1 take 201 of the 203 pixels, and two rows of 20 take
// 40 of the 41. Indicator 5, for example, sits at left 51, top 20.
TEST(MessageIndicator, LaysOutFourColumnsByTwoRows) {
    IndicatorFixture f; // the server is 203 x 41
    for (int i = 0; i < TMessageServer::kIndicatorCount; ++i) {
        SCOPED_TRACE(i);
        const TRect rect = f.Indicator(i).GetWindowRect();
        EXPECT_EQ(rect.left, 1 + 50 * (i % 4));
        EXPECT_EQ(rect.top, 20 * (i / 4));
        EXPECT_EQ(rect.right - rect.left, 50);
        EXPECT_EQ(rect.bottom - rect.top, 20);
    }
}

TEST(MessageIndicator, MessageModeShowsTheNewestKindUntilTheClassIsEmpty) {
    IndicatorFixture f;
    const auto voyage = MessageServerFixture::Desc(nullptr, "Voyage", Level(2));
    const int cls = f.server->RegisterClass(&voyage, -1);
    const int normal = f.Kind(cls, "WPApp", Level(2));
    const int alarm = f.Kind(cls, "OffRt", Level(0));
    const int warning = f.Kind(cls, "ExDev", Level(1) | TMessageServer::kOwnLifetime, 5);
    // With -1 the server picks the indicator, so the returned index must be used from here on.
    const int index = f.server->AttachIndicator(cls, false, -1);
    f.Idle();
    EXPECT_EQ(f.Indicator(index).GetLevel(), TMessageServer::TIndicator::kIdle);
    // The order matters: the warning is posted last and must win over the alarm, although the
    // alarm has the red level. The newest kind is shown, not the most severe.
    for (int kind : {normal, alarm, warning})
        f.server->Post(kind, 0, nullptr, 0);
    f.Idle();
    EXPECT_EQ(f.Text(index), "ExDev");
    EXPECT_EQ(f.Face(index), kDarkYellow);

    // Six seconds outlast the warning's own lifetime of 5. The label and colour stay with the
    // expired kind as long as the class holds any message.
    f.AdvanceSeconds(6); // the warning expires, the other two stay
    f.Idle();
    EXPECT_EQ(f.Texts(cls).size(), 2u);
    EXPECT_EQ(f.Text(index), "ExDev");
    EXPECT_EQ(f.Face(index), kDarkYellow);

    f.server->RemoveMessages(cls, nullptr, 0, false);
    f.Idle();
    EXPECT_EQ(f.Indicator(index).GetLevel(), TMessageServer::TIndicator::kIdle);
    EXPECT_EQ(f.Text(index), ""); // "Voyage" has no Name
    EXPECT_NE(f.Face(index), kDarkYellow);
}

TEST(MessageIndicator, ClassModeShowsTheClassLevelAndLevelThreeAsNormal) {
    struct Case {
        std::uint32_t classFlags;
        std::uint32_t kindFlags;
        bool showClass;
        int colour;
    };
    // In class mode the kind's level is ignored, so the first row stays red for a level 2 kind. In
    // message mode the class's level is ignored, so the last row turns red in a level 2 class.
    const Case cases[] = {
        {Level(0), Level(2), true, kRed},         // the class's level, whatever the kind's
        {Level(2), Level(3), false, kDarkGreen},  // level bits 3 shown as 2
        {Level(2), Level(0), false, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        // A new server for each case keeps indicator 7 free for the attachment below.
        IndicatorFixture f;
        const int cls = f.Class("INPUT", c.classFlags);
        const int kind = f.Kind(cls, "k", c.kindFlags);
        const int index = f.server->AttachIndicator(cls, c.showClass, 7);
        ASSERT_EQ(index, 7);
        f.server->Post(kind, 0, nullptr, 0);
        f.server->Post(kind, 0, nullptr, 0);
        f.Idle();
        EXPECT_EQ(f.Face(index), c.colour);
        EXPECT_EQ(f.Text(index), c.showClass ? "INPUT" : "k");
        f.server->RemoveMessages(cls, nullptr, 0, false);
        f.Idle();
        // Once the class is empty, both modes fall back to the class's Name, and the level's
        // colour goes too.
        EXPECT_EQ(f.Text(index), "INPUT");
        EXPECT_NE(f.Face(index), c.colour);
    }
}

TEST(MessageIndicator, ClicksReachTheViewerAndThePropertiesHooks) {
    IndicatorFixture f;
    s_clickedServer = nullptr;
    s_clickedClass = nullptr;
    s_propertiesAsked = 0;
    f.server->SetDockers(
        [](TMessageServer& server, TMessageServer::TClass* cls) {
            s_clickedServer = &server;
            s_clickedClass = cls;
        },
        [](TMessageServer&) { ++s_propertiesAsked; });
    const int cls = f.Class("Ctn");
    const int index = f.server->AttachIndicator(cls, true, 2);
    // Clicks the centre of the indicator on screen and pumps, so any hook has run by the time it
    // returns.
    auto click = [&](int i, bool right) {
        const TRect rect = f.Indicator(i).GetWindowRect();
        const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
        if (right)
            Inject::Click(x, y, MouseButton::Right);
        else
            Inject::Click(x, y);
        f.system.PumpUntilIdle();
    };
    click(5, false); // free
    EXPECT_EQ(s_clickedClass, nullptr);
    // Command messages sent straight to the server, without a click, must not call the viewer hook
    // either.
    for (WPARAM id = 108; id <= 115; ++id)
        f.server->SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(s_clickedClass, nullptr);
    click(index, false);
    EXPECT_EQ(s_clickedServer, f.server);
    ASSERT_NE(s_clickedClass, nullptr);
    EXPECT_EQ(s_clickedClass->Id(), cls);
    // The properties hook belongs to the whole block, so a right click on a free indicator reaches
    // it too.
    click(5, true);
    EXPECT_EQ(s_propertiesAsked, 1);
}

// Indicator 0 has a class without messages and shows the idle look; 1 to 3 show levels 0 to 2.
TEST(MessageIndicator, ScreenshotOfTheFourLooks) {
    IndicatorFixture f;
    const int idle = f.Class("Scl", Level(2));
    f.server->AttachIndicator(idle, false, 0);
    const char* names[] = {"DngCrs", "Disp", "Mode"};
    for (int level = 0; level < 3; ++level) {
        const int cls = f.Class(names[level], Level(level));
        f.server->AttachIndicator(cls, true, 1 + level);
        // The kind's flags are 0, which is level 0, so the three different colours can only come
        // from the classes.
        f.server->Post(f.Kind(cls, "k"), 0, nullptr, 0);
    }
    f.Idle();
    EXPECT_EQ(f.Face(1), kRed);
    EXPECT_EQ(f.Face(2), kDarkYellow);
    EXPECT_EQ(f.Face(3), kDarkGreen);
    // The path is relative to the working directory, and the folder is made before the screenshot
    // is written into it.
    std::filesystem::create_directories("build/artefacts");
    EXPECT_TRUE(f.system.Screenshot("build/artefacts/message-indicators.png"));
}
