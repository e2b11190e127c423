// A data set of 10,000 mariner objects (areas of five points, lines and point symbols of every
// class): reading its file into a set, and walking it with the query over the whole cover, as
// the map painter does, and with the danger category, as the danger search does.
#include "src/mob/DataSetFile.h"
#include "src/mob/GeoDataQuery.h"
#include "src/mob/MarinerDatabase.h"
#include "tests/platform/win32/kernel/TempDirectory.h"

#include "engine/geo/Angles.h"

#include <benchmark/benchmark.h>

namespace {

// Measures loading and querying one generated data set. BigSet builds the set in a temporary
// directory through the database; ReadDataSetFile then parses its file directly, while the two
// query benchmarks share Walk and differ only in the category they pass. Each benchmark makes its
// own BigSet before the timed loop, so building it is not measured.
constexpr int kObjects = 10000;

// Takes latitude first, whereas GeoPoint stores longitude first; the swap happens here.
GeoPoint Deg(double latDeg, double lonDeg) {
    return GeoPoint{deg2nrm(lonDeg), deg2nrm(latDeg)};
}

// A database over a directory holding the set "big".
struct BigSet {
    BigSet() {
        db = static_cast<TMarinerDatabase*>(TMarinerDatabase::Create("MarinersDb", dir.Path().c_str()));
        db->CreateDataSet("big");
        TGeoDataSet* dataSet = db->GetDataSet("big");
        {
            TGeoDataSet::TEditBracket edit(*dataSet);
            for (int i = 0; i < kObjects; ++i) {
                const std::int32_t classCode = i % 8;
                // A 100 x 100 grid in steps of 0.05 degrees: i = 250 lies at latitude 52.5 and, by
                // integer division, longitude 0.1.
                const double lat = 50 + (i % 100) * 0.05;
                const double lon = (i / 100) * 0.05;
                // Class 0 becomes an area, class 1 a line and the other six classes points, which
                // makes 1,250 areas, 1,250 lines and 7,500 points.
                const std::uint32_t type = classCode == 0 ? 1u : classCode == 1 ? 2u : 4u;
                TGeoObject* object = TGeoObject::Create(dataSet, classCode, type);
                object->AppendPoint(Deg(lat, lon));
                if (type != 4) {
                    object->AppendPoint(Deg(lat + 0.01, lon));
                    object->AppendPoint(Deg(lat + 0.01, lon + 0.01));
                    object->AppendPoint(Deg(lat, lon + 0.01));
                    // Only an area repeats its first point to close; a line stops at four points.
                    if (type == 1)
                        object->AppendPoint(Deg(lat, lon));
                }
                object->AddAttribute(3, "remark", 6);
                dataSet->AddObject(object);
            }
            (void)edit.End().HasValue();
        }
        db->ReleaseDataSet(dataSet);
    }
    // The destructor's body runs before the members are destroyed, so the database is released
    // while its directory still exists.
    ~BigSet() { db->Release(); }
    TempDirectory dir;
    TMarinerDatabase* db = nullptr;
};

void ReadDataSetFile(benchmark::State& state) {
    BigSet big;
    const std::string path = big.dir / "big.gds";
    for (auto _ : state) {
        auto read = DataSetFile::Read(path);
        if (read.IsError()) {
            state.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(read.Value().get());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(ReadDataSetFile)->Unit(benchmark::kMillisecond);

void Walk(benchmark::State& state, std::int32_t category) {
    BigSet big;
    std::int64_t objects = 0;
    for (auto _ : state) {
        TGeoDataQuery* query = big.db->OpenQuery();
        // Reaches past the grid on all sides (latitudes 50 to 54.96, longitudes 0 to 4.96), so
        // position excludes no object.
        GeoCover cover(GeoRect{Deg(49, -1), Deg(56, 6)});
        if (query->Open(&cover, 50000, 0, 0, -1, category, nullptr)) {
            while (TGeoObject* object = query->Next()) {
                ++objects;
                // Next hands over a reference that the caller has to give back for each object.
                object->Release();
            }
            query->Close();
        }
        big.db->CloseQuery(query);
    }
    // Counts the objects returned over all iterations, not those stored, so the rate of a narrow
    // category rests on its hits alone.
    state.SetItemsProcessed(objects);
}

void QueryEveryObject(benchmark::State& state) {
    Walk(state, -1);
}
BENCHMARK(QueryEveryObject)->Unit(benchmark::kMillisecond);

void QueryDangerHighlights(benchmark::State& state) {
    Walk(state, 8);
}
BENCHMARK(QueryDangerHighlights)->Unit(benchmark::kMillisecond);

} // namespace
