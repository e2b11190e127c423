// The reader of one NMEA channel: assembles sentences from the channel's bytes and queues
// them, with its own reports (time-out, checksum error, overflow) beside them.
#pragma once

#include "platform/classlib/TThread.h"
#include "src/navigation/NmeaAssembler.h"
#include "src/navigation/NmeaChannel.h"

namespace NVS {

class TNmeaPortThread final : public TThread {
public:
    TNmeaPortThread(TNmeaSentenceQueue& queue, DWORD channel, std::unique_ptr<TNmeaChannel> reader);
    // Cancels a blocked read and waits for the thread: it stops at once, not at the next
    // time-out.
    ~TNmeaPortThread() override;

    // Feeds one byte; returns 0, 1 after a checksum error, 2 after an overflow.
    int PutChar(BYTE byte);

private:
    int Run() override;
    void Queue(TNmeaSentence& sentence);
    void ReportSilence();

    TNmeaSentenceQueue& m_queue;
    DWORD m_channel;
    std::unique_ptr<TNmeaChannel> m_reader;
    TNmeaAssembler m_assembler;
    bool m_timedOut = false;
};

} // namespace NVS
