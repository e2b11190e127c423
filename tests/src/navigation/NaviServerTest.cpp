/*
 * Checks the registry of event clients, the list of navigation aids with its primary and secondary
 * choice, and the merging of parameter sets. The registry cases publish records by key and compare
 * what small receiver objects collected. The aid cases build sources on the stack and query the
 * shared list. The registry and the list outlive a single case, so clients are unregistered before
 * their objects go out of scope, and sources leave the list when they are destroyed.
 */
#include "src/navigation/NaviAid.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviData.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace NVS;

struct Recorder {
    // The record pointers are stored without a reference of their own, so after the publish only
    // the keys and the number of entries may be used.
    std::vector<std::pair<DWORD, TData*>> seen;
    void OnData(DWORD key, TData* record) { seen.emplace_back(key, record); }
    // The added bit shows in the shared vector which callback ran: key 1 is stored as 0x10001.
    void OnOther(DWORD key, TData* record) { seen.emplace_back(key | 0x10000, record); }
};

TEST(NaviClients, RegistrationIsByKeyFunctionAndObject) {
    Recorder a, b;
    auto ca = BindClient<&Recorder::OnData>(&a);
    int before = ClientCount();
    EXPECT_TRUE(RegisterClient(ca, 1));
    // Repeating a registration succeeds but adds no second entry, so the count rises by one for
    // the two calls.
    EXPECT_TRUE(RegisterClient(ca, 1));
    EXPECT_EQ(ClientCount(), before + 1);
    EXPECT_TRUE(RegisterClient(ca, 3));
    EXPECT_TRUE(RegisterClient(BindClient<&Recorder::OnOther>(&a), 1));
    EXPECT_TRUE(RegisterClient(BindClient<&Recorder::OnData>(&b), 1));
    // Four entries differ in key, function or object: OnData of a under 1 and under 3, OnOther of
    // a under 1, and OnData of b under 1.
    EXPECT_EQ(ClientCount(), before + 4);

    PublishEvent(1, 0);
    ASSERT_EQ(a.seen.size(), 2u); // OnData then OnOther, in registration order
    EXPECT_EQ(a.seen[0].first, 1u);
    EXPECT_EQ(a.seen[1].first, 0x10001u);
    EXPECT_EQ(b.seen.size(), 1u);

    // Key 0 acts as a wildcard here. It removes the entries under 1 and 3 together, which takes
    // the count from before + 4 to before + 2.
    EXPECT_TRUE(UnregisterClient(ca, 0)); // every key of that callback
    EXPECT_TRUE(UnregisterClient(ca, 0)); // none left: still true
    EXPECT_EQ(ClientCount(), before + 2);
    UnregisterClient(BindClient<&Recorder::OnOther>(&a), 1);
    UnregisterClient(BindClient<&Recorder::OnData>(&b), 1);
    EXPECT_EQ(ClientCount(), before);
}

TEST(NaviClients, RecordsAreReleasedWithAndWithoutClients) {
    long live = TData::LiveCount();
    PublishEvent(NK_RESET, 0); // no clients
    EXPECT_EQ(TData::LiveCount(), live);

    struct Keeper {
        TData* kept = nullptr;
        void OnData(DWORD, TData* record) {
            // The publisher gives up its reference once the callbacks have run, so a client that
            // keeps the pointer must add one or be left with a destroyed record.
            record->AddRef();
            kept = record;
        }
    } keeper;
    RegisterClient(BindClient<&Keeper::OnData>(&keeper), NK_NETSTATUS);
    PublishEvent(NK_NETSTATUS, 1);
    ASSERT_NE(keeper.kept, nullptr);
    EXPECT_EQ(keeper.kept->kind, NK_NETSTATUS);
    EXPECT_EQ(keeper.kept->status, 1u);
    EXPECT_EQ(TData::LiveCount(), live + 1); // the client's own reference keeps it
    // Release returns the references that remain. At 0 the record is gone, and kept must not be
    // followed after this.
    EXPECT_EQ(keeper.kept->Release(), 0u);
    EXPECT_EQ(TData::LiveCount(), live);
    UnregisterClient(BindClient<&Keeper::OnData>(&keeper), 0);
}

// A callback that registers and unregisters while the list is walked: the walk must neither
// call the new client in this round nor call a client unregistered earlier in it.
struct Reentrant {
    Recorder* victim = nullptr;
    Recorder* newcomer = nullptr;
    int calls = 0;
    void OnData(DWORD, TData*) {
        ++calls;
        // The victim is removed before the walk reaches it, the newcomer is added behind the
        // current position, and the last call removes the entry that is being executed.
        UnregisterClient(BindClient<&Recorder::OnData>(victim), 1);
        RegisterClient(BindClient<&Recorder::OnData>(newcomer), 1);
        UnregisterClient(BindClient<&Reentrant::OnData>(this), 1);
    }
};

