// NMEA input as a serial port delivers it: the bytes go through the sentence assembler and the
// navigation thread's dispatch to every sentence handler of the talkers' settings, with the
// message server standing so that checksum, overflow, bad-sentence and time-out messages are
// posted. A NUL byte stands for a read time-out of the port. Whatever a source stores is a
// position in range and finite course, speed and heading.
#include "src/navigation/NaviAid.h"
#include "src/navigation/NmeaAssembler.h"
#include "src/navigation/NmeaNaviThread.h"
#include "tests/fuzz/FuzzInputs.h"
#include "tests/platform/win32/kernel/TempDirectory.h"
#include "tests/src/navigation/FakeWindows.h"
#include "tests/support/FakeMessageSink.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace NVS;

namespace {

// Every handler on a talker with a source (the primary aid), a heading talker, a log talker on
// channel 1 and a talker whose data is parsed but stored nowhere.
constexpr const char* kTalkers = "[TALKERS]\n"
                                 "GP=NA,P|8,RMA,RMC,GLL,HDG,HDM,HDT,VTG,VHW\n"
                                 "HE=NA|3,HDG,HDM,HDT\n"
                                 "VM1=NA|1,VHW\n"
                                 "II=8,RMA,RMC,GLL,HDG,HDM,HDT,VTG,VHW\n";

const std::string& SettingsFile() {
    static TempDirectory dir;
    static const std::string path = [] {
        dir.Write("NMEA.INI", kTalkers);
        return dir / "NMEA.INI";
    }();
    return path;
}

std::string WithChecksum(const std::string& body) {
    unsigned sum = 0;
    for (char c : body.substr(1))
        sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return body + tail;
}

std::vector<TFuzzInput> Seeds() {
    const char* sentences[] = {
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",
        "$GPRMA,A,4917.24,N,12309.57,W,,,12.3,124.5,,,",
        "$GPGLL,4916.45,N,12311.12,W,225444,A",
        "$HEHDG,229.8,,,1.3,E",
        "$HEHDM,231.1,M",
        "$HEHDT,274.07,T",
        "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K",
        "$VMVHW,,T,,M,06.11,N,11.31,K",
        "$IIRMC,000000,V,,,,,,,010100,,",
    };
    std::vector<TFuzzInput> seeds;
    std::string all;
    int n = 0;
    for (const char* s : sentences) {
        seeds.push_back({"sentence-" + std::to_string(n++), WithChecksum(s)});
        all += WithChecksum(s);
    }
    seeds.push_back({"all", all});
    seeds.push_back({"without-checksums", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W\r\n"
                                          "$HEHDT,274.07,T\r\n"});
    seeds.push_back({"errors", "$GPGLL,4916.45,N*00\r\n$GPRMC,123519" + std::string(90, '9') + "\r\n" +
                                   std::string(1, '\0') + WithChecksum("$GPRMC,1,A,9999.999,N,0,E,x,y,1,,")});
    return seeds;
}
ZEV_FUZZ_SEEDS(Seeds);

void CheckSource(const TNaviSource& source) {
    const TNaviParams& p = source.params;
    if ((p.valid & NP_POSITION) && std::abs(static_cast<double>(p.position.lat)) > 1073741824.0)
        std::abort();
    for (DWORD bit : {NP_COURSE, NP_SPEED, NP_HEADING, NP_LOGSPEED})
        if ((p.valid & bit) && !std::isfinite(*p.FloatItem(bit)))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FakeWindows windows;
    FakeMessageSink sink;
    TNmeaNaviThread thread(SettingsFile().c_str(), TThreadStart::Manual);
    RegisterNmeaMessages();
    TNmeaAssembler assembler;
    for (std::size_t i = 0; i < size; ++i) {
        TNmeaSentence unit;
        if (data[i] == 0) {
            unit.kind = TNmeaInputKind::Timeout;
        } else if (assembler.PutChar(data[i], unit) == TNmeaAssembler::NONE) {
            continue;
        }
        if (unit.Text().size() > 82)
            std::abort();
        thread.Handle(unit);
        for (const auto& entry : thread.Entries())
            if (entry->source)
                CheckSource(*entry->source);
    }
    UnregisterNmeaMessages();
    return 0;
}
