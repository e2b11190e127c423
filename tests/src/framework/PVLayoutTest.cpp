// The docking layout: where zones and client windows go for each side, order, overlay and corner
// mode; the client zone's arrangements; maximizing; refusals and failures; and a layout deleted
// with everything still docked.
#include "platform/owl/Exceptions.h"
#include "platform/owl/Static.h"
#include "src/framework/PVControlsZone.h"
#include "tests/src/framework/LayoutFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Side 0 is right, 1 left, 2 bottom and 3 top. The thickness is a width on sides 0 and 1 and a
// height on sides 2 and 3. A nonzero overlay makes the zone lie over the client zone without
// taking room from it.
struct ZoneSpec {
    int side;
    int overlay;
    int thicknessPx;
};

// The rectangles come in the order of the client zone's list, which is the order of adding, so
// they can be compared with a table as a whole.
std::vector<TRect> ClientRects(TPVLayout& layout) {
    std::vector<TRect> rects;
    for (auto* link = layout.GetClientZone()->GetClients().Head(); link != nullptr; link = link->next)
        rects.push_back(LayoutRect(*link->item->Window));
    return rects;
}

} // namespace

TEST(PVLayout, ZonesAndClientWindowsTakeTheirRectangles) {
    struct Case {
        const char* name;
        int cornerMode;
        // The layout refuses windows beyond this number, so the case with five clients has to
        // raise it.
        int maxClients;
        std::vector<ZoneSpec> zones; // in the order they are added
        // One rectangle for each entry of zones, in the same order; the check below indexes both
        // with one counter.
        std::vector<TRect> zoneRects;
        TRect clientZone;
        int clients;
        std::vector<TRect> clientRects;
    };
    // The layout is 1280 by 1024. Of two bottom zones 50 and 60 high, the newer takes 964 to 1024
    // and the older 914 to 964, yet the client zone still ends at 964: only the zone at the edge
    // takes room from it. The overlay 80 high covers 944 to 1024 and is skipped when the others
    // chain, so the first zone ends at 984, where the third begins. Insets are cut to whole
    // pixels: in a client zone of 1180 by 1024, 40 % gives 472 by 409, and the third window runs
    // from 409 to 818.
    const Case cases[] = {
        {"corner mode 0: the right zone runs the full height, the bottom one up to it",
         0,
         3,
         {{0, 0, 100}, {2, 0, 50}},
         {{1180, 0, 1280, 1024}, {0, 974, 1180, 1024}},
         {0, 0, 1180, 974},
         1,
         {{0, 0, 1180, 974}}},
        {"two bottom zones: the newer at the edge, the older above it over the client zone",
         0,
         3,
         {{2, 0, 50}, {2, 0, 60}},
         {{0, 914, 1280, 964}, {0, 964, 1280, 1024}},
         {0, 0, 1280, 964},
         1,
         {{0, 0, 1280, 964}}},
        {"an overlay at the edge; the next zone chains to the non-overlay one",
         0,
         3,
         {{2, 0, 50}, {2, 1, 80}, {2, 0, 40}},
         {{0, 934, 1280, 984}, {0, 944, 1280, 1024}, {0, 984, 1280, 1024}},
         {0, 0, 1280, 984},
         0,
         {}},
        {"two right zones: the newer at the edge, the older to its left",
         0,
         3,
         {{0, 0, 100}, {0, 0, 120}},
         {{1060, 0, 1160, 1024}, {1160, 0, 1280, 1024}},
         {0, 0, 1160, 1024},
         0,
         {}},
        {"corner mode 0: the top zone starts at the left zone",
         0,
         3,
         {{1, 0, 80}, {3, 0, 40}},
         {{0, 0, 80, 1024}, {80, 0, 1280, 40}},
         {80, 40, 1280, 1024},
         0,
         {}},
        {"corner mode 1: the bottom and top zones run the full width",
         1,
         3,
         {{0, 0, 100}, {2, 0, 50}, {3, 0, 30}, {1, 0, 80}},
         {{1180, 30, 1280, 974}, {0, 974, 1280, 1024}, {0, 0, 1280, 30}, {0, 30, 80, 974}},
         {80, 30, 1180, 974},
         0,
         {}},
        {"three clients in mode 0: two 40 % insets, the third below the second",
         0,
         3,
         {{0, 0, 100}},
         {{1180, 0, 1280, 1024}},
         {0, 0, 1180, 1024},
         3,
         {{0, 0, 1180, 1024}, {0, 0, 472, 409}, {0, 409, 472, 818}}},
        {"five clients in mode 0: four insets 25 % high",
         0,
         5,
         {},
         {},
         {0, 0, 1280, 1024},
         5,
         {{0, 0, 1280, 1024}, {0, 0, 512, 256}, {0, 256, 512, 512}, {0, 512, 512, 768}, {0, 768, 512, 1024}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture fixture(c.cornerMode, 0, c.maxClients);
        std::vector<TTestZone*> zones;
        for (const ZoneSpec& zone : c.zones)
            zones.push_back(fixture.AddZone(zone.side, zone.overlay, zone.thicknessPx));
        // The windows come after the zones, so they are arranged in a client zone that already has
        // its final size.
        for (int index = 0; index < c.clients; ++index)
            ASSERT_TRUE(fixture.layout->AddClientWindow(fixture.NewClient()));
        for (std::size_t index = 0; index < zones.size(); ++index)
            EXPECT_EQ(LayoutRect(*zones[index]), c.zoneRects[index]) << "zone " << index;
        EXPECT_EQ(LayoutRect(*fixture.layout->GetClientZone()), c.clientZone);
        EXPECT_EQ(ClientRects(*fixture.layout), c.clientRects);
    }
}

TEST(PVLayout, TheClientZoneArrangesItsWindowsByMode) {
    struct Case {
        const char* name;
        int mode;
        std::vector<TRect> clientRects;
    };
    // Columns and rows have their edges at 33 % and 66 % of the length, cut to whole pixels, and
    // the last one takes the rest. For a width of 1280 that is 422 and 844, leaving 436; for a
    // height of 1024 it is 337 and 675, leaving 349.
    const Case cases[] = {
        {"mode 1: insets side by side along the top",
         1,
         {{0, 0, 1280, 1024}, {0, 0, 512, 409}, {512, 0, 1024, 409}}},
        {"mode 2: equal columns", 2, {{0, 0, 422, 1024}, {422, 0, 844, 1024}, {844, 0, 1280, 1024}}},
        {"mode 3: equal rows", 3, {{0, 0, 1280, 337}, {0, 337, 1280, 675}, {0, 675, 1280, 1024}}},
        {"back to mode 0", 0, {{0, 0, 1280, 1024}, {0, 0, 512, 409}, {0, 409, 512, 818}}},
    };
    LayoutFixture fixture;
    std::vector<TWindow*> clients;
    for (int index = 0; index < 3; ++index) {
        clients.push_back(fixture.NewClient());
        fixture.layout->AddClientWindow(clients.back());
    }
    // One layout goes through all the modes, so each case also shows that nothing remains of the
    // mode before. The last case returns to mode 0, which the refusal check at the end relies on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.layout->SetClientMode(c.mode);
        EXPECT_EQ(ClientRects(*fixture.layout), c.clientRects);
    }
    // Later insets lie over earlier ones.
    EXPECT_EQ(::GetWindow(fixture.layout->GetClientZone()->GetHandle(), GW_CHILD), clients[2]->GetHandle());
    fixture.layout->SetClientMode(7);
    EXPECT_EQ(fixture.layout->GetClientZone()->GetMode(), 0) << "an unknown mode is refused";
}

TEST(PVLayout, AMaximizedClientCoversTheLayoutUntilAZoneIsAdded) {
    LayoutFixture fixture;
    TTestZone* right = fixture.AddZone(0, 0, 100);
    TWindow* map = fixture.NewClient();
    TWindow* second = fixture.NewClient();
    fixture.layout->AddClientWindow(map);
    fixture.layout->AddClientWindow(second);

    // Maximizing moves the window from the client zone to the layout itself, so it can stay
    // visible while the zones and the other client are hidden.
    fixture.layout->MaximizeClient(second);
    EXPECT_EQ(LayoutRect(*second), TRect(0, 0, 1280, 1024));
    EXPECT_EQ(second->GetParent(), fixture.layout);
    EXPECT_FALSE(right->IsWindowVisible());
    EXPECT_FALSE(map->IsWindowVisible());
    EXPECT_TRUE(second->IsWindowVisible());

    TTestZone* bottom = fixture.AddZone(2, 0, 50); // ends the maximized state
    EXPECT_EQ(fixture.layout->GetMaximized(), nullptr);
    EXPECT_EQ(second->GetParent(), fixture.layout->GetClientZone());
    // The client zone is now 1280 - 100 = 1180 by 1024 - 50 = 974. The second window is an inset
    // again: 40 % of that is 472 by 389.
    EXPECT_EQ(ClientRects(*fixture.layout), (std::vector<TRect>{{0, 0, 1180, 974}, {0, 0, 472, 389}}));
    // The casts give the braced list a single element type; the zones would otherwise be of a type
    // other than the clients'.
    for (TWindow* window : {static_cast<TWindow*>(right), static_cast<TWindow*>(bottom), map, second})
        EXPECT_TRUE(window->IsWindowVisible());

    // Removing the maximized window gives it back first.
    fixture.layout->MaximizeClient(map);
    // Removing takes the window off the list but leaves it a child of the client zone. The one
    // that remains moves up to first place and fills the zone.
    EXPECT_TRUE(fixture.layout->RemoveClientWindow(map));
    EXPECT_EQ(map->GetParent(), fixture.layout->GetClientZone());
    EXPECT_EQ(ClientRects(*fixture.layout), (std::vector<TRect>{{0, 0, 1180, 974}}));
}

TEST(PVLayout, RefusalsChangeNothing) {
    LayoutFixture fixture;
    TTestZone* zone = fixture.AddZone(2, 0, 50);
    // Created as a child of the layout but not docked, so that the refusals below concern the
    // docking alone.
    auto* stray = new TTestZone(fixture.layout, 0, 30);
    stray->Create();
    EXPECT_FALSE(fixture.layout->AddZone(stray, 4)) << "no side 4";
    EXPECT_FALSE(fixture.layout->AddZone(stray, -1));
    EXPECT_FALSE(fixture.layout->AddZone(zone, 3)) << "a zone docks once";
    EXPECT_FALSE(fixture.layout->RemoveZone(stray));
    EXPECT_EQ(fixture.layout->FindZoneSide(stray), -1);
    // Still the side it was docked at: the refused call for side 3 did not move it.
    EXPECT_EQ(fixture.layout->FindZoneSide(zone), 2);

    for (int index = 0; index < 3; ++index)
        ASSERT_TRUE(fixture.layout->AddClientWindow(fixture.NewClient()));
    const std::vector<TRect> before = ClientRects(*fixture.layout);
    TWindow* fourth = fixture.NewClient();
    EXPECT_FALSE(fixture.layout->AddClientWindow(fourth)) << "at most three clients";
    EXPECT_EQ(fixture.layout->FindClientWindow(fourth), nullptr);
    EXPECT_EQ(ClientRects(*fixture.layout), before);
    EXPECT_FALSE(fixture.layout->RemoveClientWindow(fourth));

    // A deleted zone leaves the layout, and the client zone takes its place.
    delete zone;
    // The zone was deleted without RemoveZone, so it has to leave the list by itself, or the
    // layout would keep a pointer to a deleted object.
    EXPECT_TRUE(fixture.layout->GetZones(2).IsEmpty());
    EXPECT_EQ(LayoutRect(*fixture.layout->GetClientZone()), TRect(0, 0, 1280, 1024));
}

TEST(PVLayout, AFailingArrangementIsShownTitledLayout) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* text;
    };
    // The three ways a failure is told apart: a thrown C string and a framework exception show
    // their own text, and a value of another type, here an int, gets a fixed one.
    const Case cases[] = {
        {"a thrown text", [] { throw "Zone broken"; }, "Zone broken"},
        {"a framework exception", [] { throw TXOwl("Window creation failed"); }, "Window creation failed"},
        {"anything else", [] { throw 42; }, "Unknown exeption"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture fixture;
        std::vector<MessageBoxRecord> boxes;
        // Takes the place of the modal box, which would wait for a user. The hook refers to the
        // local vector, so it must be removed before that goes out of scope.
        SetMessageBoxHook([&](const MessageBoxRecord& box) {
            boxes.push_back(box);
            return IDOK;
        });
        TTestZone* zone = fixture.AddZone(0, 0, 100);
        // Set only after the zone is docked, so the arrangement done by adding it succeeds and the
        // one box comes from the call below.
        zone->onArrange = c.fail;
        fixture.layout->Rearrange(); // nothing is thrown to the caller
        // Ahead of the assertion, which leaves the test when it fails and would leave the hook
        // pointing at a vector that is gone.
        SetMessageBoxHook(nullptr);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, "Layout");
        // Lets the fixture be taken down without another failure, now that no hook catches the
        // box.
        zone->onArrange = nullptr;
    }
}