TEST(NaviClients, RegistrationFromACallbackIsDeferred) {
    Recorder victim, newcomer;
    Reentrant reentrant{&victim, &newcomer};
    int before = ClientCount();
    // This client has to be registered first. Clients are called in registration order, so with
    // the victim in front it would have received the event before its removal.
    RegisterClient(BindClient<&Reentrant::OnData>(&reentrant), 1);
    RegisterClient(BindClient<&Recorder::OnData>(&victim), 1);

    PublishEvent(1, 0);
    EXPECT_EQ(reentrant.calls, 1);
    EXPECT_TRUE(victim.seen.empty());
    EXPECT_TRUE(newcomer.seen.empty());

    // The second round shows the changes in effect: the newcomer gets its first event, and the
    // callback that removed itself stays at one call.
    PublishEvent(1, 0);
    EXPECT_EQ(reentrant.calls, 1);
    EXPECT_EQ(newcomer.seen.size(), 1u);
    UnregisterClient(BindClient<&Recorder::OnData>(&newcomer), 0);
    EXPECT_EQ(ClientCount(), before);
}

TEST(NaviAids, DuplicatesStayOutsideTheList) {
    std::size_t before = TNaviAid::TList::Count();
    TNaviSource first(TalkerCode("GP"), "GP0", true);
    // Code and name together identify an aid. This object repeats both, so it exists but is not
    // listed, and three constructions raise the count by two.
    TNaviSource duplicate(TalkerCode("GP"), "GP0", true);
    TNaviSource other(TalkerCode("HE"), "GP0", true); // same name, other code: listed
    EXPECT_TRUE(first.IsMember());
    EXPECT_FALSE(duplicate.IsMember());
    EXPECT_EQ(TNaviAid::TList::Count(), before + 2);

    TNaviAid* found = TNaviAid::TList::FindByName("GP0");
    ASSERT_EQ(found, &first);
    // A successful lookup returns the aid locked, so each one needs its own Unlock. A lookup that
    // returns null leaves nothing to unlock.
    found->Unlock();
    EXPECT_EQ(TNaviAid::TList::FindByName(nullptr), nullptr);
    found = TNaviAid::TList::Find(TalkerCode("HE"), "GP0");
    ASSERT_EQ(found, &other);
    found->Unlock();
    // A null name leaves the code as the only criterion, whereas FindByName with null finds
    // nothing.
    found = TNaviAid::TList::Find(TalkerCode("HE"), nullptr);
    ASSERT_EQ(found, &other);
    found->Unlock();

    TNaviAidID eight;
    // A full name has no terminator, so it must be read with an explicit length of 8. The
    // seven-character prefix does not count as equal.
    eight.SetName("ABCDEFGHIJ"); // eight characters fill the name
    EXPECT_EQ(std::string(eight.name, 8), "ABCDEFGH");
    EXPECT_TRUE(eight.NameEquals("ABCDEFGH"));
    EXPECT_FALSE(eight.NameEquals("ABCDEFG"));
}

TEST(NaviAids, PrimaryAndSecondaryChoice) {
    // It shares the name GPS with the source below and is built first, so a choice by name has to
    // pass over it to reach gps.
    TNaviAid thread(TALKER_NAVI_THREAD, "GPS", true); // a thread aid is never chosen
    TNaviSource gps(TalkerCode("GP"), "GPS", true);
    TNaviSource gyro(TalkerCode("HE"), "Gyro", true);

    EXPECT_EQ(SetPrimaryAidByName(""), -1);
    EXPECT_EQ(SetPrimaryAidByName(nullptr), -1);
    EXPECT_EQ(SetPrimaryAidByName("NOSUCH"), -1);
    EXPECT_EQ(SetPrimaryAidByName("GPS"), 0);
    EXPECT_EQ(PrimaryAid(), &gps);

    EXPECT_EQ(SetSecondaryAid(TalkerCode("GP")), -1); // the primary's code
    EXPECT_EQ(SecondaryAid(), nullptr);
    EXPECT_EQ(SetSecondaryAid(0), -1);
    EXPECT_EQ(SetSecondaryAid(TalkerCode("HE")), 0);
    EXPECT_EQ(SecondaryAid(), &gyro);

    // Promoting the secondary empties its slot, so one aid does not hold both roles.
    EXPECT_EQ(SetPrimaryAidByName("Gyro"), 0); // the secondary is promoted
    EXPECT_EQ(PrimaryAid(), &gyro);
    EXPECT_EQ(SecondaryAid(), nullptr);
    EXPECT_EQ(SetPrimaryAid(0), -1);
    EXPECT_EQ(SetPrimaryAid(TalkerCode("GP")), 0);
    EXPECT_EQ(PrimaryAid(), &gps);
    EXPECT_EQ(SecondaryAid(), nullptr); // the former primary is simply dropped
}

TEST(NaviAids, SecondaryNeedsTwoAids) {
    std::size_t before = TNaviAid::TList::Count();
    // Aids left over from elsewhere would make the refusal below prove nothing about a list with a
    // single entry.
    ASSERT_EQ(before, 0u) << "this case expects an empty aid list";
    TNaviSource gps(TalkerCode("GP"), "GPS", true);
    EXPECT_EQ(SetSecondaryAid(TalkerCode("GP")), -1);
}

