// Start-up and shut-down of the application in a working directory made from data/: every
// process-wide object made in order and deleted in reverse, the failure boxes of each step with
// what was built taken down again, and the program's run through OwlMain.
#include "src/ZevApplication.h"

#include "platform/classlib/TTime.h"
#include "platform/display/Display.h"
#include "platform/display/Inject.h"
#include "platform/owl/Exceptions.h"
#include "platform/owl/FrameWindow.h"
#include "platform/win32/gdi/Screen.h"
#include "platform/win32/resources/VersionInfo.h"
#include "src/AppGlobals.h"
#include "src/FontLoader.h"
#include "src/PaletteManager.h"
#include "src/ZevResources.h"
#include "src/framework/MessageServer.h"
#include "src/framework/MessageSink.h"
#include "src/mob/GeoDatabase.h"
#include "src/navigation/NaviClientWindows.h"
#include "src/navigation/NaviClients.h"
#include "src/rps/VoyagePlan.h"
#include "src/zev/ChartCatalog.h"
#include "tests/src/app/StartupWorkspace.h"
#include "tests/support/WindowTest.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <regex>
#include <thread>

namespace {

// The names are the ones the probe reports, and a test compares the whole vector with them, so a
// step that is added, dropped or moved in start-up needs the same change here. The tides come just
// before the autopilot here, yet in the deletion list the tides go first and the autopilot goes
// only after both mariner objects.
const std::vector<std::string> kMadeInOrder = {
    "palette",
    "fonts",
    "chart dictionary",
    "chart presentation",
    "chart database",
    "chart catalogue",
    "route dictionary",
    "route presentation",
    "route database",
    "logbook dictionary",
    "logbook presentation",
    "mariner database",
    "mariner presentation",
    "tides",
    "autopilot",
};
// Reverse order, except that each dictionary outlives the presentation bound to it.
const std::vector<std::string> kDeletedInOrder = {
    "tides",
    "mariner presentation",
    "mariner database",
    "autopilot",
    "logbook presentation",
    "logbook dictionary",
    "route database",
    "route presentation",
    "route dictionary",
    "chart catalogue",
    "chart database",
    "chart presentation",
    "chart dictionary",
    "fonts",
    "palette",
};

// The desktop's set-up, after the desktop is made, and its clean-up.
const std::vector<std::string> kDesktopSetUp = {
    "controls zone",   "message server", "map window",    "windows",        "caption bar",
    "stored map view", "sensors window", "controls",      "NMEA messages",  "sectors window",
    "keyboard",        "client window",  "subscriptions", "sector threads", "voyage alarms",
    "desktop hosts",
};
// Shorter than the set-up list: nine names against sixteen, so several set-up steps have no
// clean-up entry of their own. It is not a strict mirror either; the sensors window goes before
// the keyboard although it was also made before it.
const std::vector<std::string> kDesktopCleanUp = {
    "desktop hosts", "sector threads", "subscriptions",  "sensors window", "keyboard",
    "controls zone",  "message server", "sectors window", "map window",
};

// Checks the process-wide state a desktop run leaves behind. These globals outlive a test, so a
// left-over would be carried into the next test of the same process.
void ExpectTheDesktopGone() {
    EXPECT_EQ(TheMessageServer, nullptr);
    EXPECT_FALSE(IsMessageSinkInstalled());
    EXPECT_EQ(g_safetySectorsThread, nullptr);
    EXPECT_EQ(g_dangerSectorsThread, nullptr);
    EXPECT_EQ(g_cautionObjectsThread, nullptr);
    EXPECT_EQ(g_sectorsWindow, nullptr);
    EXPECT_EQ(NVS::ClientCount(), 0) << "the desktop's navigation callbacks";
    EXPECT_EQ(TOVClientsList::Windows().Count(), 0u) << "own-vessel subscribers";
}

// Used after failed starts as well as complete ones, so it has to hold for objects that were
// deleted and for those that were never made. The checks are EXPECT, not ASSERT, so one run
// reports each left-over rather than just the first.
void ExpectEveryObjectGone() {
    EXPECT_EQ(g_pv50Dictionary, nullptr);
    EXPECT_EQ(g_pv50Presentation, nullptr);
    EXPECT_EQ(g_pv50Db, nullptr);
    EXPECT_EQ(g_chartCatalog, nullptr);
    EXPECT_EQ(g_routeDictionary, nullptr);
    EXPECT_EQ(g_routePresentation, nullptr);
    EXPECT_EQ(g_routeDb, nullptr);
    EXPECT_EQ(g_logBookDictionary, nullptr);
    EXPECT_EQ(g_logBookPresentation, nullptr);
    EXPECT_EQ(g_logBook, nullptr);
    EXPECT_EQ(g_marinerDb, nullptr);
    EXPECT_EQ(g_marinerPresentation, nullptr);
    EXPECT_EQ(g_autoPilot, nullptr);
    EXPECT_FALSE(g_tidesLoaded);
    EXPECT_EQ(TVoyagePlan::GetFixSource(), nullptr);
    EXPECT_EQ(TVoyagePlan::GetSteering(), nullptr);
    EXPECT_EQ(GetAppFont(SMALL_FONT), nullptr);
    EXPECT_EQ(GetApplicationPalette(), nullptr);
}

// Common ground of the tests: a window system, a working directory and a probe exist before the
// test body starts, and message boxes are answered by a hook that records them. Members are
// destroyed in reverse order, so the probe goes before the workspace and the workspace before the
// window system.
class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        InstallZevResources();
        // The hook answers IDOK at once, so no box waits for a user, and it stores into m_boxes,
        // which is already constructed when the constructor body runs. The hook that was in place
        // is kept for the destructor.
        m_previousHook = SetMessageBoxHook([this](const MessageBoxRecord& box) {
            m_boxes.push_back(box);
            return IDOK;
        });
    }
    // The destructor body runs before the members are destroyed, so the hook that captures this is
    // gone while m_boxes still exists.
    ~StartupTest() override { SetMessageBoxHook(m_previousHook); }

    TestWindowSystem m_windows{640, 480};
    StartupWorkspace m_workspace;
    RecordingProbe m_probe;
    std::vector<MessageBoxRecord> m_boxes;
    MessageBoxHook m_previousHook;
};

