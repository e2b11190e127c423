// The dead-reckoning dialog docked in its zone on a headless layout, bound to a dead-reckoning
// thread that is not stepping: the texts of its inputs, typed and spun values reaching the thread,
// the Auto boxes, live sensor values, and opening and closing while a sensor publishes.
#include "src/navigation/DRKPropertiesDlg.h"

#include "engine/geo/Angles.h"
#include "platform/display/Inject.h"
#include "platform/owl/Exceptions.h"
#include "platform/win32/controls/PositionEntry.h"
#include "platform/win32/resources/ResourceTable.h"
#include "src/navigation/DeadReckoningThread.h"
#include "src/navigation/NaviData.h"
#include "tests/src/framework/LayoutFixture.h"
#include "tests/src/navigation/DockedDialogFixture.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace NVS;
using Dlg = TDRKPropertiesDlg;

// Radians per degree. The thread holds headings in radians, while the tests and the dialog's texts
// use degrees.
constexpr double kDeg = 3.14159265358979323846 / 180.0;
constexpr UINT kNotifyId = 1061;

// A plain struct and not a gtest fixture, so that a test looping over cases can build a fresh
// thread, dialog and set of sources for each one, and nothing typed in one case reaches the next.
struct DrFixture : LayoutFixture {
    DrFixture() {
        ResourceTable table;
        table.Dialog(Dlg::kTemplateId, Dlg::Template());
        InstallResources(nullptr, std::move(table));
        // The members are built before this body runs, so the gps source already exists when it is
        // looked up by name; 0 means it was found.
        EXPECT_EQ(SetPrimaryAidByName("GPS"), 0);
    }
    ~DrFixture() { Close(); }
    // The thread's inputs before the dialog opens.
    void Input(DWORD mode, double headingDeg, float logKn) {
        std::lock_guard guard(thread.base.Locker());
        thread.modeMask = mode;
        TNaviParams& p = thread.base.params;
        // The mask is assigned, not merged, so the drift bits stay clear. The test of the empty
        // drift fields depends on that.
        p.valid = NP_POSITION | NP_HEADING | NP_LOGSPEED;
        p.lost = 0;
        p.position = GeoPoint{deg2nrm(-76.45), deg2nrm(38.97)};
        p.headingRad = static_cast<float>(headingDeg * kDeg);
        p.logSpeedKn = logKn;
    }
    // Pumps until idle so that the messages of creation are handled before a test reads a control.
    // A second Open without Close builds the new host first, and the assignment then destroys the
    // old one.
    void Open() {
        host = std::make_unique<TDeadReckDialog>(layout, font, &owner, kNotifyId);
        host->Create();
        system.PumpUntilIdle();
    }
    // May run twice: resetting an empty pointer does nothing, so the destructor can call it after
    // a test has closed the dialog itself.
    void Close() { host.reset(); }
    Dlg& dialog() const { return *host->GetHostedDialog(); }
    HWND Item(int id) const { return dialog().GetDlgItem(id); }
    std::string Text(int id) const { return ControlText(Item(id)); }
    void Click(int id) { ClickControl(system, Item(id)); }
    // Replaces the whole text in one call rather than key by key, so the dialog sees the finished
    // text and no partial entries.
    void Type(int id, const char* text) {
        SetWindowText(Item(id), text);
        system.PumpUntilIdle();
    }
    // The degrees went through a float in radians and back, so callers compare with a tolerance.
    float BaseHeadingDeg() {
        std::lock_guard guard(thread.base.Locker());
        return static_cast<float>(thread.base.params.headingRad / kDeg);
    }
    float BaseLogKn() {
        std::lock_guard guard(thread.base.Locker());
        return thread.base.params.logSpeedKn;
    }

    TNaviSource gps{TalkerCode("GP"), "GPS", true};
    TNaviSource gyro{TalkerCode("HE"), "GYRO", true};
    TDeadReckoningThread thread{500, TThreadStart::Manual};
    TFont font{"Arial", -12};
    TNotifiedOwner owner{kNotifyId};
    // Declared last and so destroyed first: the dialog was given references to the font and the
    // owner and is bound to the thread, which all have to outlive it.
    std::unique_ptr<TDeadReckDialog> host;
};

