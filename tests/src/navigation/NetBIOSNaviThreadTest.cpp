/*
 * Feeds network datagrams to the receiving thread's handler and checks the records published to
 * clients and the values left in the thread's own sources. A navigation message is held until a
 * status message with the same sequence number arrives, and their contents are then published
 * together. Apart from the last case, the threads here are created with a manual start and the
 * handler is called directly, so everything runs on the test's own thread with a chosen tick. The
 * last case sends real datagrams over loopback to a running thread.
 */
#include "src/navigation/NetBIOSNaviThread.h"

#include "engine/geo/Angles.h"
#include "platform/win32/comm/Netbios.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviData.h"
#include "tests/src/navigation/FakeWindows.h"
#include "tests/src/navigation/NetworkMessages.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <mutex>
#include <random>

namespace {

using namespace NVS;
using namespace NetworkMessages;

struct Recorder {
    // In the loopback case the callbacks come from the receiving thread while the test polls
    // Count, so both sides take this lock.
    std::mutex lock;
    std::vector<DWORD> kinds;
    std::vector<TTargetParams> targets;
    std::vector<TRadarParams> radar;
    std::vector<DWORD> statuses;
    void OnData(DWORD key, TData* record) {
        std::lock_guard guard(lock);
        kinds.push_back(key);
        // The payload is copied out because the record itself need not survive the callback.
        if (key == NK_TARGET)
            targets.push_back(record->Payload<TTargetParams>());
        if (key == NK_RADAR)
            radar.push_back(record->Payload<TRadarParams>());
        if (key == NK_NETSTATUS)
            statuses.push_back(record->status);
    }
    std::size_t Count() {
        std::lock_guard guard(lock);
        return kinds.size();
    }
};

class Network : public ::testing::Test {
protected:
    Network() {
        for (DWORD key : {NK_SOURCE, NK_TARGET, NK_RADAR, NK_RESET, NK_NETSTATUS})
            RegisterClient(BindClient<&Recorder::OnData>(&recorder), key);
    }
    // Key 0 removes all five registrations at once. This runs after the test body's thread is
    // destroyed and before the recorder is, so no callback can reach a dead recorder.
    ~Network() override { UnregisterClient(BindClient<&Recorder::OnData>(&recorder), 0); }
    bool Handle(TNetBIOSNaviThread& thread, const Message& m, std::size_t length = 512) {
        // The constant 7000 is passed as the reception tick and shows up again as the time of the
        // gps source.
        return thread.HandleMessage(m.bytes, length, 7000);
    }
    FakeWindows windows;
    Recorder recorder;
    // The members are in the order local name, group, mode, remote name, whereas the text form
    // starts with the mode.
    TNetBIOSNaviThread::TSpec spec{"ECS", false, 'D', "*"};
};

TEST(NetworkSpec, ParsesTheSourceDescription) {
    TNetBIOSNaviThread::TSpec spec;
    // Blanks around the parts are dropped, the mode is raised to upper case, and the g after the
    // slash marks the local name as a group name.
    ASSERT_TRUE(TNetBIOSNaviThread::ParseSpec("NBIO: d , ECS / g , BRIDGE", spec));
    EXPECT_EQ(spec.mode, 'D');
    EXPECT_EQ(spec.localName, "ECS");
    EXPECT_TRUE(spec.group);
    EXPECT_EQ(spec.remoteName, "BRIDGE");
    // The same object is parsed into again, so the asterisk also shows that the earlier remote
    // name BRIDGE does not linger.
    ASSERT_TRUE(TNetBIOSNaviThread::ParseSpec("NBIO:B,*", spec));
    EXPECT_EQ(spec.mode, 'B');
    EXPECT_EQ(spec.remoteName, "*");
    EXPECT_FALSE(TNetBIOSNaviThread::ParseSpec("nbio:D,ECS", spec)); // NBIO exactly as written
    // An unknown mode, an empty name and a missing comma are each enough to refuse the
    // description.
    EXPECT_FALSE(TNetBIOSNaviThread::ParseSpec("NBIO:X,ECS", spec));
    EXPECT_FALSE(TNetBIOSNaviThread::ParseSpec("NBIO:D,", spec));
    EXPECT_FALSE(TNetBIOSNaviThread::ParseSpec("NBIO:D ECS", spec));
}

TEST_F(Network, FirstPairOfACycleIsNotMatchedThenTheNextIs) {
    TNetBIOSNaviThread thread(spec, TThreadStart::Manual);
    // The thread's gps source is the primary right after construction, without a separate choice.
    EXPECT_EQ(PrimaryAid(), &thread.gps);
    // The result tells whether a message is well formed, not whether it was used, so a status with
    // nothing to match still gives true.
    EXPECT_TRUE(Handle(thread, Status(0xFF))); // before any navigation message: nothing
    EXPECT_TRUE(recorder.kinds.empty());
    EXPECT_EQ(thread.gps.params.valid, 0u);

    ASSERT_TRUE(Handle(thread, Navigation(5, 1)));
    EXPECT_EQ(recorder.kinds, (std::vector<DWORD>{NK_RESET})); // a new cycle
    EXPECT_EQ(thread.gps.params.valid, 0u);                    // nothing valid, nothing published
    ASSERT_TRUE(Handle(thread, Status(5)));
    EXPECT_EQ(recorder.kinds.size(), 1u); // the first pair is not matched

    ASSERT_TRUE(Handle(thread, Navigation(6, 1)));
    // Navigation message 6 must survive the stray status 7, otherwise the matching status below
    // would publish nothing.
    ASSERT_TRUE(Handle(thread, Status(7))); // another sequence: ignored
    EXPECT_EQ(recorder.kinds.size(), 1u);
    ASSERT_TRUE(Handle(thread, Status(6)));
    // One matched pair adds eight records to the reset: the network status, three sources, the
    // radar and then the targets.
    const std::vector<DWORD> expected{NK_RESET, NK_NETSTATUS, NK_SOURCE, NK_SOURCE, NK_SOURCE,
                                      NK_RADAR, NK_TARGET,    NK_TARGET, NK_TARGET};
    EXPECT_EQ(recorder.kinds, expected);
    EXPECT_EQ(recorder.statuses, (std::vector<DWORD>{1}));
    EXPECT_EQ(thread.gps.params.valid, NP_POSITION | NP_COURSE | NP_SPEED | NP_TIME);
    EXPECT_NEAR(nrm2deg(thread.gps.params.position.lat), 59.5, 1e-6);
    EXPECT_EQ(thread.log.params.logSpeedKn, 6.0f); // absolute value
    EXPECT_EQ(thread.gps.params.time, 7000u);      // the reception tick

    ASSERT_EQ(recorder.radar.size(), 1u);
    EXPECT_EQ(recorder.radar[0].rangeNm, 2.0f); // 0.25 x 2^3
    EXPECT_EQ(std::string(recorder.radar[0].source), "ARPA");
    EXPECT_EQ(recorder.radar[0].lost, 0u);
    ASSERT_EQ(recorder.targets.size(), 3u);
    // The targets come in two groups, the first numbered from 1 and the second from 1000, so their
    // ids do not collide.
    EXPECT_EQ(recorder.targets[0].id, 1u);
    EXPECT_EQ(recorder.targets[1].id, 2u);
    EXPECT_EQ(recorder.targets[2].id, 1000u);
    EXPECT_EQ(std::string(recorder.targets[0].source), "NETBIOS");
    EXPECT_NEAR(recorder.targets[0].bearingRad, 0, 1e-6); // due north of the own ship
    EXPECT_EQ(recorder.targets[0].speedKn, 12.0f);
    EXPECT_EQ(recorder.targets[2].vector, 0u);
}

TEST_F(Network, StatusesCapsAndLostSectors) {
    TNetBIOSNaviThread thread(spec, TThreadStart::Manual);
    Handle(thread, Navigation(1, 9, 40, 99));
    // The first navigation message only opens the cycle and cannot be matched, so a second one is
    // needed before the status has any effect.
    Handle(thread, Navigation(2, 9, 40, 99));
    Message status = Status(2, 2, 0, 1);
    status.U8(356, 0).U8(346, 4);
    ASSERT_TRUE(Handle(thread, status));
    EXPECT_EQ(thread.gps.params.valid & 0x87, 0x87u); // status 2: valid and lost at once
    EXPECT_EQ(thread.gps.params.lost & 0x87, 0x87u);
    EXPECT_EQ(thread.log.params.valid & NP_LOGSPEED, 0u); // status 0: not valid, lost
    EXPECT_EQ(thread.log.params.lost & NP_LOGSPEED, NP_LOGSPEED);
    EXPECT_EQ(recorder.statuses, (std::vector<DWORD>{0}));
    ASSERT_EQ(recorder.radar.size(), 1u);
    EXPECT_EQ(recorder.radar[0].valid & RP_SECTORS, RP_SECTORS);
    EXPECT_EQ(recorder.radar[0].lost, RP_SECTORS);
    // The message claims 40 and 99 targets, but the groups are capped at 26 and 27. The ids
    // therefore end at 26 and at 1000 + 26 = 1026.
    ASSERT_EQ(recorder.targets.size(), 26u + 27u);
    EXPECT_EQ(recorder.targets[25].id, 26u);
    EXPECT_EQ(recorder.targets.back().id, 1026u);
}

TEST_F(Network, ShortAndMalformedMessagesAreRefused) {
    TNetBIOSNaviThread thread(spec, TThreadStart::Manual);
    // A NaN makes every ordered comparison false, so a check that only rejects values below or
    // above a limit would let it pass.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* name;
        Message message;
        std::size_t length;
    } rows[] = {
        {"short navigation", Navigation(1, 1), TNetBIOSNaviThread::kType1Size - 1},
        {"latitude NaN", Navigation(1, 1).F32(12, nan), 512},
        {"longitude above 180", Navigation(1, 1).F32(16, 181), 512},
        {"infinite speed", Navigation(1, 1).F32(32, inf), 512},
        {"heading NaN", Navigation(1, 1).F32(20, nan), 512},
        {"target latitude out of range", Navigation(1, 1).F32(38, -91), 512},
        {"empty", Navigation(1, 1), 0},
    };
    // All rows go to the same thread, so a refused message that changed the state would show up in
    // later rows or in the check after the loop.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(Handle(thread, row.message, row.length));
    }
    EXPECT_TRUE(recorder.kinds.empty()); // nothing published, not even the cycle

    // Two accepted messages set up a sequence that status 2 would match. The refusals that follow
    // are thus due to length and content and not to a missing partner.
    ASSERT_TRUE(Handle(thread, Navigation(1, 1)));
    ASSERT_TRUE(Handle(thread, Navigation(2, 1)));
    std::size_t before = recorder.kinds.size();
    EXPECT_FALSE(Handle(thread, Status(2), TNetBIOSNaviThread::kType2Size - 1));
    EXPECT_FALSE(Handle(thread, Status(2).U8(347, 32))); // range exponent above 31
    EXPECT_FALSE(Handle(thread, Status(2).F32(348, nan)));
    EXPECT_FALSE(Handle(thread, Status(2).F32(6, inf)));
    EXPECT_EQ(recorder.kinds.size(), before);
    // An unknown type counts as handled and gives true, unlike a malformed message of a known
    // type.
    EXPECT_TRUE(Handle(thread, Message(9, 0))); // another type: not ours, ignored
}