// Linear search through the version resource's strings; a name that is not there gives an empty
// string, not an error.
std::string StringOfVersion(const std::string& name) {
    for (const auto& [key, value] : ZevVersion().strings)
        if (key == name)
            return value;
    return {};
}

// Looks only for the file, not at whether it can be read. Just the full-order test needs it; other
// tests point the workspace at a tide file that does not exist, so that they run without the
// package.
bool TideDataInstalled() {
    return std::filesystem::exists("/usr/share/xtide/harmonics-dwf-20191229-free.tcd");
}

TEST_F(StartupTest, MakesEveryObjectInOrderAndDeletesThemInReverse) {
    if (!TideDataInstalled())
        GTEST_SKIP() << "xtide-data is not installed";
    // Held by pointer so that the test decides when the destructor runs: the live objects are
    // checked first, then reset() starts the deletion.
    auto application = std::make_unique<TZevApplication>();
    EXPECT_EQ(m_probe.Made(), kMadeInOrder);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_NE(g_pv50Dictionary, nullptr);
    EXPECT_NE(g_pv50Presentation, nullptr);
    ASSERT_NE(g_pv50Db, nullptr);
    EXPECT_NE(g_chartCatalog, nullptr);
    // The sum over the three arguments has to be positive, so one chart cell counted under any of
    // them is enough.
    EXPECT_GT(g_chartCatalog->Count(2) + g_chartCatalog->Count(3) + g_chartCatalog->Count(4), 0)
        << "demo chart cells";
    EXPECT_NE(g_routeDictionary, nullptr);
    EXPECT_NE(g_routePresentation, nullptr);
    EXPECT_NE(g_routeDb, nullptr);
    EXPECT_NE(g_logBookDictionary, nullptr);
    EXPECT_NE(g_logBookPresentation, nullptr);
    EXPECT_EQ(g_logBook, nullptr) << "the voyage actions make the logbook";
    // ASSERT, because a call goes through this pointer two lines further down.
    ASSERT_NE(g_marinerDb, nullptr);
    EXPECT_NE(g_marinerPresentation, nullptr);
    EXPECT_TRUE(g_marinerDb->HasDataSet("default"));
    EXPECT_TRUE(g_tidesLoaded);
    EXPECT_NE(g_autoPilot, nullptr);
    EXPECT_NE(TVoyagePlan::GetFixSource(), nullptr);
    // The steering is the very object g_autoPilot points to, not a second one, so both have to be
    // cleared when it is deleted.
    EXPECT_EQ(TVoyagePlan::GetSteering(), g_autoPilot);
    for (int slot = 0; slot < kAppFontCount; ++slot)
        EXPECT_NE(GetAppFont(slot), nullptr) << slot;
    // A relative path, resolved against the current directory, which is the workspace's while the
    // test runs.
    EXPECT_TRUE(std::filesystem::is_directory("routes")) << "the routes directory is made";
    const std::string text = TTime().AsString();
    // regex_match has to cover the whole string: 05/03/2024 14:07:09 passes, 5/3/2024 14:07:09
    // does not. The pattern cannot tell whether day or month comes first.
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)"))) << text;

    application.reset();
    EXPECT_EQ(m_probe.Deleted(), kDeletedInOrder);
    ExpectEveryObjectGone();
}

