// A real logbook for the logbook tests: a B&G chartplotter's log of the IJsselmeer
// (gpsd/bundg_zeus_9.log, 146 s from 20 August 2018 09:47:37 UTC) replayed through the NMEA input
// on the manual clock, the watch timer firing on the clock. The input and the own vessel's
// distribution live as long as the replay object.
#pragma once
#include "src/log/LogBook.h"
#include "src/navigation/NaviAid.h"
#include "src/navigation/NmeaNaviThread.h"
#include "src/navigation/OwnVessel.h"
#include "tests/src/navigation/NmeaLogs.h"
#include "tests/support/WindowTest.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TZeusReplay {
public:
    static constexpr long long kStartUtcSeconds = 1534758457; // 20 August 2018 09:47:37 UTC

    // scratchDirectory: where the input's settings go.
    TZeusReplay(TestWindowSystem& system, const std::string& scratchDirectory)
        : m_system(system), m_log(nmea_logs::ReadFile(nmea_logs::DataPath("gpsd/bundg_zeus_9.log"))) {
        system.Clock().SetUtcMicroseconds(kStartUtcSeconds * 1000000);
        const std::filesystem::path settings = std::filesystem::path(scratchDirectory) / "nmea.ini";
        std::ofstream(settings) << "[TALKERS]\nGP=NA,P|3,RMC,GGA,VTG\n";
        NVS::StartDistribution();
        m_input = std::make_unique<NVS::TNmeaNaviThread>(settings.string().c_str(), NVS::TThreadStart::Manual);
    }
    ~TZeusReplay() {
        m_input.reset();
        NVS::StopDistribution();
        NVS::ClearSecondaryAid();
    }
    TZeusReplay(const TZeusReplay&) = delete;
    TZeusReplay& operator=(const TZeusReplay&) = delete;

    // False when the shared NMEA logs are not here.
    bool Available() const { return m_log.has_value(); }

    // Feeds every sentence with a good checksum, 30 ms of the clock after each; the log of book
    // starts at the first fix, and afterFix(n) runs after the n-th fix (from 1). Returns the
    // number of fixes.
    int Run(TLogBook& book, const std::string& routeName, const std::function<void(int)>& afterFix) {
        int fixes = 0;
        for (const std::string& line : nmea_logs::Lines(*m_log)) {
            if (!line.starts_with("$") || !nmea_logs::ChecksumOk(line))
                continue;
            NVS::TNmeaSentence sentence;
            sentence.kind = NVS::TNmeaInputKind::Sentence;
            sentence.SetText(nmea_logs::WithoutChecksum(line));
            m_input->Handle(sentence);
            m_system.AdvanceAndPump(30, 30);
            if (line.substr(3, 3) != "RMC")
                continue;
            if (++fixes == 1)
                book.StartLog(routeName.c_str());
            if (afterFix)
                afterFix(fixes);
        }
        return fixes;
    }

private:
    TestWindowSystem& m_system;
    std::optional<std::string> m_log;
    std::unique_ptr<NVS::TNmeaNaviThread> m_input;
};
