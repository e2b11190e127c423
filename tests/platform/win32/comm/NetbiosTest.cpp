/*
 * Exercises the Netbios call over loopback, each request being an NCB whose command byte selects
 * the operation. A name must be added first, and the number that returns then identifies the
 * sender or receiver of datagrams. Plain commands report through the return value, while
 * asynchronous ones finish later through the NCB's fields and an event.
 */
#include "platform/win32/comm/Netbios.h"

#include "platform/win32/kernel/KernelObjects.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Builds the fixed-size name field: "ECS" becomes those three letters, twelve spaces and a final
// zero. Text beyond 15 characters would lose its last byte or overrun the array.
void Name(UCHAR (&name)[NCBNAMSZ], const char* text) {
    std::memset(name, ' ', NCBNAMSZ);
    std::memcpy(name, text, std::strlen(text));
    name[NCBNAMSZ - 1] = 0;
}

class NetbiosLoopback : public ::testing::Test {
protected:
    void SetUp() override { NetbiosConfigure(0, "127.0.0.1"); } // any free port, loopback only
    void TearDown() override {
        NetbiosShutdown();
        NetbiosConfigure(21001, "127.0.0.1");
    }
    // Returns the name's number. EXPECT is used because Google Test's ASSERT macros cannot stand
    // in a function that returns a value.
    UCHAR Add(const char* text, UCHAR command = NCBADDNAME) {
        NCB ncb{};
        ncb.ncb_command = command;
        Name(ncb.ncb_name, text);
        UCHAR code = Netbios(&ncb);
        EXPECT_EQ(code, NRC_GOODRET) << text;
        return ncb.ncb_num;
    }
    UCHAR Send(UCHAR command, UCHAR from, const char* to, const std::string& payload) {
        NCB ncb{};
        ncb.ncb_command = command;
        ncb.ncb_num = from;
        Name(ncb.ncb_callname, to);
        ncb.ncb_buffer = reinterpret_cast<UCHAR*>(const_cast<char*>(payload.data()));
        ncb.ncb_length = static_cast<WORD>(payload.size());
        return Netbios(&ncb);
    }
};

TEST_F(NetbiosLoopback, EnumerateResetAndNames) {
    LANA_ENUM lanas{};
    NCB ncb{};
    ncb.ncb_command = NCBENUM;
    ncb.ncb_buffer = reinterpret_cast<UCHAR*>(&lanas);
    ncb.ncb_length = sizeof lanas;
    ASSERT_EQ(Netbios(&ncb), NRC_GOODRET);
    ASSERT_EQ(lanas.length, 1);
    ncb = NCB{};
    ncb.ncb_command = NCBRESET;
    EXPECT_EQ(Netbios(&ncb), NRC_GOODRET);
    // Only one adapter was enumerated, so number 5 names none.
    ncb.ncb_lana_num = 5;
    EXPECT_EQ(Netbios(&ncb), NRC_BRIDGE);

    UCHAR number = Add("ECS");
    NCB again{};
    again.ncb_command = NCBADDNAME;
    Name(again.ncb_name, "ECS");
    EXPECT_EQ(Netbios(&again), NRC_DUPNAME);
    UCHAR group = Add("BRIDGE", NCBADDGRNAME);
    // A group name may be added again and keeps its number, unlike the unique name above.
    EXPECT_EQ(Add("BRIDGE", NCBADDGRNAME), group);
    EXPECT_NE(number, group);
    NCB wild{};
    wild.ncb_command = NCBADDNAME;
    Name(wild.ncb_name, "*");
    EXPECT_EQ(Netbios(&wild), NRC_NOWILD);
    NCB remove{};
    remove.ncb_command = NCBDELNAME;
    Name(remove.ncb_name, "ECS");
    EXPECT_EQ(Netbios(&remove), NRC_GOODRET);
    EXPECT_EQ(Netbios(&remove), NRC_NAMERR);

    NCB session{};
    session.ncb_command = NCBFINDNAME;
    EXPECT_EQ(Netbios(&session), NRC_ILLCMD); // sessions are not supported
    session.ncb_command = NCBRECV;
    EXPECT_EQ(Netbios(&session), NRC_ILLCMD);
}

TEST_F(NetbiosLoopback, DatagramsReachTheirNameAndBroadcastsEveryone) {
    UCHAR ecs = Add("ECS");
    UCHAR other = Add("OTHER");
    // Manual-reset and signalled from the start, so the timeout expected below proves that issuing
    // the receive reset it. It also stays signalled after a wait, until the next receive is
    // issued.
    HANDLE event = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    BYTE buffer[512];
    NCB receive{};
    receive.ncb_command = NCBDGRECV | ASYNCH;
    receive.ncb_num = ecs;
    receive.ncb_buffer = buffer;
    receive.ncb_length = sizeof buffer;
    receive.ncb_event = event;
    ASSERT_EQ(Netbios(&receive), NRC_GOODRET);
    EXPECT_EQ(receive.ncb_cmd_cplt, NRC_PENDING);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT); // reset when issued

    // Sending to a name nobody holds still succeeds. Were it delivered by mistake, the receive
    // would complete with "lost" instead of "hello".
    ASSERT_EQ(Send(NCBDGSEND, other, "NOBODY", "lost"), NRC_GOODRET);
    ASSERT_EQ(Send(NCBDGSEND, other, "ECS", "hello"), NRC_GOODRET);
    ASSERT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(receive.ncb_retcode, NRC_GOODRET);
    // On completion ncb_length holds the bytes received, 5 here, so it is set again before each
    // reuse of the NCB.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), receive.ncb_length), "hello");
    EXPECT_EQ(std::memcmp(receive.ncb_callname, "OTHER", 5), 0);

    receive.ncb_command = NCBDGRECVBC | ASYNCH;
    receive.ncb_length = 3; // shorter than what comes
    ASSERT_EQ(Netbios(&receive), NRC_GOODRET);
    ASSERT_EQ(Send(NCBDGSENDBC, other, "", "broadcast"), NRC_GOODRET);
    ASSERT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
    // Nine bytes came for a buffer length of 3: the first three are kept and the code reports the
    // message as incomplete.
    EXPECT_EQ(receive.ncb_retcode, NRC_INCOMP);
    EXPECT_EQ(receive.ncb_length, 3);

    receive.ncb_command = NCBDGRECV | ASYNCH;
    receive.ncb_length = sizeof buffer;
    ASSERT_EQ(Netbios(&receive), NRC_GOODRET);
    NCB cancel{};
    cancel.ncb_command = NCBCANCEL;
    // The cancel command finds its target through ncb_buffer, which points at the pending NCB
    // itself rather than at data.
    cancel.ncb_buffer = reinterpret_cast<UCHAR*>(&receive);
    EXPECT_EQ(Netbios(&cancel), NRC_GOODRET);
    // Cancelling completes the request like a datagram would, signalling the event before the
    // cancel call returns.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(receive.ncb_retcode, NRC_CMDCAN);
    EXPECT_EQ(Netbios(&cancel), NRC_CANOCCR); // nothing left to cancel

    // One byte more than a datagram may carry.
    std::string tooLong(513, 'x');
    EXPECT_EQ(Send(NCBDGSEND, other, "ECS", tooLong), NRC_BUFLEN);
    // No name was given number 200.
    EXPECT_EQ(Send(NCBDGSEND, 200, "ECS", "x"), NRC_ILLNN);
    CloseHandle(event);
}

} // namespace