// Fuzz entry point of the network input: any datagram is refused or published with positions,
// courses and speeds that are numbers in their ranges.
void FuzzNetworkMessage(TNetBIOSNaviThread& thread, const Message& message, std::size_t length) {
    // The result is ignored on purpose, since refusing and accepting are both allowed; only the
    // values left behind count.
    thread.HandleMessage(message.bytes, length, 1);
    std::lock_guard guard(thread.gps.Locker());
    const TNaviParams& p = thread.gps.params;
    // The limit is 2 to the power of 30. Converting before taking the absolute value avoids
    // overflow for the lowest value of an integer type.
    ASSERT_LE(std::abs(static_cast<double>(p.position.lat)), 1073741824.0);
    ASSERT_TRUE(std::isfinite(p.courseRad) && std::isfinite(p.speedKn));
}

TEST_F(Network, MutatedMessagesAreRefusedOrSane) {
    TNetBIOSNaviThread thread(spec, TThreadStart::Manual);
    // The fixed seed makes each run produce the same mutations, so a failure can be repeated.
    std::mt19937 random(7);
    const Message seeds[] = {Navigation(1, 1), Status(1), Navigation(2, 1), Status(2)};
    for (int round = 0; round < 3000; ++round) {
        Message m = seeds[round % 4];
        for (int edit = 0; edit < 8; ++edit)
            m.bytes[random() % 512] = static_cast<BYTE>(random());
        // Restores the type byte in case an edit hit it. Even rounds start from a navigation
        // message and get 1, odd rounds start from a status and get 2; other types would be
        // ignored without testing anything.
        m.bytes[0] = static_cast<BYTE>(1 + round % 2);
        // About half of the messages keep the full 512 bytes, and the rest are cut to a random
        // length from 0 to 512.
        FuzzNetworkMessage(thread, m, random() % 2 ? 512 : random() % 513);
        // A failed ASSERT in the helper returns only from the helper, so the loop has to check for
        // it and stop.
        if (HasFatalFailure())
            return;
    }
    std::lock_guard guard(recorder.lock);
    for (const TTargetParams& target : recorder.targets) {
        ASSERT_LE(std::abs(static_cast<double>(target.position.lat)), 1073741824.0);
        ASSERT_TRUE(std::isfinite(target.courseRad) && std::isfinite(target.speedKn));
    }
}

