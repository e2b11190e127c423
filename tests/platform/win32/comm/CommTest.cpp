/*
 * Checks the serial port layer at three levels: turning settings text into a DCB, moving bytes
 * through an open port, and refusing names or devices that are no port. Where a line is needed, a
 * pseudo-terminal supplies it: the test plays the far device on the master side, and the port is
 * opened on the slave side through an environment variable holding its path. The read tests set
 * their timeouts before reading, since those decide how long a silent line can hold the call.
 */
#include "platform/win32/comm/Comm.h"

#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "platform/win32/kernel/LastError.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <pty.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

TEST(BuildCommDCB, TextForms) {
    struct Row {
        const char* text;
        bool ok;
        DWORD baud = 0;
        BYTE parity = 0, data = 0, stop = 0;
    } rows[] = {
        {"COM1:4800,N,8,1", true, 4800, NOPARITY, 8, ONESTOPBIT},
        {"COM2: baud=4800 parity=N data=8 stop=1", true, 4800, NOPARITY, 8, ONESTOPBIT},
        {"com3: baud=9600 parity=e data=7 stop=2", true, 9600, EVENPARITY, 7, TWOSTOPBITS},
        {"parity=O data=8 stop=1.5", true, 1234, ODDPARITY, 8, ONE5STOPBITS}, // baud kept
        {"COM1:96,N,8,1", true, 9600, NOPARITY, 8, ONESTOPBIT},
        {"4800", true, 4800, NOPARITY, 6, ONESTOPBIT}, // the rest kept
        {"COM1:", false},
        {"COM1:4800,Q,8,1", false},
        {"COM1:4800,N,9,1", false},
        {"COM1:4800,N,8,3", false},
        {"baud=fast", false},
        {"colour=red", false},
        {"", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        DCB dcb{};
        // No row's text names 1234 baud or 6 data bits, so a field the text leaves out shows up as
        // its seed. "4800" sets the baud rate alone and must end with ByteSize 6.
        dcb.BaudRate = 1234;
        dcb.ByteSize = 6;
        BOOL ok = BuildCommDCB(row.text, &dcb);
        EXPECT_EQ(ok != FALSE, row.ok);
        // A rejected text has to leave the baud rate at its seed, even where a valid 4800 comes
        // before the bad part.
        if (!ok) {
            EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
            EXPECT_EQ(dcb.BaudRate, 1234u);
            continue;
        }
        EXPECT_EQ(dcb.BaudRate, row.baud);
        EXPECT_EQ(dcb.Parity, row.parity);
        EXPECT_EQ(dcb.ByteSize, row.data);
        EXPECT_EQ(dcb.StopBits, row.stop);
    }
}

// A pseudo-terminal pair standing in for a serial line: the port is COM7.
class PseudoSerial : public ::testing::Test {
protected:
    void SetUp() override {
        char name[256];
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        // Must precede CreateCommFile, which finds the device for COM7 through this variable.
        setenv("ZEV_COM7", name, 1);
        port = CreateCommFile("COM7");
        ASSERT_NE(port, INVALID_HANDLE_VALUE);
    }
    // Google Test calls this even after a failed assertion in SetUp, so the port may never have
    // been opened.
    void TearDown() override {
        if (port != INVALID_HANDLE_VALUE)
            CloseHandle(port);
        close(master);
        close(slave);
        unsetenv("ZEV_COM7");
    }
    int master = -1, slave = -1;
    HANDLE port = INVALID_HANDLE_VALUE;
};

TEST_F(PseudoSerial, BytesArriveAt4800Baud) {
    DCB dcb{};
    // The current settings are read first because BuildCommDCB changes only what its text names;
    // the rest goes back to the port as it was.
    ASSERT_TRUE(GetCommState(port, &dcb));
    ASSERT_TRUE(BuildCommDCB("COM7:4800,N,8,1", &dcb));
    ASSERT_TRUE(SetCommState(port, &dcb));
    DCB back{};
    ASSERT_TRUE(GetCommState(port, &back));
    EXPECT_EQ(back.BaudRate, 4800u);
    EXPECT_EQ(back.ByteSize, 8);
    // Purging after the write below would throw the sentence away.
    ASSERT_TRUE(PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR));
    // The third field is the constant part of the read timeout, in milliseconds, and the per-byte
    // part is 0. The read may wait 2000 ms however many bytes it asks for.
    COMMTIMEOUTS timeouts{0, 0, 2000, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &timeouts));

    // A terminal in its default mode turns a carriage return into a newline on input, so getting
    // the same 17 bytes back also shows that the port does no such translation.
    const std::string sentence = "$HEHDT,4.0,T*2B\r\n";
    ASSERT_EQ(write(master, sentence.data(), sentence.size()), static_cast<ssize_t>(sentence.size()));
    std::string got(sentence.size(), '\0');
    DWORD read = 0;
    ASSERT_TRUE(ReadCommFile(port, got.data(), static_cast<DWORD>(got.size()), &read));
    EXPECT_EQ(read, sentence.size());
    EXPECT_EQ(got, sentence);

    COMSTAT status{};
    // Starts at 1 so that the 0 expected below must have been stored by the call.
    DWORD errors = 1;
    EXPECT_TRUE(ClearCommError(port, &errors, &status));
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(status.cbInQue, 0u);

    DWORD written = 0;
    ASSERT_TRUE(WriteCommFile(port, "$INAPB\r\n", 8, &written));
    EXPECT_EQ(written, 8u);
    char echo[8];
    EXPECT_EQ(::read(master, echo, sizeof echo), 8);
}