TEST(PVLayout, ALayoutDeletedWithEverythingDockedLeavesNothingBehind) {
    for (const bool maximized : {false, true}) {
        SCOPED_TRACE(maximized ? "a client maximized" : "normal");
        LayoutFixture fixture;
        // Both start out non-null, so a null afterwards can only have been written while the zones
        // were being deleted.
        TPVLayout* layoutsSeen[2] = {fixture.layout, fixture.layout};
        fixture.AddZone(0, 0, 100)->layoutAtDeletion = &layoutsSeen[0];
        fixture.AddZone(2, 1, 80)->layoutAtDeletion = &layoutsSeen[1];
        auto* controls = new TPVControlsZone(fixture.layout, 0, 100);
        controls->Create();
        fixture.layout->AddZone(controls, 1);
        auto* label = new TStatic(controls, 1, "Sensors", 0, 0, 90, 40);
        label->Create();
        controls->AddControl(label, 0, 10);
        TWindow* map = fixture.NewClient();
        fixture.layout->AddClientWindow(map);
        fixture.layout->AddClientWindow(fixture.NewClient());
        // A maximized window is a child of the layout and no longer of the client zone, so it is
        // deleted by another path than the other client.
        if (maximized)
            fixture.layout->MaximizeClient(map);
        // Taken before the deletion, because the windows themselves can no longer be asked
        // afterwards; the tokens outlive them.
        const auto layoutAlive = fixture.layout->AliveToken();
        const auto mapAlive = map->AliveToken();
        delete fixture.frame; // the layout, its zones and the clients go with it
        // The fixture still holds this pointer when it is destroyed, so it must not be left
        // pointing at the deleted frame.
        fixture.frame = nullptr;
        EXPECT_FALSE(*layoutAlive);
        EXPECT_EQ(layoutsSeen[0], nullptr) << "zones are detached before their layout goes";
        EXPECT_EQ(layoutsSeen[1], nullptr);
        EXPECT_FALSE(*mapAlive) << "the maximized window goes with its own parent";
        // Delivers what is still queued, so a message that reaches a deleted window would show up
        // in this test.
        fixture.system.PumpUntilIdle();
    }
}