TEST_F(StartupTest, MissingTideDataIsNoFailureAndIsNotReleased) {
    m_workspace.SetTideData(m_workspace.Dir() / "no-such-tides.tcd");
    {
        // The inner block ends the application's life before the probe's lists are read.
        TZevApplication application;
        EXPECT_FALSE(g_tidesLoaded);
        EXPECT_NE(g_autoPilot, nullptr);
        EXPECT_TRUE(m_boxes.empty());
    }
    const auto made = m_probe.Made();
    const auto deleted = m_probe.Deleted();
    EXPECT_EQ(std::count(made.begin(), made.end(), "tides"), 0);
    EXPECT_EQ(std::count(deleted.begin(), deleted.end(), "tides"), 0);
    // With the tides absent from both lists, equal sizes show that the skipped step did not cost
    // another object its deletion.
    EXPECT_EQ(deleted.size(), made.size());
    ExpectEveryObjectGone();
}

// One failing start. arrange prepares the failure in the row's own workspace and probe before the
// program runs; text is compared as a prefix, and an icon of 0 means that the box carries no icon
// bits.
struct FailureRow {
    const char* name;
    std::function<void(StartupTest&, StartupWorkspace&, RecordingProbe&)> arrange;
    const char* title;
    const char* text;
    UINT icon;
    int exitCode;
};

