// NetBIOS datagrams of the bridge's navigation server, as the network thread receives them: the
// input is a series of datagrams, each a 16-bit little-endian length and that many bytes. Each is
// refused or published, and whatever is published (own ship, targets) holds positions in range
// and finite courses and speeds.
#include "src/navigation/NaviClients.h"
#include "src/navigation/NaviData.h"
#include "src/navigation/NetBIOSNaviThread.h"
#include "tests/fuzz/FuzzInputs.h"
#include "tests/src/navigation/FakeWindows.h"
#include "tests/src/navigation/NetworkMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

using namespace NVS;

namespace {

bool Sane(const GeoPoint& p, double courseRad, double speedKn) {
    return std::abs(static_cast<double>(p.lat)) <= 1073741824.0 && std::isfinite(courseRad) && std::isfinite(speedKn);
}

struct Checker {
    void OnData(DWORD key, TData* record) {
        if (key == NK_TARGET) {
            const TTargetParams& t = record->Payload<TTargetParams>();
            if (!Sane(t.position, t.courseRad, t.speedKn))
                std::abort();
        }
    }
};

std::string Datagrams(std::initializer_list<NetworkMessages::Message> messages, std::size_t length = 512) {
    std::string out;
    for (const NetworkMessages::Message& m : messages) {
        out.push_back(static_cast<char>(length & 0xFF));
        out.push_back(static_cast<char>(length >> 8));
        out.append(reinterpret_cast<const char*>(m.bytes), length);
    }
    return out;
}

std::vector<TFuzzInput> Seeds() {
    using namespace NetworkMessages;
    return {{"navigation", Datagrams({Navigation(1, 1), Navigation(2, 1)})},
            {"status", Datagrams({Navigation(1, 1), Status(1), Status(2, 0, 1, 0)})},
            {"cycles", Datagrams({Navigation(1, 1, 26, 27), Navigation(2, 2, 0, 0), Status(3)})},
            {"short", Datagrams({Navigation(1, 1), Status(2)}, TNetBIOSNaviThread::kType2Size)}};
}
ZEV_FUZZ_SEEDS(Seeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FakeWindows windows;
    static Checker checker;
    static const bool registered = [] {
        for (DWORD key : {NK_SOURCE, NK_TARGET, NK_RADAR, NK_RESET, NK_NETSTATUS})
            RegisterClient(BindClient<&Checker::OnData>(&checker), key);
        return true;
    }();
    (void)registered;
    TNetBIOSNaviThread thread({"ECS", false, 'D', "*"}, TThreadStart::Manual);
    DWORD tick = 7000;
    std::size_t at = 0;
    while (at + 2 <= size) {
        std::size_t length = data[at] | (data[at + 1] << 8);
        at += 2;
        length = std::min(length, size - at);
        // A datagram of its own, so that a read past its end is seen.
        std::vector<BYTE> datagram(data + at, data + at + length);
        thread.HandleMessage(datagram.data(), datagram.size(), tick += 100);
        at += length;
        std::lock_guard guard(thread.gps.Locker());
        const TNaviParams& p = thread.gps.params;
        if (!Sane(p.position, p.courseRad, p.speedKn))
            std::abort();
    }
    return 0;
}