TEST_F(PseudoSerial, SilenceEndsTheReadAtItsTimeOut) {
    COMMTIMEOUTS timeouts{0, 0, 100, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &timeouts));
    char byte;
    // A timeout counts as success with no bytes, and the 9 shows that the count was really
    // written.
    DWORD read = 9;
    ASSERT_TRUE(ReadCommFile(port, &byte, 1, &read));
    EXPECT_EQ(read, 0u);
}

TEST_F(PseudoSerial, CancelEndsABlockedRead) {
    COMMTIMEOUTS timeouts{0, 0, 60000, 0, 0}; // would block for a minute
    ASSERT_TRUE(SetCommTimeouts(port, &timeouts));
    BOOL ok = TRUE;
    DWORD error = 0;
    std::thread reader([&] {
        char byte;
        DWORD read;
        ok = ReadCommFile(port, &byte, 1, &read);
        // The last error belongs to the calling thread, so it has to be fetched here and not after
        // the join.
        error = GetLastError();
    });
    // Gives the reader time to block in its read before the cancel arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(CancelCommIo(port));
    reader.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, ERROR_OPERATION_ABORTED);
}

TEST_F(PseudoSerial, TheKernelsFileFunctionsOpenAndReadThePort) {
    InstallCommDevices();
    // The fixture's own handle stays open, so this is a second handle on the same line; only this
    // one reads.
    HANDLE file =
        CreateFile("\\\\.\\COM7", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    COMMTIMEOUTS timeouts{0, 0, 2000, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(file, &timeouts));
    ASSERT_EQ(write(master, "$X\r\n", 4), 4);
    char got[4];
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, got, sizeof got, &read, nullptr));
    EXPECT_EQ(std::string(got, read), "$X\r\n");
    EXPECT_TRUE(CloseHandle(file));
}

TEST(CommPorts, MissingDeviceAndBadNames) {
    setenv("ZEV_COM9", "/nonexistent/tty", 1);
    EXPECT_EQ(CreateCommFile("COM9"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    unsetenv("ZEV_COM9");
    EXPECT_EQ(CreateCommFile("LPT1"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
    // Opening must fail for a device that exists too, if it is not a terminal.
    setenv("ZEV_COM8", "/dev/null", 1); // not a terminal
    EXPECT_EQ(CreateCommFile("COM8"), INVALID_HANDLE_VALUE);
    unsetenv("ZEV_COM8");
    EXPECT_TRUE(IsCommDeviceName("com12:"));
    EXPECT_FALSE(IsCommDeviceName("COM0"));
    EXPECT_FALSE(IsCommDeviceName("COMF"));
}

} // namespace
