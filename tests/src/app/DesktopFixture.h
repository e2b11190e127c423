// The desktop on the demo chart with the whole application behind it, the own vessel's master
// record set by the test, and message boxes answered from a queue (IDYES, IDNO...; IDOK once it
// is empty) and recorded.
#pragma once

#include "engine/geo/Angles.h"
#include "platform/win32/windows.h"
#include "src/ECSDesktop.h"
#include "src/ZevApplication.h"
#include "src/ZevResources.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviWindows.h"
#include "src/navigation/OwnVessel.h"
#include "tests/src/app/StartupWorkspace.h"
#include "tests/support/WindowTest.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DesktopFixture : public ::testing::Test {
protected:
    static constexpr int kScreenW = 1024;
    static constexpr int kScreenH = 768;
    // On the demo chart's approach.
    static GeoPoint DemoPosition(double eastMinutes = 0.0) {
        return GeoPoint{deg2nrm(-30.03 + eastMinutes / 60.0), deg2nrm(44.98)};
    }

    DesktopFixture() {
        m_workspace.SetTideData(m_workspace.Dir() / "no-such-tides.tcd");
        InstallZevResources();
        m_previousHook = SetMessageBoxHook([this](const MessageBoxRecord& box) {
            boxes.push_back(box);
            if (answers.empty())
                return IDOK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        application = std::make_unique<TZevApplication>();
        NVS::StartDistribution();
    }
    ~DesktopFixture() override {
        CloseDesktop();
        NVS::StopDistribution();
        application.reset();
        SetMessageBoxHook(m_previousHook);
    }

    TECSDesktop& OpenDesktop() {
        desktop = new TECSDesktop;
        application->SetMainWindow(desktop);
        desktop->Create();
        windows.PumpUntilIdle();
        return *desktop;
    }
    void CloseDesktop() {
        if (desktop == nullptr)
            return;
        application->SetMainWindow(nullptr);
        delete std::exchange(desktop, nullptr);
    }

    // The master record: position, course and speed over ground, each valid or lost.
    struct TMotion {
        GeoPoint position = DemoPosition();
        double courseRad = 0.5;
        double speedKn = 12.0;
        DWORD lost = 0; // OV_ item bits marked lost
    };
    void SetVessel(const TMotion& motion) {
        TOwnVessel* master = TOwnVessel::Master();
        ASSERT_NE(master, nullptr);
        master->position.value = motion.position;
        master->course.value = static_cast<float>(motion.courseRad);
        master->speed.value = static_cast<float>(motion.speedKn);
        constexpr DWORD items = OV_POSITION | OV_COURSE | OV_SPEED;
        DWORD flags = master->flags & ~(items | (items << OV_LOST_SHIFT));
        flags |= items & ~motion.lost;
        flags |= (motion.lost & items) << OV_LOST_SHIFT;
        master->flags = flags;
    }
    // An own-vessel post of the kind (0 changed, 1 lost, 2 stale) as the client list sends it.
    void PostVessel(unsigned kind) {
        desktop->SendMessage(NVS::NavigationServerMessage(), 1, static_cast<LPARAM>(kind) << 28);
    }
    void Navigation(WPARAM code, LPARAM lParam = 0) {
        desktop->SendMessage(NVS::NavigationServerMessage(), code, lParam);
    }

    TestWindowSystem windows{kScreenW, kScreenH};
    StartupWorkspace m_workspace;
    std::vector<MessageBoxRecord> boxes;
    std::deque<int> answers;
    std::unique_ptr<TZevApplication> application;
    TECSDesktop* desktop = nullptr;

private:
    MessageBoxHook m_previousHook;
};