TEST_F(Network, DatagramsOnLoopbackAndAPromptStop) {
    // Has to come before the thread is created, because that thread starts at once and uses the
    // network.
    NetbiosConfigure(0, "127.0.0.1");
    auto thread = std::make_unique<TNetBIOSNaviThread>(spec);
    // The bridge's side: its own name, datagrams to ECS until the thread hears them.
    NCB add{};
    add.ncb_command = NCBADDNAME;
    // A NetBIOS name is a fixed field padded with blanks whose last byte serves as a suffix, here
    // 0. The name is matched as a whole, so the called name below is built in the same way.
    std::memset(add.ncb_name, ' ', NCBNAMSZ);
    std::memcpy(add.ncb_name, "BRIDGE", 6);
    add.ncb_name[15] = 0;
    ASSERT_EQ(Netbios(&add), NRC_GOODRET);
    auto send = [&](const Message& m) {
        NCB ncb{};
        ncb.ncb_command = NCBDGSEND;
        // The number that adding the name returned identifies BRIDGE as the sender.
        ncb.ncb_num = add.ncb_num;
        std::memset(ncb.ncb_callname, ' ', NCBNAMSZ);
        std::memcpy(ncb.ncb_callname, "ECS", 3);
        ncb.ncb_callname[15] = 0;
        ncb.ncb_buffer = const_cast<BYTE*>(m.bytes);
        ncb.ncb_length = 512;
        return Netbios(&ncb);
    };
    // Until the thread has heard them (the first datagram only finds the LANA, then each pair
    // after the first counts), bounded only against a thread that never hears: a loaded machine
    // can keep the receiver from running for seconds.
    BYTE sequence = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Nine records are what a reset and one matched pair gave in the direct case: 1 + 8.
    while (recorder.Count() < 9 && std::chrono::steady_clock::now() < giveUp) {
        // The byte wraps from 255 to 0, which does no harm because both messages of a pair carry
        // the same value.
        ++sequence;
        ASSERT_EQ(send(Navigation(sequence, 3)), NRC_GOODRET);
        ASSERT_EQ(send(Status(sequence)), NRC_GOODRET);
        Sleep(5);
    }
    EXPECT_GE(recorder.Count(), 9u);
    // The thread has to end while the network layer is still up and the recorder still exists.
    thread.reset(); // cancels the pending receive
    NetbiosShutdown();
    NetbiosConfigure(21001, "127.0.0.1");
}

} // namespace
