/*
 * Turns the settings files into running navigation threads and takes them down again. Start reads
 * the source descriptions into s_specs and creates the internal threads and emulators;
 * StartNetBios and StartNmea pick their own descriptions from s_specs, so neither creates a thread
 * unless Start ran first. New threads pass through Append, which keeps the owning and the plain
 * pointer at the same index, and Stop empties both lists from the front.
 */
#include "src/navigation/NaviStart.h"

#include "engine/geo/Angles.h"
#include "platform/classlib/StartupTable.h"
#include "platform/win32/comm/Comm.h"
#include "platform/win32/comm/Netbios.h"
#include "platform/win32/kernel/Profile.h"
#include "src/navigation/DeadReckoningThread.h"
#include "src/navigation/KeepOnMovingThread.h"
#include "src/navigation/NaviReport.h"
#include "src/navigation/NetBIOSNaviThread.h"
#include "src/navigation/NmeaNaviThread.h"
#include "src/navigation/OwnVessel.h"
#include "src/navigation/TargetEmulThread.h"
#include "src/navigation/VesselEmulThread.h"
#include "src/navigation/VesselManuThread.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>

namespace NVS {

namespace {
std::vector<std::unique_ptr<TNaviThread>> s_owned;
std::vector<TNaviThread*> s_threads;
std::vector<std::string> s_specs;
// Not an owner: the object belongs to s_owned. Null while keep-on-moving is disabled and after
// Stop.
TKeepOnMovingThread* s_keepOnMoving = nullptr;

void Append(std::unique_ptr<TNaviThread> thread) {
    s_threads.push_back(thread.get());
    s_owned.push_back(std::move(thread));
}

// The extra byte holds the terminating zero, and the returned length, which excludes it, trims the
// buffer. A longer value is cut: with size 255, 300 characters become 255.
std::string Read(const char* section, const char* key, const char* fallback, DWORD size, const char* file) {
    std::string buffer(size + 1, '\0');
    DWORD length = GetPrivateProfileString(section, key, fallback, buffer.data(), size + 1, file);
    buffer.resize(length);
    return buffer;
}

// "N" or "0" as the first character disables (case as written); anything else enables.
bool Enabled(const char* key, const char* file) {
    // A missing key yields the fallback Y, and an empty value counts as enabled too.
    std::string value = Read("NAVI", key, "Y", 16, file);
    return value.empty() || (value[0] != 'N' && value[0] != '0');
}

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void Refuse(const std::string& text) {
    NaviMessageBox(text.c_str(), "Navigation settings", NAVI_MB_ICONERROR);
}

void StartOwnShip(const char* file) {
    std::string value = Upper(Read("EMUL_VESSEL", "1", "", 255, file));
    bool emul = value.compare(0, 4, "EMUL") == 0, manu = value.compare(0, 4, "MANU") == 0;
    // Five characters are the least that make the offset below valid; with exactly that many it
    // points at the terminating zero and the defaults stay.
    if ((!emul && !manu) || value.size() < 5)
        return;
    const char* numbers = value.c_str() + 5; // after the word and one separator
    // sscanf stops at the first field it cannot read, and the rest keep these values: EMUL
    // 54,10,12 leaves a radius of 10, a heading of 90 and a kick of 1.
    double lat = 0, lon = 0, speed = 0, radius = 10.0, heading = 90.0;
    int kick = 1;
    if (emul) {
        std::sscanf(numbers, " %lf , %lf , %lf , %lf , %lf , %i ", &lat, &lon, &speed, &radius, &heading,
                    &kick);
        auto created = TVesselEmulThread::Create(lat, lon, speed, radius, heading);
        if (!created) {
            Refuse(created.ErrorMessage());
            return;
        }
        Append(created.ReleaseValue());
    } else {
        std::sscanf(numbers, " %lf , %lf , %lf , %lf , %i ", &lat, &lon, &speed, &heading, &kick);
        Append(std::make_unique<TVesselManuThread>(lat, lon, speed, heading * std::numbers::pi / 180.0));
    }
    // Start creates keep-on-moving before it calls StartOwnShip; in the other order this pointer
    // would still be null and the kick lost.
    if (kick && s_keepOnMoving)
        s_keepOnMoving->Kick();
}

void StartTargets(const char* file) {
    std::string keys(1024, '\0');
    // With a null key the call returns the key names of the section, each ended by a zero. For the
    // keys 1 and 12, the names begin at offsets 0 and 2, and the loop ends at 5.
    DWORD length = GetPrivateProfileString("EMUL_TARGET", nullptr, "", keys.data(), 1024, file);
    std::vector<TTargetEmulThread::TEmulTarget> targets;
    for (DWORD at = 0; at < length && keys[at];) {
        const char* key = keys.c_str() + at;
        at += static_cast<DWORD>(std::strlen(key)) + 1;
        if (!std::isdigit(static_cast<unsigned char>(key[0])))
            continue;
        std::string value = Read("EMUL_TARGET", key, "", 255, file);
        double lat = 0, lon = 0, speed = 10.0, heading = 0.0, radius = 1.0;
        std::sscanf(value.c_str(), " %lf , %lf , %lf , %lf , %lf", &lat, &lon, &speed, &heading, &radius);
        // Negated so that a radius that is not a number is refused along with zero and negative
        // ones. Only this target is dropped; the loop goes on.
        if (!(radius > 0)) {
            Refuse(std::string("NAVI.INI [EMUL_TARGET] ") + key + ": the radius " + std::to_string(radius) +
                   " is not above 0 nautical miles; the target is left out");
            continue;
        }
        TTargetEmulThread::TEmulTarget target;
        // The leading digits form the id, so the key 12b gives 12.
        target.id = static_cast<DWORD>(std::strtoul(key, nullptr, 10));
        target.position = GeoPoint{deg2nrm(lon), deg2nrm(lat)};
        target.speedKn = speed;
        target.headingRad = heading * std::numbers::pi / 180.0;
        target.radiusNm = radius;
        targets.push_back(target);
    }
    if (!targets.empty())
        Append(std::make_unique<TTargetEmulThread>(std::move(targets)));
}
} // namespace

const std::vector<TNaviThread*>& NaviThreads() {
    return s_threads;
}
const std::vector<std::string>& SourceDescriptions() {
    return s_specs;
}

void InitNavigationServer() {
    InstallCommDevices();
    StartDistribution();
}

void DoneNavigationServer() {
    StopDistribution();
}

void Start(const char* file) {
    // Empty entries are skipped, so a position in s_specs need not equal n.
    for (int n = 0; n < 10; ++n) {
        std::string key = "IN" + std::to_string(n);
        std::string spec = Read("NAVI", key.c_str(), "", 255, file);
        if (!spec.empty())
            s_specs.push_back(spec);
    }
    if (Enabled("DeadReckoning", file))
        Append(std::make_unique<TDeadReckoningThread>(500));
    if (Enabled("KeepOnMoving", file)) {
        // How long keep-on-moving carries the last fix after the sensor went silent.
        int limitSeconds = static_cast<int>(GetPrivateProfileInt("NAVI", "KeepOnMovingLimit", 60, file));
        // Zero and negative limits fall back to 60 seconds; a limit of 90 becomes 90000 ms.
        auto keepOnMoving = std::make_unique<TKeepOnMovingThread>(
            500, static_cast<DWORD>(limitSeconds > 0 ? limitSeconds : 60) * 1000);
        s_keepOnMoving = keepOnMoving.get();
        Append(std::move(keepOnMoving));
    }
    StartOwnShip(file);
    StartTargets(file);
}

void StartNetBios(const char* file) {
    // The network stays on this machine unless the settings name another address.
    int port = static_cast<int>(GetPrivateProfileInt("NETBIOS", "Port", 21001, file));
    std::string address = Read("NETBIOS", "Address", "127.0.0.1", 63, file);
    // Address and port are set before a thread is created, because its constructor can start the
    // body, which issues Netbios calls at once. A port outside 1 to 65535, such as 70000, is
    // replaced by 21001.
    NetbiosConfigure(static_cast<WORD>(port > 0 && port < 65536 ? port : 21001), address.c_str());
    for (const std::string& text : s_specs) {
        TNetBIOSNaviThread::TSpec spec;
        if (TNetBIOSNaviThread::ParseSpec(text, spec))
            Append(std::make_unique<TNetBIOSNaviThread>(spec));
    }
}

void StartNmea(const char* nmeaFile) {
    bool wanted = false;
    for (const std::string& spec : s_specs)
        wanted = wanted || Upper(spec.substr(0, 4)) == "NMEA";
    if (!wanted)
        return;
    TNmeaNaviThread* thread = nullptr;
    for (int n = 0; n < 10; ++n) {
        std::string key = "IN" + std::to_string(n);
        std::string value = Read("CHANNELS", key.c_str(), "", 255, nmeaFile);
        std::size_t start = value.find_first_not_of(" \t");
        value = start == std::string::npos ? "" : value.substr(start);
        // The value is read without regard to case; a replay's file name keeps its own, as
        // file names have case here.
        std::string upper = Upper(value);
        if (upper.compare(0, 3, "COM") != 0)
            continue;
        std::string spec = upper.compare(0, 4, "COMF") == 0 ? "COMF" + value.substr(4) : upper;
        // Created for the first COM channel and shared by the later ones; without such a channel
        // there is no NMEA thread.
        if (!thread) {
            auto created = std::make_unique<TNmeaNaviThread>(nmeaFile);
            thread = created.get();
            Append(std::move(created));
        }
        thread->AddPort(spec, static_cast<DWORD>(n));
    }
}

void Stop() {
    // In order of creation; each destructor stops its thread (the NMEA thread its ports too).
    while (!s_owned.empty()) {
        s_owned.erase(s_owned.begin());
        s_threads.erase(s_threads.begin());
    }
    // Cleared so that a later Start with keep-on-moving disabled does not kick a deleted thread.
    s_keepOnMoving = nullptr;
    s_specs.clear();
}

void RegisterStartup(StartupTable& table) {
    table.AddStartup(32, "navigation server set-up", InitNavigationServer);
    table.AddExit(34, "navigation server tear-down", DoneNavigationServer);
    // The lambdas supply the default file name, which a plain function pointer cannot carry.
    table.AddStartup(95, "navigation start", [] { Start(); });
    table.AddExit(97, "navigation stop", Stop);
    table.AddStartup(100, "navigation network start", [] { StartNetBios(); });
    table.AddStartup(100, "NMEA start", [] { StartNmea(); });
}

} // namespace NVS