TEST(DRKPropertiesDlg, ShowsTheThreadsInputs) {
    struct Case {
        double headingDeg;
        float logKn;
        const char* heading;
        const char* log;
    };
    // The heading is brought into range before it is rounded: -0.1 becomes 359.9, while 359.96 is
    // in range already and rounds to 360.0 without wrapping to 0.0.
    const Case cases[] = {
        {359.96, 12.34f, "360.0", "12.3"},
        {-0.1, 0.0f, "359.9", "0.0"},
        {45.26, 7.06f, "45.3", "7.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        DrFixture f;
        f.Input(0, c.headingDeg, c.logKn);
        f.Open();
        EXPECT_EQ(f.Text(Dlg::HeadingId), c.heading);
        EXPECT_EQ(f.Text(Dlg::LogId), c.log);
        std::int32_t lat = 0;
        // The control writes its value through the pointer in lParam. Both sides come from the
        // same deg2nrm conversion, so the integers have to match exactly.
        EXPECT_TRUE(SendMessage(f.Item(Dlg::LatId), GPM_GETVALUE, 0, reinterpret_cast<LPARAM>(&lat)));
        EXPECT_EQ(lat, deg2nrm(38.97));
    }
}

TEST(DRKPropertiesDlg, TypedValuesReachTheThreadOnOkOnlyWhenTheyReadWhole) {
    struct Case {
        const char* heading;
        const char* log;
        float headingStored;
        float logStored;
    };
    // The thread starts with 100 and 5, so those numbers in the last two columns mean that the
    // text was refused. A trailing space is accepted, but 400, an empty text and trailing letters
    // are not. Each field is judged alone: in the last row the heading is kept while the log speed
    // becomes 100.
    const Case cases[] = {
        {"12.5 ", "8", 12.5f, 8.0f},
        {"12,5", "-3", 100.0f, 5.0f}, // a comma and a negative speed keep the old values
        {"400", "7.5kn", 100.0f, 5.0f},
        {"", "100", 100.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.heading) + " / " + c.log);
        DrFixture f;
        f.Input(0, 100.0, 5.0f);
        f.Open();
        f.Type(Dlg::HeadingId, c.heading);
        f.Type(Dlg::LogId, c.log);
        EXPECT_NEAR(f.BaseHeadingDeg(), 100.0f, 1e-3) << "nothing before OK";
        f.Click(IDOK);
        // The owner is notified once for OK, also in the rows where a field was refused.
        EXPECT_EQ(f.owner.notified, 1);
        EXPECT_NEAR(f.BaseHeadingDeg(), c.headingStored, 1e-3);
        EXPECT_NEAR(f.BaseLogKn(), c.logStored, 1e-4);
    }
}

// Without a current sensor the thread holds no drift: its fields show none, not the template's
// "000.0" and "100.0", and unticking their Auto boxes and OK gives the thread no drift (it once
// took the 100 knots of the template and reckoned the vessel away at that speed).
TEST(DRKPropertiesDlg, InputsTheThreadDoesNotHoldShowNoneAndOkLeavesThemUnset) {
    DrFixture f;
    f.Input(DR_AUTO_DEFAULT, 100.0, 5.0f);
    f.Open();
    EXPECT_EQ(f.Text(Dlg::HeadingId), "100.0");
    EXPECT_EQ(f.Text(Dlg::DriftSetId), "");
    EXPECT_EQ(f.Text(Dlg::DriftRateId), "");
    // The boxes start ticked under this mode mask, so one click on each makes the item manual.
    f.Click(Dlg::DriftSetAutoId);
    f.Click(Dlg::DriftRateAutoId);
    f.Click(IDOK);
    EXPECT_EQ(f.owner.notified, 1);
    // Declared after f and therefore released before the fixture's destructor closes the dialog.
    std::lock_guard guard(f.thread.base.Locker());
    EXPECT_EQ(f.thread.modeMask.load() & (NP_DRIFTSET | NP_DRIFTRATE), 0u) << "both manual now";
    // The valid bits are checked as well as the value, since a rate of 0 with its bit set would be
    // a known drift of 0 knots and not a missing one.
    EXPECT_EQ(f.thread.base.params.valid & (NP_DRIFTSET | NP_DRIFTRATE), 0u);
    EXPECT_EQ(f.thread.base.params.driftRateKn, 0.0f);
}

