// The desktop fixture with the own vessel's distribution running and its master record set by
// the test, and the navigation messages sent to the desktop as the client lists send them.
#pragma once

#include "engine/geo/Angles.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviWindows.h"
#include "src/navigation/OwnVessel.h"
#include "tests/src/app/DesktopFixture.h"

class NavigationFixture : public DesktopFixture {
protected:
    // On the demo chart's approach, some minutes of longitude east.
    static GeoPoint DemoPosition(double eastMinutes = 0.0) {
        return GeoPoint{deg2nrm(-30.03 + eastMinutes / 60.0), deg2nrm(44.98)};
    }

    NavigationFixture() { NVS::StartDistribution(); }
    ~NavigationFixture() override {
        CloseDesktop();
        NVS::StopDistribution();
    }

    // The master record: position, course and speed over ground, each valid or lost, refreshed
    // now.
    struct TMotion {
        GeoPoint position = DemoPosition();
        double courseRad = 0.5;
        double speedKn = 12.0;
        DWORD lost = 0; // OV_ item bits marked lost
    };
    void SetVessel(const TMotion& motion) {
        TOwnVessel* master = TOwnVessel::Master();
        ASSERT_NE(master, nullptr);
        // The map painters read the master while they draw.
        std::lock_guard guard(TOwnVessel::Lock());
        master->position.value = motion.position;
        master->course.value = static_cast<float>(motion.courseRad);
        master->speed.value = static_cast<float>(motion.speedKn);
        // Fresh: the staleness timer leaves them alone for 10 s.
        master->position.tick = master->course.tick = master->speed.tick = GetTickCount();
        constexpr DWORD items = OV_POSITION | OV_COURSE | OV_SPEED;
        DWORD flags = master->flags & ~(items | (items << OV_LOST_SHIFT));
        flags |= items & ~motion.lost;
        flags |= (motion.lost & items) << OV_LOST_SHIFT;
        master->flags = flags;
    }
    // An own-vessel post of the kind (0 changed, 1 lost, 2 stale), handled at once: the queue is
    // not pumped, so the staleness timer (which posts a stale fix every 2 s while an item is
    // lost) stays out of the way.
    void PostVessel(unsigned kind) {
        desktop->SendMessage(NVS::NavigationServerMessage(), 1, static_cast<LPARAM>(kind) << 28);
    }
    void Navigation(WPARAM code, LPARAM lParam = 0) {
        desktop->SendMessage(NVS::NavigationServerMessage(), code, lParam);
    }
};