// Each failing step shows one box without owner, deletes what was made before it in reverse
// and ends the program with its exit code. A box's text begins with the row's (the chart root's
// failures go on with the system's reason). A chart root that could not be read once ended the
// program with nothing on the screen.
TEST_F(StartupTest, FailuresShowTheirBoxAndTakeDownWhatWasBuilt) {
    const FailureRow rows[] = {
        {"no palette device",
         [](StartupTest&, StartupWorkspace&, RecordingProbe&) { Screen::Reset(640, 480, false); },
         "Palette initialization", "This application requires 256-color palette mode", MB_ICONHAND, 1},
        {"routes directory is a file",
         [](StartupTest&, StartupWorkspace& w, RecordingProbe&) {
             // A plain file takes the name that start-up needs for a directory.
             w.Dir().Write("routes", "not a directory");
         },
         "Initialization...", "Error creating Routes directory\n Wrong path name", 0, 1},
        {"logbook dictionary throws a text",
         [](StartupTest&, StartupWorkspace&, RecordingProbe& p) {
             // A thrown character string ends with exit code 1, whereas the xmsg of the last row
             // gets the same caption but ends with -1.
             p.Fail("logbook dictionary", [] { throw "Cannot open the logbook dictionary"; });
         },
         "Exception", "Cannot open the logbook dictionary", 0, 1},
        {"mariner database fails",
         [](StartupTest&, StartupWorkspace&, RecordingProbe& p) {
             // The box shows a fixed text for this step and nothing taken from the exception.
             p.Fail("mariner database", [] { throw std::bad_alloc(); });
         },
         "Initialization...", "Error creating Mariner's Database", 0, 1},
        {"autopilot present without a port",
         [](StartupTest&, StartupWorkspace& w, RecordingProbe&) {
             // The section says the autopilot is present and gives a bit rate, but has no entry
             // for the port.
             w.Dir().Write("NMEA.INI", "[AutoPilot]\nPresent=1\nBitRate=4800\n");
         },
         "ZEV initialization failed",
         "Missing required information : autopilot's COM port.\n\nRun configuration utillity.", MB_ICONHAND,
         1},
        {"chart root missing",
         [](StartupTest&, StartupWorkspace& w, RecordingProbe&) { std::filesystem::remove_all(w.Dir() / "charts"); },
         "Initialization...", "cannot list the chart root charts\\", 0, 1},
        {"chart root is a file",
         [](StartupTest&, StartupWorkspace& w, RecordingProbe&) {
             // The directory has to go first, as a file cannot be created under a name a directory
             // still holds.
             std::filesystem::remove_all(w.Dir() / "charts");
             w.Dir().Write("charts", "not a directory");
         },
         "Initialization...", "cannot list the chart root charts\\", 0, 1},
        {"xmsg from the chart database",
         [](StartupTest&, StartupWorkspace&, RecordingProbe& p) {
             p.Fail("chart database", [] { throw xmsg("Chart database unreadable"); });
         },
         "Exception", "Chart database unreadable", 0, -1},
    };
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh directory and probe, so files and records of one failure do not
        // reach the next. These are used in place of the fixture's own.
        StartupWorkspace workspace;
        RecordingProbe probe;
        m_boxes.clear();
        // Undoes what the palette row did to the screen. It has to come before arrange, or that
        // row's own setting would be overwritten.
        Screen::Reset(640, 480);
        row.arrange(*this, workspace, probe);
        char* argv[] = {nullptr};
        EXPECT_EQ(OwlMain(0, argv), row.exitCode);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].caption, row.title);
        // rfind with position 0 can match only at the start, so the result is 0 when the text
        // begins with the row's text and npos otherwise. This lets the system's reason follow.
        EXPECT_EQ(m_boxes[0].text.rfind(row.text, 0), 0u) << m_boxes[0].text;
        // The style word combines several fields; the masks take out the icon and the button set
        // so that each is compared by itself.
        EXPECT_EQ(m_boxes[0].style & MB_ICONMASK, row.icon);
        EXPECT_EQ(m_boxes[0].style & MB_TYPEMASK, static_cast<UINT>(MB_OK));
        EXPECT_EQ(m_boxes[0].owner, nullptr);
        std::vector<std::string> made = probe.Made();
        EXPECT_EQ(std::count(made.begin(), made.end(), "desktop"), 0) << "no window is made";
        // From here on made is the expected deletion order. If the last object made was the
        // logbook presentation, the deletions have to begin with it.
        std::reverse(made.begin(), made.end());
        // The presentations bound to a dictionary go before it.
        for (const char* group : {"chart", "route", "logbook"}) {
            auto dictionary = std::find(made.begin(), made.end(), std::string(group) + " dictionary");
            auto presentation = std::find(made.begin(), made.end(), std::string(group) + " presentation");
            if (dictionary != made.end() && presentation != made.end() && presentation > dictionary)
                std::iter_swap(dictionary, presentation);
        }
        EXPECT_EQ(probe.Deleted(), made);
        ExpectEveryObjectGone();
        EXPECT_EQ(g_application, nullptr);
    }
}