TEST(DRKPropertiesDlg, AutoBoxesDisableAtOnceAndReachTheThreadOnOk) {
    DrFixture f;
    f.Input(DR_AUTO_DEFAULT, 10.0, 5.0f);
    f.Open();
    for (int id : {Dlg::LatId, Dlg::LonId, Dlg::HeadingId, Dlg::HeadingSpinId, Dlg::LogId, Dlg::DriftRateId})
        EXPECT_FALSE(IsWindowEnabled(f.Item(id))) << id;
    // The click changes the enabled state of the field and its spin control together, but only
    // inside the dialog.
    f.Click(Dlg::HeadingAutoId);
    EXPECT_TRUE(IsWindowEnabled(f.Item(Dlg::HeadingId)));
    EXPECT_TRUE(IsWindowEnabled(f.Item(Dlg::HeadingSpinId)));
    EXPECT_EQ(f.thread.modeMask.load(), DR_AUTO_DEFAULT) << "the thread follows only after OK";
    f.Click(IDOK);
    EXPECT_EQ(f.thread.modeMask.load(), DR_AUTO_DEFAULT & ~NP_HEADING);

    // Cancel leaves the thread as it is.
    f.Open();
    // The expected mask is the one the earlier OK left. If Cancel passed this click on, the log
    // speed bit would change as well.
    f.Click(Dlg::LogAutoId);
    f.Click(IDCANCEL);
    EXPECT_EQ(f.thread.modeMask.load(), DR_AUTO_DEFAULT & ~NP_HEADING);
}

// Unlike typed text, a spin step is written through without OK: one click takes 10.0 to 10.1 in
// the field and in the thread.
TEST(DRKPropertiesDlg, ASpinReachesTheThreadAtOnce) {
    DrFixture f;
    f.Input(0, 10.0, 5.0f);
    f.Open();
    RECT spin{};
    GetWindowRect(f.Item(Dlg::HeadingSpinId), &spin);
    Inject::Click((spin.left + spin.right) / 2, spin.top + 2); // the upper arrow
    f.system.PumpUntilIdle();
    EXPECT_EQ(f.Text(Dlg::HeadingId), "10.1");
    EXPECT_NEAR(f.BaseHeadingDeg(), 10.1f, 1e-3);
    // An existing folder is no error here, so the test can run repeatedly.
    std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
    EXPECT_TRUE(f.system.Screenshot(ZEV_SOURCE_DIR "/build/artefacts/dead-reckoning-dialog.png"));
}

TEST(DRKPropertiesDlg, SensorValuesShowOnlyForAutoItems) {
    for (DWORD mode : {DWORD{0}, DWORD{NP_HEADING}}) {
        SCOPED_TRACE(mode);
        DrFixture f;
        f.Input(mode, 10.0, 5.0f);
        f.Open();
        {
            // The lock covers only the writing and is released before PublishSource notifies the
            // clients.
            std::lock_guard guard(f.gyro.Locker());
            f.gyro.params.valid = NP_HEADING;
            f.gyro.params.headingRad = static_cast<float>(271.0 * kDeg);
        }
        PublishSource(&f.gyro);
        f.system.PumpUntilIdle();
        EXPECT_EQ(f.Text(Dlg::HeadingId), mode ? "271.0" : "10.0");
    }
}

// Uses the bare layout fixture because DrFixture would create a thread. The assertion on First
// also catches one left over from another test.
TEST(DRKPropertiesDlg, WithoutADeadReckoningThreadNothingOpens) {
    LayoutFixture fixture;
    TFont font("Arial", -12);
    ASSERT_EQ(TDeadReckoningThread::First(), nullptr);
    EXPECT_FALSE(TDeadReckDialog::CanOpen());
    // The constructor throws a string literal, not an exception object, so a handler for
    // std::exception would miss it; CanOpen answers the same question without throwing.
    EXPECT_THROW(TDeadReckDialog(fixture.layout, font, nullptr, kNotifyId), const char*);
}

// The dialog opened and closed again and again while a sensor publishes at 100 Hz: its callback
// and its clean-up never wait for each other.
TEST(DRKPropertiesDlg, OpeningAndClosingWhileASensorPublishesFinishes) {
    DrFixture f;
    f.Input(DR_AUTO_DEFAULT, 10.0, 5.0f);
    std::atomic<bool> stop{false};
    std::thread sensor([&] {
        float heading = 0;
        while (!stop.load()) {
            {
                std::lock_guard guard(f.gyro.Locker());
                f.gyro.params.valid = NP_HEADING | NP_LOGSPEED;
                f.gyro.params.headingRad = heading += 0.01f;
            }
            PublishSource(&f.gyro);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    for (int i = 0; i < 500; ++i) {
        f.Open();
        f.Close();
    }
    // The sensor thread uses f.gyro and stop by reference, so it has to be joined before either
    // goes out of scope.
    stop = true;
    sensor.join();
    // Reaching this line is the result: a deadlock would hang the loop or the join.
    SUCCEED();
}

} // namespace