TEST(NaviAids, SwapPublishesThreeRecordsOnlyWithBoth) {
    TNaviSource gps(TalkerCode("GP"), "GPS", true);
    TNaviSource gyro(TalkerCode("HE"), "Gyro", true);
    struct Sources {
        std::vector<TNaviSource*> seen;
        void OnData(DWORD, TData* record) { seen.push_back(record->Source()); }
    } sources;
    RegisterClient(BindClient<&Sources::OnData>(&sources), NK_SOURCE);
    ASSERT_EQ(SetPrimaryAidByName("GPS"), 0);
    ClearSecondaryAid();
    EXPECT_EQ(SwapAids(), -1);
    // Neither choosing the primary nor the failed swap has published a source record.
    EXPECT_TRUE(sources.seen.empty());

    ASSERT_EQ(SetSecondaryAidByName("Gyro"), 0);
    EXPECT_EQ(SwapAids(), 0);
    EXPECT_EQ(PrimaryAid(), &gyro);
    EXPECT_EQ(SecondaryAid(), &gps);
    // The new primary is published twice and the new secondary once. Exactly three records also
    // means that choosing the secondary published none.
    EXPECT_EQ(sources.seen, (std::vector<TNaviSource*>{&gyro, &gyro, &gps}));
    UnregisterClient(BindClient<&Sources::OnData>(&sources), 0);
}

TEST(NaviAids, DestroyedPrimaryIsNotFollowed) {
    {
        TNaviSource gps(TalkerCode("GP"), "GPS", true);
        ASSERT_EQ(SetPrimaryAidByName("GPS"), 0);
    }
    // The choice must not outlive its source, because the pointer would refer to a dead stack
    // object.
    EXPECT_EQ(PrimaryAid(), nullptr);
}

TEST(NaviAids, EnableAllAndOne) {
    TNaviSource gps(TalkerCode("GP"), "GPS", true);
    TNaviSource log(TalkerCode("VM"), "Log", true);
    // TALKER_ANY with a null name addresses all listed sources at once.
    EXPECT_EQ(EnableAid(false, TALKER_ANY, nullptr), 0);
    EXPECT_TRUE(gps.IsDisabled());
    EXPECT_TRUE(log.IsDisabled());
    EXPECT_EQ(EnableAid(true, TalkerCode("VM"), "Log"), 0);
    EXPECT_FALSE(log.IsDisabled());
    EXPECT_TRUE(gps.IsDisabled());
    // Code and name must match the same aid. VM belongs to Log and GPS has the code GP, so nothing
    // is found.
    EXPECT_EQ(EnableAid(true, TalkerCode("VM"), "GPS"), -1);
}

TEST(NaviAids, TalkerNames) {
    EXPECT_STREQ(TNaviAidID::TTalkerDescriptor::TList::GetName(0x4B5244), "Dead reckoning");
    // Codes hold their first letter in the low byte: 0x47 is G and 0x50 is P, which gives 0x5047
    // for GP.
    EXPECT_STREQ(TNaviAidID::TTalkerDescriptor::TList::GetName(0x5047), "Global Positioning System (GPS)");
    EXPECT_STREQ(TNaviAidID::TTalkerDescriptor::TList::GetName(0), "Vurtual");
    EXPECT_STREQ(TNaviAidID::TTalkerDescriptor::TList::GetName(0x3430), "UNKNOWN");
}

TEST(NaviParams, MergeTakesLostValidAndLeavesTheRest) {
    TNaviParams copy;
    copy.valid = NP_HEADING | NP_SPEED;
    copy.headingRad = 1.5f;
    copy.headingTick = 10;
    copy.speedKn = 7;
    copy.time = 99;

    TNaviParams source;
    source.valid = NP_HEADING | NP_POSITION | NP_TIME;
    // Heading is flagged valid and lost at once, and lost wins: the flag leaves copy.valid and the
    // old value stays.
    source.lost = NP_HEADING;
    source.headingRad = 3.0f;
    source.position = GeoPoint{100, -200};
    source.positionTick = 55;
    source.time = 12345;
    source.correction = TGeoDelta{3, 4};

    TNaviParams::Merge(copy, source);
    // Heading and speed gain position and then lose heading, which leaves speed and position. The
    // time flag is not carried over.
    EXPECT_EQ(copy.valid, NP_SPEED | NP_POSITION);
    EXPECT_EQ(copy.lost, NP_HEADING);
    EXPECT_EQ(copy.headingRad, 1.5f); // old value kept
    EXPECT_EQ(copy.speedKn, 7);       // untouched
    EXPECT_EQ(copy.position, (GeoPoint{100, -200}));
    EXPECT_EQ(copy.positionTick, 55u);
    EXPECT_EQ(copy.time, 99u); // time is not merged
    EXPECT_EQ(copy.correction, (TGeoDelta{3, 4}));

    // Without the lost flag the same source now delivers its heading, and the flag in the copy is
    // cleared.
    source.lost = 0;
    TNaviParams::Merge(copy, source);
    EXPECT_EQ(copy.lost, 0u);
    EXPECT_EQ(copy.headingRad, 3.0f);
}

} // namespace