// A chart root without a cell that reads starts the program on a blank sea and says so once.
TEST_F(StartupTest, AChartRootWithoutAChartStartsAndSaysSoOnce) {
    // said is a prefix too, so the second case does not fix what follows "the first: ".
    struct Case {
        const char* name;
        const char* corruptCell; // written into the emptied root; null: none
        const char* said;
    } cases[] = {
        {"no cell", nullptr, "No chart is loaded: the chart root charts\\ holds no chart cell."},
        {"one cell that does not read", "broken.cell",
         "No chart is loaded: the chart root charts\\ holds 1 chart cell that cannot be read; the first: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartupWorkspace workspace;
        workspace.SetTideData(workspace.Dir() / "no-such-tides.tcd");
        // Only the .cell files are taken out; anything else under the chart root stays.
        for (const auto& entry : std::filesystem::directory_iterator(workspace.Dir() / "charts"))
            if (entry.path().extension() == ".cell")
                std::filesystem::remove(entry.path());
        // Written after the root was emptied, which makes it the only cell and gives the count of
        // 1 in the expected text.
        if (c.corruptCell)
            workspace.Dir().Write(std::string("charts/") + c.corruptCell, "not a cell");
        m_boxes.clear();
        {
            TZevApplication application;
            // An empty chart root is no failure: the chart database is still made, just without a
            // chart.
            EXPECT_NE(g_pv50Db, nullptr);
            EXPECT_NE(g_autoPilot, nullptr) << "start-up went on to the end";
        }
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].caption, "Initialization...");
        EXPECT_EQ(m_boxes[0].text.rfind(c.said, 0), 0u) << m_boxes[0].text;
        EXPECT_EQ(m_boxes[0].owner, nullptr);
    }
}

// A quit request (SIGTERM through the display) while a start-up box is up ends that box and the
// program: the desktop is never made. It once went as WM_CLOSE to a main window that did not
// exist yet, and the program started on.
TEST_F(StartupTest, AQuitRequestDuringAStartUpBoxEndsTheProgram) {
    for (const auto& entry : std::filesystem::directory_iterator(m_workspace.Dir() / "charts"))
        if (entry.path().extension() == ".cell")
            std::filesystem::remove(entry.path()); // the notice box of an empty chart root
    m_workspace.SetTideData(m_workspace.Dir() / "no-such-tides.tcd");
    Display::Start();
    // Replaces the fixture's hook for this test. The returned hook is not needed, since the
    // destructor puts back the one saved in the constructor.
    SetMessageBoxHook([this](const MessageBoxRecord& box) {
        m_boxes.push_back(box);
        // The join makes sure the request has been made before the box returns IDOK, so start-up
        // cannot go on ahead of it.
        std::thread([] { Display::RequestQuit(); }).join(); // as the display's thread does
        return IDOK;
    });
    // Were the desktop made, the program would run on: its making ends the run instead.
    m_probe.Fail("desktop", [] { throw std::runtime_error("the desktop was made"); });
    char* argv[] = {nullptr};
    // A quit is an orderly end with 0, unlike the 1 or -1 of a failing step.
    EXPECT_EQ(OwlMain(0, argv), 0);
    // Stopped before the ASSERT below, which leaves the test function when it fails and would skip
    // the stop.
    Display::Stop();
    ASSERT_EQ(m_boxes.size(), 1u);
    const auto made = m_probe.Made();
    EXPECT_EQ(std::count(made.begin(), made.end(), "desktop"), 0);
    ExpectEveryObjectGone();
    EXPECT_EQ(g_application, nullptr);
}

// The program's run, as a user drives it: the desktop opens full-screen on the chart, Alt+A
// opens the About box, OK closes it, closing the desktop ends the program with exit code 0.
struct RunScript {
    // State of the scripted run, kept at file scope because a timer procedure gets no pointer of
    // the caller's. step goes from 0 to 4, and the other fields hold what was seen on the way, to
    // be checked after the program has ended.
    TestWindowSystem* windows = nullptr;
    int step = 0;
    std::string desktopClass;
    LONG desktopStyle = 0;
    std::string versionLine;
    bool screenshot = false;
};
RunScript s_run;