TEST(PVLayout, ZonesOnEverySideAroundThreeMaps) {
    LayoutFixture fixture;
    struct Side {
        int side;
        int thicknessPx;
        const char* label;
    };
    // The second bottom zone is added last and takes the edge, 984 to 1024, which pushes the first
    // one up to 914 to 984.
    const Side sides[] = {
        {0, 120, "Right"}, {1, 90, "Left"}, {2, 70, "Bottom"}, {3, 50, "Top"}, {2, 40, "Bottom 2"}};
    std::vector<TPVControlsZone*> zones;
    for (const Side& side : sides) {
        auto* zone = new TPVControlsZone(fixture.layout, 0, side.thicknessPx);
        zones.push_back(zone);
        zone->Create();
        fixture.layout->AddZone(zone, side.side);
        const bool across = side.side == 2 || side.side == 3;
        // The labels are small enough for their zones. A controls zone grows to fit a wide
        // control, and that would shift the rectangle expected below.
        auto* label = new TStatic(zone, 1, side.label, 0, 0, across ? 80 : 60, across ? 20 : 30);
        label->Create();
        // Has to follow AddZone, since a controls zone takes no control before it is docked.
        zone->AddControl(label, 0, 10);
    }
    const COLORREF colours[] = {RGB(0, 0, 128), RGB(0, 128, 0), RGB(128, 0, 0)};
    for (COLORREF colour : colours) {
        TWindow* map = fixture.NewClient();
        map->SetBkgndColor(colour);
        map->Invalidate();
        fixture.layout->AddClientWindow(map);
    }
    fixture.system.PumpUntilIdle();
    // The outer zones bound the client zone; the second bottom zone lies over it.
    EXPECT_EQ(LayoutRect(*fixture.layout->GetClientZone()), TRect(90, 50, 1160, 984));
    // Height 950 is inside both that zone and the client zone, and 600 is well to the right of the
    // zone's 80-pixel label, so the point tells which of the two is on top.
    EXPECT_EQ(::WindowFromPoint(POINT{600, 950}), zones[2]->GetHandle())
        << "the older bottom zone lies over the maps";
    std::filesystem::create_directories("build/artefacts");
    EXPECT_TRUE(fixture.system.Screenshot("build/artefacts/layout-zones.png"));
}
