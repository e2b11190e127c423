// Object streams: writing and reading 10,000 way-point-sized records, each an object record
// with a name, two coordinate texts, two words and a remark, as route files hold them.
#include "platform/classlib/ObjectStream.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kRecords = 10000;

// A record whose Write and Read must handle the same fields in the same order, since no field is
// tagged with its name.
struct BenchWayPoint : TStreamableBase {
    std::string name, latitude, longitude, remark;
    std::uint32_t turnRadiusM = 0, onWay = 0;
    const char* streamableName() const override { return "BenchWayPoint"; }
    void Write(opstream& out) const override {
        out << name << latitude << longitude;
        out.writeWord32(turnRadiusM);
        out.writeWord32(onWay);
        out << remark;
    }
    void Read(ipstream& in, std::uint32_t) override {
        in >> name >> latitude >> longitude;
        turnRadiusM = in.readWord32();
        onWay = in.readWord32();
        in >> remark;
    }
};

// The registered name has to equal streamableName(), which links a stored record to the factory
// that makes an empty object for Read to fill.
TStreamableClass s_registration("BenchWayPoint", [] () -> TStreamableBase* { return new BenchWayPoint; }, 1);

std::vector<std::unique_ptr<BenchWayPoint>> MakeWayPoints() {
    std::vector<std::unique_ptr<BenchWayPoint>> points;
    for (int i = 0; i < kRecords; ++i) {
        auto point = std::make_unique<BenchWayPoint>();
        point->name = "WP" + std::to_string(i);
        // The literal is split after the degree sign because a hex escape takes in every hex digit
        // that follows; unsplit, the 30 would become part of it.
        point->latitude = "59\xb0" "30.125'N";
        point->longitude = "010\xb0" "42.500'E";
        point->turnRadiusM = 500;
        point->onWay = 1;
        // Every tenth record has a remark, 1,000 of the 10,000, so both empty and filled strings
        // are streamed.
        point->remark = i % 10 == 0 ? "check the light" : "";
        points.push_back(std::move(point));
    }
    return points;
}

// Writes the number of records first, then the objects; the reading benchmark relies on this
// layout.
std::string WriteAll(const std::vector<std::unique_ptr<BenchWayPoint>>& points) {
    opstream out;
    out.writeWord32(static_cast<std::uint32_t>(points.size()));
    for (auto& point : points)
        out.writeObjectPointer(point.get());
    return out.Data();
}

void BM_WriteWayPointRecords(benchmark::State& state) {
    // Made outside the loop, so only the streaming is timed, including the growth of the output
    // buffer.
    auto points = MakeWayPoints();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string data = WriteAll(points);
        // The records don't change, so the size of the last pass holds for each pass and can be
        // multiplied by the iterations.
        bytes = data.size();
        benchmark::DoNotOptimize(data.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteWayPointRecords)->Unit(benchmark::kMillisecond);

void BM_ReadWayPointRecords(benchmark::State& state) {
    const std::string data = WriteAll(MakeWayPoints());
    for (auto _ : state) {
        ipstream in(data, "bench");
        // Takes the count that WriteAll put at the front; it sizes the vector and bounds the loop.
        std::uint32_t count = in.readCount(1);
        // Declared inside the loop, so freeing the 10,000 objects is part of the measured time.
        std::vector<std::unique_ptr<BenchWayPoint>> points;
        points.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
            points.push_back(in.readOwnedObject<BenchWayPoint>());
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_ReadWayPointRecords)->Unit(benchmark::kMillisecond);

} // namespace