// Called by the program's own message loop on each timer tick. It does at most one step and
// returns, since the loop has to run between the steps for the box to open, paint and close. Ticks
// that come before the main window has a handle do nothing.
void CALLBACK DriveTheProgram(HWND, UINT, UINT_PTR timer, DWORD) {
    TFrameWindow* desktop = TApplication::Current() ? TApplication::Current()->GetMainWindow() : nullptr;
    if (!desktop || !desktop->GetHandle())
        return;
    HWND about = FindWindowA(nullptr, "About Pelvant ZEV");
    switch (s_run.step) {
    case 0: {
        char name[32] = "";
        GetClassNameA(desktop->GetHandle(), name, sizeof name);
        s_run.desktopClass = name;
        s_run.desktopStyle = GetWindowLongA(desktop->GetHandle(), GWL_STYLE);
        // Sent once only: step moves on in the same tick, and the following ticks just wait for
        // the box.
        Inject::KeyPress('A', false, false, true);
        s_run.step = 1;
        break;
    }
    case 1: // the box is up; let it paint once more before the picture
        if (about)
            s_run.step = 2;
        break;
    case 2: {
        char line[256] = "";
        // The text has to be read while the box is still open, so this comes before the IDOK
        // below.
        GetDlgItemTextA(about, 101, line, sizeof line);
        s_run.versionLine = line;
        std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
        s_run.screenshot = s_run.windows->Screenshot(ZEV_SOURCE_DIR "/build/artefacts/about-box.png");
        // Posted, not sent, so the procedure returns before the box handles its OK.
        PostMessageA(about, WM_COMMAND, IDOK, 0);
        s_run.step = 3;
        break;
    }
    // The desktop is closed only after the box can no longer be found; until then each tick leaves
    // the step as it is.
    case 3:
        if (about)
            break;
        // A timer without a window gets its identifier from the system, so the one handed to this
        // procedure is used to stop it. After that no tick can post a second WM_CLOSE.
        KillTimer(nullptr, timer);
        PostMessageA(desktop->GetHandle(), WM_CLOSE, 0, 0);
        s_run.step = 4;
        break;
    }
}

TEST_F(StartupTest, RunsTheDesktopAndEndsWithZero) {
    m_workspace.SetTideData(m_workspace.Dir() / "no-such-tides.tcd");
    // s_run outlives a test, so it is set back to step 0 with empty results, for instance when the
    // test is repeated.
    s_run = RunScript();
    s_run.windows = &m_windows;
    // Set before OwlMain and on the same thread, because a timer without a window belongs to the
    // thread that made it and that thread's loop delivers it.
    SetTimer(nullptr, 0, 10, DriveTheProgram);
    // The test's clock stands still: it is moved on while the program runs, so that the timer falls due.
    std::atomic<bool> ended{false};
    std::thread clock([&] {
        while (!ended.load()) {
            // One advance equals the timer's period of 10, so each round makes a tick due about
            // every 2 ms of real time.
            m_windows.Advance(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    char* argv[] = {nullptr};
    EXPECT_EQ(OwlMain(0, argv), 0);
    // Has to be set before the join, or the clock thread would never leave its loop.
    ended = true;
    clock.join();
    // An exit code of 0 does not show that the script was played; step 4 is reached only after the
    // About box was opened, read and closed.
    EXPECT_EQ(s_run.step, 4);
    EXPECT_EQ(s_run.desktopClass, "TECSDesktop");
    EXPECT_EQ(s_run.desktopStyle & WS_POPUP, static_cast<LONG>(WS_POPUP));
    EXPECT_EQ(s_run.versionLine, "Pelvant ZEV Version " + StringOfVersion("ProductVersion"));
    EXPECT_TRUE(s_run.screenshot);
    EXPECT_TRUE(m_boxes.empty());
    const auto made = m_probe.Made();
    const auto desktop = std::find(made.begin(), made.end(), "desktop");
    ASSERT_NE(desktop, made.end());
    // Everything recorded after "desktop" has to be the set-up list exactly, with nothing before,
    // between or after its names.
    EXPECT_EQ(std::vector<std::string>(desktop + 1, made.end()), kDesktopSetUp);
    const auto deleted = m_probe.Deleted();
    const auto firstOfDesktop = std::find(deleted.begin(), deleted.end(), "desktop hosts");
    ASSERT_NE(firstOfDesktop, deleted.end());
    // Only as many names as the clean-up list holds are compared, because the deletions of the
    // application's own objects come in the same record.
    EXPECT_EQ(std::vector<std::string>(firstOfDesktop, firstOfDesktop + kDesktopCleanUp.size()),
              kDesktopCleanUp);
    ExpectEveryObjectGone();
    ExpectTheDesktopGone();
}

} // namespace
