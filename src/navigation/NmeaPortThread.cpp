/*
 * Reads one channel's bytes in a thread of its own and turns them into queued units. Run feeds
 * each byte to the assembler through PutChar, and sentences, checksum errors, overflows and
 * silence reports all leave through Queue, which stamps tick and channel.
 */
#include "src/navigation/NmeaPortThread.h"

#include "platform/win32/kernel/Clock.h"

namespace NVS {

TNmeaPortThread::TNmeaPortThread(TNmeaSentenceQueue& queue, DWORD channel,
                                 std::unique_ptr<TNmeaChannel> reader)
    : TThread("NMEA port"), m_queue(queue), m_channel(channel), m_reader(std::move(reader)) {
    // Started last, because Run uses the reader and the assembler at once.
    Start();
}

// The wait must end before the members go, since Run still uses them. Cancel does not wake a push
// waiting on a full queue; that takes a Pop or Close.
TNmeaPortThread::~TNmeaPortThread() {
    SetPriority(Highest);
    Terminate();
    m_reader->Cancel();
    WaitForExit();
}

void TNmeaPortThread::Queue(TNmeaSentence& sentence) {
    sentence.tick = GetTickCount();
    sentence.channel = m_channel;
    if (m_queue.Push(sentence, m_reader->WhenQueueFull()))
        m_reader->PauseAfterSentence();
}

int TNmeaPortThread::PutChar(BYTE byte) {
    TNmeaSentence sentence;
    TNmeaAssembler::Result result = m_assembler.PutChar(byte, sentence);
    if (result == TNmeaAssembler::NONE)
        return 0;
    Queue(sentence);
    return result == TNmeaAssembler::CHECKSUM ? 1 : result == TNmeaAssembler::OVERFLOW ? 2 : 0;
}

void TNmeaPortThread::ReportSilence() {
    if (m_timedOut)
        return; // one report per silence
    m_timedOut = true;
    TNmeaSentence report;
    report.kind = TNmeaInputKind::Timeout;
    Queue(report);
}

int TNmeaPortThread::Run() {
    while (!ShouldTerminate()) {
        BYTE byte = 0;
        switch (m_reader->ReadByte(byte)) {
        case TNmeaChannel::TRead::Byte:
            PutChar(byte);
            // Any byte, even half a sentence, arms the next silence report.
            m_timedOut = false;
            break;
        case TNmeaChannel::TRead::Timeout:
            ReportSilence();
            break;
        case TNmeaChannel::TRead::End:
            // A replay that ended reports once and stays idle, without spinning, until stopped.
            ReportSilence();
            m_reader->WaitForCancel();
            return 0;
        case TNmeaChannel::TRead::Cancelled:
            return 0;
        }
    }
    return 0;
}

} // namespace NVS
