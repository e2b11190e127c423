// A real receiver's log replayed through the NMEA input into a map window: the own-vessel sprite
// appears with the first fix, stands at each position another tool decoded from the log, and is
// turned by the gyro's HEHDT heading. Three screenshots along the way.
#include "engine/geo/Angles.h"
#include "engine/pres/ColorsMap.h"
#include "src/ZevResources.h"
#include "src/navigation/NaviAid.h"
#include "src/navigation/NmeaNaviThread.h"
#include "src/navigation/OwnVessel.h"
#include "src/navigation/Vessel.h"
#include "src/zev/MapWindow.h"
#include "tests/src/navigation/NmeaLogs.h"
#include "tests/support/SharedData.h"
#include "tests/support/WindowTest.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace NVS;

struct Decoded {
    double lat, lon;
};

// The distinct positions gpsd reported, in order.
std::vector<Decoded> DecodedFixes(const std::string& chk) {
    std::vector<Decoded> fixes;
    for (const std::string& line : nmea_logs::Lines(chk)) {
        auto lat = nmea_logs::JsonNumber(line, "lat"), lon = nmea_logs::JsonNumber(line, "lon");
        if (line.find("\"TPV\"") == std::string::npos || !lat || !lon)
            continue;
        if (fixes.empty() || fixes.back().lat != *lat || fixes.back().lon != *lon)
            fixes.push_back({*lat, *lon});
    }
    return fixes;
}

// The index of the decoded position the point stands at (within 1e-6 degrees), or -1.
int DecodedIndex(const std::vector<Decoded>& decoded, const GeoPoint& p) {
    for (std::size_t i = 0; i < decoded.size(); ++i)
        if (std::fabs(nrm2deg(p.lat) - decoded[i].lat) < 1e-6 &&
            std::fabs(nrm2deg(p.lon) - decoded[i].lon) < 1e-6)
            return static_cast<int>(i);
    return -1;
}

TEST(VesselReplay, TheSpriteFollowsTheDecodedPositionsTurnedByTheGyro) {
    auto log = nmea_logs::ReadFile(nmea_logs::DataPath("gpsd/saab-r4.log"));
    auto chk = nmea_logs::ReadFile(nmea_logs::DataPath("gpsd/saab-r4.log.chk"));
    if (!log || !chk)
        ZEV_SHARED_DATA_ABSENT() << "the shared NMEA logs are not here";
    const std::vector<Decoded> decoded = DecodedFixes(*chk);
    ASSERT_GE(decoded.size(), 3u);

    TestWindowSystem system(640, 480);
    std::uint32_t saved[4];
    for (int i = 0; i < 4; ++i) {
        saved[i] = _anSp57ColorsMap[22 + i];
        _anSp57ColorsMap[22 + i] = 9 + i; // entries of the default palette, visible over the background
    }
    const std::filesystem::path settings = std::filesystem::temp_directory_path() / "vessel-replay-nmea.ini";
    std::ofstream(settings) << "[TALKERS]\nGP=NA,P|3,RMC,GGA,VTG\nHE=NA|1,HDT\n";
    StartDistribution();
    {
        TNmeaNaviThread input(settings.c_str(), TThreadStart::Manual);
        const GeoPoint start{deg2nrm(decoded[0].lon), deg2nrm(decoded[0].lat)};
        InstallZevResources();
        TMapWindow window(nullptr, 1000.0, start, 7);
        window.Attr.Style = WS_POPUP | WS_VISIBLE;
        window.Attr.W = 640;
        window.Attr.H = 480;
        window.Create();
        system.PumpUntilIdle();

        std::filesystem::create_directories(ZEV_SOURCE_DIR "/build/artefacts");
        int cycle = 0;
        int shots = 0;
        int lastIndex = -1;
        int positionsVisited = 0;
        for (const std::string& line : nmea_logs::Lines(*log)) {
            if (!line.starts_with("$") || !nmea_logs::ChecksumOk(line))
                continue;
            TNmeaSentence sentence;
            sentence.kind = TNmeaInputKind::Sentence;
            sentence.SetText(nmea_logs::WithoutChecksum(line));
            input.Handle(sentence);
            system.AdvanceAndPump(10);
            if (line.substr(3, 3) != "HDT" || !window.Vessel)
                continue;
            // A cycle ends with the gyro: the sprite stands at a decoded fix, in the log's order,
            // turned by the cycle's heading.
            SCOPED_TRACE(cycle);
            const TVessel& vessel = *window.Vessel;
            const int index = DecodedIndex(decoded, vessel.Snapshot().position.value);
            EXPECT_GE(index, lastIndex);
            positionsVisited += index != lastIndex;
            lastIndex = index;
            const double headingDeg = std::strtod(line.c_str() + 7, nullptr);
            EXPECT_NEAR(vessel.Snapshot().heading.value * 180.0 / 3.14159265358979, headingDeg, 1e-4);
            const POINT expected = window.GeoToWindow(vessel.Snapshot().position.value);
            EXPECT_EQ(vessel.DrawnGeometry().centre.x, expected.x);
            EXPECT_EQ(vessel.DrawnGeometry().centre.y, expected.y);
            EXPECT_TRUE(vessel.IsDrawn());
            if (cycle == 0 || cycle == 5 || cycle == 11) {
                const std::string name = "own-vessel-saab-" + std::to_string(++shots) + ".png";
                EXPECT_TRUE(system.Screenshot(ZEV_SOURCE_DIR "/build/artefacts/" + name));
            }
            ++cycle;
        }
        EXPECT_EQ(cycle, 12) << "one cycle per second of the log";
        EXPECT_GE(positionsVisited, 3);
        EXPECT_EQ(shots, 3);
        window.Destroy();
    }
    StopDistribution();
    ClearSecondaryAid();
    std::filesystem::remove(settings);
    for (int i = 0; i < 4; ++i)
        _anSp57ColorsMap[22 + i] = saved[i];
}

} // namespace
